#include "platform/qt_text_painter.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/text.h"
#include "platform/qt_canvas_bridge.h"

namespace brindle {

namespace {

// Font sizes are given in points at 96 dots per inch, as the areas measure
// them; pixel sizes keep the text the same on any device.
int PixelSizeOf(double pointSize) {
  return static_cast<int>(std::clamp(std::lround(pointSize * 96.0 / 72.0), 1L, 4096L));
}

// The character each byte shows as.
const std::array<QChar, 256>& DisplayedChars() {
  static const std::array<QChar, 256> chars = [] {
    std::array<QChar, 256> a{};
    for (int b = 0; b < 256; ++b) {
      // Control bytes and the five bytes Windows-1252 leaves unassigned show
      // as a name shows them. The soft hyphen shows as the hyphen it stands
      // for: laid out in a line it would take no room, and every byte after
      // it would show one cell to the left.
      const char byte = static_cast<char>(b);
      const QString s = QString::fromUtf8(Cp1252ToUtf8(ShownName(std::string_view(&byte, 1))));
      const char16_t u = s.size() == 1 ? s.at(0).unicode() : 0x00B7;
      a[b] = u == 0x00AD ? QChar(u'-') : QChar(u);
    }
    return a;
  }();
  return chars;
}

QString Displayable(std::string_view bytes) {
  const auto& chars = DisplayedChars();
  QString s(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar* out = s.data();
  for (const char c : bytes) *out++ = chars[static_cast<std::uint8_t>(c)];
  return s;
}

}  // namespace

namespace {

QFont FixedPitchFont(const QString& family) {
  QFont f(family);
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  return f;
}

// The nearest fixed-pitch font the system has: Courier New where installed,
// else a common monospace family, else any family the font database calls
// fixed-pitch. Font matching may hand back a family whose glyphs are not of
// one width (some distributions alias Courier New to a proportional font),
// so each candidate is checked by what is really used.
QFont NearestFixedPitchFont() {
  const QStringList preferred = {
      QStringLiteral("Courier New"),      QStringLiteral("Liberation Mono"),
      QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Nimbus Mono PS"),
      QStringLiteral("Noto Mono"),        QStringLiteral("Monospace")};
  QStringList candidates = preferred;
  for (const QString& family : QFontDatabase::families())
    if (QFontDatabase::isFixedPitch(family)) candidates << family;
  for (const QString& family : candidates) {
    QFont f = FixedPitchFont(family);
    if (QFontInfo(f).fixedPitch()) return f;
  }
  return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

}  // namespace

QtTextPainter::QtTextPainter() : base_(NearestFixedPitchFont()) {}

namespace {

// More than the preview's zooms, so that going through them all keeps every
// size once it is made.
constexpr std::size_t kFacesKept = 16;
// Larger type is always laid out: its check would take too large an area.
constexpr int kLargestRunPixels = 160;

// The glyph of each character in the font itself and the one advance they
// share, without kerning between them; nothing when a character has no
// glyph of its own there (the line would borrow another font's) or they do
// not share one advance.
bool FindGlyphs(const QFont& font, QRawFont& raw, std::array<quint32, 256>& glyphs,
                double& advance) {
  raw = QRawFont::fromFont(font);
  if (!raw.isValid()) return false;
  const auto& chars = DisplayedChars();
  const QString all(chars.data(), static_cast<qsizetype>(chars.size()));
  const QList<quint32> indexes = raw.glyphIndexesForString(all);
  if (indexes.size() != all.size()) return false;
  const QFontMetricsF metrics(font);
  advance = metrics.horizontalAdvance(QLatin1Char('M'));
  double total = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const double a = metrics.horizontalAdvance(QString(chars[i]));
    if (a != advance || indexes[i] == 0) return false;
    glyphs[i] = indexes[i];
    total += a;
  }
  return advance > 0 && metrics.horizontalAdvance(all) == total;
}

}  // namespace

QtTextPainter::Face& QtTextPainter::faceFor(double pointSize) {
  const int pixels = PixelSizeOf(pointSize);
  for (auto& f : faces_)
    if (f->PixelSize == pixels) return *f;
  if (faces_.size() == kFacesKept) faces_.clear();
  auto face = std::make_unique<Face>();
  face->PixelSize = pixels;
  face->Font = base_;
  face->Font.setPixelSize(pixels);
  const QFontMetrics metrics(face->Font);
  face->Ascent = metrics.ascent();
  face->Height = metrics.height();
  face->Cell = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
  face->Runs =
      pixels <= kLargestRunPixels && FindGlyphs(face->Font, face->Raw, face->Glyphs, face->Advance);
  if (face->Runs) {
    // Every character, in lines cut at either edge and not, drawn both ways
    // must give the same pixels.
    const int width = 40 * face->Cell, height = 9 * face->Height;
    PixelCanvas laidOut(width, height), runs(width, height);
    QImage laidOutImage = WrapCanvas(laidOut), runsImage = WrapCanvas(runs);
    QPainter laidOutPainter(&laidOutImage), runsPainter(&runsImage);
    for (QPainter* p : {&laidOutPainter, &runsPainter}) {
      p->setFont(face->Font);
      p->setPen(Qt::black);
    }
    std::string bytes(32, '\0');
    for (int line = 0; line < 8; ++line) {
      for (int i = 0; i < 32; ++i) bytes[i] = static_cast<char>(line * 32 + i);
      const int x = line % 4 == 1 ? -3 : line % 4 == 2 ? 25 * face->Cell + 1 : 0;
      const int y = line * face->Height + face->Height / 2;
      face->Runs = false;
      drawText(laidOutPainter, *face, nullptr, width, x, y, bytes, kBlack);
      face->Runs = true;
      drawText(runsPainter, *face, nullptr, width, x, y, bytes, kBlack);
    }
    laidOutPainter.end();
    runsPainter.end();
    face->Runs =
        std::memcmp(laidOut.data(), runs.data(), static_cast<std::size_t>(width) * height * 4) == 0;
  }
  return *faces_.emplace_back(std::move(face));
}

int QtTextPainter::lineHeight(double pointSize) { return faceFor(pointSize).Height; }

void QtTextPainter::drawText(QPainter& painter, Face& face, PixelCanvas* canvas, int width, int x,
                             int y, std::string_view text, Rgb colour) {
  // Only the characters that reach into the area are drawn.
  text = text.substr(0, static_cast<std::size_t>(std::max(0, width - x) / face.Cell + 2));
  if (!face.Runs) {
    painter.drawText(x, y + face.Ascent, Displayable(text));
    return;
  }
  if (text.empty()) return;
  if (canvas && drawKeptLine(painter, face, *canvas, x, y, text, colour)) return;
  drawRun(painter, face, x, y, text);
}

void QtTextPainter::drawRun(QPainter& painter, const Face& face, int x, int y,
                            std::string_view text) {
  glyphs_.clear();
  positions_.clear();
  double at = 0;
  for (const char c : text) {
    const quint32 glyph = face.Glyphs[static_cast<std::uint8_t>(c)];
    glyphs_.append(glyph);
    positions_.append(QPointF(at, 0));
    at += face.Advance;
  }
  if (glyphs_.isEmpty()) return;
  QGlyphRun run;
  run.setRawFont(face.Raw);
  run.setGlyphIndexes(glyphs_);
  run.setPositions(positions_);
  painter.drawGlyphRun(QPointF(x, y + face.Ascent), run);
}

namespace {

constexpr std::size_t kLinesKept = 32;

bool Plain(const PixelCanvas& canvas, int x0, int x1, int y0, int y1, std::uint32_t paper) {
  // Whole rows compared without an early way out, which the compiler makes
  // into vector code.
  for (int y = y0; y < y1; ++y) {
    const std::uint32_t* row = canvas.data() + static_cast<std::size_t>(y) * canvas.width();
    std::uint32_t differ = 0;
    for (int x = x0; x < x1; ++x) differ |= row[x] ^ paper;
    if (differ != 0) return false;
  }
  return true;
}

// The pixels around a rectangle, as far as they lie in the area: a band a
// line high above and below it and a cell wide left and right of it, where
// the ink of a line would show if it reached outside its rectangle.
std::vector<std::uint32_t> Surroundings(const PixelCanvas& canvas, int x0, int x1, int y0, int y1,
                                        int cell, int line) {
  std::vector<std::uint32_t> out;
  const int left = std::max(0, x0 - cell), right = std::min(canvas.width(), x1 + cell);
  const int top = std::max(0, y0 - line), bottom = std::min(canvas.height(), y1 + line);
  for (int y = top; y < bottom; ++y) {
    const std::uint32_t* row = canvas.data() + static_cast<std::size_t>(y) * canvas.width();
    const bool beside = y >= y0 && y < y1;
    for (int x = left; x < right; ++x)
      if (!beside || x < x0 || x >= x1) out.push_back(row[x]);
  }
  return out;
}

}  // namespace

bool QtTextPainter::drawKeptLine(QPainter& painter, const Face& face, PixelCanvas& canvas, int x,
                                 int y, std::string_view text, Rgb colour) {
  // Only lines wholly inside the area from top to bottom, on a plain
  // background: there a line comes out the same wherever it is drawn.
  const int width = canvas.width(), height = canvas.height();
  if (y < 0 || y + face.Height > height) return false;
  const int x0 = std::max(0, x - face.Cell);
  // A cell of room either side of the glyphs' advances.
  const long long right =
      x + std::llround(std::ceil(static_cast<double>(text.size()) * face.Advance)) + face.Cell;
  const int x1 = static_cast<int>(std::min<long long>(width, right));
  if (x0 >= x1) return false;
  std::uint32_t* pixels = canvas.data();
  const std::uint32_t paper = pixels[static_cast<std::size_t>(y) * width + x0];
  if (paper >> 24 != 0xFF || !Plain(canvas, x0, x1, y, y + face.Height, paper)) return false;
  const std::uint32_t ink = PixelCanvas::Pack(colour);
  const std::size_t rowPixels = static_cast<std::size_t>(x1 - x0);
  for (const KeptLine& line : keptLines_) {
    if (line.PixelSize != face.PixelSize || line.Ink != ink || line.Paper != paper || line.X != x ||
        line.Width != width || line.Height != height || line.Text != text)
      continue;
    for (int row = 0; row < face.Height; ++row)
      std::memcpy(pixels + static_cast<std::size_t>(y + row) * width + x0,
                  line.Pixels.data() + row * rowPixels, rowPixels * 4);
    return true;
  }
  // Drawn here, and kept when no ink reached outside the rectangle.
  const auto around = [&] {
    return Surroundings(canvas, x0, x1, y, y + face.Height, face.Cell, face.Height);
  };
  const std::vector<std::uint32_t> before = around();
  drawRun(painter, face, x, y, text);
  if (around() != before) return true;
  KeptLine kept{face.PixelSize, ink, paper, x, width, height, std::string(text), {}};
  kept.Pixels.resize(rowPixels * face.Height);
  for (int row = 0; row < face.Height; ++row)
    std::memcpy(kept.Pixels.data() + row * rowPixels,
                pixels + static_cast<std::size_t>(y + row) * width + x0, rowPixels * 4);
  if (keptLines_.size() < kLinesKept) {
    keptLines_.push_back(std::move(kept));
  } else {
    keptLines_[nextKept_] = std::move(kept);
    nextKept_ = (nextKept_ + 1) % kLinesKept;
  }
  return true;
}

void QtTextPainter::drawLine(PixelCanvas& canvas, int x, int y, std::string_view text,
                             double pointSize, Rgb colour) {
  if (canvas.width() == 0 || canvas.height() == 0 || y >= canvas.height()) return;
  Face& face = faceFor(pointSize);
  QImage image = WrapCanvas(canvas);
  QPainter painter(&image);
  painter.setFont(face.Font);
  painter.setPen(QColor(colour.R, colour.G, colour.B));
  drawText(painter, face, &canvas, canvas.width(), x, y, text, colour);
}

void QtTextPainter::drawLines(PixelCanvas& canvas, int x, int y, int step,
                              const std::vector<std::string>& lines, double pointSize, Rgb colour) {
  if (canvas.width() == 0 || canvas.height() == 0) return;
  Face& face = faceFor(pointSize);
  QImage image = WrapCanvas(canvas);
  QPainter painter(&image);
  painter.setFont(face.Font);
  painter.setPen(QColor(colour.R, colour.G, colour.B));
  for (const std::string& line : lines) {
    if (y >= canvas.height()) break;
    if (!line.empty()) drawText(painter, face, &canvas, canvas.width(), x, y, line, colour);
    y = NextLineY(y, step);
  }
}

}  // namespace brindle
