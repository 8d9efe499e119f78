/*
 * Finds where the settings file lives, from APPDATA, then XDG_CONFIG_HOME, then the home folder,
 * and at start-up makes sure the file exists and reads the version it holds. PrepareSettingsFile
 * sets session.SettingsPath, which WriteDefaults and ReinitialiseSettingsFile then read, so it has
 * to run first. Each failure is reported through the session's prompter in Spanish and English and
 * gives false or a Failed state. WriteDefaults also resets the settings store's copy when the
 * store has already read the file.
 */
#include "settings/settings_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "core/atomic_file.h"
#include "core/text.h"
#include "settings/default_settings.h"
#include "settings/ini_store.h"
#include "settings/settings_texts.h"

namespace brindle {

namespace {

constexpr std::string_view kFolderName = "Brindlemark";
constexpr std::string_view kFileName = "Brindlemark.INI";

// An unset variable and one set to an empty string both give an empty view, and callers treat both
// as not set.
std::string_view Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string_view(v) : std::string_view();
}

// Tries HOME first, then the current user's entry in the user database, then falls back to the
// working folder.
std::string HomeFolder() {
  std::string_view home = Env("HOME");
  if (!home.empty()) return std::string(home);
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

// Said before any language is loaded, so in both.
void Report(Session& session, SettingsText what, const std::string& error) {
  // The error text comes from the system in UTF-8 and is converted to Windows-1252 to match the
  // message texts; a blank line separates the message from the error.
  session.prompter().ok(SettingsTextInBothLanguages(what) + "\r\n\r\n" + Utf8ToCp1252(error),
                        session.AppTitle, PromptIcon::Exclamation);
}

// Writes the default text and lets the store work on it if it already read
// the file.
bool WriteDefaults(Session& session, std::string_view version) {
  std::string text = DefaultSettingsText(version);
  FileResult written = WriteFileAtomically(session.SettingsPath, text);
  if (!written) {
    Report(session, SettingsText::CannotWrite, written.Error);
    return false;
  }
  if (session.IniLoaded) ResetSettingsStore(session, text);
  return true;
}

}  // namespace

std::filesystem::path SettingsFilePathFor(std::string_view appData, std::string_view xdgConfigHome,
                                          std::string_view home) {
  std::filesystem::path base;
  if (!appData.empty())
    base = appData;
  else if (!xdgConfigHome.empty())
    base = xdgConfigHome;
  else
    base = std::filesystem::path(home) / ".config";
  return base / kFolderName / kFileName;
}

std::filesystem::path SettingsFilePath() {
  return SettingsFilePathFor(Env("APPDATA"), Env("XDG_CONFIG_HOME"), HomeFolder());
}

std::filesystem::path SettingsBackupPath(const std::filesystem::path& settingsPath) {
  std::string p = settingsPath.string();
  // Drops the last three characters, so "/x/Brindlemark.INI" becomes "/x/Brindlemark.BAK"; a path
  // shorter than three characters leaves just "BAK".
  p.resize(p.size() >= 3 ? p.size() - 3 : 0);
  return p + "BAK";
}

std::string StoredSettingsVersion(std::string_view fileText) {
  constexpr std::string_view kMarker = "Version=";
  std::size_t at = fileText.find(kMarker);
  if (at == std::string_view::npos) return {};
  // For example, "Version=1.2.3" followed by CR LF takes "1.2.3" plus the CR, and the next line
  // trims the CR; substr stops early at the end of the text.
  std::string version(fileText.substr(at + kMarker.size(), 6));
  // A five-character version is followed by its line end; an LF-only file
  // ends the line with LF.
  if (!version.empty() && (version.back() == '\r' || version.back() == '\n')) version.pop_back();
  return version;
}

SettingsFileCheck PrepareSettingsFile(Session& session, const std::filesystem::path& path,
                                      std::string_view version) {
  session.SettingsPath = path;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    Report(session, SettingsText::CannotCreate, path.parent_path().string() + ": " + ec.message());
    // A default-built check means Failed with no stored version.
    return {};
  }

  std::string text;
  bool exists = std::filesystem::exists(path, ec);
  // When the existence test itself fails, the read is still tried, so that the read's error is the
  // one reported.
  if (exists || ec) {
    FileResult read = ReadWholeFile(path, text);
    if (!read) {
      // Keep the store from ever writing over a file it cannot read.
      session.IniLoaded = true;
      session.IniReadFailed = true;
      session.IniLines.clear();
      Report(session, SettingsText::CannotRead, read.Error);
      return {};
    }
  }
  if (text.empty()) {
    // A file that does not exist leaves text empty, so a missing file and an empty file both get
    // the defaults without a question.
    if (!WriteDefaults(session, version)) return {};
    return {SettingsFileState::WroteDefaults, std::string(version)};
  }
  std::string stored = StoredSettingsVersion(text);
  // A file with no "Version=" gives an empty stored version, which counts as another version
  // unless version is empty too.
  return {stored == version ? SettingsFileState::Current : SettingsFileState::OtherVersion, stored};
}

std::string VersionQuestionText(const std::filesystem::path& settingsPath) {
  std::string path = Utf8ToCp1252(settingsPath.string());
  auto in = [&](UiLanguage language) {
    return std::string(SettingsTextOf(SettingsText::NewVersion, language)) + path +
           std::string(SettingsTextOf(SettingsText::FormerKeptAsBak, language));
  };
  // Spanish comes first, then English, with a blank line between them.
  return in(UiLanguage::Spanish) + "\r\n\r\n" + in(UiLanguage::English);
}

bool ReinitialiseSettingsFile(Session& session, std::string_view version) {
  std::string old;
  FileResult read = ReadWholeFile(session.SettingsPath, old);
  if (!read) {
    Report(session, SettingsText::CannotBackUp, read.Error);
    return false;
  }
  // The old text is read fully into memory first because the backup is a fresh atomic write of
  // those bytes, replacing any older .BAK.
  FileResult backup = WriteFileAtomically(SettingsBackupPath(session.SettingsPath), old);
  if (!backup) {
    Report(session, SettingsText::CannotBackUp, backup.Error);
    return false;
  }
  return WriteDefaults(session, version);
}

}  // namespace brindle
