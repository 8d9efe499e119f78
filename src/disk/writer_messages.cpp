#include "disk/writer_messages.h"

#include "core/bytes.h"
#include "core/ui_text.h"
#include "disk/decb/decb_layout.h"
#include "disk/dragondos/dragondos_layout.h"

namespace brindle {

namespace {

const char* EnglishDefault(int entry) {
  switch (entry) {
    case kMsgFileExists:
      return "The file: []\xAC"
             "Already exist, overwrite? or rename";
    case kMsgNoFreeEntry:
      return "Error!!!, No entry free in directory";
    case kMsgNoFreeGranule:
      return "Error!!!, No Sectors or granules free in this disk";
    case kMsgWillNotFit:
      return "Error!!!, The file []\xACwill not fit on the disk\xAC[]\xAC\xAC"
             "Requested : [] Bytes, in Disk [] Bytes = [] Sectors\xAC"
             "Free           : [] Bytes = [] Sectors\xAC"
             "Insufficient: [] Bytes = [] Sectors";
    default:
      return "";
  }
}

// End of the DECB granule table and directory, in bytes.
constexpr std::size_t kDecbTablesEnd = decb::kDirectoryEnd;

// End of the DragonDOS directory (LSN 377 on a single-sided disk, 737 on a
// double-sided one), in bytes.
std::size_t DragonTablesEnd(int spt) {
  return dragondos::SectorOffset(dragondos::DirectoryLsn(spt) + dragondos::kDirectorySectors);
}

}  // namespace

std::string WriterMessage(const Session& s, int entry) {
  if (entry >= 0 && entry < kMessageCount && !s.Messages[static_cast<std::size_t>(entry)].empty())
    return s.Messages[static_cast<std::size_t>(entry)];
  return EnglishDefault(entry);
}

void ShowWriterMessage(Session& s, std::string_view text, PromptIcon icon) {
  s.prompter().ok(text, s.AppTitle, icon);
}

std::string WriteRefusalReason(const Session& s) {
  if (!s.WriteRefusal.empty()) return s.WriteRefusal;
  const std::size_t size = s.Disk.DiskData.size();
  switch (s.Disk.FileSystemType) {
    case kDecb:
      if (size < kDecbTablesEnd)
        return "The image ends inside its granule table or directory: it can be read but "
               "not changed.";
      return {};
    case kDragonDos:
      if (s.Disk.SectorsPerTrack != dragondos::kSectorsPerTrack &&
          s.Disk.SectorsPerTrack != dragondos::kDoubleSidedSectorsPerTrack)
        return std::string(Tr(s.Language,
                              "This DragonDOS disk does not have 18 or 36 sectors per track: it "
                              "can be read but not changed.",
                              "Este disco DragonDOS no tiene 18 ni 36 sectores por track: se "
                              "puede leer pero no modificar."));
      if (size < DragonTablesEnd(s.Disk.SectorsPerTrack))
        return "The image ends inside its allocation bitmap or directory: it can be read "
               "but not changed.";
      return {};
    case kOs9: {
      const std::size_t mapBytes = BigEndian16(s.Disk.DiskData, 4);
      if (size < 256 + mapBytes)
        return "The image ends inside its identification sector or allocation map: it can "
               "be read but not changed.";
      return {};
    }
    case kFlex:
      return "FLEX images are read-only: nothing can be changed in them.";
    default:
      return "No disk image is open.";
  }
}

}  // namespace brindle
