/*
 * Checks CommandReportText, which turns a CommandFinding and a LanguageState into the message a
 * command shows. The first test has a shared helper look at every report kind in English and
 * Spanish. The second fixes the exact wording for a sample of kinds, which shows where a finding's
 * name and count land in each language's sentence.
 */
#include "commands/command_messages.h"

#include <gtest/gtest.h>

#include "support/kind_texts.h"

namespace brindle {
namespace {

TEST(CommandReportText, EveryKindHasItsTextInBothLanguages) {
  // Every kind gets the same arguments, the name "NAME.BAS" and the count 3, so the texts differ
  // only by kind and language.
  test::ExpectTextsInBothLanguages(CommandReport::NotReplaced,
                                   [](CommandReport kind, const LanguageState& language) {
                                     return CommandReportText({kind, "NAME.BAS", 3}, language);
                                   });
}

TEST(CommandReportText, PutsItsArgumentsWhereTheLanguageWantsThem) {
  // A default LanguageState formats in English, as the English expectations below show; the
  // Spanish state comes from a test helper.
  const LanguageState english;
  const LanguageState spanish = test::SpanishLanguage();
  struct Case {
    CommandFinding Finding;
    std::string English;
    std::string Spanish;
  };
  // For DeleteFilesQuestion the name field carries the question's prompt. The prompt is returned
  // as given in both languages and the count follows it: "Delete? " with 3 gives "Delete? 3 files"
  // in English and "Delete? 3 archivos" in Spanish.
  const Case cases[] = {
      {{CommandReport::NotReplaced, "GAME.BAS"},
       "GAME.BAS was not replaced: the conversion met the problem shown.",
       "No se reemplaz\xF3 GAME.BAS: la conversi\xF3n encontr\xF3 el problema mostrado."},
      {{CommandReport::DeleteFilesQuestion, "Delete? ", 3},
       "Delete? 3 files",
       "Delete? 3 archivos"},
      {{CommandReport::EditedFileKept, "/tmp/x/A.txt"},
       "The edited file was not stored in the image. Your changes are kept in:\r\n/tmp/x/A.txt",
       "El archivo editado no se guard\xF3 en la imagen. Sus cambios se conservan "
       "en:\r\n/tmp/x/A.txt"},
      {{CommandReport::NoImageOpen},
       "No disk image is open.",
       "No hay ninguna imagen de disco abierta."},
      {{CommandReport::LineEndQuestion, "A.BIN"},
       "Danger!!!.. The extension of the file: A.BIN should be BAS or TXT\r\nthis file should not "
       "be "
       "converted\r\nConvert it anyway?",
       "Peligro!!!.. La extensi\xF3n del archivo: A.BINdeberia ser BAS o TXT\r\neste archivo no "
       "deberia "
       "ser convertido\r\nA\xFAn asi desea convertirlo?"},
  };
  for (const Case& c : cases) {
    // The English text labels any failure, so a reader can tell which loop case broke.
    SCOPED_TRACE(c.English);
    EXPECT_EQ(CommandReportText(c.Finding, english), c.English);
    EXPECT_EQ(CommandReportText(c.Finding, spanish), c.Spanish);
  }
}

}  // namespace
}  // namespace brindle
