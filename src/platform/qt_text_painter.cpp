#include "platform/qt_text_painter.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/text.h"
#include "platform/qt_canvas_bridge.h"

namespace brindle {

namespace {

// Font sizes are given in points at 96 dots per inch, as the areas measure
// them; pixel sizes keep the text the same on any device.
int PixelSizeOf(double pointSize) {
  return static_cast<int>(std::clamp(std::lround(pointSize * 96.0 / 72.0), 1L, 4096L));
}

QString Displayable(std::string_view bytes) {
  QString s = QString::fromUtf8(Cp1252ToUtf8(bytes));
  for (QChar& c : s) {
    const char16_t u = c.unicode();
    // Left in the C0 and C1 ranges after decoding: control bytes and the
    // five bytes Windows-1252 leaves unassigned.
    if (u < 0x20 || (u >= 0x7F && u < 0xA0)) c = QChar(0x00B7);
  }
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
  const QStringList preferred = {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                                 QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Nimbus Mono PS"),
                                 QStringLiteral("Noto Mono"), QStringLiteral("Monospace")};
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

QFont QtTextPainter::fontFor(double pointSize) const {
  QFont f = base_;
  f.setPixelSize(PixelSizeOf(pointSize));
  return f;
}

int QtTextPainter::lineHeight(double pointSize) {
  return QFontMetrics(fontFor(pointSize)).height();
}

void QtTextPainter::drawLine(PixelCanvas& canvas, int x, int y, std::string_view text,
                             double pointSize, Rgb colour) {
  if (canvas.width() == 0 || canvas.height() == 0 || y >= canvas.height()) return;
  QImage image = WrapCanvas(canvas);
  QPainter painter(&image);
  const QFont font = fontFor(pointSize);
  painter.setFont(font);
  painter.setPen(QColor(colour.R, colour.G, colour.B));
  const QFontMetrics metrics(font);
  // Only the characters that reach into the area are laid out.
  const int cell = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
  const std::size_t visible = static_cast<std::size_t>(std::max(0, canvas.width() - x) / cell + 2);
  painter.drawText(x, y + metrics.ascent(), Displayable(text.substr(0, visible)));
}

}  // namespace brindle
