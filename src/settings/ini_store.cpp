/*
 * Keeps the settings file as a vector of lines in Session and answers single-key gets and sets on
 * it. LoadOnce reads the file on the first IniValue call only. FindKey locates a key's line, or
 * the place to add it. IniValue then reads, replaces or inserts a line, and Write rewrites the
 * whole file through WriteFileAtomically. The Session flags IniLoaded, IniReadFailed and
 * IniWriteFailed are shared state: a failed read blocks every later write, and a failed write is
 * reported only until a write succeeds.
 */
#include "settings/ini_store.h"

#include <optional>
#include <system_error>
#include <utility>

#include "core/atomic_file.h"
#include "core/text.h"
#include "core/ui_text.h"
#include "settings/settings_texts.h"

namespace brindle {

namespace {

// Report texts: in the chosen language, or in both before any language is
// loaded.
std::string ReportText(const Session& session, SettingsText kind) {
  // ApplyLanguage sets Section, so an empty Section means that no language has been applied yet.
  std::string text = session.Language.Section.empty()
                         ? SettingsTextInBothLanguages(kind)
                         : std::string(SettingsTextOf(kind, session.Language));
  return text + "\r\n\r\n";
}

bool StartsWith(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

// An empty line counts as blank, because find_first_not_of returns npos on it.
bool IsBlank(std::string_view line) {
  return line.find_first_not_of(' ') == std::string_view::npos;
}

void LoadOnce(Session& session) {
  if (session.IniLoaded) return;
  // The flag is set before the read, so a failed read is neither retried nor reported again.
  session.IniLoaded = true;
  session.IniLines.clear();
  std::error_code ec;
  bool exists = std::filesystem::exists(session.SettingsPath, ec);
  if (!exists && !ec) return;  // a new file: it is written with the first key
  std::string text;
  FileResult read = ReadWholeFile(session.SettingsPath, text);
  if (!read) {
    session.IniReadFailed = true;
    std::string why = read.Error.empty() ? ec.message() : read.Error;
    session.prompter().ok(ReportText(session, SettingsText::CannotRead) + Utf8ToCp1252(why),
                          session.AppTitle, PromptIcon::Exclamation);
    return;
  }
  session.IniLines = SplitSettingsLines(text);
}

void Write(Session& session) {
  if (session.IniReadFailed) return;  // never replace a file we could not read
  FileResult written =
      WriteFileAtomically(session.SettingsPath, JoinSettingsLines(session.IniLines));
  if (written) {
    // Clearing the flag lets a later failure be reported again.
    session.IniWriteFailed = false;
    return;
  }
  if (session.IniWriteFailed) return;  // already reported
  session.IniWriteFailed = true;
  session.prompter().ok(
      ReportText(session, SettingsText::CannotWrite) + Utf8ToCp1252(written.Error),
      session.AppTitle, PromptIcon::Exclamation);
}

// KeyLine(key, "") gives "Key=", the prefix FindKey matches against.
std::string KeyLine(std::string_view key, std::string_view value) {
  std::string line(key);
  line += '=';
  line += value;
  return line;
}

// Where a key stands, by the store's rules: its line, or where it would be
// added (the end of its section, or nowhere when there is no section).
struct KeyPlace {
  std::optional<std::size_t> Line;
  std::optional<std::size_t> InsertAt;  // set when the section exists
};
KeyPlace FindKey(const std::vector<std::string>& lines, std::string_view section, std::string_view key) {
  const std::string header = "[" + std::string(section) + "]";
  const std::string keyPrefix = KeyLine(key, "");
  KeyPlace place;
  bool inSection = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (inSection) {
      // This end-of-section test runs before the key test, so the next section's header always
      // stops the search.
      if (StartsWith(line, "[") || IsBlank(line)) {
        place.InsertAt = i;
        return place;
      }
      if (StartsWith(line, keyPrefix)) {
        place.Line = i;
        return place;
      }
    } else if (StartsWith(line, header)) {
      inSection = true;
    }
  }
  // A section that runs to the end of the file takes new keys at its end.
  if (inSection) place.InsertAt = lines.size();
  return place;
}

}  // namespace

std::optional<std::string> IniLookup(const std::vector<std::string>& lines, std::string_view section,
                                     std::string_view key) {
  const KeyPlace place = FindKey(lines, section, key);
  if (!place.Line) return std::nullopt;
  // Skips the key and its '='.
  return lines[*place.Line].substr(key.size() + 1);
}

std::vector<std::string> SplitSettingsLines(std::string_view text) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  std::string_view separator = "\r\n";
  // For example, "a\nb" gives {"a", "b"}, but "a\r\nb\n" gives {"a", "b\n"}, because a single CR
  // LF makes CR LF the only separator.
  if (text.find(separator) == std::string_view::npos && text.find('\n') != std::string_view::npos)
    separator = "\n";
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      return lines;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + separator.size();
  }
}

std::string JoinSettingsLines(const std::vector<std::string>& lines) {
  std::string text;
  std::size_t size = 0;
  // Reserves two bytes per line for CR LF, which is two more than the text needs.
  for (const auto& line : lines) size += line.size() + 2;
  text.reserve(size);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

void ResetSettingsStore(Session& session, std::string_view text) {
  session.IniLines = SplitSettingsLines(text);
  session.IniLoaded = true;
  // Clearing the read failure lets writes happen again. IniWriteFailed is left as it was.
  session.IniReadFailed = false;
}

int IniValue(Session& session, std::string_view section, std::string_view key, std::string& value,
             std::string_view mode) {
  LoadOnce(session);
  auto& lines = session.IniLines;
  // Only "G" sets. Any other mode, the empty one included, gets.
  const bool set = mode == "G";
  const KeyPlace place = FindKey(lines, section, key);
  if (place.Line) {
    const std::size_t i = *place.Line;
    if (set) {
      // A key set to the value it holds leaves the file as it is.
      std::string line = KeyLine(key, value);
      if (line != lines[i]) {
        lines[i] = std::move(line);
        Write(session);
      }
    } else {
      value = lines[i].substr(key.size() + 1);
    }
    return static_cast<int>(i);
  }

  int index;
  if (place.InsertAt) {
    // Inserting shifts every later line down by one, so indices returned earlier for those lines
    // no longer hold.
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*place.InsertAt), KeyLine(key, value));
    index = static_cast<int>(*place.InsertAt);
  } else {
    // The new header is appended directly after the last line, with no blank line before it, and
    // the returned index is the key's line.
    lines.push_back("[" + std::string(section) + "]");
    lines.push_back(KeyLine(key, value));
    index = static_cast<int>(lines.size() - 1);
  }
  // A get of a missing key also writes the file.
  Write(session);
  return index;
}

}  // namespace brindle
