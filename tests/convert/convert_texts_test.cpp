// Every kind of the converters' refusals and reports has its text in both
// languages.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "convert/basic/convert_basic.h"
#include "convert/cas/cas_container.h"
#include "convert/cas/wav_audio.h"
#include "convert/picture/coco_max_picture.h"
#include "convert/rom/rom_image.h"
#include "support/kind_texts.h"

namespace brindle {
namespace {

using test::ExpectTextsInBothLanguages;

// Each kind is paired with a function from kind and language to text. The helper is given one kind
// of each enum, so every kind of these reports is covered.
TEST(ConvertTexts, EveryKindHasItsTextInBothLanguages) {
  ExpectTextsInBothLanguages(CasProblem::NoBlock, CasProblemText);
  ExpectTextsInBothLanguages(CasText::TapeFileNamed, CasTextOf);
  ExpectTextsInBothLanguages(WavProblem::NotCasOrWav, WavProblemText);
  ExpectTextsInBothLanguages(PictureProblem::NotAPictureFile, PictureProblemText);
  ExpectTextsInBothLanguages(RomProblem::ShortPak, RomProblemText);
  ExpectTextsInBothLanguages(BasicReport::UnexpectedEnd,
                             [](BasicReport kind, const LanguageState& language) {
                               // BasicReportText takes a whole report of kind, number and text.
                               // The lambda fills in a number and a text so that kinds which print
                               // arguments have some to print.
                               return BasicReportText({kind, 70000, "HELLO"}, language);
                             });
}

// Pins the exact wording of sample kinds in each language, with their numbers and text put in.
TEST(ConvertTexts, AKindGivesItsTextWithItsArguments) {
  // A default-constructed LanguageState is expected to give English.
  const LanguageState english;
  const LanguageState spanish = test::SpanishLanguage();
  struct Case {
    std::string English;
    std::string Spanish;
    // Takes only the language, so each case binds its own kind and arguments inside a lambda.
    std::function<std::string(const LanguageState&)> Text;
  };
  // The Spanish texts are written with single-byte escapes for accented letters, so the converters
  // must produce exactly those bytes.
  const Case cases[] = {
      {"No cassette block found", "No encuentro ning\xFAn Bloque",
       [](const LanguageState& l) { return CasProblemText(CasProblem::NoBlock, l); }},
      {" to ", " a ",
       [](const LanguageState& l) { return std::string(CasTextOf(CasText::To, l)); }},
      {"The WAV file has no 'data' chunk", "Error No Existe la clave 'data' en el Archivo",
       [](const LanguageState& l) { return WavProblemText(WavProblem::NoData, l); }},
      {"Error !!! Program too long: 70000 bytes (65535 at most)",
       "Error !!! Programa demasiado largo: 70000 bytes (m\xE1ximo 65535)",
       [](const LanguageState& l) {
         // The report's text member is left out here, and the message gives 65535 as the limit
         // next to the count.
         return BasicReportText({BasicReport::ProgramTooLong, 70000}, l);
       }},
      {"Error !!! Lines without a valid line number: 2 (not converted)\r\nHELLO",
       "Error !!! L\xEDneas sin n\xFAmero de l\xEDnea v\xE1lido: 2 (no se convierten)\r\nHELLO",
       [](const LanguageState& l) {
         // The count goes inside the message, and the report's text follows it after a CRLF.
         return BasicReportText({BasicReport::LinesWithoutNumber, 2, "HELLO"}, l);
       }},
      {"Unexpected end of file", "Final de archivo inesperado",
       [](const LanguageState& l) { return BasicReportText({BasicReport::UnexpectedEnd}, l); }},
  };
  for (const Case& c : cases) {
    // Labels each failure with the English text, so the failing case can be found.
    SCOPED_TRACE(c.English);
    EXPECT_EQ(c.Text(english), c.English);
    EXPECT_EQ(c.Text(spanish), c.Spanish);
  }
}

}  // namespace
}  // namespace brindle
