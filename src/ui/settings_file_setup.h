// Finding or creating the settings file at start-up: a missing or empty file
// gets the default text without a question; a file written by another
// version of the program asks whether to start again from the default text,
// keeping the old file beside it as ".BAK".
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/prompter.h"

namespace brindle {

// The version stored in a settings file's text: the six characters after the
// first "Version=", less a final carriage return; empty when there is none.
std::string StoredVersion(std::string_view fileText);

// The ".BAK" name beside the settings file (its last three characters
// replaced).
std::filesystem::path BackupPathOf(const std::filesystem::path& iniPath);

enum class SettingsSetup {
  Ready,   // the file exists and start-up goes on
  Quit,    // the user chose Cancel: the program ends, nothing written
  Failed,  // the folder or the file cannot be created (already reported)
};

SettingsSetup PrepareSettingsFile(const std::filesystem::path& iniPath, std::string_view version,
                                  const std::string& defaultText, Prompter& prompter);

}  // namespace brindle
