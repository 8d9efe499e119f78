#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <cmath>
#include <string>
#include <vector>

#include "core/text.h"
#include "platform/qt_canvas_bridge.h"
#include "platform/qt_text_painter.h"
#include "support/same_pixels.h"
#include "view/row_painter.h"
#include "view/sector_dump.h"

namespace brindle {
namespace {

int DarkPixels(const PixelCanvas& c, int y0, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.pixel(x, y).R < 128) ++n;
  return n;
}

TEST(QtCanvasBridge, CopiesAndSharesPixels) {
  PixelCanvas canvas(3, 2);
  canvas.setPixel(2, 1, Rgb{10, 20, 30});
  QImage copy = ToQImage(canvas);
  EXPECT_EQ(copy.pixel(2, 1), qRgb(10, 20, 30));
  EXPECT_EQ(copy.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(FromQImage(copy).pixel(2, 1), (Rgb{10, 20, 30}));

  QImage shared = WrapCanvas(canvas);
  {
    QPainter p(&shared);
    p.fillRect(0, 0, 1, 1, QColor(1, 2, 3));
  }
  EXPECT_EQ(canvas.pixel(0, 0), (Rgb{1, 2, 3}));
}

TEST(QtTextPainter, PrintsFixedPitchLinesThatStack) {
  QtTextPainter painter;
  EXPECT_TRUE(QFontInfo(painter.baseFont()).fixedPitch());
  PixelCanvas area(200, 60);
  area.setTextPainter(&painter);
  area.setFontSize(8.25);
  const int line = painter.lineHeight(8.25);
  ASSERT_GT(line, 5);
  RowView text{RowMode::Windows, 100, 0};
  DrawPreviewRow(area, 0, "", text);
  DrawPreviewRow(area, 1, "HELLO \x01\xFF\x81", text);
  EXPECT_EQ(area.textY(), 2 * line);
  EXPECT_EQ(DarkPixels(area, 0, line), 0);  // the empty line is a gap
  EXPECT_GT(DarkPixels(area, line, 2 * line), 10);
  // Bigger type takes taller lines.
  EXPECT_GT(painter.lineHeight(8.25 * 5), 3 * line);
}

// Every byte takes one cell: a soft hyphen (0xAD) shows as a hyphen, and
// the bytes after it stay in their columns.
TEST(QtTextPainter, EveryByteTakesOneCell) {
  QtTextPainter painter;
  PixelCanvas withSoftHyphen(200, 20), withHyphen(200, 20);
  painter.drawLine(withSoftHyphen, 0, 0, "A\xAD" "B", 8.25, Rgb{0, 0, 0});
  painter.drawLine(withHyphen, 0, 0, "A-B", 8.25, Rgb{0, 0, 0});
  EXPECT_TRUE(test::SamePixels(withSoftHyphen, withHyphen));
}

// A line as the font machinery draws it in one go: the font at the size's
// pixel size, each byte as its Windows-1252 character (a middle dot for the
// control and unassigned bytes), the characters that reach into the area
// laid out by QPainter as one line.
void ReferenceLine(PixelCanvas& canvas, const QFont& base, int x, int y, std::string_view text,
                   double pointSize, Rgb colour) {
  QFont font = base;
  font.setPixelSize(static_cast<int>(std::lround(pointSize * 96.0 / 72.0)));
  const int cell = QFontMetrics(font).horizontalAdvance(QLatin1Char('M'));
  text = text.substr(0, static_cast<std::size_t>(std::max(0, canvas.width() - x) / cell + 2));
  QString s = QString::fromUtf8(Cp1252ToUtf8(ShownName(text)));
  s.replace(QChar(0x00AD), QChar(u'-'));
  QImage image = WrapCanvas(canvas);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(QColor(colour.R, colour.G, colour.B));
  painter.drawText(x, y + QFontMetrics(font).ascent(), s);
}

// Lines drawn through the painter give the very pixels of the line laid out
// whole: sector dumps of every byte value, text and noise, at the dump's
// size and others, in several colours, on plain and on mixed backgrounds,
// cut at the area's edges, and drawn over again.
TEST(QtTextPainter, DrawsTheSamePixelsAsTheWholeLineLaidOut) {
  // Rows that come back (zeros, 0xFF) are among them.
  std::vector<std::string> sectors(4);
  sectors[3] = std::string(128, '\0') + std::string(96, '\xFF') + std::string(32, '\0');
  for (int b = 0; b < 256; ++b) sectors[0].push_back(static_cast<char>(b));
  for (int i = 0; i < 256; ++i) sectors[1] += "10 PRINT \"HELLO\"\x0d"[i % 17];
  unsigned seed = 12345;
  for (int i = 0; i < 256; ++i) {
    seed = seed * 1103515245u + 12345u;
    sectors[2].push_back(static_cast<char>(seed >> 16));
  }
  struct Style {
    double Points;
    Rgb Ink, Paper;
    bool Mixed;  // a band of another colour across the lines
  };
  const Style styles[] = {{8.25, kBlack, kWhite, false},
                          {8.25, Rgb{0, 0, 160}, Rgb{255, 255, 192}, false},
                          {10, kWhite, Rgb{0, 64, 0}, false},
                          {12, kBlack, kWhite, true},
                          {8.25 * 3, Rgb{200, 30, 30}, kWhite, false},
                          {8.25 * 6, kBlack, kWhite, false}};
  QtTextPainter painter;
  for (const Style& style : styles)
    for (const std::string& sector : sectors)
      for (const int width : {300, 173}) {
        SCOPED_TRACE(testing::Message() << style.Points << "pt, width " << width);
        const auto fresh = [&] {
          PixelCanvas c(width, 130, style.Paper);
          if (style.Mixed) c.fillRect(40, 0, 9, 130, Rgb{128, 128, 255});
          return c;
        };
        PixelCanvas drawn = fresh(), reference = fresh();
        const int line = painter.lineHeight(style.Points);
        // On a fresh area, on a fresh area again, then over what is drawn.
        for (int pass = 0; pass < 3; ++pass) {
          if (pass == 1) {
            drawn = fresh();
            reference = fresh();
          }
          for (int i = 0; i < 8; ++i) {
            const std::string_view text = std::string_view(sector).substr(i * 32, 32);
            const int x = i == 7 ? -3 : 0;
            const int y = i == 6 ? -2 : i * line;
            painter.drawLine(drawn, x, y, text, style.Points, style.Ink);
            ReferenceLine(reference, painter.baseFont(), x, y, text, style.Points, style.Ink);
          }
          EXPECT_TRUE(test::SamePixels(drawn, reference)) << "pass " << pass;
        }
        EXPECT_FALSE(test::SamePixels(drawn, fresh()));
      }

  // A sector dump, its lines drawn together, in an area that cuts them.
  for (const std::string& sector : sectors)
    for (int twice = 0; twice < 2; ++twice) {
      PixelCanvas dump(180, 80), reference(180, 80);
      dump.setTextPainter(&painter);
      DrawSectorDump(dump, SectorDumpLines(sector));
      const int line = painter.lineHeight(8.25);
      int y = 0;
      for (const std::string& text : SectorDumpLines(sector)) {
        ReferenceLine(reference, painter.baseFont(), 0, y, text, 8.25, kBlack);
        y += line;
      }
      EXPECT_TRUE(test::SamePixels(dump, reference));
    }
}

}  // namespace
}  // namespace brindle
