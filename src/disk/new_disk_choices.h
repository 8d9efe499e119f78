// What the user chooses for a new blank disk image, and the rules that tie
// the choices together. The New disk dialog and `image-inspect new` both
// work through these functions, so the two make the same images.
//
// The rules mirror the dialog's controls: choosing an image format or a file
// system sets the header box (and the file system and track count), choosing
// the sides sets the sectors per track, and each numeric box puts back its
// default when its value leaves its range.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/disk_record.h"
#include "core/language_state.h"
#include "disk/decb/decb_layout.h"
#include "disk/dragondos/dragondos_layout.h"
#include "disk/geometry.h"

namespace brindle {

// The container of the new file (the dialog's "Virtual Disk Format").
enum class ImageFormat { DskJvc = 0, Vdk = 1, Mdk = 2, VhdHardDisk = 3 };

inline constexpr std::array<std::string_view, 4> kImageFormatCaptions = {"DSK-JVC", "VDK", "MDK",
                                                                         "VHD HardDisk"};
inline constexpr std::array<std::string_view, 4> kFileSystemCaptions = {
    "DECB Coco", "DragonDos 1.0", "OS9/NITROS9", "FLEX"};
// The words `image-inspect new --dos` takes for the same choices.
inline constexpr std::array<std::string_view, 4> kFileSystemWords = {"decb", "dragondos", "os9",
                                                                     "flex"};

struct NewDiskChoices {
  ImageFormat Format = ImageFormat::DskJvc;
  brindle::FileSystem FileSystem = kDecb;  // the dialog's "DOS File System"
  int Sides = 1;
  int Tracks = 35;
  int Sectors = 18;  // sectors of one track position, both sides together
  int SectorBytes = 256;
  int Interleave = 6;
  int FirstSector = 1;
  bool Header = false;    // write the container's header
  bool Formatted = true;  // lay out the file system (the "Format" box)
};

// A numeric box of the dialog: the range it accepts and the value it puts
// back when a value leaves that range.
struct RangedBox {
  int Low;
  int High;
  int Default;
};
inline constexpr RangedBox kTracksBox{35, 255, 35};
inline constexpr RangedBox kSectorsBox{1, 255, 18};
inline constexpr RangedBox kSidesBox{1, 2, 1};
inline constexpr RangedBox kInterleaveBox{0, 17, 6};
inline constexpr RangedBox kFirstSectorBox{0, 1, 1};

// The sector sizes the dialog lists, and the one it puts back when a size is
// typed in instead of chosen.
inline constexpr std::array<int, 7> kSectorByteSizes = {128, 256, 512, 1024, 2048, 4096, 8128};
inline constexpr int kDefaultSectorBytes = kSectorSize;

// The value of a box's text: the number the text begins with (0 when none),
// or the box's default when that number lies outside its range.
int CheckedBoxValue(std::string_view text, const RangedBox& box);
// The same as the text the box shows afterwards: the text itself when its
// value is in range, else the default.
std::string CheckedBoxText(std::string_view text, const RangedBox& box);
bool InRange(int value, const RangedBox& box);

// The header box follows the image format alone: a VDK image always has its
// header, a DSK-JVC image never has one (a double-sided DSK-JVC image gets
// the JVC geometry bytes that tell its sides, which are no header of the
// box's kind), and the other formats are not made.
inline bool HeaderFollowsFormat(ImageFormat format) { return format == ImageFormat::Vdk; }

// Sectors a DragonDOS bitmap describes: the most a new DragonDOS disk holds.
inline constexpr int kDragonBitmapSectors = dragondos::kBitmapSectors;

// Tracks of the largest new DECB disk: its (tracks - 1) * 2 granules must
// all be ones a chain byte can link (granules 0 to 191, 97 tracks).
inline constexpr int kDecbMaxTracks = decb::kLinkableGranules / 2 + 1;

// The dialog's rules, applied as its controls are clicked.
// DSK-JVC: no header, DECB, 35 tracks. VDK: header, DragonDOS, 40 tracks.
// The other formats change nothing else.
void ChooseImageFormat(NewDiskChoices& c, ImageFormat format);
// Chooses the file system; the header box keeps following the format.
void ChooseFileSystem(NewDiskChoices& c, FileSystem fs);
// Sides other than 1 or 2 become 1; the sectors per track follow (18 a side).
void ChooseSides(NewDiskChoices& c, int sides);
// The file-system options can be chosen only while the disk is formatted.
inline bool FileSystemOptionsEnabled(const NewDiskChoices& c) { return c.Formatted; }

// Why these choices cannot be built, in the chosen language, or an empty
// text when they can. The builder makes only the images whose layout it
// knows: DECB and single- or double-sided DragonDOS file systems (or an
// unformatted image) of 256-byte sectors, in a plain or VDK container.
std::string NewDiskRefusal(const NewDiskChoices& c, const LanguageState& language = {});

// The extension a new file of this format gets when its name has none.
std::string DefaultExtension(ImageFormat format);

}  // namespace brindle
