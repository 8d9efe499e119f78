/*
 * Turns message indexes and command findings into the text shown to the user. CommandMessage
 * prefers the text the session holds for an index and otherwise falls back to a built-in English
 * one. CommandReportText builds each report from an English and a Spanish text handed to Tr with
 * the session's language, splicing in the finding's Text and, for some kinds, its Number. Both
 * give an empty string for an index or kind they have no text for.
 */
#include "commands/command_messages.h"

#include "core/ui_text.h"
#include "disk/put_file.h"

namespace brindle {

std::string CommandMessage(const Session& s, int index) {
  // An index outside the message table gives empty text instead of reading past it.
  if (index < 0 || index >= kMessageCount) return {};
  const std::string& text = s.Messages[static_cast<std::size_t>(index)];
  // A text the session holds, taken from the loaded language, wins over the English default below.
  if (!text.empty()) return text;
  switch (index) {
    case kMsgFilesCount:
      return " Files";
    case kMsgDeleteFile:
      return "Are you sure you want to delete the file: ";
    case kMsgDeleteFiles:
      return "Are you sure you want to delete this files: ";
    case kMsgTo:
      return "To";
    case kMsgDoneEditing:
      return "Press OK when you are done editing the file";
    case kMsgConvertToAscii:
      return "Would you like to convert the file to ASCII first?";
    case kMsgAddLineFeeds:
      return "Want to add to the CR LF at the end of existing lines";
    // Any other message has no built-in text, so it stays empty until a language supplies one.
    default:
      return {};
  }
}

std::string CommandReportText(const CommandFinding& f, const LanguageState& language) {
  // Each report pairs its English text with the Spanish one; Tr is given both and the session's
  // language.
  auto tr = [&](std::string_view english, std::string_view spanish) {
    return std::string(Tr(language, english, spanish));
  };
  switch (f.Kind) {
    case CommandReport::NotReplaced:
      // The English prefix is empty, so the name comes first in English ("X was not replaced:
      // ...") but after the verb in Spanish.
      return tr("", "No se reemplaz\xF3 ") + f.Text +
             tr(" was not replaced: the conversion met the problem shown.",
                ": la conversi\xF3n encontr\xF3 el problema mostrado.");
    case CommandReport::NoPcFileName:
      return tr("The name \"", "El nombre \"") + f.Text +
             tr("\" cannot be the name of a PC file.",
                "\" no puede ser el nombre de un archivo del PC.");
    case CommandReport::TapeKeptDamaged:
      return tr("The tape ", "Se conserv\xF3 la cinta ") + f.Text +
             tr(" was kept: it is damaged, so the files taken from it may be incomplete.",
                ": est\xE1 da\xF1"
                "ada y los archivos sacados de ella pueden estar incompletos.");
    case CommandReport::TapeKeptNotAllStored:
      return tr("The tape ", "Se conserv\xF3 la cinta ") + f.Text +
             tr(" was kept: not every file on it was stored.",
                ": no se guardaron todos sus archivos.");
    case CommandReport::TapeFileNoPcName:
      return tr("The tape's file has no name that can be a PC file name.",
                "El archivo de la cinta no tiene un nombre que pueda ser el de un archivo del PC.");
    case CommandReport::NotDeleted:
      return tr("These files could not be deleted:", "No se pudieron borrar estos archivos:") +
             f.Text;
    case CommandReport::DeleteFilesQuestion:
      // The number goes straight after the caller's Text: with Text "Delete " and Number 3 this
      // reads "Delete 3 files".
      return f.Text + std::to_string(f.Number) + tr(" files", " archivos");
    case CommandReport::NoImageOpen:
      return tr("No disk image is open.", "No hay ninguna imagen de disco abierta.");
    case CommandReport::TextEditorNotStarted:
      return tr(
          "The text editor could not be started. Set BRINDLEMARK_TEXT_EDITOR to "
          "the program to use. The file was not changed.",
          "No se pudo iniciar el editor de textos. Indique en BRINDLEMARK_TEXT_EDITOR "
          "el programa que se debe usar. El archivo no se modific\xF3.");
    case CommandReport::HexEditorNotStarted:
      return tr(
          "The hex editor could not be started. Set BRINDLEMARK_HEX_EDITOR to "
          "the program to use. The file was not changed.",
          "No se pudo iniciar el editor hexadecimal. Indique en BRINDLEMARK_HEX_EDITOR "
          "el programa que se debe usar. El archivo no se modific\xF3.");
    case CommandReport::PaintNotStarted:
      return tr(
          "The paint program could not be started. Set BRINDLEMARK_PAINT to "
          "the program to use. The file was not changed.",
          "No se pudo iniciar el programa de dibujo. Indique en BRINDLEMARK_PAINT "
          "el programa que se debe usar. El archivo no se modific\xF3.");
    case CommandReport::EditedFileKept:
      return tr("The edited file was not stored in the image. Your changes are kept in:",
                "El archivo editado no se guard\xF3 en la imagen. Sus cambios se "
                "conservan en:") +
             kLineBreak + f.Text;
    case CommandReport::NotHandedOver:
      return tr("The file could not be handed to the external program: ",
                "No se pudo pasar el archivo al programa externo: ") +
             f.Text;
    case CommandReport::NotReadBack:
      return tr("The edited file could not be read back; nothing was stored: ",
                "No se pudo leer el archivo editado; no se guard\xF3 nada: ") +
             f.Text;
    case CommandReport::EditedTooLarge:
      return tr("The edited file is too large to be stored in a disk image: ",
                "El archivo editado es demasiado grande para guardarse en una imagen de "
                "disco: ") +
             std::to_string(f.Number) + tr(" bytes, and no disk holds more than ",
                                           " bytes, y ning\xFAn disco admite m\xE1s de ") +
             std::to_string(kLargestPutFile) + tr(" bytes.", " bytes.");
    case CommandReport::LineEndQuestion:
      // The question ends with "Convert it anyway?", so the caller can show it in a box with a
      // yes/no answer.
      return tr("Danger!!!.. The extension of the file: ",
                "Peligro!!!.. La extensi\xF3n del archivo: ") +
             f.Text + tr(" should be BAS or TXT", "deberia ser BAS o TXT") + kLineBreak +
             tr("this file should not be converted", "este archivo no deberia ser convertido") +
             kLineBreak + tr("Convert it anyway?", "A\xFAn asi desea convertirlo?");
    case CommandReport::AlreadyOnTape:
      return f.Text +
             tr(" is already a CAS image. To take its files off the tape, or to make its "
                "audio, use one of these conversions:",
                " ya es una imagen CAS. Para sacar sus archivos de la cinta, o para hacer su "
                "audio, use una de estas conversiones:");
    case CommandReport::ReadingAudio:
      return tr("Reading the cassette audio...", "Leyendo el audio de la cinta...");
    case CommandReport::MakingAudio:
      return tr("Making the cassette audio...", "Generando el audio de la cinta...");
    case CommandReport::PuttingFiles:
      return tr("Copying the files into the image...", "Copiando los archivos a la imagen...");
    // Count is not a report; it leaves the switch and gives empty text, as any value outside the
    // listed kinds does.
    case CommandReport::Count:
      break;
  }
  return {};
}

}  // namespace brindle
