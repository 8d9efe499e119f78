// Every kind of the converters' refusals and reports has its text in both
// languages.
#include <gtest/gtest.h>

#include <array>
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

using test::CoversEveryKind;
using test::ExpectTextsInBothLanguages;

constexpr std::array kCasProblems = {
    CasProblem::NoBlock,           CasProblem::BadChecksum,  CasProblem::TruncatedBlock,
    CasProblem::BadBinFile,        CasProblem::NoFileSystem, CasProblem::GapsFilled,
    CasProblem::MachineOverIoPage, CasProblem::MachineWraps,
};
static_assert(CoversEveryKind(kCasProblems));

constexpr std::array kCasTexts = {
    CasText::NoBlock,
    CasText::BadChecksum,
    CasText::TruncatedBlock,
    CasText::BadBinFile,
    CasText::NoFileSystem,
    CasText::GapsFilled,
    CasText::MachineOverIoPage,
    CasText::MachineWraps,
    CasText::TapeFileNamed,
    CasText::TapeFileWithoutName,
    CasText::And,
    CasText::DataBlock,
    CasText::DataBlocks,
    CasText::FailedItsChecksum,
    CasText::FailedTheirChecksum,
    CasText::DataKeptAsRead,
    CasText::WasCutShort,
    CasText::WereCutShort,
    CasText::AudioLostBefore,
    CasText::NameBlockDamaged,
    CasText::AudioBeforeFirstBlock,
    CasText::AudioAfterDataBlock,
    CasText::BlocksMayBeMissing,
    CasText::ItsNameBlock,
    CasText::ItsDataBlock,
    CasText::Its,
    CasText::CountedDataBlocks,
    CasText::NoEndBlockFollows,
    CasText::AllDataMissing,
    CasText::DataMayBeIncomplete,
    CasText::AudioLostAfter,
    CasText::NotTakenOffTape,
    CasText::SegmentsOfMachineFile,
    CasText::PutAsOneBlockFrom,
    CasText::To,
    CasText::GapBytesFilled,
    CasText::NotPutSegmentsWouldReach,
    CasText::WouldFillMemoryFrom,
    CasText::IntoInputOutputPage,
    CasText::NotPutSegmentRunsPast,
    CasText::ItsSegments,
};
static_assert(CoversEveryKind(kCasTexts));

constexpr std::array kWavProblems = {
    WavProblem::NotCasOrWav,   WavProblem::NotWav,
    WavProblem::NoFormat,      WavProblem::NotPcm,
    WavProblem::BadFormat,     WavProblem::BadBlockAlign,
    WavProblem::NoData,        WavProblem::DataCut,
    WavProblem::DataToEnd,     WavProblem::FormatLengthWrong,
    WavProblem::TooLong,       WavProblem::NoBlocks,
    WavProblem::DamagedBlocks,
};
static_assert(CoversEveryKind(kWavProblems));

constexpr std::array kPictureProblems = {PictureProblem::NotAPictureFile, PictureProblem::WrongSize,
                                         PictureProblem::Unreadable};
static_assert(CoversEveryKind(kPictureProblems));

constexpr std::array kRomProblems = {RomProblem::ShortPak};
static_assert(CoversEveryKind(kRomProblems));

constexpr std::array kBasicReports = {BasicReport::UnexpectedEnd, BasicReport::LengthFieldShort,
                                      BasicReport::DragonHeaderNoAA, BasicReport::ProgramTooLong,
                                      BasicReport::LinesWithoutNumber};
static_assert(CoversEveryKind(kBasicReports));

TEST(ConvertTexts, EveryKindHasItsTextInBothLanguages) {
  ExpectTextsInBothLanguages(kCasProblems, CasProblemText);
  ExpectTextsInBothLanguages(kCasTexts, CasTextOf);
  ExpectTextsInBothLanguages(kWavProblems, WavProblemText);
  ExpectTextsInBothLanguages(kPictureProblems, PictureProblemText);
  ExpectTextsInBothLanguages(kRomProblems, RomProblemText);
  ExpectTextsInBothLanguages(kBasicReports, [](BasicReport kind, const LanguageState& language) {
    return BasicReportText({kind, 70000, "HELLO"}, language);
  });
}

TEST(ConvertTexts, AKindGivesItsTextWithItsArguments) {
  const LanguageState english;
  const LanguageState spanish = test::SpanishLanguage();
  struct Case {
    std::string English;
    std::string Spanish;
    std::function<std::string(const LanguageState&)> Text;
  };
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
         return BasicReportText({BasicReport::ProgramTooLong, 70000}, l);
       }},
      {"Error !!! Lines without a valid line number: 2 (not converted)\r\nHELLO",
       "Error !!! L\xEDneas sin n\xFAmero de l\xEDnea v\xE1lido: 2 (no se convierten)\r\nHELLO",
       [](const LanguageState& l) {
         return BasicReportText({BasicReport::LinesWithoutNumber, 2, "HELLO"}, l);
       }},
      {"Unexpected end of file", "Final de archivo inesperado",
       [](const LanguageState& l) { return BasicReportText({BasicReport::UnexpectedEnd}, l); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.English);
    EXPECT_EQ(c.Text(english), c.English);
    EXPECT_EQ(c.Text(spanish), c.Spanish);
  }
}

}  // namespace
}  // namespace brindle
