#include "disk/new_disk_choices.h"

#include <cmath>

#include "core/text.h"

namespace brindle {

bool InRange(int value, const RangedBox& box) { return value >= box.Low && value <= box.High; }

int CheckedBoxValue(std::string_view text, const RangedBox& box) {
  // Compared as a double so that a value however large (or fractional) is
  // still tested against the range before it is made a whole number.
  const double v = LeadingNumber(text);
  if (!(v >= box.Low && v <= box.High)) return box.Default;
  return static_cast<int>(RoundHalfEven(v));
}

std::string CheckedBoxText(std::string_view text, const RangedBox& box) {
  const double v = LeadingNumber(text);
  if (v >= box.Low && v <= box.High) return std::string(text);
  return std::to_string(box.Default);
}

void ChooseImageFormat(NewDiskChoices& c, ImageFormat format) {
  c.Format = format;
  switch (format) {
    case ImageFormat::DskJvc:
      c.Header = false;
      c.FileSystem = NewDiskFileSystem::Decb;
      c.Tracks = 35;
      break;
    case ImageFormat::Vdk:
      c.Header = true;
      c.FileSystem = NewDiskFileSystem::DragonDos;
      c.Tracks = 40;
      break;
    case ImageFormat::Mdk:
    case ImageFormat::VhdHardDisk:
      break;
  }
}

void ChooseFileSystem(NewDiskChoices& c, NewDiskFileSystem fs) {
  c.FileSystem = fs;
  if (fs == NewDiskFileSystem::Decb) c.Header = false;
  if (fs == NewDiskFileSystem::DragonDos) c.Header = true;
}

void ChooseSides(NewDiskChoices& c, int sides) {
  c.Sides = InRange(sides, kSidesBox) ? sides : kSidesBox.Default;
  c.Sectors = 18 * c.Sides;
}

namespace {

std::string RangeRefusal(const char* what, int value, const RangedBox& box) {
  return std::string("Error!!! ") + what + " " + std::to_string(value) + " fuera de rango (" +
         std::to_string(box.Low) + "-" + std::to_string(box.High) + ").";
}

}  // namespace

std::string NewDiskRefusal(const NewDiskChoices& c) {
  if (!InRange(c.Tracks, kTracksBox)) return RangeRefusal("Tracks", c.Tracks, kTracksBox);
  if (!InRange(c.Sectors, kSectorsBox)) return RangeRefusal("Sectores", c.Sectors, kSectorsBox);
  if (!InRange(c.Sides, kSidesBox)) return RangeRefusal("Caras", c.Sides, kSidesBox);

  switch (c.Format) {
    case ImageFormat::Mdk:
      return "No se pueden crear im\xE1genes MDK: este programa no sabe escribir im\xE1genes de "
             "pistas. Elija DSK-JVC o VDK.";
    case ImageFormat::VhdHardDisk:
      return "No se pueden crear discos duros VHD: este programa solo crea discos flexibles. "
             "Elija DSK-JVC o VDK.";
    case ImageFormat::DskJvc:
      if (c.Header)
        return "Un disco DSK-JVC se crea sin encabezado: desmarque Header, o elija VDK para un "
               "disco con encabezado.";
      break;
    case ImageFormat::Vdk:
      if (c.Header && c.Sectors != 18 && c.Sectors != 36)
        return "Un disco VDK tiene 18 sectores por track en cada cara (18 o 36 en total).";
      break;
  }

  if (c.SectorBytes != 256)
    return "Solo se pueden crear discos de sectores de 256 bytes (este programa no lee "
           "otros).";

  if (!c.Formatted) return {};
  switch (c.FileSystem) {
    case NewDiskFileSystem::Decb:
      if (c.Sectors != 18) return "Un disco DECB tiene 18 sectores por track (una cara).";
      break;
    case NewDiskFileSystem::DragonDos:
      if (c.Sectors != 18)
        return "Este programa solo lee y escribe discos DragonDOS de 18 sectores por track "
               "(una cara).";
      if (c.Tracks > 160)
        return "Un disco DragonDOS tiene como m\xE1ximo 160 tracks de 18 sectores (su mapa de "
               "bits cubre 2880 sectores).";
      break;
    case NewDiskFileSystem::Os9:
      return "No se puede formatear un disco OS9/NITROS9 nuevo. Elija DECB o DragonDOS, o "
             "desmarque Format para crear un disco sin formato.";
    case NewDiskFileSystem::Flex:
      return "No se puede formatear un disco FLEX nuevo. Elija DECB o DragonDOS, o desmarque "
             "Format para crear un disco sin formato.";
  }
  return {};
}

std::string DefaultExtension(ImageFormat format) {
  return std::string(kImageFormatCaptions[static_cast<int>(format)].substr(0, 3));
}

}  // namespace brindle
