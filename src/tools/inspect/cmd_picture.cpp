// image-inspect picture FILE --out OUT [--frame MAXFILE]
//
// A CoCo MAX picture file drawn as the paint cycle draws it for the paint
// program (128 x 384, one point per pixel, the preview's four colours), and
// written to OUT as a PNG or BMP file by OUT's extension; or, when FILE is
// a PNG or BMP picture, the picture encoded back into a CoCo MAX file as
// the paint cycle does. The picture must be 128 x 384; colours other than
// the four become black. The encoded file takes the 5-byte preamble and
// postamble of MAXFILE when given, else those of a file loaded at 0E00.
// Refusals go to stderr in the program's language.
#include <cstdio>
#include <optional>
#include <string>

#include "convert/input_bounds.h"
#include "convert/picture/bmp_file.h"
#include "convert/picture/coco_max_picture.h"
#include "core/atomic_file.h"
#include "core/session.h"
#include "core/text.h"
#include "tools/inspect/command.h"
#include "tools/inspect/conversion_input.h"
#include "tools/inspect/png_file.h"
#include "view/canvas_file.h"
#include "tools/inspect/program_language.h"

namespace brindle::inspect {
namespace {

enum class PictureFormat { None, Png, Bmp };

PictureFormat FormatOfName(const std::string& name) {
  const std::string upper = UpperAscii(name);
  if (upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".PNG") == 0) return PictureFormat::Png;
  if (upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".BMP") == 0) return PictureFormat::Bmp;
  return PictureFormat::None;
}

void Refuse(PictureProblem problem) {
  FirstChoicePrompter prompter;
  Session s(prompter);
  UseProgramLanguage(s);
  std::fprintf(stderr, "%s\n", Cp1252ToUtf8(PictureProblemText(problem, s.Language)).c_str());
}


int RunPicture(const std::vector<std::string>& args) {
  std::string path, out, frame;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--out" && i + 1 < args.size()) {
      out = args[++i];
    } else if (args[i] == "--frame" && i + 1 < args.size()) {
      frame = args[++i];
    } else if (path.empty() && args[i].rfind("--", 0) != 0) {
      path = args[i];
    } else {
      std::fprintf(stderr, "image-inspect picture: unexpected argument '%s'\n", args[i].c_str());
      return 2;
    }
  }
  if (path.empty() || out.empty()) {
    std::fprintf(stderr, "usage: image-inspect picture FILE --out OUT [--frame MAXFILE]\n");
    return 2;
  }
  const PictureFormat in = FormatOfName(path), target = FormatOfName(out);
  if (in == PictureFormat::Png && !PngAvailable()) {
    std::fprintf(stderr, "image-inspect picture: built without PNG reading (zlib); use BMP\n");
    return 2;
  }
  Bytes data;
  const ConvertInput kind =
      in == PictureFormat::None ? ConvertInput::CocoMaxPicture : ConvertInput::PaintedPicture;
  if (!ReadConversionInput(path, data, LimitAs(kind))) return 1;
  Bytes result;
  if (in != PictureFormat::None) {
    if (const std::optional<BmpSize> size = in == PictureFormat::Bmp ? ReadBmpSize(data) : std::nullopt;
        size && (size->Width != kPictureWidth || size->Height != kPictureHeight)) {
      Refuse(PictureProblem::WrongSize);
      return 1;
    }
    const std::optional<PixelCanvas> canvas = in == PictureFormat::Png ? DecodePng(data) : DecodeBmp(data);
    if (!canvas) {
      Refuse(PictureProblem::Unreadable);
      return 1;
    }
    const std::optional<Bytes> bytes = PictureToBytes(*canvas);
    if (!bytes) {
      Refuse(PictureProblem::WrongSize);
      return 1;
    }
    Bytes framing = Bytes("\x00\x30\x00\x0E\x00", 5) + Bytes(kPictureByteCount, '\0') +
                    Bytes("\xFF\x00\x00\x0E\x00", 5);
    if (!frame.empty()) {
      if (!ReadConversionInput(frame, framing, LimitAs(ConvertInput::CocoMaxPicture))) return 1;
      if (!IsPictureFile(framing)) {
        Refuse(PictureProblem::NotAPictureFile);
        return 1;
      }
    }
    result = AssemblePictureFile(framing, *bytes);
  } else {
    if (target == PictureFormat::None) {
      std::fprintf(stderr, "image-inspect picture: OUT must end in .png or .bmp\n");
      return 2;
    }
    if (!IsPictureFile(data)) {
      Refuse(PictureProblem::NotAPictureFile);
      return 1;
    }
    const PixelCanvas canvas = RenderPictureForPaint(data);
    result = target == PictureFormat::Png ? CanvasToPng(canvas) : EncodeBmp(canvas);
  }
  if (FileResult written = WriteFileAtomically(out, result); !written) {
    std::fprintf(stderr, "image-inspect picture: %s\n", written.Error.c_str());
    return 1;
  }
  std::printf("%zu bytes\n", result.size());
  return 0;
}

const InspectCommandRegistrar kPicture(
    {"picture",
     "FILE --out OUT [--frame MAXFILE]  (CoCo MAX file to a 128 x 384 PNG or BMP, or such a picture "
     "back to a CoCo MAX file)",
     &RunPicture});

}  // namespace
}  // namespace brindle::inspect
