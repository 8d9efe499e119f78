#include "workflow/grid_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/bytes.h"
#include "core/message_ids.h"
#include "core/text.h"
#include "disk/file_system_table.h"
#include "workflow/grid_texts.h"

namespace brindle {

namespace {

constexpr std::uint8_t kContinuationFlag = 0x01;
constexpr std::uint8_t kProtectedFlag = 0x02;
constexpr std::uint8_t kDirectoryAttribute = 0x80;  // where the file system has directories

GridCell TextCell(std::string text, CellAlign align = CellAlign::Default) {
  GridCell c;
  c.Text = std::move(text);
  c.Align = align;
  return c;
}

GridCell NumberCell(std::int64_t v, CellAlign align = CellAlign::Right) {
  GridCell c;
  c.Kind = CellKind::Number;
  c.Number = v;
  c.Align = align;
  return c;
}

GridCell DateCell(DateTime t) {
  GridCell c;
  c.Kind = CellKind::Date;
  c.Date = t;
  return c;
}

std::string NameCellText(const std::string& name) {
  std::string out = name.empty() ? std::string(1, '\0') : name;
  if (out[0] == '\0') out[0] = '?';
  return out;
}

// What one record's cells are made from: its entry, its file system and the
// bytes it uses (worked out once for the three columns that show them).
struct RecordFacts {
  const DirEntry& E;
  const FileSystemOps& Fs;
  std::int64_t Used;
};

RecordFacts FactsOf(const Session& s, int record) {
  const DirEntry& e = s.DirEntries[static_cast<std::size_t>(record)];
  const FileSystemOps& fs = FileSystemOf(s);
  return {e, fs, fs.UsedBytes(e)};
}

// The value and alignment of one cell of a record (colours and fonts apart).
GridCell CellOf(const RecordFacts& r, GridColumn column) {
  const DirEntry& e = r.E;
  switch (column) {
    using enum GridColumn;
    case Name: {
      GridCell c = TextCell(ShownName(NameCellText(e.Name)), CellAlign::Left);
      c.Indent = e.Depth * 13;
      return c;
    }
    case Extension:
      return TextCell(ShownName(e.Ext));
    case Type:
      return TextCell(std::to_string(e.FileType));
    case Format:
      return TextCell(ShownName(std::string(1, e.Format)));
    case UsedSectors:
      return NumberCell(e.Sectors);
    case UsedUnits:
      return NumberCell(e.AllocUnits);
    case Size:
      return NumberCell(e.Size);
    case UsedBytes:
      return NumberCell(r.Used);
    case Difference:
      return NumberCell(r.Used - e.Size);
    case Efficiency: {
      GridCell c;
      c.Kind = CellKind::Real;
      c.Real = r.Used == 0 ? 100.0
                           : static_cast<double>(e.Size) / static_cast<double>(r.Used) * 100;
      c.Align = CellAlign::Right;
      return c;
    }
    case Attributes:
      return TextCell(r.Fs.AttributeText(e), CellAlign::Right);
    case Created:
      return DateCell(e.Created);
    case Modified:
      return DateCell(e.Modified);
    case Start:
      return NumberCell(e.Start);
    case LastGranuleSectors:
      return NumberCell(e.LastGranuleSectors);
    case LastSectorBytes:
      return NumberCell(e.LastSectorBytes);
    case NextEntry:
      return TextCell(e.NextEntry != 0 ? std::to_string(e.NextEntry + 1) : "", CellAlign::Right);
    case Sequence:
      return TextCell(r.Fs.AllocationText(e));
  }
  return {};
}

GridRow BuildRow(const Session& s, int record, const GridOptions& o, bool& countsInSize) {
  const RecordFacts facts = FactsOf(s, record);
  const DirEntry& e = facts.E;
  const FileSystemOps& fs = facts.Fs;
  GridRow row;
  row.Record = record;
  row.Cells.resize(kGridColumns);
  using enum GridColumn;

  countsInSize = (e.Flags & kContinuationFlag) == 0;
  if (e.Flags & kContinuationFlag) row.Visible = o.ShowContinues;
  if (e.deleted()) row.Visible = o.ShowDeleted;
  if (fs.DotEntriesAreLinks && !e.Name.empty() && e.Name[0] == '.') {
    countsInSize = false;
    row.Visible = o.ShowContinues;
  }
  for (int n = 1; n <= kGridColumns; ++n) {
    const auto column = static_cast<GridColumn>(n);
    row.cell(column) = CellOf(facts, column);
  }

  // Only OS-9 has directories; on FLEX bit 7 of the attributes is the
  // write-protect bit.
  const bool directory = fs.HasDirectories && (e.Attributes & kDirectoryAttribute) != 0;
  if (e.deleted() && !directory) row.cell(Name).Back = kDeletedNameColor;
  if (!e.ErrorMark.empty()) row.cell(Name).Back = o.SectorErrorColor;
  if (e.Flags & kContinuationFlag) row.cell(Extension).Back = o.ContinueEntryColor;
  if (e.Flags & kProtectedFlag) row.cell(Name).Fore = kGreyNameColor;
  if (fs.ShowsProtection && (e.Flags & kProtectedFlag)) {
    row.cell(Attributes).Back = PackRgb(0, 0, 0);
    row.cell(Attributes).Fore = PackRgb(255, 255, 255);
  }
  row.cell(Name).Bold = directory;
  return row;
}

std::string Join(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += '|';
    out += fields[i];
  }
  return out;
}

std::string Num(std::int64_t v) { return std::to_string(v); }

}  // namespace

std::string FormatDateTime(DateTime t) {
  // Days since 1970-01-01 to a civil date (proleptic Gregorian).
  std::int64_t days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
  std::int64_t secs = t - days * 86400;
  std::int64_t z = days + 719468;
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  std::int64_t doe = z - era * 146097;
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t y = yoe + era * 400;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d", static_cast<int>(d),
                static_cast<int>(m), static_cast<int>(y), static_cast<int>(secs / 3600),
                static_cast<int>(secs / 60 % 60));
  return buf;
}

GridRow RecordRow(const Session& s, int record, const GridOptions& o) {
  bool countsInSize = true;
  return BuildRow(s, record, o, countsInSize);
}

GridCell RecordCell(const Session& s, int record, GridColumn column) {
  return CellOf(FactsOf(s, record), column);
}

GridContents BuildGridContents(const Session& s, const GridOptions& o) {
  GridContents out;
  const DiskInfo& disk = s.Disk;
  const int count = std::min(disk.EntryCount, kMaxDirEntries);
  out.Rows.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    bool countsInSize = true;
    out.Rows.push_back(BuildRow(s, i, o, countsInSize));
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
    if (countsInSize) out.SizeTotal += e.Size;
    out.AllocUnitTotal += e.AllocUnits;
    out.TotalBytes += e.Size;
  }

  // OS-9 takes its free space from the allocation map, which also counts
  // descriptors, directories and whole clusters; the others count their
  // records.
  const std::int64_t freeSectors = FreeSectors(s);
  const std::int64_t usedSectors = disk.DataSectors - freeSectors;
  const std::int64_t used = usedSectors * 256;
  const std::int64_t divisor = used == 0 ? 1 : used;
  std::int64_t shown = disk.EntryCount;
  if (!o.ShowContinues) shown -= disk.ContinuationCount;
  if (!o.ShowDeleted) shown -= disk.DeletedCount;
  const std::int64_t granules = disk.DataSectors / 9;
  const NumberMarks& g = o.Marks;

  out.TotalsLines[0] =
      Join({s.Messages[kMsgFilesTotal], Num(shown), "", "", Num(usedSectors),
            Num(out.AllocUnitTotal), FormatThousands(out.SizeTotal, g), FormatThousands(used, g),
            FormatThousands(used - out.SizeTotal, g),
            FormatTwoDecimals(
                static_cast<double>(out.SizeTotal) / static_cast<double>(divisor) * 100, g) +
                "%"});
  out.TotalsLines[1] = Join({"Max:", Num(disk.MaxEntries), "", "", Num(disk.DataSectors),
                             Num(granules), FormatThousands(disk.DataSectors * 256, g),
                             FormatThousands(disk.DataSectors * 256, g), "      "});
  out.TotalsLines[2] = Join({s.Messages[kMsgFreeTotal], Num(disk.MaxEntries - shown), "", "",
                             Num(freeSectors), Num(granules - out.AllocUnitTotal),
                             FormatThousands(disk.DataSectors * 256 - out.SizeTotal, g),
                             FormatThousands(freeSectors * 256, g), s.Messages[kMsgFreeBytes]});
  return out;
}

std::string CountCaption(const std::string& base, int count) {
  std::string out;
  for (char c : base) {
    if (c == '#') {
      out += std::to_string(count);
    } else {
      out += c;
    }
  }
  return out;
}

std::string InfoCaption(const DiskInfo& disk, const NumberMarks& marks,
                        const LanguageState& language) {
  std::int64_t sectors = static_cast<std::int64_t>(disk.Tracks) * disk.SectorsPerTrack;
  std::int64_t bytes = sectors * 256;
  GridText makes = GridText::kSectorsPerTrackMakes;
  // An image the geometry does not describe (a disk of another machine read
  // as DECB, a volume cut short) is given as what it holds.
  if (const auto held = static_cast<std::int64_t>(disk.DiskData.size()); held != 0 && held != bytes) {
    sectors = held / 256;
    bytes = held;
    makes = GridText::kImageHolds;
  }
  return std::to_string(disk.Tracks) + GridTextOf(GridText::kTracksTimes, language) +
         std::to_string(disk.SectorsPerTrack) + GridTextOf(makes, language) +
         std::to_string(sectors) + GridTextOf(GridText::kSectorsMake, language) +
         FormatThousands(bytes, marks) + " Bytes";
}

std::string FileSystemName(int fileSystemType) {
  return FileSystemOpsFor(fileSystemType).TitleName;
}

std::string DirectoryTitle(const std::string& base, const DiskInfo& disk) {
  const std::string name = FileSystemName(disk.FileSystemType);
  std::string out;
  for (std::size_t i = 0; i < base.size();) {
    if (base.compare(i, 4, "CoCo") == 0) {
      out += name;
      i += 4;
    } else {
      out += base[i++];
    }
  }
  out += "  " + ShownName(disk.DiskName);
  if (disk.DiskDate != 0) out += " (" + FormatDateTime(disk.DiskDate) + ")";
  return out;
}

std::string LayoutTotalsLine(const std::string& line, int lineNumber,
                             const std::array<int, kGridColumns>& widths,
                             const std::array<bool, kGridColumns>& visible, int scrollPx,
                             double charWidth) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    std::size_t bar = line.find('|', start);
    fields.push_back(
        line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  std::string joined;
  std::size_t end = 0;  // where the place of the field under its column ends
  for (std::size_t j = 0; j < fields.size(); ++j) {
    const bool known = j < static_cast<std::size_t>(kGridColumns);
    if (known && !visible[j]) continue;
    const double w = known ? widths[j] / charWidth : 0.0;
    std::string field = fields[j];
    // The place the field has under its column: its column's width in
    // characters, of which the first field leaves the last one blank.
    double pad = std::max(0.0, w - static_cast<double>(field.size()));
    if (j == 0) pad = std::max(0.0, pad - 1);
    std::size_t place = field.size() + static_cast<std::size_t>(RoundHalfEven(pad));
    const bool lastOfLine2 = lineNumber == 2 && j + 1 == fields.size();
    if (!lastOfLine2) {
      const auto keep = static_cast<std::size_t>(std::max(0LL, RoundHalfEven(w)));
      place = std::min(place, keep);
      // A caption longer than its column is cut to it; a number never is (a
      // number cut short is another number).
      if (field.find_first_of("0123456789") == std::string::npos && field.size() > keep)
        field.resize(keep);
    }
    end += place;
    // The first field starts the line; the others end where their place
    // ends, but never before the field before them has ended and a space
    // has followed it. A field that takes more than its place pushes the
    // next ones on, until a place with room to spare takes them back under
    // their columns.
    std::size_t at = joined.size();
    if (j != 0) {
      at = std::max(at, end >= field.size() ? end - field.size() : 0);
      const bool touches = !joined.empty() && joined.back() != ' ' && !field.empty() &&
                           field.front() != ' ';
      if (touches) at = std::max(at, joined.size() + 1);
    }
    joined.append(at - joined.size(), ' ');
    joined += field;
    // The first field is left-aligned: its place is filled out behind it.
    if (j == 0 && joined.size() < end) joined.append(end - joined.size(), ' ');
  }
  long long from = RoundHalfEven(1.0 - scrollPx / charWidth);
  if (from < 1) from = 1;
  if (static_cast<std::size_t>(from - 1) >= joined.size()) return {};
  return joined.substr(static_cast<std::size_t>(from - 1));
}

}  // namespace brindle
