// What the WAV synthesis makes of the values of the [Audio Options] section:
// for each key, the values it uses and what it uses in place of any other.
// The synthesis reads its settings through these rules and the audio
// options dialog checks what it shows and stores against them, so that the
// dialog never keeps a value that a WAV file would not get.
//
// The sample rate and the two tones are held to what the program's own
// reader reads back, block for block: a 0 from 1000 to 1200 Hz, a 1 from
// 2000 to 2600 Hz and of at least four samples a cycle, at 8000 to 96000
// samples a second (tried across the rates with the tones at these ends and
// between, with every depth, channel count and silence). Outside them the
// cut-short cycles the synthesis makes at low rates, and tones near the
// reader's 1600 Hz split or too far apart for its band filter, lose bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/language_state.h"

namespace brindle {

struct AudioValueRule {
  std::string_view Key;
  double Default;
  double Low;    // the values used run from Low to High
  double High;
  double Step;   // 0: any value between; else whole steps from Low (8, 16 for a step of 8)
  bool Clamp;    // a value outside: the nearer end (levels, lengths) or the default (rates, frequencies)
};

// The rules, one for each key the synthesis or the dialog's figures read:
// WavFormat, SampleRate, BitsPerSample, NumChannels, Volume, Frec1200,
// Frec2400, SilenceStart, SilenceHeader, SilenceBlock.
const std::vector<AudioValueRule>& AudioValueRules();
const AudioValueRule* FindAudioValueRule(std::string_view key);

// The rule of a key at a sample rate: the 1 tone (Frec2400) goes no higher
// than a quarter of the rate (four samples a cycle), 2000 Hz at 8000 samples
// a second; every other key's rule is its own. Null for an unknown key.
std::optional<AudioValueRule> AudioValueRuleAt(std::string_view key, double sampleRate);

// The number a stored text begins with ("44100 (Default)" gives 44100,
// "2 - Stereo" gives 2); nothing when it begins with no number.
std::optional<double> LeadingAudioNumber(std::string_view text);

// What the synthesis uses for a stored text: a whole-step value loses its
// fraction; a value outside the rule, or a text without a number, gives the
// nearer end or the default (the default's nearer end, should the default
// lie outside the rule at a sample rate). AsStored when that is the text's
// own number.
struct AudioValue {
  double Used = 0;
  bool AsStored = false;
};
AudioValue UsedAudioValue(const AudioValueRule& rule, std::string_view text);

// A value as the dialog writes a number: "44100", "1094.68085106384".
std::string AudioValueText(double value);

// The values a rule takes, for messages: "8000 to 96000", "8 or 16", "1"
// (Windows-1252, in the chosen language).
std::string AudioRangeText(const AudioValueRule& rule, const LanguageState& language);

}  // namespace brindle
