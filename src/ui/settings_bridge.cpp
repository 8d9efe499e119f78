/*
 * Reads and writes the settings file as a list of CRLF-separated lines held in the Session. The
 * lines are loaded once, changed in memory, and the whole file is rewritten after each change. The
 * file's location comes from the environment, and there is a default text for a new file.
 */
#include "ui/settings_bridge.h"

#include <cstdlib>

#include "core/atomic_file.h"
#include "core/version.h"

namespace brindle {

// Stand-ins used until the settings store, its default text and the language
// loader are in place.

std::filesystem::path SettingsFilePath() {
  std::filesystem::path base;
  // Empty variables are skipped like unset ones. When none of the three is set, base is empty and
  // the path comes out relative.
  if (const char* appdata = std::getenv("APPDATA"); appdata && *appdata) {
    base = appdata;
  } else if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".config";
  }
  return base / "Brindlemark" / "Brindlemark.INI";
}

std::string DefaultSettingsText() {
  // CRLF separates lines with no CRLF at the end, the form LoadLines splits and WriteLines
  // rebuilds.
  return std::string("[General]\r\nLanguages=English,Spanish\r\nCurrentLanguage=English\r\nVersion=") +
         kVersionText + "\r\n[Audio Options]\r\nShow=False";
}

namespace {
void LoadLines(Session& s) {
  // Later calls use the lines in memory and do not see changes made to the file since.
  if (s.IniLoaded) return;
  std::string text;
  ReadWholeFile(s.SettingsPath, text);
  s.IniLines.clear();
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find("\r\n", start);
    // Empty text gives one empty line, and a trailing CRLF gives a final empty line, so joining
    // the lines again rebuilds the text exactly.
    s.IniLines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  s.IniLoaded = true;
}

void WriteLines(Session& s) {
  std::string text;
  for (std::size_t i = 0; i < s.IniLines.size(); ++i) {
    if (i) text += "\r\n";
    text += s.IniLines[i];
  }
  WriteFileAtomically(s.SettingsPath, text);
}

std::string IniValue(Session& s, const std::string& section, const std::string& key,
                     const std::string& value, bool set) {
  LoadLines(s);
  const std::string header = "[" + section + "]";
  bool inside = false;
  std::size_t insertAt = s.IniLines.size();
  bool sectionFound = false;
  for (std::size_t i = 0; i < s.IniLines.size(); ++i) {
    const std::string& line = s.IniLines[i];
    // A section ends at its first empty, all-blank or bracketed line. A missing key is inserted
    // there, before any blank line.
    if (line.compare(0, header.size(), header) == 0) {
      inside = sectionFound = true;
      continue;
    }
    if (!inside) continue;
    if (line.empty() || line[0] == '[' || line.find_first_not_of(' ') == std::string::npos) {
      insertAt = i;
      break;
    }
    if (line.compare(0, key.size() + 1, key + "=") == 0) {
      if (!set) return line.substr(key.size() + 1);
      s.IniLines[i] = key + "=" + value;
      WriteLines(s);
      return value;
    }
  }
  // A missing key is written even on a read (set false), so the default asked for is stored and
  // returned. If the section runs to the end of the file, insertAt still points past the last
  // line.
  if (sectionFound) {
    s.IniLines.insert(s.IniLines.begin() + static_cast<std::ptrdiff_t>(insertAt), key + "=" + value);
  } else {
    s.IniLines.push_back(header);
    s.IniLines.push_back(key + "=" + value);
  }
  WriteLines(s);
  return value;
}
}  // namespace

std::string GetGeneralSetting(Session& s, const std::string& key, const std::string& defaultValue) {
  return IniValue(s, "General", key, defaultValue, false);
}

void SetGeneralSetting(Session& s, const std::string& key, const std::string& value) {
  IniValue(s, "General", key, value, true);
}

void ApplyLanguage(Session&, WindowTexts&, GridSettings&, const std::string&) {}

}  // namespace brindle
