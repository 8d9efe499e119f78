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
#include "core/text.h"
#include "tools/inspect/command.h"
#include "tools/inspect/conversion_runner.h"
#include "tools/inspect/png_file.h"
#include "view/canvas_file.h"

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
  ReportProblems(std::vector<PictureProblem>{problem}, PictureProblemText);
}

int RunPicture(const std::vector<std::string>& args) {
  const ConversionForm form{
      .Command = "picture",
      .Usage = "usage: image-inspect picture FILE --out OUT [--frame MAXFILE]\n",
      .Options = {{"--frame"}}};
  return RunConversion(args, form, [](const ConversionRun& run) {
    const PictureFormat in = FormatOfName(run.Path), target = FormatOfName(run.Out);
    if (in == PictureFormat::Png && !PngAvailable()) {
      std::fprintf(stderr, "image-inspect picture: built without PNG reading (zlib); use BMP\n");
      return 2;
    }
    Bytes data;
    const ConvertInput kind =
        in == PictureFormat::None ? ConvertInput::CocoMaxPicture : ConvertInput::PaintedPicture;
    if (!run.read(data, LimitAs(kind))) return 1;
    Bytes result;
    if (in != PictureFormat::None) {
      if (const std::optional<BmpSize> size =
              in == PictureFormat::Bmp ? ReadBmpSize(data) : std::nullopt;
          size && (size->Width != kPictureWidth || size->Height != kPictureHeight)) {
        Refuse(PictureProblem::WrongSize);
        return 1;
      }
      const std::optional<PixelCanvas> canvas =
          in == PictureFormat::Png ? DecodePng(data) : DecodeBmp(data);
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
      if (const std::optional<std::string> frame = run.value("--frame"); frame && !frame->empty()) {
        if (!run.read(*frame, framing, LimitAs(ConvertInput::CocoMaxPicture))) return 1;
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
    if (!run.write(result)) return 1;
    std::printf("%zu bytes\n", result.size());
    return 0;
  });
}

const InspectCommandRegistrar kPicture(
    {"picture",
     "FILE --out OUT [--frame MAXFILE]  (CoCo MAX file to a 128 x 384 PNG or BMP, or such a picture "
     "back to a CoCo MAX file)",
     &RunPicture});

}  // namespace
}  // namespace brindle::inspect
