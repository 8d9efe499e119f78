// Every kind of refusal the disk code gives has its text in English and in
// Spanish, and the text follows the language of the moment.
#include <gtest/gtest.h>

#include <string>

#include "core/session.h"
#include "disk/containers/container_problems.h"
#include "disk/detect.h"
#include "disk/dragondos/dragon_refusals.h"
#include "disk/edit_entry.h"
#include "disk/file_io.h"
#include "disk/os9/os9_refusals.h"
#include "disk/read_report.h"
#include "disk/record_names.h"
#include "disk/writer_messages.h"
#include "recording_prompter.h"
#include "support/kind_texts.h"

namespace brindle {
namespace {

using test::ExpectTextsInBothLanguages;
using test::Section;

// The lambda words a refusal of whatever kind it is handed, in the language it is handed, and
// fills every number and name so that each kind's text has its values to show.
TEST(RefusalTexts, EveryWriteRefusalHasItsTextInBothLanguages) {
  ExpectTextsInBothLanguages(
      WriteRefusalKind::kBytesAfterDisk, [](WriteRefusalKind kind, const LanguageState& language) {
        // kForeignDisk gets a ForeignDiskSign value in the first number, while every other kind
        // gets 3; all kinds share 40, "JVC" and "2" in the remaining fields.
        const WriteRefusal why{kind,
                               kind == WriteRefusalKind::kForeignDisk
                                   ? static_cast<std::int64_t>(ForeignDiskSign::kOs9Directory)
                                   : 3,
                               40, "JVC", "2"};
        return WriteRefusalText(why, language);
      });
  // A default refusal, with no kind, gives an empty text in Spanish as well.
  EXPECT_EQ(WriteRefusalText({}, Section("Spanish")), "");

  struct Case {
    WriteRefusal Why;
    const char* English;
    const char* Spanish;
  };
  // These cases check exact wordings: the count 1 makes a singular "byte", and the VDK case shows
  // both the length the header states (300) and the length its fields give (14).
  const Case cases[] = {
      {{WriteRefusalKind::kBytesAfterDisk, 1, 0, "DECB", {}},
       "The file is not a whole number of sectors: it has 1 byte more than its DECB disk. It can "
       "be viewed but not changed.",
       "El archivo no tiene un n\xFAmero entero de sectores: tiene 1 byte m\xE1s que su disco "
       "DECB. Se puede ver pero no modificar."},
      {{WriteRefusalKind::kDragonSectorsPerTrack, 12},
       "This DragonDOS disk says it has 12 sectors per track; it can be viewed but not changed.",
       "Este disco DragonDOS dice tener 12 sectores por track; se puede ver pero no modificar."},
      {{WriteRefusalKind::kDoubtfulHeader, 300, 14, "VDK", {}},
       "The VDK header of this image says it is 300 bytes long, where its fields give 14, and no "
       "file system but the DECB default was found behind it: its sectors may be read from the "
       "wrong place. It can be viewed but not changed.",
       "El encabezado VDK de esta imagen dice medir 300 bytes, donde sus campos dan 14, y no se "
       "encontr\xF3 detr\xE1s ning\xFAn sistema de archivos salvo DECB: sus sectores pueden "
       "leerse desde el lugar equivocado. Se puede ver pero no modificar."},
      {{WriteRefusalKind::kContainer, static_cast<std::int64_t>(ContainerProblem::VdkCompressed)},
       "The VDK image is compressed; it can be viewed but not changed.",
       "La imagen VDK est\xE1 comprimida; se puede ver pero no modificar."},
  };
  // Both languages word the same WriteRefusal value, so the kind and its fields alone carry each
  // text.
  for (const Case& c : cases) {
    EXPECT_EQ(WriteRefusalText(c.Why, Section("English")), c.English);
    EXPECT_EQ(WriteRefusalText(c.Why, Section("Spanish")), c.Spanish);
  }
}

// The session keeps the kind: a switch of language words the same refusal
// anew, with nothing to reword.
TEST(RefusalTexts, TheSessionsRefusalFollowsTheLanguageOfTheMoment) {
  test::RecordingPrompter p;
  Session s(p);
  // Both calls use the same session, and only Language.Section changes between them.
  s.WriteRefusal = {WriteRefusalKind::kFlexReadOnly};
  EXPECT_EQ(WriteRefusalReason(s),
            "FLEX images are read-only; they can be viewed but not changed.");
  s.Language.Section = "Spanish";
  EXPECT_EQ(WriteRefusalReason(s),
            "Las im\xE1genes FLEX son solo de lectura; se pueden ver pero no modificar.");
}

TEST(RefusalTexts, EveryFileProblemHasItsTextInBothLanguages) {
  // FileProblemText takes a description, a size and a limit, and the lambda passes all three.
  ExpectTextsInBothLanguages(FileProblem::kChooseDrive,
                             [](FileProblem kind, const LanguageState& language) {
                               return FileProblemText(kind, language, "x", 5, 4);
                             });
  // The size 900 comes before the limit 100 in both languages, though the Spanish sentence puts
  // the limit at its very end.
  EXPECT_EQ(FileProblemText(FileProblem::kTooLarge, Section("English"), "a picture", 900, 100),
            "Too large to be read as a picture: 900 bytes, and no more than 100 can make sense.");
  EXPECT_EQ(FileProblemText(FileProblem::kTooLarge, Section("Spanish"), "una imagen", 900, 100),
            "Demasiado grande para leerse como una imagen: 900 bytes, y no pueden tener sentido "
            "m\xE1s de 100.");
  // kNotAFile uses only the path, which is shown on its own line after a CR LF.
  EXPECT_EQ(FileProblemText(FileProblem::kNotAFile, Section("Spanish"), "/dev/x"),
            "Esto no es un archivo y no se puede leer:\r\n/dev/x");
}

TEST(RefusalTexts, EveryEditProblemHasItsTextInBothLanguages) {
  // EditProblemText takes a name and a number; kExtensionTooLong below uses only the number 3 and
  // no name.
  ExpectTextsInBothLanguages(EditProblem::kNoFileSelected,
                             [](EditProblem kind, const LanguageState& language) {
                               return EditProblemText(kind, language, "A.BIN", 8);
                             });
  // kNameExists shows the name in quotes.
  EXPECT_EQ(EditProblemText(EditProblem::kNameExists, Section("English"), "A.BIN"),
            "\"A.BIN\" already exists on this disk: choose another name.");
  EXPECT_EQ(EditProblemText(EditProblem::kExtensionTooLong, Section("Spanish"), {}, 3),
            "Una extensi\xF3n tiene como m\xE1ximo 3 caracteres.");
}

TEST(RefusalTexts, EveryOs9RefusalHasItsTextInBothLanguages) {
  // Os9RefusalText takes the name of the entry that the refusal is about.
  ExpectTextsInBothLanguages(Os9Refusal::kImageCut,
                             [](Os9Refusal kind, const LanguageState& language) {
                               return Os9RefusalText(kind, language, "CMDS");
                             });
  EXPECT_EQ(Os9RefusalText(Os9Refusal::kDirectoryNotEmpty, Section("English"), "CMDS"),
            "The directory \"CMDS\" still holds files: delete them first.");
  // The root's name "/" is quoted like any other name.
  EXPECT_EQ(Os9RefusalText(Os9Refusal::kStructureRename, Section("Spanish"), "/"),
            "\"/\" es parte de la estructura de este disco OS-9 y no se puede renombrar.");
}

TEST(RefusalTexts, EveryFailedRecordLookupHasItsTextInBothLanguages) {
  // RecordLookupText takes the name searched for and the paths it was found under.
  ExpectTextsInBothLanguages(RecordLookupEnd::kNoSuchRecord,
                             [](RecordLookupEnd end, const LanguageState& language) {
                               return RecordLookupText(end, language, "attr", {"CMDS/attr"});
                             });
  // kInSeveralFolders lists every path, joined by a comma and a space, and then asks for the
  // record by its path.
  EXPECT_EQ(RecordLookupText(RecordLookupEnd::kInSeveralFolders, Section("Spanish"), "attr",
                             {"CMDS/attr", "DEFS/attr"}),
            "\"attr\" est\xE1 en varias carpetas: CMDS/attr, DEFS/attr. Nombre el que busca por "
            "su ruta.");
}

TEST(RefusalTexts, TheTreeWriterSaysWhyTheTreeWasNotRewritten) {
  // The path appears without quotes in kTreeRecordOutOfPlace but in quotes in kTreeChangeOutside.
  EXPECT_EQ(Os9RefusalText(Os9Refusal::kTreeRecordOutOfPlace, Section("English"), "CMDS/DIR"),
            "The OS-9 directory tree was not rewritten: the record of CMDS/DIR is out of place.");
  EXPECT_EQ(Os9RefusalText(Os9Refusal::kTreeChangeOutside, Section("Spanish"), "SYS"),
            "El \xE1rbol de directorios OS-9 no se ha reescrito: el cambio de \"SYS\" cae fuera "
            "del volumen.");
}

TEST(RefusalTexts, EveryWriterTextHasItsTextInBothLanguages) {
  // WriterTextOf takes a single text argument, which is either a file name or a reason.
  ExpectTextsInBothLanguages(WriterText::kNoImageOpen,
                             [](WriterText kind, const LanguageState& language) {
                               return WriterTextOf(kind, language, "GAME.BIN");
                             });
  EXPECT_EQ(WriterTextOf(WriterText::kAlreadyDeleted, Section("English"), "GAME.BIN"),
            "\"GAME.BIN\" is already deleted.");
  // kNotSaved adds its argument after its own sentence.
  EXPECT_EQ(WriterTextOf(WriterText::kNotSaved, Section("Spanish"), "Motivo."),
            "La imagen no se ha grabado. Motivo.");
}

TEST(RefusalTexts, EveryDragonRefusalHasItsTextInBothLanguages) {
  // DragonRefusalText takes a file name, but kLinkNotContinuation below gives only a short phrase
  // without it.
  ExpectTextsInBothLanguages(DragonRefusal::kLinkOutsideDirectory,
                             [](DragonRefusal kind, const LanguageState& language) {
                               return DragonRefusalText(kind, language, "GAME.BIN");
                             });
  EXPECT_EQ(DragonRefusalText(DragonRefusal::kContinuationDelete, Section("English"), "GAME.BIN"),
            "This is a continuation entry of \"GAME.BIN\": delete the file it belongs to.");
  EXPECT_EQ(DragonRefusalText(DragonRefusal::kLinkNotContinuation, Section("Spanish")),
            "no es de continuaci\xF3n");
}

TEST(RefusalTexts, EveryReadReportTextHasItsTextInBothLanguages) {
  // ReadTextOf takes a number and two names.
  ExpectTextsInBothLanguages(ReadText::kMoreLines,
                             [](ReadText kind, const LanguageState& language) {
                               return ReadTextOf(kind, language, 7, "B.BIN", "A.BIN");
                             });
  // kMoreLines shows only the number, in parentheses.
  EXPECT_EQ(ReadTextOf(ReadText::kMoreLines, Section("Spanish"), 5), "(5 m\xE1s)");
  // The names come out in the reverse of their argument order: with B.BIN passed first, the text
  // names A.BIN first.
  EXPECT_EQ(ReadTextOf(ReadText::kDecbSharedGranule, Section("English"), 3, "B.BIN", "A.BIN"),
            "granule 3 is in both A.BIN and B.BIN");
  EXPECT_EQ(ReadTextOf(ReadText::kDecbSharedGranule, Section("Spanish"), 3, "B.BIN", "A.BIN"),
            "el granulo 3 est\xE1 en A.BIN y en B.BIN");
  // Here the first name is the file whose start granule clashes, and the second is the file that
  // already uses that granule.
  EXPECT_EQ(ReadTextOf(ReadText::kDecbStartInUse, Section("Spanish"), 4, "B.BIN", "A.BIN"),
            "\xCBrror!!!... El granulo inicial 4 del archivo: B.BIN\r\nYa est\xE1 usado, en el "
            "archivo: A.BIN");
  // The count 2 takes the plural form.
  EXPECT_EQ(ReadTextOf(ReadText::kOs9Times, Section("English"), 2), "2 times");
}

}  // namespace
}  // namespace brindle
