/*
 * Maps the colours dialog's three entries to their settings keys, box texts and message-table
 * captions. A chosen colour is stored both in the session's language state and in [General].
 */
#include "settings/colour_options.h"

#include "settings/default_settings.h"
#include "settings/ini_store.h"

namespace brindle {

namespace {

constexpr std::string_view kBuiltInKeys[kColourOptionCount] = {
    "AlternateRowBackGroundColor", "SectorErrorColor", "ContinueDirEntryColor"};
constexpr long kMaxColour = 0xFFFFFF;
constexpr std::size_t kCaptionMessage = 30;
constexpr std::size_t kFirstLabelMessage = 36;

bool IsEntry(int entry) { return entry >= 0 && entry < kColourOptionCount; }

}  // namespace

std::string ColourText(long colour) { return std::to_string(colour); }

long ColourOfText(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  long n = 0;
  // Reads digits up to the first non-digit and returns 0xFFFFFF as soon as the number passes it,
  // so a long run of digits cannot overflow. An empty or all-space text gives 0.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    n = n * 10 + (text[i] - '0');
    if (n > kMaxColour) return kMaxColour;
  }
  return n;
}

std::string ColourKey(const LanguageState& language, int entry) {
  if (!IsEntry(entry)) return {};
  const std::string& name = language.Colors[static_cast<std::size_t>(entry)].Name;
  return name.empty() ? std::string(kBuiltInKeys[entry]) : name;
}

void StoreColour(Session& session, int entry, long colour) {
  if (!IsEntry(entry)) return;
  ColorSetting& setting = session.Language.Colors[static_cast<std::size_t>(entry)];
  setting.Value = colour;
  std::string value = " " + ColourText(colour);
  IniValue(session, kGeneralSection, ColourKey(session.Language, entry), value, "G");
}

void RestoreDefaultColours(Session& session) {
  for (int entry = 0; entry < kColourOptionCount; ++entry) {
    // Each entry's Default goes through StoreColour, so all three keys are rewritten.
    StoreColour(session, entry, session.Language.Colors[static_cast<std::size_t>(entry)].Default);
  }
}

std::string ColourOptionsCaption(const Session& session) {
  return session.Messages[kCaptionMessage];
}

std::string ColourLabel(const Session& session, int entry) {
  if (!IsEntry(entry)) return {};
  // Labels are consecutive messages starting at 36, one per entry, just after the caption at 30.
  return session.Messages[kFirstLabelMessage + static_cast<std::size_t>(entry)];
}

}  // namespace brindle
