// All state of one running program: the open image, its directory table, the
// current file, the message table and the settings lines. Tests create a
// fresh Session for every case; nothing here is a true global.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/disk_record.h"
#include "core/file_stamp.h"
#include "core/language_state.h"
#include "core/prompter.h"
#include "core/shared_bytes.h"
#include "core/write_refusal.h"

namespace brindle {

inline constexpr int kMessageCount = 161;

// Where the working image came from on the PC, so that a save writes it back
// to the right place: a whole file, or one part (a DECB drive or the OS-9
// part) of a hard-disk file, written back in place. Stamp is what that file
// was when it was read or last saved (nothing when unknown), so that a save
// sees when another program has changed it since.
struct ImageSource {
  std::filesystem::path Path;
  std::uint64_t Offset = 0;
  std::uint64_t Length = 0;
  bool IsPartOfHardDisk = false;
  std::optional<FileStamp> Stamp;
};

// The container the open image was read from. A DMK file is converted to
// plain sectors when it is read, so it can never be saved back over itself.
// A JVC header, like a VDK header, is kept and written back unchanged.
enum class ImageContainer { Plain, Vdk, Dmk, Jvc };

// What the analysis asks of the sector editor and the granule box once it
// is done (the window applies it; the engine never touches a control).
struct SectorEditorRequest {
  int Track = 0;
  int Sector = 0;
  bool GranuleBoxEnabled = false;
  // The user answered Yes to the DragonDOS bitmap report's "EDITAR?": the
  // window opens the allocation-bitmap editor once the image is shown.
  bool OpenBitmapEditor = false;
};

class Session {
 public:
  explicit Session(Prompter& prompter) : prompter_(&prompter), DirEntries(kMaxDirEntries) {}

  Prompter& prompter() { return *prompter_; }
  void setPrompter(Prompter& p) { prompter_ = &p; }

 private:
  Prompter* prompter_;

 public:
  std::string AppTitle = "Brindlemark";

  // The open image.
  DiskInfo Disk;
  std::vector<DirEntry> DirEntries;  // always kMaxDirEntries records
  int CurrentEntryIndex = -1;
  SharedBytes CurrentFileData;  // shares the open image's bytes when it is that file
  std::string CurrentFileType;
  ImageSource Source;
  ImageContainer Container = ImageContainer::Plain;
  SectorEditorRequest SectorEditor;

  // Why the open image may be read and viewed but not changed (a directory
  // read with damage or cut at the table's limit, a read-only file system);
  // empty when writes are allowed.
  brindle::WriteRefusal WriteRefusal;

  // The last answer to the hard-disk drive question.
  std::string DriveAnswer;

  // Message table of the current language.
  std::array<std::string, kMessageCount> Messages;

  // Column settings, grid colours and the checked language, as the language
  // loader last read them.
  LanguageState Language;

  // The settings file, held as its lines.
  std::filesystem::path SettingsPath;
  std::vector<std::string> IniLines;
  bool IniLoaded = false;
  // The settings file exists but could not be read: it is never written over,
  // and the settings live in memory only for this run.
  bool IniReadFailed = false;
  // The last write of the settings file failed (and was reported).
  bool IniWriteFailed = false;

  // The record at index i, or nullptr when i is not a record in use.
  DirEntry* entry(int i) {
    return (i >= 0 && i < Disk.EntryCount && i < kMaxDirEntries) ? &DirEntries[i] : nullptr;
  }
};

}  // namespace brindle
