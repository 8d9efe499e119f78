#include "disk/blank_image.h"

#include <cstddef>
#include <cstdint>

#include "disk/file_system_table.h"
#include "disk/geometry.h"
#include "disk/containers/jvc_container.h"
#include "disk/containers/vdk_container.h"

namespace brindle {
namespace {

constexpr char kBlank = '\xFF';

constexpr int kSectorsPerSide = 18;

}  // namespace

Bytes MakeVdkHeader(int tracks, int sides) {
  VdkHeader h;
  h.Tracks = tracks;
  h.Sides = sides;
  return h.Build();
}

// The JVC geometry bytes a DSK-JVC image of these choices starts with: none
// for 18 sectors per track (the length then tells the tracks), sectors per
// side and sides otherwise.
Bytes JvcGeometry(const NewDiskChoices& c) {
  JvcHeader h;
  if (c.Sectors == 2 * kSectorsPerSide) {
    h.SectorsPerTrack = kSectorsPerSide;
    h.Sides = 2;
  } else {
    h.SectorsPerTrack = c.Sectors;
  }
  return h.Build();
}

BlankImage BuildBlankImage(const NewDiskChoices& c, const LanguageState& language) {
  BlankImage out;
  out.Refusal = NewDiskRefusal(c, language);
  if (!out.Refusal.empty()) return out;

  Bytes sectors(static_cast<std::size_t>(c.Tracks) * c.Sectors * kSectorSize, kBlank);
  const FileSystemOps& fs = FileSystemOpsFor(c.FileSystem);
  if (c.Formatted && fs.FormatBlank) fs.FormatBlank(sectors, c.Tracks, c.Sectors);

  if (c.Format == ImageFormat::Vdk)
    out.Image = MakeVdkHeader(c.Tracks, c.Sectors / kSectorsPerSide) + sectors;
  else
    out.Image = JvcGeometry(c) + sectors;
  return out;
}

}  // namespace brindle
