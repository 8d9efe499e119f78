/*
 * Builds the texts the disk writer shows the user, in English or Spanish. WriteRefusalText turns a
 * recorded WriteRefusal (its kind plus Number, Second, Name and Other) into a message, with
 * helpers for the kinds whose wording depends on those fields. WriterTextOf does the same for
 * WriterText kinds, filling in a name and two numbers. WriterMessage reads numbered message
 * entries from the session's table and falls back to built-in English, and ShowWriterMessage hands
 * text to the session's prompter. WriteRefusalReason prefers a refusal recorded in the session
 * over the file system's own ImageRefusal check.
 */
#include "disk/writer_messages.h"

#include "core/ui_text.h"
#include "disk/containers/container_problems.h"
#include "disk/detect.h"
#include "disk/file_system_table.h"

namespace brindle {

namespace {

// Built-in English for the few entries that have one; used when the session's table holds no text
// for the entry. Any other entry gives "".
const char* EnglishDefault(int entry) {
  switch (entry) {
    case kMsgFileExists:
      // The literal is split after the \x escape because a \x escape takes in every hex digit that
      // follows it, and 'A' would be read as part of the byte.
      return "The file: []\xAC"
             "Already exist, overwrite? or rename";
    case kMsgEnterText:
      return "Please enter some text in cell.";
    case kMsgNoFreeEntry:
      return "Error!!!, No entry free in directory";
    case kMsgNoFreeGranule:
      return "Error!!!, No Sectors or granules free in this disk";
    case kMsgWillNotFit:
      return "Error!!!, The file []\xACwill not fit on the disk\xAC[]\xAC\xAC"
             "Requested : [] Bytes, in Disk [] Bytes = [] Sectors\xAC"
             "Free           : [] Bytes = [] Sectors\xAC"
             "Insufficient: [] Bytes = [] Sectors";
    default:
      return "";
  }
}

// Number is the count of bytes beyond the disk, and Name is set before the word "disk". The unit
// is singular only for exactly 1: Number 1 gives "1 byte", Number 3 gives "3 bytes".
std::string BytesAfterDiskText(const WriteRefusal& r, bool spanish) {
  const std::string n = std::to_string(r.Number) + (r.Number == 1 ? " byte" : " bytes");
  if (spanish)
    return "El archivo no tiene un n\xFAmero entero de sectores: tiene " + n +
           " m\xE1s que su disco " + r.Name + ". Se puede ver pero no modificar.";
  return "The file is not a whole number of sectors: it has " + n + " more than its " + r.Name +
         " disk. It can be viewed but not changed.";
}

// Each sign explains why an image shown as DECB cannot be changed. A sign not listed gives "".
std::string ForeignDiskText(ForeignDiskSign sign, bool spanish) {
  switch (sign) {
    case ForeignDiskSign::kOs9Identification:
      // The Spanish literals break right after each escape that a hex letter ('a' here) follows,
      // so the escape stays one byte.
      return spanish ? "Esta imagen parece un disco OS-9 da\xF1"
                       "ado (su sector de identificaci\xF3n no es correcto); se muestra como DECB "
                       "y no se puede modificar."
                     : "This image looks like a damaged OS-9 disk (its identification sector "
                       "does not check out); it is shown as DECB and cannot be changed.";
    case ForeignDiskSign::kOs9Directory:
      return spanish ? "Esta imagen parece un disco OS-9 da\xF1"
                       "ado (tiene directorios OS-9, pero ning\xFAn sector de identificaci\xF3n "
                       "correcto); se muestra como DECB y no se puede modificar."
                     : "This image looks like a damaged OS-9 disk (it holds OS-9 directories, "
                       "but no identification sector that checks out); it is shown as DECB and "
                       "cannot be changed.";
    case ForeignDiskSign::kDragonGeometry:
      return spanish ? "Esta imagen parece un disco DragonDOS da\xF1"
                       "ado (su registro de geometr\xED"
                       "a del track 20 o su copia del track 16 "
                       "no es correcto); se muestra como DECB y no se puede modificar."
                     : "This image looks like a damaged DragonDOS disk (its geometry record on "
                       "track 20 or its copy on track 16 does not check out); it is shown as "
                       "DECB and cannot be changed.";
    case ForeignDiskSign::kDragonDirectory:
      return spanish ? "Esta imagen parece un disco DragonDOS da\xF1"
                       "ado (el track 20 tiene entradas de directorio DragonDOS, pero ning\xFAn "
                       "registro de geometr\xED"
                       "a correcto); se muestra como DECB y no se puede "
                       "modificar."
                     : "This image looks like a damaged DragonDOS disk (track 20 holds DragonDOS "
                       "directory entries, but no geometry record that checks out); it is shown "
                       "as DECB and cannot be changed.";
    case ForeignDiskSign::kTwoSidedDecb:
      return spanish ? "Esta imagen parece un disco DECB de dos caras sin encabezado (hay un "
                       "directorio con archivos donde lo pone una segunda cara); las "
                       "im\xE1genes DECB de dos caras no se escriben. Se puede ver pero no "
                       "modificar."
                     : "This image looks like a two-sided DECB disk without a header (a "
                       "directory with files lies where a second side puts it); two-sided DECB "
                       "images are not written. It can be viewed but not changed.";
    default:
      break;
  }
  return {};
}

// A Name of "JVC" selects the JVC wording, with Number as the header's sectors per track and Other
// as the stray bytes. Any other Name gets the VDK wording, with Number as the declared header
// length and Second as the length its fields give.
std::string DoubtfulHeaderText(const WriteRefusal& r, bool spanish) {
  const std::string n = std::to_string(r.Number);
  const std::string viewOnly = " It can be viewed but not changed.";
  const std::string soloVer = " Se puede ver pero no modificar.";
  if (r.Name == "JVC") {
    if (spanish)
      return "El encabezado JVC de esta imagen indica " + n +
             " sectores por track; un disco DECB tiene 18, y no se encontr\xF3 otro sistema de "
             "archivos detr\xE1s: el archivo puede ser m\xE1s bien un disco con " +
             r.Other + " byte(s) de m\xE1s al final." + soloVer;
    return "The JVC header of this image gives " + n +
           " sectors per track; a DECB disk has 18, and no other file system was found behind "
           "it: the file may rather be a disk with " +
           r.Other + " stray byte(s) at its end." + viewOnly;
  }
  // Second is read only for the VDK wording.
  const std::string m = std::to_string(r.Second);
  if (spanish)
    return "El encabezado VDK de esta imagen dice medir " + n + " bytes, donde sus campos dan " +
           m +
           ", y no se encontr\xF3 detr\xE1s ning\xFAn sistema de archivos salvo DECB: sus "
           "sectores pueden leerse desde el lugar equivocado." +
           soloVer;
  return "The VDK header of this image says it is " + n + " bytes long, where its fields give " +
         m +
         ", and no file system but the DECB default was found behind it: its sectors may be "
         "read from the wrong place." +
         viewOnly;
}

}  // namespace

std::string WriteRefusalText(const WriteRefusal& r, const LanguageState& language) {
  // Spanish is used only when the interface language is Spanish; every other language gets
  // English.
  const bool spanish = UiLanguageOf(language) == UiLanguage::Spanish;
  const auto text = [spanish](const char* english, const char* inSpanish) {
    return std::string(spanish ? inSpanish : english);
  };
  switch (r.Kind) {
    // No refusal, and the Count marker, both give no text.
    case WriteRefusalKind::kNone:
    case WriteRefusalKind::Count:
      return {};
    case WriteRefusalKind::kBytesAfterDisk:
      return BytesAfterDiskText(r, spanish);
    case WriteRefusalKind::kForeignDisk:
      // For this kind, Number carries a ForeignDiskSign value.
      return ForeignDiskText(static_cast<ForeignDiskSign>(r.Number), spanish);
    case WriteRefusalKind::kDoubtfulHeader:
      return DoubtfulHeaderText(r, spanish);
    case WriteRefusalKind::kContainer:
      // Number is reinterpreted as the ContainerProblem and Second is passed on with it; the
      // finding's other fields are given fixed values. The language flag is turned back into a
      // UiLanguage for that call.
      return ContainerProblemText(
          ContainerFinding{static_cast<ContainerProblem>(r.Number), r.Second, 0, 0, -1, 0},
          spanish ? UiLanguage::Spanish : UiLanguage::English);
    case WriteRefusalKind::kDecbPartSector:
      return text(
          "This image is not a whole number of 256-byte sectors and no file system was "
          "recognised in it; it can be viewed but not changed.",
          "Esta imagen no tiene un n\xFAmero entero de sectores de 256 bytes y no se "
          "reconoci\xF3 en ella ning\xFAn sistema de archivos; se puede ver pero no "
          "modificar.");
    case WriteRefusalKind::kDecbTooSmall:
      return text(
          "This image is too small to hold a DECB directory; it can be viewed but not changed.",
          "Esta imagen es demasiado peque\xF1"
          "a para tener un directorio DECB; se puede ver "
          "pero no modificar.");
    case WriteRefusalKind::kDamagedDirectory:
      return text("The directory of this image is damaged; it can be viewed but not changed.",
                  "El directorio de esta imagen est\xE1 da\xF1"
                  "ado; se puede ver pero no modificar.");
    case WriteRefusalKind::kDecbTwoSided:
      return text(
          "This image has two sides: its DECB file system lives on the first side only, and "
          "two-sided DECB images are not written. It can be viewed but not changed.",
          "Esta imagen tiene dos caras: su sistema de archivos DECB est\xE1 solo en la primera "
          "cara, y las im\xE1genes DECB de dos caras no se escriben. Se puede ver pero no "
          "modificar.");
    // Number is the sectors per track the DragonDOS disk claims.
    case WriteRefusalKind::kDragonSectorsPerTrack: {
      const std::string n = std::to_string(r.Number);
      return spanish ? "Este disco DragonDOS dice tener " + n +
                           " sectores por track; se puede ver pero no modificar."
                     : "This DragonDOS disk says it has " + n +
                           " sectors per track; it can be viewed but not changed.";
    }
    case WriteRefusalKind::kDragonCopiesDiffer:
      return text(
          "The directory on track 20 and its copy on track 16 differ, and the bitmap on track 20 "
          "does not match its directory; which copy is right cannot be told, so the image is not "
          "changed. Files can still be copied out.",
          "El directorio del track 20 y su copia del track 16 son distintos, y el mapa de bits "
          "del track 20 no coincide con su directorio; no se puede saber cu\xE1l es el correcto, "
          "as\xED que la imagen no se modifica. Los archivos todav\xED"
          "a se pueden copiar.");
    case WriteRefusalKind::kFlexReadOnly:
      return text("FLEX images are read-only; they can be viewed but not changed.",
                  "Las im\xE1genes FLEX son solo de lectura; se pueden ver pero no modificar.");
    case WriteRefusalKind::kOs9Damaged:
      return text(
          "This OS-9 image was read with damage or only in part. It is open for viewing and for "
          "copying files out, but it cannot be changed or saved, so that nothing the reader "
          "could not list is lost.",
          "Esta imagen OS-9 se ley\xF3 con da\xF1os o solo en parte. Est\xE1 abierta para ver y "
          "para copiar archivos fuera, pero no se puede modificar ni grabar, para que no se "
          "pierda nada de lo que la lectura no pudo listar.");
  }
  // A Kind outside the enumerators handled above falls through to "".
  return {};
}

// The session's text for an entry wins when the entry is in range and that text is not empty.
// Otherwise the built-in English is used, which is "" for entries it does not know, including
// out-of-range ones.
std::string WriterMessage(const Session& s, int entry) {
  // The range check comes first, so Messages is never indexed with a negative entry or one at or
  // past kMessageCount.
  if (entry >= 0 && entry < kMessageCount && !s.Messages[static_cast<std::size_t>(entry)].empty())
    return s.Messages[static_cast<std::size_t>(entry)];
  return EnglishDefault(entry);
}

// Always an OK-only prompt, titled with the application's title, with the icon the caller chose.
void ShowWriterMessage(Session& s, std::string_view text, PromptIcon icon) {
  s.prompter().ok(text, s.AppTitle, icon);
}

// The name and the two numbers are used only by the kinds that mention them. For example,
// kHeaderTracksBeyondData with number 80 and other 40 reads "The header would say 80 tracks, but
// the image holds only 40. … open again as 40 tracks.", then a blank line, then "Write 80 tracks
// anyway?".
std::string WriterTextOf(WriterText kind, const LanguageState& language, std::string_view name,
                         long number, long other) {
  const auto text = [&language](std::string_view english, std::string_view spanish) {
    return std::string(Tr(language, english, spanish));
  };
  const std::string n(name);
  switch (kind) {
    case WriterText::kNoImageOpen:
      return text("No disk image is open.", "No hay ninguna imagen de disco abierta.");
    case WriterText::kNoFileSelected:
      return text("No file is selected.", "No hay ning\xFAn archivo elegido.");
    case WriterText::kAlreadyDeleted:
      // The name is wrapped in double quotes ahead of the translated remainder.
      return "\"" + n + text("\" is already deleted.", "\" ya est\xE1 borrado.");
    case WriterText::kNoNamePart:
      return text("The file name \"", "El nombre de archivo \"") + n +
             text("\" has no name part to store on the disk. Type a name for the file:",
                  "\" no tiene parte de nombre que guardar en el disco. Escriba un nombre "
                  "para el archivo:");
    case WriterText::kNotSaved:
      // The name is appended after the fixed sentence, so a caller can add its own reason.
      return text("The image was not saved. ", "La imagen no se ha grabado. ") + n;
    case WriterText::kDecbChainDamaged:
      return text("The granule chain of ", "La cadena de granulos de ") + n +
             text(" is damaged: the directory was not rewritten.",
                  " est\xE1 da\xF1"
                  "ada: el directorio no se reescribi\xF3.");
    case WriterText::kHeaderInHardDisk:
      return text("A drive inside a hard-disk file has no header of its own.",
                  "Una unidad dentro de un archivo de disco duro no tiene cabecera propia.");
    case WriterText::kGiveHeader:
      return text("Do you want to give this disk a header?",
                  "Desea crearle un encabezado a este disco?");
    case WriterText::kHeaderTracksBeyondData: {
      const std::string tracks = std::to_string(number), held = std::to_string(other);
      // The Spanish literal is split after the escape so that the following 'a', a hex digit, is
      // not swallowed into it.
      return text("The header would say ", "La cabecera dir\xED" "a ") + tracks +
             text(" tracks, but the image holds only ", " pistas, pero la imagen solo tiene ") +
             held +
             text(". Other programs will take the image for damaged, and it will open again "
                  "as ",
                  ". Otros programas tomar\xE1n la imagen por da\xF1"
                  "ada, y se abrir\xE1 de nuevo con ") +
             held + text(" tracks.", " pistas.") + "\r\n\r\n" +
             text("Write ", "\xBF" "Escribir ") + tracks +
             text(" tracks anyway?", " pistas de todos modos?");
    }
    // Count is not a message kind and gives "".
    case WriterText::Count:
      break;
  }
  return {};
}

// A refusal recorded in the session takes precedence. Only when none is recorded is the current
// file system's ImageRefusal asked for its reason.
std::string WriteRefusalReason(const Session& s) {
  if (!s.WriteRefusal.empty()) return WriteRefusalText(s.WriteRefusal, s.Language);
  return FileSystemOf(s).ImageRefusal(s);
}

}  // namespace brindle
