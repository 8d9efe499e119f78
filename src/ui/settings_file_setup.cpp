/*
 * Decides at start-up whether the settings file is used as it is, created from the default text,
 * or replaced. PrepareSettingsFile reads the file and compares the version that StoredVersion
 * finds in it with the running version. On a mismatch it asks through the Prompter, and on Yes it
 * writes the old text to the path BackupPathOf gives before writing the default text over the
 * file. Each failure is reported through the same Prompter before the result is returned.
 */
#include "ui/settings_file_setup.h"

#include <system_error>

#include "core/atomic_file.h"

namespace brindle {

std::string StoredVersion(std::string_view fileText) {
  std::size_t at = fileText.find("Version=");
  if (at == std::string_view::npos) return {};
  // For "Version=1.2.3\r\n..." this takes "1.2.3\r", and the next line drops the "\r" to give
  // "1.2.3"; substr stops at the end of the text, so a shorter tail is taken whole.
  std::string v(fileText.substr(at + 8, 6));
  if (!v.empty() && v.back() == '\r') v.pop_back();
  return v;
}

std::filesystem::path BackupPathOf(const std::filesystem::path& iniPath) {
  std::string p = iniPath.string();
  // For "C:\data\app.ini" this drops "ini" and gives "C:\data\app.BAK"; a path shorter than three
  // characters becomes just "BAK".
  p.resize(p.size() >= 3 ? p.size() - 3 : 0);
  return p + "BAK";
}

namespace {
std::string VersionQuestion(const std::filesystem::path& iniPath) {
  const std::string path = iniPath.string();
  return "Nueva versi\xF3n, se inicializar\xE1 el archivo: " + path +
         "\r\nEl anterior ser\xE1 guardado como .BAK"
         "\r\nPor si necesita alguna opci\xF3n modificada manualmente por Usted"
         "\r\n"
         "\r\nNew version, initialize the file: " +
         path +
         "\r\nThe former will be saved as .BAK"
         "\r\nIf you need any settings changed manually by you";
}
}  // namespace

SettingsSetup PrepareSettingsFile(const std::filesystem::path& iniPath, std::string_view version,
                                  const std::string& defaultText, Prompter& prompter) {
  std::error_code ec;
  std::filesystem::create_directories(iniPath.parent_path(), ec);
  std::string old;
  bool exists = std::filesystem::exists(iniPath, ec);
  if (exists && !ReadWholeFile(iniPath, old)) {
    prompter.ok("Error!!! " + iniPath.string() + "\r\n" + "The settings file cannot be read.", {},
                PromptIcon::Critical);
    return SettingsSetup::Failed;
  }

  // A missing file and an empty file both leave old empty, so both get the default text without a
  // question.
  if (old.empty()) {
    FileResult r = WriteFileAtomically(iniPath, defaultText);
    if (!r) {
      prompter.ok("Error!!! " + iniPath.string() + "\r\n" + r.Error, {}, PromptIcon::Critical);
      return SettingsSetup::Failed;
    }
    return SettingsSetup::Ready;
  }

  if (StoredVersion(old) == version) return SettingsSetup::Ready;

  switch (prompter.yesNoCancel(VersionQuestion(iniPath))) {
    case Answer::Cancel:
      return SettingsSetup::Quit;
    case Answer::No:
      return SettingsSetup::Ready;
    // Yes, and any other answer, goes on to replace the file.
    default:
      break;
  }
  // The old file is replaced only once its copy is safely in the .BAK file.
  if (FileResult r = WriteFileAtomically(BackupPathOf(iniPath), old); !r) {
    prompter.ok("Error!!! " + BackupPathOf(iniPath).string() + "\r\n" + r.Error +
                    "\r\nThe settings file is kept as it is.",
                {}, PromptIcon::Exclamation);
    return SettingsSetup::Ready;
  }
  if (FileResult r = WriteFileAtomically(iniPath, defaultText); !r) {
    prompter.ok("Error!!! " + iniPath.string() + "\r\n" + r.Error, {}, PromptIcon::Exclamation);
  }
  return SettingsSetup::Ready;
}

}  // namespace brindle
