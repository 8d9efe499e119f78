#include "disk/vdk_header_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/ui_text.h"
#include "disk/containers/container_table.h"
#include "disk/containers/vdk_container.h"
#include "disk/geometry.h"
#include "disk/writer_messages.h"

namespace brindle {
namespace {

// The number a text begins with, read as the dialog's boxes read numbers:
// leading blanks skipped, an optional sign, digits, "." and more digits.
// 0 when the text begins with no number.
double LeadingNumber(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  double v = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
    v = std::min(v * 10 + (t[i] - '0'), 1e12);
    ++i;
  }
  if (i < t.size() && t[i] == '.') {
    double scale = 0.1;
    for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, scale /= 10) v += (t[i] - '0') * scale;
  }
  return negative ? -v : v;
}

// A box's whole number, rounded and kept to low..high.
int WholeIn(std::string_view t, int low, int high) {
  const double v = std::round(LeadingNumber(t));
  return static_cast<int>(std::clamp(v, static_cast<double>(low), static_cast<double>(high)));
}

// A version text's number in hundredths of its minor part: major and minor,
// each kept to 0..15.
struct VersionParts {
  int Major = 0;
  int Minor = 0;
};

VersionParts ReadVersion(std::string_view t) {
  const double v = t.empty() ? 0 : LeadingNumber(t.substr(1));
  if (v <= 0) return {};
  if (v >= 15.15) return {15, 15};
  const double whole = std::floor(v);
  const long minor = std::lround((v - whole) * 100);
  return {static_cast<int>(whole), static_cast<int>(std::min<long>(minor, 15))};
}

std::string VersionText(VersionParts p) {
  std::string minor = std::to_string(p.Minor);
  if (minor.size() < 2) minor.insert(0, 1, '0');
  return "V" + std::to_string(p.Major) + "." + minor;
}

}  // namespace

std::string VersionByteToText(int b) { return VersionText({(b >> 4) & 15, b & 15}); }

std::string NormalizeVersionText(std::string_view t) { return VersionText(ReadVersion(t)); }

int VersionTextToByte(std::string_view t) {
  const VersionParts p = ReadVersion(t);
  return p.Major * 16 + p.Minor;
}

int SourceIdItemOnLoad(int id) { return id > 126 ? 6 : SourceIdItemOf(id); }

int SourceIdItemOf(int id) {
  if (id >= 0 && id <= 3) return id;
  if (id == 80) return 4;
  if (id == 84) return 5;
  return -1;
}

int SourceIdFromText(std::string_view t) {
  double v = std::round(LeadingNumber(t));
  if (v == 0 && t.size() == 1) {
    char ch = t[0];
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    v = ch == '0' ? 0 : static_cast<unsigned char>(ch);
  }
  return static_cast<int>(std::clamp(v, 0.0, 255.0));
}

std::string_view SourceIdItemText(int item, const LanguageState& language) {
  if (item < 0 || item >= static_cast<int>(kVdkSourceIdItems.size())) return {};
  const VdkSourceIdItem& i = kVdkSourceIdItems[static_cast<std::size_t>(item)];
  return Tr(language, i.English, i.Spanish);
}

int SourceIdFromListText(std::string_view t) {
  for (const VdkSourceIdItem& item : kVdkSourceIdItems)
    if (item.English == t || item.Spanish == t) return item.Value;
  return SourceIdFromText(t);
}

int FlagsFromText(std::string_view t) {
  return static_cast<int>(std::clamp(std::floor(LeadingNumber(t)), 0.0, double{kVdkMaxFlags}));
}

VdkHeaderFields VdkHeaderFieldsOf(std::string_view header, const LanguageState& language) {
  VdkHeaderFields f;
  if (header.size() < VdkHeader::kMinLength) return f;
  const VdkHeader h = VdkHeader::Parse(header);
  f.Signature = h.Signature == "DK" ? 1 : 0;
  const int length = ByteAt(header, VdkHeader::kLength) | ByteAt(header, VdkHeader::kLength + 1) << 8;
  f.HeaderLength = std::to_string(length);
  f.Version = VersionByteToText(h.Version);
  f.CompatibilityVersion = VersionByteToText(h.CompatibleVersion);
  f.SourceIdItem = SourceIdItemOnLoad(h.SourceId);
  // The ID box shows the id as it is: an id above 126 selects the "other
  // emulator" item but keeps its own value.
  f.Id = std::to_string(h.SourceId);
  f.SourceIdText =
      f.SourceIdItem >= 0 ? std::string(SourceIdItemText(f.SourceIdItem, language)) : f.Id;
  f.SourceVersion = VersionByteToText(h.SourceVersion);
  f.Tracks = std::to_string(h.Tracks);
  f.Sides = std::to_string(h.Sides);
  f.Flags = std::to_string(h.Flags & kVdkMaxFlags);
  f.UnusedFlagBits = h.Flags & ~kVdkMaxFlags & 0xFF;
  f.Compresion = std::to_string(h.Compression);
  f.DiskNameLength = std::to_string(h.DiskName.size());
  f.DiskName = h.DiskName;
  // A name shown puts its own length in the length box.
  if (!f.DiskName.empty()) f.HeaderLength = std::to_string(VdkHeader::kMinLength + h.DiskName.size());
  return f;
}

VdkHeaderDefaults VdkHeaderDefaultsFor(const Session& s) {
  VdkHeaderDefaults d;
  if (s.Disk.Tracks >= 1 && s.Disk.Tracks <= 255) d.Tracks = s.Disk.Tracks;
  if (s.Disk.Sides == 1 || s.Disk.Sides == 2) d.Sides = s.Disk.Sides;
  return d;
}

Bytes BuildVdkHeader(const VdkHeaderFields& f, const VdkHeaderDefaults& defaults) {
  VdkHeader h;
  h.Signature = f.Signature == 1 ? "DK" : "dk";
  const auto version = [](const std::string& text) {
    return text.empty() ? 0x10 : VersionTextToByte(text);
  };
  h.Version = version(f.Version);
  h.CompatibleVersion = version(f.CompatibilityVersion);
  h.SourceId = SourceIdFromText(f.Id);
  h.SourceVersion = f.SourceVersion.empty() ? 0 : VersionTextToByte(f.SourceVersion);
  h.Tracks = f.Tracks.empty() ? defaults.Tracks : WholeIn(f.Tracks, 0, 255);
  h.Sides = f.Sides.empty() ? defaults.Sides : WholeIn(f.Sides, 0, 255);
  h.Flags = FlagsFromText(f.Flags) | f.UnusedFlagBits;
  h.Compression = WholeIn(f.Compresion, 0, kVdkMaxCompression);
  h.DiskName = f.DiskName.substr(0, kVdkMaxNameLength);
  return h.Build();
}

namespace {

// A header that gives the disk more tracks than the image's bytes hold is
// written only when the user says so (No is the default): other programs
// then take the image for damaged, and it opens again with the tracks the
// bytes hold. Tracks and sides kept as the header had them ask nothing.
bool TracksConfirmed(Session& s, std::string_view header) {
  const auto byteAt = [](std::string_view h, std::size_t i) {
    return i < h.size() ? static_cast<int>(static_cast<unsigned char>(h[i])) : -1;
  };
  const int tracks = byteAt(header, VdkHeader::kTracks);
  const int sides = std::max(1, byteAt(header, VdkHeader::kSides));
  const std::string_view before = s.Disk.ImageHeader;
  if (byteAt(before, VdkHeader::kTracks) == tracks &&
      byteAt(before, VdkHeader::kSides) == byteAt(header, VdkHeader::kSides))
    return true;
  const auto trackBytes =
      static_cast<std::uint64_t>(sides) * VdkHeader::kSectorsPerSide * kSectorSize;
  const auto held = static_cast<long>(s.Disk.DiskData.size() / trackBytes);
  if (tracks <= held) return true;
  return s.prompter().yesNoDefaultNo(
      WriterTextOf(WriterText::kHeaderTracksBeyondData, s.Language, {}, tracks, held),
      s.AppTitle, PromptIcon::Exclamation);
}

}  // namespace

std::string VdkHeaderRefusal(const Session& s) {
  const LanguageState& l = s.Language;
  if (s.Disk.DiskData.empty() && s.Disk.ImageHeader.empty())
    return WriterTextOf(WriterText::kNoImageOpen, l);
  if (s.Source.IsPartOfHardDisk) return WriterTextOf(WriterText::kHeaderInHardDisk, l);
  if (const std::optional<ContainerProblem> why = ContainerOf(s).NoVdkHeader)
    return ContainerProblemText({*why}, l);
  return WriteRefusalReason(s);
}

bool StoreVdkHeader(Session& s, const VdkHeaderFields& f) {
  if (std::string refusal = VdkHeaderRefusal(s); !refusal.empty()) {
    s.prompter().ok(refusal, s.AppTitle, PromptIcon::Exclamation);
    return false;
  }
  if (s.Disk.ImageHeader.empty() &&
      !s.prompter().okCancel(WriterTextOf(WriterText::kGiveHeader, s.Language), s.AppTitle,
                             PromptIcon::Question))
    return false;
  Bytes header = BuildVdkHeader(f, VdkHeaderDefaultsFor(s));
  if (!TracksConfirmed(s, header)) return false;
  s.Disk.ImageHeader = std::move(header);
  s.Container = ImageContainer::Vdk;
  return true;
}

}  // namespace brindle
