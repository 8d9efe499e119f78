/*
 * Turns the audio dialog's list texts into the values the synthesis uses, through the rules of
 * audio_values. From those values it derives the figures, brings the texts into range while
 * recording each change, and builds the messages that name the changes. Texts are held index for
 * index in the control order of AudioOptionLists, so every loop stops at the shorter of the two.
 * Loading and storing go through IniValue on the audio section. AudioCaptions only scans raw
 * settings lines for the language section's captions.
 */
#include "settings/audio_options.h"

#include <cmath>
#include <cstdlib>

#include "settings/audio_values.h"
#include "settings/default_settings.h"
#include "settings/ini_store.h"
#include "settings/settings_texts.h"

namespace brindle {
namespace {

// Thousands grouped with ",", no decimals.
std::string Grouped(double v) {
  const long long n = std::llround(v);
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // Example: 1234567 gives the digits "1234567". A comma goes in before i = 1 and i = 4, where 6
    // and 3 digits remain, giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return n < 0 ? "-" + out : out;
}

}  // namespace

const std::vector<AudioOptionList>& AudioOptionLists() {
  static const std::vector<AudioOptionList> lists = {
      {"WavFormat", {"1 = PCM"}},
      {"SampleRate", {"44100 (Default)", "22050", "11025"}},
      {"BitsPerSample", {"8 (Default)", "16"}},
      {"NumChannels", {"1 - Mono (Default)", "2 - Stereo"}},
      {"Frec1200", {"1200 (Default)", "1100 ", "1094.68085106384 Empirical Toolshed"}},
      {"Frec2400", {"2400 (Default)", "2200", "2100", "2004.54545454545 Empirical Toolshed", "2000"}},
      {"SilenceStart", {"0", "500", "2000"}},
      {"SilenceHeader", {"500", "0"}},
      {"SilenceBlock", {"0", "3"}},
      {"Output", {"WAV", "AUDIO"}},
  };
  return lists;
}

AudioFigures RecalcAudioFields(const std::vector<std::string>& texts) {
  // Finds the key's text by its position among the lists. A key whose text lies past the end of a
  // short texts vector gets its rule's default. The key must have a rule, since the rule is
  // dereferenced.
  auto value = [&](std::string_view name) {
    const auto& lists = AudioOptionLists();
    const AudioValueRule& rule = *FindAudioValueRule(name);
    for (std::size_t i = 0; i < lists.size() && i < texts.size(); ++i)
      if (lists[i].Name == name) return UsedAudioValue(rule, texts[i]).Used;
    return rule.Default;
  };
  // With the defaults (1 channel, 8 bits, 44100 samples a second, 0 + 500 + 0 ms of silence):
  // block align 1, byte rate 44100, silence 22050 bytes, size 44100 * 60 + 22050 = 2,668,050.
  const double blockAlign = value("NumChannels") * value("BitsPerSample") / 8;
  const double byteRate = value("SampleRate") * blockAlign;
  const double silence =
      byteRate * (value("SilenceStart") + value("SilenceHeader") + value("SilenceBlock")) / 1000;
  return {AudioValueText(blockAlign), AudioValueText(byteRate), Grouped(silence), Grouped(byteRate * 60 + silence)};
}

std::vector<AudioOptionChange> BringAudioOptionsIntoRange(std::vector<std::string>& texts) {
  std::vector<AudioOptionChange> changes;
  const auto& lists = AudioOptionLists();
  // The rate comes before the tones in control order.
  double rate = FindAudioValueRule("SampleRate")->Default;
  // `rate` follows the SampleRate value as used, so each later tone's rule is taken at that rate.
  // If texts stops before SampleRate, the default rate stands.
  for (std::size_t i = 0; i < lists.size() && i < texts.size(); ++i) {
    const std::optional<AudioValueRule> rule = AudioValueRuleAt(lists[i].Name, rate);
    if (!rule) continue;  // not a number (Output)
    const AudioValue value = UsedAudioValue(*rule, texts[i]);
    if (lists[i].Name == "SampleRate") rate = value.Used;
    // A text whose own number is used is kept as it stands, even when its wording matches no item.
    if (value.AsStored) continue;
    std::string used = AudioValueText(value.Used);
    // Prefers the item whose leading number equals the used value, so 44100 comes back as "44100
    // (Default)"; with no such item, the plain number is used.
    for (std::string_view item : lists[i].Items)
      if (LeadingAudioNumber(item) == value.Used) {
        used = std::string(item);
        break;
      }
    // The rule at the rate differs from the plain one only where the rate lowered High: the 1 tone
    // at rates under 10400. Only then is the rate recorded.
    const bool atRate = rule->High != FindAudioValueRule(lists[i].Name)->High;
    changes.push_back({std::string(lists[i].Name), texts[i], used, atRate ? rate : 0});
    texts[i] = used;
  }
  return changes;
}

// The default 110 is the fallback text. A value not used as stored is noted with no rate. The used
// value is returned as an int.
int LoadAudioVolume(Session& session, std::vector<AudioOptionChange>& changes) {
  const AudioValueRule& rule = *FindAudioValueRule("Volume");
  std::string text = AudioValueText(rule.Default);
  IniValue(session, kAudioSection, rule.Key, text, "");
  const AudioValue value = UsedAudioValue(rule, text);
  if (!value.AsStored) changes.push_back({std::string(rule.Key), text, AudioValueText(value.Used)});
  return static_cast<int>(value.Used);
}

void StoreAudioVolume(Session& session, int volume) {
  std::string text = std::to_string(volume);
  IniValue(session, kAudioSection, "Volume", text, "G");
}

namespace {

// "(it uses 2000 to 2400 at 9600 samples a second)", with the opening given.
std::string RangeOfChange(const AudioOptionChange& c, SettingsText opening, const LanguageState& language) {
  const AudioValueRule* plain = FindAudioValueRule(c.Name);
  if (plain == nullptr) return {};
  // Cannot be empty here, since the key has a plain rule. With a recorded rate, the rule is taken
  // again at that rate. At 8000 samples a second, for example, the 1 tone's range reads as the
  // single value 2000.
  const std::optional<AudioValueRule> rule = c.AtRate > 0 ? AudioValueRuleAt(c.Name, c.AtRate) : *plain;
  std::string text = std::string(SettingsTextOf(opening, language)) + AudioRangeText(*rule, language);
  if (c.AtRate > 0)
    text += std::string(SettingsTextOf(SettingsText::AtSampleRate, language)) + AudioValueText(c.AtRate) +
            std::string(SettingsTextOf(SettingsText::SamplesASecond, language));
  return text + ")";
}

}  // namespace

std::string AudioOptionChangesText(const std::vector<AudioOptionChange>& changes, bool atOk,
                                   const LanguageState& language) {
  std::string text(SettingsTextOf(SettingsText::AudioOptionsChanged, language));
  // One line per change, each begun with "\r\n": the key, its old and new text in quotes, then the
  // range it uses.
  for (const AudioOptionChange& c : changes)
    text += "\r\n" + c.Name + ": \"" + c.Text + "\" -> \"" + c.Used + "\"" +
            RangeOfChange(c, SettingsText::ItUses, language);
  if (atOk) text += SettingsTextOf(SettingsText::CheckAndPressOk, language);
  return text;
}

std::vector<AudioOptionChange> RefusedAudioTones(const std::vector<std::string>& iniLines) {
  std::vector<std::string> texts;
  // A missing key counts as its list's first item. The same range check as the dialog's then runs
  // on these copies, and only the rate and tone changes are kept. The settings lines themselves
  // are only read.
  for (const AudioOptionList& list : AudioOptionLists())
    texts.push_back(IniLookup(iniLines, kAudioSection, list.Name).value_or(std::string(list.Items.front())));
  std::vector<AudioOptionChange> refused = BringAudioOptionsIntoRange(texts);
  std::erase_if(refused, [](const AudioOptionChange& c) {
    return c.Name != "SampleRate" && c.Name != "Frec1200" && c.Name != "Frec2400";
  });
  return refused;
}

std::string RefusedAudioTonesText(const std::vector<AudioOptionChange>& refused, const LanguageState& language) {
  std::string text(SettingsTextOf(SettingsText::AudioTonesRefused, language));
  for (const AudioOptionChange& c : refused)
    text += "\r\n" + c.Name + ": \"" + c.Text + "\"" + RangeOfChange(c, SettingsText::ItTakes, language);
  return text;
}

std::vector<std::string> LoadAudioOptions(Session& session) {
  std::vector<std::string> texts;
  for (const AudioOptionList& list : AudioOptionLists()) {
    std::string value(list.Items.front());
    IniValue(session, kAudioSection, list.Name, value, "");
    texts.push_back(value);
  }
  return texts;
}

void StoreAudioOptions(Session& session, const std::vector<std::string>& texts) {
  const auto& lists = AudioOptionLists();
  // Texts past the last list are ignored.
  for (std::size_t i = 0; i < lists.size() && i < texts.size(); ++i) {
    std::string value = texts[i];
    IniValue(session, kAudioSection, lists[i].Name, value, "G");
  }
}

std::vector<std::pair<std::string, std::string>> AudioCaptions(const std::vector<std::string>& iniLines,
                                                               std::string_view languageSection) {
  std::vector<std::pair<std::string, std::string>> captions;
  const std::string header = "[" + std::string(languageSection) + "]";
  // 0: outside the section. 1: inside the language section, before its "Audio Convert" line. 2:
  // after that line, where every key=value line is a caption. A blank line or any header resets to
  // 0 first, so only the language header itself can then set 1. The "Audio Convert" line sets 2
  // only after the capture test, so that line itself is never taken as a caption.
  int state = 0;
  for (const std::string& line : iniLines) {
    if (line.empty() || line[0] == '[') state = 0;
    if (state == 2) {
      if (const std::size_t eq = line.find('='); eq != std::string::npos)
        captions.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
    if (line == header) state = 1;
    if (state == 1 && line.find("Audio Convert") != std::string::npos) state = 2;
  }
  return captions;
}

}  // namespace brindle
