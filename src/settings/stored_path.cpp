/*
 * Converts paths between the system's UTF-8 bytes and the text kept in the settings file, in both
 * directions.
 */
#include "settings/stored_path.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "core/text.h"

namespace brindle {

namespace {

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

std::string PathToSettingsText(std::string_view path) {
  if (std::optional<std::string> cp1252 = Utf8ToCp1252Exact(path)) return *cp1252;
  return std::string(path);
}

std::string PathFromSettingsText(std::string_view stored) {
  std::string fromCp1252 = Cp1252ToUtf8(stored);
  // This is true only for valid UTF-8 that holds a character Windows-1252 lacks; the raw bytes
  // then win unless only the Windows-1252 reading names an existing file.
  const bool storedAsUtf8 = IsValidUtf8(stored) && !Utf8ToCp1252Exact(stored);
  if (!storedAsUtf8) return fromCp1252;
  std::string raw(stored);
  if (!Exists(raw) && Exists(fromCp1252)) return fromCp1252;
  return raw;
}

}  // namespace brindle
