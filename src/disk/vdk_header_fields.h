// The fields of the Header Info dialog: a VDK container header shown as the
// texts of its boxes, the rules that tie the boxes together, and the header
// built back from them. The dialog and `image-inspect vdk-header` both work
// through these functions, so the two read and write headers alike.
//
// Version texts are "V", the major number, ".", the minor number as two
// digits: V1.10 stands for the byte 0x1A (high nibble major, low nibble
// minor), V15.15 is the largest.
//
// The header built from the boxes always holds what its fields say and no
// more: every number is kept to its bits (so no value spills into the
// neighbouring field), the length field is the length of the header built,
// and compression variables of a loaded header are not carried over.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "core/session.h"

namespace brindle {

// The items of the Signature list, in English and Spanish.
inline constexpr std::array<std::array<std::string_view, 2>, 2> kVdkSignatureItems = {{
    {"dk = VDK", "dk = VDK"},
    {"DK = DOS ROM", "DK = ROM DOS"},
}};

// The items of the Source ID list, in English and Spanish, and the id each
// stands for.
struct VdkSourceIdItem {
  std::string_view English;
  std::string_view Spanish;
  int Value;
};
inline constexpr std::array<VdkSourceIdItem, 7> kVdkSourceIdItems = {{
    {"0 = created by hand", "0 = creado a mano", 0},
    {"1 = header stub", "1 = cabecera m\xEDnima", 1},
    {"2 = mkdsk.exe", "2 = mkdsk.exe", 2},
    {"3 = other tools", "3 = otras herramientas", 3},
    {"P = PC-Dragon", "P = PC-Dragon", 80},
    {"T = T3", "T = T3", 84},
    {">126 = other emulator", ">126 = otro emulador", 127},
}};
std::string_view SourceIdItemText(int item, const LanguageState& language);

// The items of the track and side lists, and the flag bits' check boxes.
inline constexpr std::array<std::string_view, 3> kVdkTrackItems = {"35", "40", "80"};
inline constexpr std::array<std::string_view, 2> kVdkSideItems = {"1", "2"};
inline constexpr int kVdkFlagBits = 4;
inline constexpr int kVdkMaxFlags = 15;
inline constexpr int kVdkMaxCompression = 7;
inline constexpr std::size_t kVdkMaxNameLength = 31;

// A version byte as text: 0x10 gives V1.00, 0x0A gives V0.10, 0xFF V15.15.
std::string VersionByteToText(int b);
// A version text brought into range: the first character (the "V") is
// skipped, the rest read as a number with "." as its decimal point (0 when
// there is none); above 15.15 it becomes 15.15, below 0 it becomes 0, and
// a minor number above 15 becomes 15. V1.5 gives V1.15, V20 gives V15.15,
// 1.10 (no V) gives V0.10.
std::string NormalizeVersionText(std::string_view t);
// The byte of a version text, read as NormalizeVersionText reads it: V1.10
// gives 0x1A, V1.5 gives 0x1F.
int VersionTextToByte(std::string_view t);

// The item of the Source ID list that an id in the header selects when the
// dialog opens: 0 to 3 select items 0 to 3, 80 item 4, 84 item 5, ids
// above 126 item 6; -1 for any other id.
int SourceIdItemOnLoad(int id);
// The item that an id typed into the ID box selects: as on opening, but
// ids above 126 select no item.
int SourceIdItemOf(int id);
// The id typed into the ID box: the number its text begins with, or, for a
// single character that is not a number, that character's code in upper
// case (P gives 80, T gives 84); kept to 0 to 255.
int SourceIdFromText(std::string_view t);
// The id the Source ID list's text stands for: an item's value when the text
// is one of the items (in either language), else the text read as the ID
// box reads it.
int SourceIdFromListText(std::string_view t);

// The flags a Flags text stands for: the number it begins with, 0 when
// none, 15 at most.
int FlagsFromText(std::string_view t);

// The texts of the dialog's boxes. Signature and SourceIdItem are the
// selected list items (-1: none selected; the Source ID list then shows
// SourceIdText).
struct VdkHeaderFields {
  int Signature = -1;
  std::string HeaderLength;
  std::string Version;
  std::string CompatibilityVersion;
  int SourceIdItem = -1;
  std::string SourceIdText;
  std::string Id;
  std::string SourceVersion;
  std::string Tracks;
  std::string Sides;
  std::string Flags;       // bits 0-3, the ones the dialog shows
  int UnusedFlagBits = 0;  // bits 4-7 as loaded: written back as they were
  std::string Compresion;
  std::string DiskNameLength;
  std::string DiskName;  // Windows-1252 bytes
};

// The boxes for a header, as the dialog opens on it. A header shorter than
// 12 bytes (a plain image has none) leaves every box empty.
VdkHeaderFields VdkHeaderFieldsOf(std::string_view header, const LanguageState& language = {});

// What stands in for the boxes left empty: a new header that other tools
// accept ("dk", versions V1.00, the image's own tracks and sides).
struct VdkHeaderDefaults {
  int Tracks = 40;
  int Sides = 1;
};
VdkHeaderDefaults VdkHeaderDefaultsFor(const Session& s);

// The header the boxes stand for, every field brought into its range.
Bytes BuildVdkHeader(const VdkHeaderFields& f, const VdkHeaderDefaults& defaults);

// Why the Header Info dialog cannot change the open image's header (in the
// chosen language), or an empty text when it can.
std::string VdkHeaderRefusal(const Session& s);

// OK in the Header Info dialog: for an image without a header, asks first
// whether to give it one; then stores the header built from the boxes as
// the image's header, to be written by the next save. False when nothing
// was stored (the question was answered Cancel, or the header is refused,
// which is then said).
bool StoreVdkHeader(Session& s, const VdkHeaderFields& f);

}  // namespace brindle
