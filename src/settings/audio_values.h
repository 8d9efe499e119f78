// What the WAV synthesis makes of the values of the [Audio Options] section:
// for each key, the values it uses and what it uses in place of any other.
// The synthesis reads its settings through these rules and the audio
// options dialog checks what it shows and stores against them, so that the
// dialog never keeps a value that a WAV file would not get.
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

// The number a stored text begins with ("44100 (Default)" gives 44100,
// "2 - Stereo" gives 2); nothing when it begins with no number.
std::optional<double> LeadingAudioNumber(std::string_view text);

// What the synthesis uses for a stored text: a whole-step value loses its
// fraction; a value outside the rule, or a text without a number, gives the
// nearer end or the default. AsStored when that is the text's own number.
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
