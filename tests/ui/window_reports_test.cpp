/*
 * Checks the text WindowReportText builds for window report findings: each kind must have text in
 * English and Spanish, and the missing-help and unavailable-device reports are pinned word for
 * word.
 */
#include "ui/window_reports.h"

#include <gtest/gtest.h>

#include "support/kind_texts.h"

namespace brindle {
namespace {

TEST(WindowReportText, EveryKindHasItsTextInBothLanguages) {
  test::ExpectTextsInBothLanguages(WindowReport::DeviceUnavailable,
                                   [](WindowReport kind, const LanguageState& language) {
                                     return WindowReportText({kind, "X", "/a", "/b"}, language);
                                   });
  // The finding's name goes in quotes, then its first path as the program's folder and its second
  // as the settings file's folder.
  const WindowFinding help{WindowReport::HelpTextMissing, "Brindlemark English", "/opt/bm",
                           "/home/u"};
  EXPECT_EQ(
      WindowReportText(help, LanguageState{}),
      "The help text \"Brindlemark English\" was not found. Put it, as a text file, beside the "
      "program (/opt/bm) or beside the settings file (/home/u).");
  EXPECT_EQ(
      WindowReportText(help, test::SpanishLanguage()),
      "No se encontr\xF3 el texto de ayuda \"Brindlemark English\". P\xF3ngalo, como archivo de "
      "texto, junto al programa (/opt/bm) o junto al archivo de configuraci\xF3n (/home/u).");
  // A finding that gives only a path still gets the numbered error prefix, followed by that path.
  EXPECT_EQ(WindowReportText({WindowReport::DeviceUnavailable, "/media"}, test::SpanishLanguage()),
            "Error..!!! 68  Dispositivo no disponible: /media");
}

}  // namespace
}  // namespace brindle
