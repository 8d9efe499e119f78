// The fields of the OS-9 identification sector dialog: LSN0 shown as the
// texts of twenty boxes, the check of a box the user leaves, and the sector
// written back from the boxes. The dialog and `image-inspect os9-id` both
// work through these functions.
//
// The fields lie one after the other from LSN0 byte 0, with the widths of
// kIdFieldWidths: numbers (unsigned, big-endian) of 1 to 3 bytes, the date
// of creation (5 bytes), the volume name (32 bytes). The last five boxes
// stand for fields of later OS-9 versions that this layout does not hold:
// they are never filled and never written.
//
// A number box shows its value grouped in thousands ("###,###", 0 as an
// empty box). A number is read from the first 10 characters of its box with
// every digit-group mark left out: ",", ".", blanks and the locale's own,
// so 1.440, 1,440 and 1 440 all read 1440 whatever the locale.
//
// OK writes only the fields whose text the user changed: a field left alone
// keeps its bytes exactly, dates and names included.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/disk_record.h"
#include "core/number_format.h"
#include "core/session.h"

namespace brindle::os9 {

inline constexpr int kIdFieldCount = 20;
inline constexpr std::array<int, kIdFieldCount> kIdFieldWidths = {3, 1, 2, 2, 3, 2, 1, 2, 1, 2,
                                                                  2, 3, 2, 5, 32, 0, 0, 0, 0, 0};
enum IdField : int {
  kTotField = 0,
  kTksField = 1,
  kMapField = 2,
  kBitField = 3,
  kDirField = 4,
  kOwnField = 5,
  kAttField = 6,
  kDskField = 7,
  kFmtField = 8,
  kSptField = 9,
  kResField = 10,
  kBtField = 11,
  kBszField = 12,
  kDatField = 13,
  kNamField = 14,
};
// The number boxes: width 1 to 3.
inline bool IsNumberField(int field) {
  return field >= 0 && field < kIdFieldCount && kIdFieldWidths[field] >= 1 &&
         kIdFieldWidths[field] <= 3;
}
// The largest value a field of `width` bytes holds.
inline std::int64_t FieldMaximum(int width) { return (std::int64_t{1} << (8 * width)) - 1; }

// The letters of the disk attribute bits 0 to 7.
inline constexpr std::string_view kAttributeLetters = "rweRWESD";
inline constexpr int kAttributeBits = 8;
inline constexpr int kFormatBits = 3;

// The volume name box. A NUL is padding, never a character of the name: the
// box shows the name without any, and a blank name (a lone 0x80 as blank
// volumes hold it, or nothing but NULs) as an empty box; what is typed is
// written from the field's first byte, with bit 7 on its last character and
// NUL bytes after it.
std::string VolumeNameText(std::string_view field);
Bytes VolumeNameField(std::string_view text);

// The letters of the bits set in an attribute byte: 131 gives "rwD".
std::string AttributeLetters(int attributes);

using IdFieldTexts = std::array<std::string, kIdFieldCount>;

// The dialog has an identification sector to show: an image is open and
// its file system is OS-9.
bool IdDialogFilled(const Session& s);

// The boxes for the identification sector at the start of `image`.
IdFieldTexts IdFieldTextsOf(std::string_view image, const NumberMarks& marks);

// The number in a box (see above); the sign of a leading "-" is kept.
std::int64_t ReadBoxNumber(std::string_view text, const NumberMarks& marks);
// The number a box holds, kept to its field: below 0 gives 0, beyond the
// field's width its largest value.
std::int64_t FieldValue(int field, std::string_view text, const NumberMarks& marks);
// What a number box shows once the user leaves it: emptied when its number
// is below 0, the field's largest value when it is beyond the field,
// otherwise the text as typed.
std::string LeftBoxText(int field, std::string_view text, const NumberMarks& marks);

// The date a DAT box holds: "dd/mm/yyyy", optionally followed by
// "hh:mm" or "hh:mm:ss" (the date alone means midnight), or a time of day
// alone; an empty box is no date (0). Nothing when the text is no date, or
// its year lies outside 1970 to 2155: the sector holds the year less 1900
// in a byte, and a byte below 70 reads as a year from 2000 on.
std::optional<DateTime> ReadBoxDate(std::string_view text);

// Why the open image's identification sector cannot be changed (in the
// chosen language), or an empty text when it can.
std::string IdSectorRefusal(const Session& s);

// OK: writes into the image's LSN0 the fields whose text differs between
// `shown` (as the dialog opened) and `edited`, and nothing else. False,
// after saying why and with the image unchanged, when the sector may not be
// changed or the date box holds no date.
bool StoreIdFields(Session& s, const IdFieldTexts& shown, const IdFieldTexts& edited,
                   const NumberMarks& marks);

}  // namespace brindle::os9
