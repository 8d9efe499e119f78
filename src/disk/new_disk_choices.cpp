/*
 * Checks and adjusts the choices for a new blank disk. The box helpers read a box's text as a
 * number and put back the box's default when that number leaves the range. The Choose functions
 * each change one choice, reset the choices tied to it, and recompute the header from the format.
 * NewDiskRefusal tests a finished set of choices in a fixed order: numeric ranges first, then the
 * container, then the sector size, and then the file system, but only for a formatted disk. It
 * returns the message of the first rule that fails, or an empty text when none does.
 */
#include "disk/new_disk_choices.h"

#include <cmath>

#include "core/text.h"
#include "core/ui_text.h"

namespace brindle {

// Both bounds are inclusive: with kSidesBox, 1 and 2 pass while 0 and 3 fail.
bool InRange(int value, const RangedBox& box) { return value >= box.Low && value <= box.High; }

// Example with kTracksBox: "40.5" gives 40 (halves round to even), "41.5" gives 42, and "300"
// gives the default 35. The negated test also sends to the default any value that both comparisons
// reject, such as a NaN.
int CheckedBoxValue(std::string_view text, const RangedBox& box) {
  // Compared as a double so that a value however large (or fractional) is
  // still tested against the range before it is made a whole number.
  const double v = LeadingNumber(text);
  if (!(v >= box.Low && v <= box.High)) return box.Default;
  return static_cast<int>(RoundHalfEven(v));
}

// In-range text is kept as typed, so "40.5" stays "40.5" even though CheckedBoxValue reads it as
// 40.
std::string CheckedBoxText(std::string_view text, const RangedBox& box) {
  const double v = LeadingNumber(text);
  if (v >= box.Low && v <= box.High) return std::string(text);
  return std::to_string(box.Default);
}

// Mdk and VhdHardDisk keep the file system and track count already chosen; NewDiskRefusal refuses
// them later.
void ChooseImageFormat(NewDiskChoices& c, ImageFormat format) {
  c.Format = format;
  switch (format) {
    case ImageFormat::DskJvc:
      c.FileSystem = kDecb;
      c.Tracks = 35;
      break;
    case ImageFormat::Vdk:
      c.FileSystem = kDragonDos;
      c.Tracks = 40;
      break;
    case ImageFormat::Mdk:
    case ImageFormat::VhdHardDisk:
      break;
  }
  c.Header = HeaderFollowsFormat(format);
}

// The header is recomputed from the format, so changing the file system alone never ticks or
// unticks it.
void ChooseFileSystem(NewDiskChoices& c, FileSystem fs) {
  c.FileSystem = fs;
  c.Header = HeaderFollowsFormat(c.Format);
}

// Example: 2 gives 36 sectors, while 3 is out of range and gives 1 side and 18 sectors. Any
// sectors value typed before is overwritten.
void ChooseSides(NewDiskChoices& c, int sides) {
  c.Sides = InRange(sides, kSidesBox) ? sides : kSidesBox.Default;
  c.Sectors = 18 * c.Sides;
}

namespace {

std::string Text(const LanguageState& language, std::string_view english,
                 std::string_view spanish) {
  return std::string(Tr(language, english, spanish));
}

// English example for 300 tracks: "Error!!! Tracks 300 out of range (35-255)."
std::string RangeRefusal(const LanguageState& language, std::string_view english,
                         std::string_view spanish, int value, const RangedBox& box) {
  return "Error!!! " + Text(language, english, spanish) + " " + std::to_string(value) +
         Text(language, " out of range (", " fuera de rango (") + std::to_string(box.Low) + "-" +
         std::to_string(box.High) + ").";
}

}  // namespace

std::string NewDiskRefusal(const NewDiskChoices& c, const LanguageState& language) {
  const auto text = [&](std::string_view english, std::string_view spanish) {
    return Text(language, english, spanish);
  };
  // Ranges are tested first, so no later message is ever about a number outside its box.
  if (!InRange(c.Tracks, kTracksBox))
    return RangeRefusal(language, "Tracks", "Tracks", c.Tracks, kTracksBox);
  if (!InRange(c.Sectors, kSectorsBox))
    return RangeRefusal(language, "Sectors", "Sectores", c.Sectors, kSectorsBox);
  if (!InRange(c.Sides, kSidesBox))
    return RangeRefusal(language, "Sides", "Caras", c.Sides, kSidesBox);

  // MDK and VHD are refused whatever the other choices are.
  switch (c.Format) {
    case ImageFormat::Mdk:
      return text(
          "MDK images cannot be made: this program cannot write track images. Choose DSK-JVC "
          "or VDK.",
          "No se pueden crear im\xE1genes MDK: este programa no sabe escribir im\xE1genes de "
          "pistas. Elija DSK-JVC o VDK.");
    case ImageFormat::VhdHardDisk:
      return text(
          "VHD hard disks cannot be made: this program makes floppy disks only. Choose "
          "DSK-JVC or VDK.",
          "No se pueden crear discos duros VHD: este programa solo crea discos flexibles. "
          "Elija DSK-JVC o VDK.");
    case ImageFormat::DskJvc:
      if (c.Header)
        return text(
            "A DSK-JVC disk is made without a header: untick Header, or choose VDK for a disk "
            "with a header.",
            "Un disco DSK-JVC se crea sin encabezado: desmarque Header, o elija VDK para un "
            "disco con encabezado.");
      break;
    case ImageFormat::Vdk:
      if (!c.Header)
        return text("A VDK disk always has its header: tick Header, or choose DSK-JVC.",
                    "Un disco VDK siempre lleva su encabezado: marque Header, o elija DSK-JVC.");
      if (c.Sectors != 18 && c.Sectors != 36)
        return text("A VDK disk has 18 sectors per track on each side (18 or 36 in all).",
                    "Un disco VDK tiene 18 sectores por track en cada cara (18 o 36 en total).");
      break;
  }

  // Because this test comes before the Formatted test, it applies to unformatted disks as well.
  if (c.SectorBytes != 256)
    return text(
        "Only disks of 256-byte sectors can be made (this program reads no others).",
        "Solo se pueden crear discos de sectores de 256 bytes (este programa no lee otros).");

  // An unformatted disk skips every file-system rule, so OS9 or FLEX chosen with Format unticked
  // is accepted.
  if (!c.Formatted) return {};
  switch (c.FileSystem) {
    case kDecb:
      if (c.Sectors != 18)
        return text("A DECB disk has 18 sectors per track (one side).",
                    "Un disco DECB tiene 18 sectores por track (una cara).");
      if (c.Tracks > kDecbMaxTracks)
        return text(
            "A DECB disk has at most 97 tracks: its granule table cannot link the granules of "
            "more.",
            "Un disco DECB tiene como m\xE1ximo 97 tracks: su tabla de granulos no puede enlazar "
            "los granulos de m\xE1s.");
      break;
    case kDragonDos:
      if (c.Sectors != 18 && c.Sectors != 36)
        return text(
            "A DragonDOS disk has 18 sectors per track on one side, or 36 on two sides.",
            "Un disco DragonDOS tiene 18 sectores por track en una cara, o 36 en dos caras.");
      // The limit applies to the product of tracks and sectors, so a two-sided disk (36 sectors)
      // reaches it at half the tracks of a one-sided one.
      if (c.Tracks * c.Sectors > kDragonBitmapSectors)
        return text(
            "A DragonDOS disk has at most 2,880 sectors (all its bitmap describes): 160 "
            "tracks of 18 sectors or 80 tracks of 36.",
            "Un disco DragonDOS tiene como m\xE1ximo 2880 sectores (los que cubre su mapa de "
            "bits): 160 tracks de 18 sectores u 80 tracks de 36.");
      break;
    case kOs9:
      return text(
          "A new OS9/NITROS9 disk cannot be formatted. Choose DECB or DragonDOS, or untick "
          "Format to make an unformatted disk.",
          "No se puede formatear un disco OS9/NITROS9 nuevo. Elija DECB o DragonDOS, o "
          "desmarque Format para crear un disco sin formato.");
    case kFlex:
      return text(
          "A new FLEX disk cannot be formatted. Choose DECB or DragonDOS, or untick Format to "
          "make an unformatted disk.",
          "No se puede formatear un disco FLEX nuevo. Elija DECB o DragonDOS, o desmarque "
          "Format para crear un disco sin formato.");
  }
  return {};
}

// Captions are indexed by the enum's value and cut to three characters, giving DSK, VDK, MDK or
// VHD, without a dot.
std::string DefaultExtension(ImageFormat format) {
  return std::string(kImageFormatCaptions[static_cast<int>(format)].substr(0, 3));
}

}  // namespace brindle
