// image-inspect new: builds a blank disk image as the New disk dialog and the
// File menu's New do, from options that stand for the dialog's controls.
// The options act in the order given, as clicks on the controls would: an
// image format or a file system also sets the header box (and the format
// the file system and the track count), the sides set the sectors per track.
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/atomic_file.h"
#include "core/text.h"
#include "disk/blank_image.h"
#include "tools/inspect/command.h"
#include "tools/inspect/json.h"

namespace brindle::inspect {
namespace {

const std::map<std::string, ImageFormat> kFormats = {{"dsk", ImageFormat::DskJvc},
                                                     {"vdk", ImageFormat::Vdk},
                                                     {"mdk", ImageFormat::Mdk},
                                                     {"vhd", ImageFormat::VhdHardDisk}};

// The two check boxes, set or cleared.
const std::map<std::string, std::pair<bool NewDiskChoices::*, bool>> kSwitches = {
    {"--header", {&NewDiskChoices::Header, true}},
    {"--no-header", {&NewDiskChoices::Header, false}},
    {"--format", {&NewDiskChoices::Formatted, true}},
    {"--no-format", {&NewDiskChoices::Formatted, false}}};

// message is in the system's encoding, as the arguments and paths it names.
int Fail(const std::string& message) {
  std::fprintf(stderr, "image-inspect new: %s\n", message.c_str());
  return 1;
}

// A whole number within the box's range, or nothing.
std::optional<int> Number(const std::string& text, int low, int high) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  for (char ch : text)
    if (ch < '0' || ch > '9') return std::nullopt;
  const int v = std::stoi(text);
  if (v < low || v > high) return std::nullopt;
  return v;
}

int Run(const std::vector<std::string>& args) {
  NewDiskChoices c;
  std::string out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& opt = args[i];
    if (auto sw = kSwitches.find(opt); sw != kSwitches.end()) {
      c.*(sw->second.first) = sw->second.second;
      continue;
    }
    if (i + 1 >= args.size()) return Fail("missing value after " + opt);
    const std::string& v = args[++i];
    const auto ranged = [&](const RangedBox& box, int& field) {
      std::optional<int> n = Number(v, box.Low, box.High);
      if (!n)
        return Fail(opt + " takes a whole number from " + std::to_string(box.Low) + " to " +
                    std::to_string(box.High) + ", not '" + v + "'");
      field = *n;
      return 0;
    };
    int rc = 0;
    if (opt == "--out") {
      out = v;
    } else if (opt == "--image") {
      auto f = kFormats.find(v);
      if (f == kFormats.end()) return Fail("--image takes dsk, vdk, mdk or vhd, not '" + v + "'");
      ChooseImageFormat(c, f->second);
    } else if (opt == "--dos") {
      auto f = std::find(kFileSystemWords.begin(), kFileSystemWords.end(), v);
      if (f == kFileSystemWords.end())
        return Fail("--dos takes decb, dragondos, os9 or flex, not '" + v + "'");
      ChooseFileSystem(c, static_cast<FileSystem>(f - kFileSystemWords.begin()));
    } else if (opt == "--sides") {
      int sides = 0;
      if ((rc = ranged(kSidesBox, sides))) return rc;
      ChooseSides(c, sides);
    } else if (opt == "--tracks") {
      if ((rc = ranged(kTracksBox, c.Tracks))) return rc;
    } else if (opt == "--sectors") {
      if ((rc = ranged(kSectorsBox, c.Sectors))) return rc;
    } else if (opt == "--interleave") {
      if ((rc = ranged(kInterleaveBox, c.Interleave))) return rc;
    } else if (opt == "--first-sector") {
      if ((rc = ranged(kFirstSectorBox, c.FirstSector))) return rc;
    } else if (opt == "--bytes") {
      std::optional<int> n = Number(v, 1, 1 << 20);
      bool listed = false;
      for (int b : kSectorByteSizes) listed = listed || (n && *n == b);
      if (!listed) return Fail("--bytes takes one of 128 256 512 1024 2048 4096 8128");
      c.SectorBytes = *n;
    } else {
      return Fail("unknown option " + opt);
    }
  }
  if (out.empty()) return Fail("--out PATH is required");

  const BlankImage blank = BuildBlankImage(c);
  if (!blank) return Fail(Cp1252ToUtf8(blank.Refusal));
  if (FileResult r = WriteFileAtomically(out, blank.Image); !r) return Fail(r.Error);

  JsonWriter json;
  json.beginObject()
      .key("path")
      .utf8(out)
      .key("size")
      .value(static_cast<std::int64_t>(blank.Image.size()))
      .key("format")
      .value(kImageFormatCaptions[static_cast<int>(c.Format)])
      .key("fileSystem")
      .value(c.Formatted ? kFileSystemCaptions[static_cast<int>(c.FileSystem)] : "")
      .key("tracks")
      .value(c.Tracks)
      .key("sectors")
      .value(c.Sectors)
      .key("header")
      .value(c.Header)
      .endObject();
  std::printf("%s\n", json.str().c_str());
  return 0;
}

const InspectCommandRegistrar kRegister{
    {"new",
     "--out PATH [--image dsk|vdk|mdk|vhd] [--dos decb|dragondos|os9|flex] [--sides 1|2] "
     "[--tracks N] [--sectors N] [--bytes N] [--interleave N] [--first-sector 0|1] "
     "[--header|--no-header] [--format|--no-format]   (options act in order, like the New "
     "disk dialog's controls)",
     Run}};

}  // namespace
}  // namespace brindle::inspect
