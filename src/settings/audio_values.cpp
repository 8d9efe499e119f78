/*
 * Holds the table of audio value rules and applies it. It finds a key's rule, narrows the 1 tone's
 * rule at a sample rate, reads the number a text begins with, and picks the value the synthesis
 * uses for a text. Numbers are written with up to 15 significant digits, and ranges are worded for
 * messages.
 */
#include "settings/audio_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/text.h"
#include "settings/settings_texts.h"

namespace brindle {
const std::vector<AudioValueRule>& AudioValueRules() {
  // Rates and tones: what the reader reads back (see the header); samples
  // are 8-bit, 110 either side of the level.
  static const std::vector<AudioValueRule> rules = {
      {"WavFormat", 1, 1, 1, 1, false},  // PCM is all it writes
      {"SampleRate", 44100, 8000, 96000, 1, false},
      {"BitsPerSample", 8, 8, 16, 8, false},
      {"NumChannels", 1, 1, 2, 1, false},
      {"Volume", 110, 110, 145, 1, true},
      {"Frec1200", 1200, 1000, 1200, 0, false},
      {"Frec2400", 2400, 2000, 2600, 0, false},
      {"SilenceStart", 0, 0, 60000, 1, true},
      {"SilenceHeader", 500, 0, 60000, 1, true},
      {"SilenceBlock", 0, 0, 60000, 1, true},
  };
  return rules;
}

const AudioValueRule* FindAudioValueRule(std::string_view key) {
  for (const AudioValueRule& rule : AudioValueRules())
    if (rule.Key == key) return &rule;
  return nullptr;
}

std::optional<AudioValueRule> AudioValueRuleAt(std::string_view key, double sampleRate) {
  const AudioValueRule* found = FindAudioValueRule(key);
  if (found == nullptr) return std::nullopt;
  AudioValueRule rule = *found;
  // At 8000 samples a second, High becomes max(2000, min(2600, 2000)) = 2000; at 44100 it stays
  // 2600. The max keeps High from falling below Low.
  if (key == "Frec2400") rule.High = std::max(rule.Low, std::min(rule.High, sampleRate / 4));
  return rule;
}

std::optional<double> LeadingAudioNumber(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  if (text[i] == '-' || text[i] == '+') ++i;
  // A digit must follow the optional sign and point, so "-" or "." gives nothing before
  // LeadingNumber is reached.
  if (i < text.size() && text[i] == '.') ++i;
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
  return LeadingNumber(text);
}

AudioValue UsedAudioValue(const AudioValueRule& rule, std::string_view text) {
  const std::optional<double> stored = LeadingAudioNumber(text);
  // NaN would pass both range comparisons, so it is sent to the default here.
  if (!stored || std::isnan(*stored)) return {std::clamp(rule.Default, rule.Low, rule.High), false};
  double v = rule.Step >= 1 ? std::trunc(*stored) : *stored;
  if (v < rule.Low || v > rule.High) {
    v = std::clamp(rule.Clamp ? v : rule.Default, rule.Low, rule.High);
  } else if (rule.Step >= 1 && std::fmod(v - rule.Low, rule.Step) != 0) {
    v = rule.Default;
  }
  return {v, v == *stored};
}

std::string AudioValueText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

std::string AudioRangeText(const AudioValueRule& rule, const LanguageState& language) {
  if (rule.Low == rule.High) return AudioValueText(rule.Low);
  const bool two = rule.Step >= 1 && rule.Low + rule.Step == rule.High;
  return AudioValueText(rule.Low) +
         std::string(SettingsTextOf(two ? SettingsText::Or : SettingsText::To, language)) +
         AudioValueText(rule.High);
}

}  // namespace brindle
