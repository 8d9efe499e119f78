// Where the settings file lives, and the start-up steps that make sure it
// exists and holds text of this program's version.
//
// Start-up, as the main window runs it:
//   1. PrepareSettingsFile(session, SettingsFilePath(), kVersionText)
//   2. on OtherVersion: ask VersionQuestionText(session.SettingsPath) with
//      Yes/No/Cancel; Yes -> ReinitialiseSettingsFile, No -> go on with the
//      file as it is, Cancel -> end the program before the window shows;
//   3. get CurrentLanguage of General through IniValue (default "") and
//      apply it with LoadLanguage.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/session.h"

namespace brindle {

// The settings file: $APPDATA/Brindlemark/Brindlemark.INI when APPDATA is
// set, else $XDG_CONFIG_HOME/Brindlemark/Brindlemark.INI, else
// ~/.config/Brindlemark/Brindlemark.INI.
std::filesystem::path SettingsFilePath();

// The same rule from given values (empty = not set).
std::filesystem::path SettingsFilePathFor(std::string_view appData, std::string_view xdgConfigHome,
                                          std::string_view home);

// The name of the backup copy: the path with its last three characters
// replaced by "BAK" (Brindlemark.INI -> Brindlemark.BAK).
std::filesystem::path SettingsBackupPath(const std::filesystem::path& settingsPath);

// The version that a settings file's text says wrote it: the six characters
// after the first "Version=" anywhere in the text, less a last character
// that is a line end; empty when the text holds no "Version=".
std::string StoredSettingsVersion(std::string_view fileText);

enum class SettingsFileState {
  WroteDefaults,  // the file was missing or empty and now holds the default text
  Current,        // the file is of this version
  OtherVersion,   // the file was written by another version: ask the user
  Failed,         // the folder or file could not be made or read (reported)
};

struct SettingsFileCheck {
  SettingsFileState State = SettingsFileState::Failed;
  std::string StoredVersion;  // as StoredSettingsVersion reads it
};

// Sets session.SettingsPath to path, creates its folder when missing, and
// writes the default text for version when the file is missing or empty
// (without a question). Otherwise compares the stored version with version.
// Failures are reported through the session's prompter; a file that cannot
// be read is then never written over by the settings store.
SettingsFileCheck PrepareSettingsFile(Session& session, const std::filesystem::path& path,
                                      std::string_view version);

// The Yes/No/Cancel question asked when the file is of another version
// (Windows-1252, lines joined by CR LF).
std::string VersionQuestionText(const std::filesystem::path& settingsPath);

// Yes to the version question: keeps the current file as the ".BAK" copy
// (replacing an older one) and writes the default text; the settings store
// then works on the new text. When the copy cannot be made the settings file
// is left as it is. Returns false (after reporting) when anything failed.
bool ReinitialiseSettingsFile(Session& session, std::string_view version);

}  // namespace brindle
