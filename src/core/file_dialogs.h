// The platform's open and save dialogs, behind an interface so that the File
// menu's code can be driven by a scripted fake in tests. The interface itself
// needs no Qt; QtFileDialogs (qt_file_dialogs.h) is the real one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace brindle {

// What a file dialog is asked to show. Texts are Windows-1252 bytes; the
// folder and the proposed name are paths of the PC.
struct FileDialogRequest {
  std::filesystem::path Folder;    // the folder the dialog starts in
  std::filesystem::path FileName;  // the name proposed
  std::string DefaultExtension;    // its first three characters are added to a
                                   // name typed without extension
  std::string Title;               // empty: kDefaultFileDialogTitle
  // Pairs of description and pattern, all separated by "|"; a pattern may
  // list several, separated by ";" ("Disks: *.DSK;*.VDK|*.DSK;*.VDK").
  // Empty: kDefaultFileDialogFilter.
  std::string Filter;
  int FilterIndex = 1;  // the pair shown first, counted from 1
};

inline constexpr const char* kDefaultFileDialogTitle = "\xBFSeleccione el archivo?";
inline constexpr const char* kDefaultFileDialogFilter = "Todos Los Archivos (*.*)|*.*";

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The file chosen, or nothing when the user cancels. The open dialog
  // accepts only existing files; the save dialog asks before it lets the
  // user pick an existing file.
  virtual std::optional<std::filesystem::path> open(const FileDialogRequest& request) = 0;
  virtual std::optional<std::filesystem::path> save(const FileDialogRequest& request) = 0;
};

}  // namespace brindle
