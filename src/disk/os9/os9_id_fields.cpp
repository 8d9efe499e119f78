/*
 * Moves the identification sector's fields between the image and the texts of the OS-9 ID dialog.
 * IdFieldTextsOf turns each field into its box text. StoreIdFields takes the texts as shown and as
 * edited, and reads back only the boxes that changed: numbers are clamped to their field's width
 * through FieldValue, the date is read by ReadBoxDate, and the name by VolumeNameField. These
 * values are set on an IdSector built from the image, and the sector's field bytes are written
 * back at the very end. A refusal or an unreadable date stops the store with a message box before
 * that write.
 */
#include "disk/os9/os9_id_fields.h"

#include <algorithm>

#include "core/ui_text.h"
#include "disk/os9/os9_layout.h"
#include "disk/os9/os9_names.h"
#include "disk/os9/os9_refusals.h"
#include "disk/writer_messages.h"

namespace brindle::os9 {
namespace {

// ReadBoxNumber looks only at this many leading characters, so at most ten digits reach the int64.
constexpr std::size_t kBoxDigits = 10;  // characters of a box read as a number
constexpr char kNoBreakSpace = '\xA0';

// Reads "n" or "n:n[:n]"-style groups of digits: the next whole number, or
// -1 when no digit follows.
int NextNumber(std::string_view t, std::size_t& i) {
  // At most four digits are read; a fifth makes the result -1. i stops just after the digits, so
  // "12:30" gives 12 with i at the colon.
  if (i >= t.size() || t[i] < '0' || t[i] > '9') return -1;
  int v = 0;
  for (int digits = 0; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++digits) {
    if (digits == 4) return -1;
    v = v * 10 + (t[i] - '0');
  }
  return v;
}

bool Expect(std::string_view t, std::size_t& i, char ch) {
  if (i >= t.size() || t[i] != ch) return false;
  ++i;
  return true;
}

// "hh:mm" or "hh:mm:ss" from i on; false when the text is no time of day.
bool ReadTime(std::string_view t, std::size_t& i, int& hour, int& minute) {
  hour = NextNumber(t, i);
  if (hour < 0 || hour > 23 || !Expect(t, i, ':')) return false;
  minute = NextNumber(t, i);
  if (minute < 0 || minute > 59) return false;
  // Seconds are checked for range but not returned, so they are dropped from the date.
  if (i < t.size() && t[i] == ':') {
    ++i;
    const int second = NextNumber(t, i);
    if (second < 0 || second > 59) return false;
  }
  return true;
}

// Only spaces and tabs are trimmed.
std::string_view Trimmed(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

// In the shown call, v comes from FieldValue, already clamped to the field's width. The disk ID
// and sectors per track pass through uint16, so a value such as 40000 is stored as the same 16
// bits in their int16.
void SetNumber(IdSector& id, int field, std::int64_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  switch (field) {
    case kTotField: id.setTotalSectors(v); break;
    case kTksField: id.setTrackSectors(static_cast<int>(v)); break;
    case kMapField: id.setMapBytes(u); break;
    case kBitField: id.setSectorsPerBit(u); break;
    case kDirField: id.setRootLsn(u); break;
    case kOwnField: id.setOwner(static_cast<int>(v)); break;
    case kAttField: id.setAttributes(static_cast<int>(v)); break;
    case kDskField: id.setDiskId(static_cast<std::int16_t>(static_cast<std::uint16_t>(u))); break;
    case kFmtField: id.setFormat(static_cast<int>(v)); break;
    case kSptField:
      id.setSectorsPerTrack(static_cast<std::int16_t>(static_cast<std::uint16_t>(u)));
      break;
    case kResField: id.setReserved(u); break;
    case kBtField: id.setBootLsn(u); break;
    case kBszField: id.setBootSize(u); break;
    default: break;
  }
}

// A name field that holds no character: nothing but NUL bytes up to the
// byte with bit 7 set that ends it (a lone 0x80, as a blank volume holds
// it), or nothing but NUL bytes at all.
bool BlankName(std::string_view field) {
  // Examples: NUL, NUL, 0x80 is blank; 0xC1 is not, since its low seven bits hold a character; an
  // empty field is blank.
  for (char c : field) {
    const auto b = static_cast<unsigned char>(c);
    if ((b & 0x7F) != 0) return false;
    if (b & 0x80) return true;
  }
  return true;
}

Bytes WithoutNuls(std::string_view text) {
  Bytes out(text);
  out.erase(std::remove(out.begin(), out.end(), '\0'), out.end());
  return out;
}

}  // namespace

// A blank field shows as an empty box; otherwise NULs are dropped from the decoded name.
std::string VolumeNameText(std::string_view field) {
  return BlankName(field) ? std::string() : WithoutNuls(OS9NameOfField(field));
}

// Typed NULs are dropped before the name is packed into kDdNamBytes bytes.
Bytes VolumeNameField(std::string_view text) {
  return OS9NameField(WithoutNuls(text), kDdNamBytes);
}

// Bit k takes letter k, lowest bit first: 5 (bits 0 and 2) gives letters 0 and 2.
std::string AttributeLetters(int attributes) {
  std::string letters;
  for (int k = 0; k < kAttributeBits; ++k)
    if ((attributes >> k) & 1) letters += kAttributeLetters[static_cast<std::size_t>(k)];
  return letters;
}

// The dialog holds values only while an image is open whose file system is OS-9.
bool IdDialogFilled(const Session& s) {
  return !s.Disk.DiskData.empty() && s.Disk.FileSystemType == kOs9;
}

// Disk ID, sectors per track and boot size are shown unsigned. The reserved bytes are read as one
// big-endian 16-bit number.
IdFieldTexts IdFieldTextsOf(std::string_view image, const NumberMarks& marks) {
  const IdSector id(image);
  IdFieldTexts t;
  t[kTotField] = FormatThousands(id.totalSectors(), marks);
  t[kTksField] = FormatThousands(id.trackSectors(), marks);
  t[kMapField] = FormatThousands(id.mapBytes(), marks);
  t[kBitField] = FormatThousands(id.sectorsPerBit(), marks);
  t[kDirField] = FormatThousands(id.rootLsn(), marks);
  t[kOwnField] = FormatThousands(id.owner(), marks);
  t[kAttField] = FormatThousands(id.attributes(), marks);
  t[kDskField] = FormatThousands(static_cast<std::uint16_t>(id.diskId()), marks);
  t[kFmtField] = FormatThousands(id.format(), marks);
  t[kSptField] = FormatThousands(static_cast<std::uint16_t>(id.sectorsPerTrack()), marks);
  t[kResField] = FormatThousands(BigEndian16(id.reserved(), 0), marks);
  t[kBtField] = FormatThousands(id.bootLsn(), marks);
  t[kBszField] = FormatThousands(static_cast<std::uint16_t>(id.bootSize()), marks);
  // Bytes that hold no date show an empty box; left alone, they are kept.
  DateTime date = 0;
  t[kDatField] = OS9DateDecode(id.date(), date);
  t[kNamField] = VolumeNameText(id.name());
  return t;
}

// Separators, the decimal point among them, are dropped before reading: "65,535" gives 65535,
// "1.234,5" gives 12345 and "-7" gives -7. Reading stops at the first non-digit, so "12ab" gives
// 12, and text that starts with no digit gives 0.
std::int64_t ReadBoxNumber(std::string_view text, const NumberMarks& marks) {
  const std::string_view head = text.substr(0, std::min(text.size(), kBoxDigits));
  std::string kept;
  for (char ch : head)
    if (ch != ',' && ch != '.' && ch != ' ' && ch != '\t' && ch != kNoBreakSpace &&
        ch != marks.Group)
      kept += ch;
  std::size_t i = 0;
  bool negative = false;
  if (i < kept.size() && (kept[i] == '-' || kept[i] == '+')) negative = kept[i++] == '-';
  std::int64_t v = 0;
  for (; i < kept.size() && kept[i] >= '0' && kept[i] <= '9'; ++i) v = v * 10 + (kept[i] - '0');
  return negative ? -v : v;
}

// Negative values become 0, and values above the limit become the field's maximum.
std::int64_t FieldValue(int field, std::string_view text, const NumberMarks& marks) {
  const int width = IsNumberField(field) ? kIdFieldWidths[field] : 0;
  return std::clamp<std::int64_t>(ReadBoxNumber(text, marks), 0, FieldMaximum(width));
}

// A negative number empties the box, and a number above the maximum shows the maximum. Any other
// text stays as typed, including text that reads as 0.
std::string LeftBoxText(int field, std::string_view text, const NumberMarks& marks) {
  if (!IsNumberField(field)) return std::string(text);
  const std::int64_t v = ReadBoxNumber(text, marks);
  if (v < 0) return {};
  const std::int64_t most = FieldMaximum(kIdFieldWidths[field]);
  if (v > most) return FormatThousands(most, marks);
  return std::string(text);
}

// Accepted forms: empty (no date), "hh:mm[:ss]" alone (a time of day), or "dd/mm/yyyy" optionally
// followed, after one or more spaces, by a time. Only years 1970 to 2155 are accepted.
std::optional<DateTime> ReadBoxDate(std::string_view text) {
  const std::string_view t = Trimmed(text);
  if (t.empty()) return DateTime{0};
  std::size_t i = 0;
  int hour = 0, minute = 0;
  if (t.find('/') == std::string_view::npos) {
    if (!ReadTime(t, i, hour, minute) || i != t.size()) return std::nullopt;
    return TimeOfDayOnly(hour, minute);
  }
  const int day = NextNumber(t, i);
  if (day < 0 || !Expect(t, i, '/')) return std::nullopt;
  const int month = NextNumber(t, i);
  if (month < 0 || !Expect(t, i, '/')) return std::nullopt;
  const int year = NextNumber(t, i);
  if (year < 1970 || year > 2155) return std::nullopt;
  if (i < t.size()) {
    if (t[i] != ' ') return std::nullopt;
    while (i < t.size() && t[i] == ' ') ++i;
    if (!ReadTime(t, i, hour, minute) || i != t.size()) return std::nullopt;
  }
  // Day 0 and months outside 1 to 12 are refused here; the day's upper bound is tested by the
  // round trip below.
  if (month < 1 || month > 12 || day < 1) return std::nullopt;
  const DateTime date = MakeDateTime(year, month, day, hour, minute);
  // A day beyond its month (31/04) comes back as another day.
  const DateParts back = SplitDateTime(date);
  // Example: 31/04/1990 becomes 01/05/1990, whose day and month differ, so it is refused;
  // 29/02/2000 comes back unchanged.
  if (back.Day != day || back.Month != month || back.Year != year) return std::nullopt;
  return date;
}

// Without an OS-9 image, this gives the dialog's own message. Otherwise it gives the session's
// general write refusal, which is empty when writing is allowed.
std::string IdSectorRefusal(const Session& s) {
  if (!IdDialogFilled(s)) return Os9RefusalText(Os9Refusal::kNoImageOpen, s.Language);
  return WriteRefusalReason(s);
}

bool StoreIdFields(Session& s, const IdFieldTexts& shown, const IdFieldTexts& edited,
                   const NumberMarks& marks) {
  if (std::string refusal = IdSectorRefusal(s); !refusal.empty()) {
    s.prompter().ok(refusal, s.AppTitle, PromptIcon::Exclamation);
    return false;
  }
  IdSector id(s.Disk.DiskData);
  // Only boxes whose text differs from what was shown are read, so an untouched box keeps its
  // field's bytes even when its text would not read back the same.
  for (int field = 0; field < kIdFieldCount; ++field) {
    const std::size_t i = static_cast<std::size_t>(field);
    if (edited[i] == shown[i]) continue;
    if (IsNumberField(field)) {
      SetNumber(id, field, FieldValue(field, edited[i], marks));
    } else if (field == kDatField) {
      const std::optional<DateTime> date = ReadBoxDate(edited[i]);
      if (!date) {
        s.prompter().ok(Os9RefusalText(Os9Refusal::kNotADate, s.Language), s.AppTitle,
                        PromptIcon::Exclamation);
        return false;
      }
      // The first moment of 1970 is the number that stands for no date: a
      // box that names it is written as that date, not emptied.
      const bool epoch = *date == 0 && !Trimmed(edited[i]).empty();
      // OS9DateEncode would write zeros for 0, and zeros read back as no date, so fixed bytes are
      // written instead; typing 01/01/1970 reaches this case.
      id.setDate(epoch ? Bytes("\x46\x01\x01\x00\x00", 5)
                       : OS9DateEncode(*date, static_cast<int>(kDdDatBytes)));
    } else if (field == kNamField) {
      id.setName(VolumeNameField(edited[i]));
    }
  }
  // Only the fields' bytes go back, and never beyond the image's end.
  const std::size_t fields = std::min<std::size_t>(kDdRest, s.Disk.DiskData.size());
  const Bytes& now = s.Disk.DiskData;
  // The image is edited only when some field byte differs from it.
  if (now.compare(0, fields, id.bytes(), 0, fields) != 0)
    s.Disk.DiskData.edit().replace(0, fields, id.bytes(), 0, fields);
  return true;
}

}  // namespace brindle::os9
