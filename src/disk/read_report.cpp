/*
 * Turns a ReadReport into the message boxes shown after an image is read. ReadTextOf holds the
 * English and Spanish text of each ReadText kind, filled in with a number and up to two names.
 * Each Show function builds the box or boxes for one group of kinds, mostly a heading followed by
 * a list cut at kMaxListed lines. kBoxRules fixes which kinds go to which function and in what
 * order. ShowReadReport shows the container's problems first, then walks the rules, then hands the
 * report's read-only reason to the session when no refusal is set yet.
 */
#include "disk/read_report.h"

#include <algorithm>

#include "core/codecs.h"
#include "core/ui_text.h"
#include "disk/decb/fat_text.h"
#include "disk/file_system_table.h"
#include "disk/flex/flex_chain.h"
#include "disk/geometry.h"
#include "disk/writer_messages.h"

namespace brindle {

// Number, where and other are pasted in only by the kinds that use them; Count, or any value
// outside the switch, gives an empty string.
std::string ReadTextOf(ReadText kind, const LanguageState& language, std::int64_t number,
                       std::string_view where, std::string_view other) {
  // Tr picks one of the two wordings by the session's language; the result is copied because each
  // case joins several pieces.
  const auto text = [&language](std::string_view english, std::string_view spanish) {
    return std::string(Tr(language, english, spanish));
  };
  // The number is written in plain digits, without thousands grouping.
  const std::string n = std::to_string(number);
  const std::string w(where);
  const std::string o(other);
  switch (kind) {
    case ReadText::kMoreLines:
      // A count of hidden lines: 5 gives "(5 more)".
      return "(" + n + text(" more)", " m\xE1s)");

    case ReadText::kDecbTooSmall:
      return text("Error!!!...File too small to read the FAT, or there is no FAT",
                  "Error!!!...Archivo muy peque\xF1o para leer FAT o No existe FAT");
    case ReadText::kDecbLastSectorBytes:
      // Number is the byte count the entry claims for its last sector, and where is the file's
      // name.
      return text("Error !!!, the file ", "Error !!!, el archivo ") + w +
             text(", has ", ", Tiene ") + n +
             text(" Bytes in its last sector, which is impossible: it can only have 256",
                  " Bytes en el \xFAltimo sector, esto es imposible solo puede tener 256");
    case ReadText::kDecbStartInUse:
      // The CRLF splits the text in two when it is shown on its own; ShowDecbEntries turns it into
      // a space when several are listed.
      return text("Error!!!... The first granule ", "\xCBrror!!!... El granulo inicial ") + n +
             text(" of the file: ", " del archivo: ") + w + "\r\n" +
             text("Is already used, in the file: ", "Ya est\xE1 usado, en el archivo: ") + o;
    case ReadText::kDecbPartSector:
      // Number is how many bytes the image runs into its last, unfinished sector.
      return text("Error!!!... The image is not a whole number of 256-byte sectors (it ends ",
                  "Error!!!... La imagen no tiene un n\xFAmero entero de sectores de 256 bytes "
                  "(termina ") +
             n +
             text(
                 " bytes into a sector) and no file system was recognised in it: it was read "
                 "as DECB, which it may not be.",
                 " bytes dentro de un sector) y no se reconoci\xF3 en ella ning\xFAn sistema de "
                 "archivos: se ley\xF3 como DECB, aunque puede no serlo.");
    case ReadText::kDecbDirectoryCut:
      // Number counts the directory entries read before the image ended.
      return text("Error!!!... The image ends inside the directory: only ",
                  "Error!!!... La imagen termina dentro del directorio: solo se leyeron ") +
             n + text(" entries were read.", " entradas.");
    case ReadText::kDecbChainsHeading:
      return text(
          "Error!!!... Damaged granule chains, the following files were read only up "
          "to the break:",
          "Error!!!... Cadenas de granulos da\xF1"
          "adas, los archivos siguientes se leyeron solo hasta el corte:");
    case ReadText::kDecbChainLoop:
      // The four chain texts give only the reason; ShowDecbChains puts the file's name in front of
      // each.
      return text("granule ", "el granulo ") + n + text(" repeats (a loop)", " se repite (bucle)");
    case ReadText::kDecbChainOutsideTable:
      return text("granule ", "el granulo ") + n +
             text(" is outside the table", " est\xE1 fuera de la tabla");
    case ReadText::kDecbChainOutsideImage:
      return text("granule ", "el granulo ") + n +
             text(" is outside the image", " est\xE1 fuera de la imagen");
    case ReadText::kDecbChainReachesFree:
      return text("granule ", "el granulo ") + n +
             text(" is marked free in the FAT, so where the file ends is not known",
                  " figura libre en la FAT, as\xED que no se sabe d\xF3nde termina el archivo");
    case ReadText::kDecbSharedGranule:
      // Other names the first file and where the second: granule 12 in A and then B reads "granule
      // 12 is in both A and B".
      return text("granule ", "el granulo ") + n + text(" is in both ", " est\xE1 en ") + o +
             text(" and ", " y en ") + w;
    case ReadText::kDecbSharedGranulesHeading:
      return text(
          "Error!!!... Granule chains that run into each other, the same granules "
          "belong to two files:",
          "Error!!!... Cadenas de granulos que se cruzan, los mismos granulos "
          "pertenecen a dos archivos:");
    case ReadText::kDecbLastGranulesHeading:
      return text(
          "Error!!!... The last granule of the following files counts more sectors "
          "than the 9 a granule has; each was read up to the end of its granule:",
          "Error!!!... El \xFAltimo granulo de los archivos siguientes cuenta m\xE1s "
          "sectores que los 9 que tiene un granulo; cada uno se ley\xF3 hasta el "
          "final de su granulo:");
    case ReadText::kDecbLastGranule:
      // Only the granule number; ShowDecbLastGranules appends the FAT byte found there.
      return text("granule ", "granulo ") + n;
    case ReadText::kDecbDataCut:
      return text(
          "Error!!!... Too many files share the same granules: not all their data was "
          "read.",
          "Error!!!... Demasiados archivos comparten los mismos granulos: no se leyeron "
          "todos sus datos.");
    case ReadText::kDecbFatHeading:
      return text("Error!!!... In the FAT, in the following granules:",
                  "Error!!!... En FAT en los granulos siguientes:");
    case ReadText::kDecbFatColumns:
      // The blanks line the two column names up over the values in ShowDecbFat's lines.
      return text("                    Actual   |  Correct",
                  "                    Actual   |  Correcto");

    case ReadText::kDragonSectorsPerTrack:
      // Number is the sectors per track the disk gives.
      return text("Sectors per track: ", "Sectores por track: ") + n +
             text(
                 ". Only disks of 18 or 36 sectors per track can be changed; the image is "
                 "opened read-only.",
                 ". Solo se pueden modificar discos de 18 o 36 sectores por track; la imagen "
                 "se abre solo para lectura.");
    case ReadText::kDragonBackupBitmap:
      return text("ERROR in the FATs, differences between TRACK 16 and 20",
                  "ERROR en los FATs, Diferencias entre el TRACK 16 y el 20");
    case ReadText::kDragonBackupDirectory:
      return text("ERROR, differences between TRACK 16 and 20",
                  "ERROR, Diferencias entre el TRACK 16 y el 20");
    case ReadText::kDragonDirectoryCut:
      return text("ERROR, the image ends before the end of the directory (TRACK 20).",
                  "ERROR, la imagen termina antes del final del directorio (TRACK 20).");
    case ReadText::kDragonBrokenChainsHeading:
      return text("ERROR in the directory, broken chains of continuation entries:",
                  "ERROR en el directorio, cadenas de entradas de continuaci\xF3"
                  "n rotas:");
    case ReadText::kDragonExtentsOutsideHeading:
      return text(
          "ERROR in the directory, files with sectors outside the image or the disk "
          "(read only up to the end of the image):",
          "ERROR en el directorio, archivos con sectores fuera de la imagen o del disco "
          "(le\xED"
          "dos solo hasta el final de la imagen):");
    case ReadText::kDragonDataCut:
      return text("ERROR, too many files share the same sectors: not all their data was read.",
                  "ERROR, demasiados archivos comparten los mismos sectores: no se leyeron todos "
                  "sus datos.");
    case ReadText::kDragonBitmapTitle:
      return text("Error!!!... In the FAT, in the following sectors:",
                  "Error!!!... En FAT en los sectores siguientes:");
    case ReadText::kDragonBitmapEdit:
      return text("EDIT?", "EDITAR?");

    case ReadText::kFlexBootSignature:
      return text(
          "The System Information Record (SIR) begins with \"OS\", the signature a Dragon "
          "looks for to boot a disk: this is a bootable FLEX disk, and it is read as FLEX.",
          "El System Information Record (SIR) empieza por \"OS\", la firma que busca un Dragon "
          "para arrancar un disco: es un disco FLEX de arranque, y se lee como FLEX.");
    case ReadText::kFlexSystemInformation:
      return text("Error reading the System Information Record (SIR).",
                  "Error al leer System Information Record (SIR).");
    case ReadText::kFlexNoSectorsPerTrack:
      // ShowFlexSystemInformation adds this line under the SIR error when the finding's Number is
      // 0.
      return text("Sectors per track: 0. The directory cannot be read.",
                  "Sectores por track: 0. No se puede leer el directorio.");
    case ReadText::kFlexFileChainsHeading:
      return text("ERROR in the sector chains of these files:",
                  "ERROR en las cadenas de sectores de estos archivos:");
    case ReadText::kFlexTableFull:
      return text(
          "The directory has more than 1,701 entries: only the first 1,701 are read. "
          "The image is read-only.",
          "El directorio tiene m\xE1s de 1.701 entradas: solo se leen las 1.701 "
          "primeras. La imagen es solo de lectura.");

    case ReadText::kOs9Heading:
      return text("The OS-9 directory tree of this image could not be read in full:",
                  "El \xE1rbol de directorios OS-9 de esta imagen no se pudo leer entero:");
    case ReadText::kOs9NoSectorsPerTrack:
      // The OS-9 texts are lines of one list: ShowOs9 adds the place and the count, so these carry
      // no number or name of their own.
      return text("LSN0 gives 0 sectors per track", "LSN0 indica 0 sectores por track");
    case ReadText::kOs9DescriptorOutside:
      return text("file descriptor past the end of the image",
                  "descriptor de archivo m\xE1s all\xE1 del final de la imagen");
    case ReadText::kOs9DescriptorCut:
      return text("file descriptor cut short by the end of the image",
                  "descriptor de archivo cortado por el final de la imagen");
    case ReadText::kOs9SystemArea:
      return text(
          "descriptor or segment inside the identification sector or the allocation "
          "map",
          "descriptor o segmento dentro del sector de identificaci\xF3n o del mapa de "
          "asignaci\xF3n");
    case ReadText::kOs9DirectoryLoop:
      return text("directory reached a second time (a loop in the tree), not followed again",
                  "directorio alcanzado por segunda vez (un bucle en el \xE1rbol), no se sigue "
                  "de nuevo");
    case ReadText::kOs9NegativeSize:
      return text("negative file size", "tama\xF1o de archivo negativo");
    case ReadText::kOs9SegmentOutside:
      return text("segment past the end of the volume",
                  "segmento m\xE1s all\xE1 del final del volumen");
    case ReadText::kOs9SegmentOverlap:
      return text("segments of one file overlap", "los segmentos de un archivo se solapan");
    case ReadText::kOs9FileShorterThanSize:
      return text("file size larger than its segments hold",
                  "tama\xF1o de archivo mayor que lo que guardan sus segmentos");
    case ReadText::kOs9DataBeyondImage:
      return text("file data past the end of the image",
                  "datos de archivo m\xE1s all\xE1 del final de la imagen");
    case ReadText::kOs9TooMuchData:
      return text(
          "more file data than the image holds (files linked many times), the rest "
          "not copied",
          "m\xE1s datos de archivo de los que tiene la imagen (archivos enlazados "
          "muchas veces), el resto no se copi\xF3");
    case ReadText::kOs9TableFull:
      return text("more than 1,701 entries, the rest of the tree not listed",
                  "m\xE1s de 1.701 entradas, el resto del \xE1rbol no se lista");
    case ReadText::kOs9Times:
      // Follows an OS-9 line when its kind was found more than once: 3 gives "3 times".
      return n + text(" times", " veces");
    case ReadText::kOs9ViewOnly:
      // Closes the OS-9 box, after all its lines.
      return text("The image is open for viewing only.", "La imagen se abre solo para verla.");
    // Count only sizes the enumeration; it falls through to the empty string, like any unknown
    // value.
    case ReadText::Count:
      break;
  }
  return {};
}

namespace {

using Findings = std::vector<const ReadFinding*>;

// ListedLines puts this before each line rather than after it.
constexpr const char* kCrLf = "\r\n";
constexpr std::size_t kMaxListed = 20;  // lines of a list shown before "(n más)"

// The first kMaxListed lines, each after a line break, and how many were left.
std::string ListedLines(const Session& s, const std::vector<std::string>& lines) {
  // Each line is put after a CRLF so the result can follow a heading directly. 25 lines give 20
  // lines and then "(5 more)"; 20 or fewer give no count.
  std::string text;
  for (std::size_t k = 0; k < lines.size() && k < kMaxListed; ++k) text += kCrLf + lines[k];
  if (lines.size() > kMaxListed)
    text += kCrLf + ReadTextOf(ReadText::kMoreLines, s.Language,
                               static_cast<std::int64_t>(lines.size() - kMaxListed));
  return text;
}

// The kind's text in the session's language.
std::string T(const Session& s, ReadText kind, std::int64_t number = 0, std::string_view where = {},
              std::string_view other = {}) {
  // The defaults let kinds that use no fields be asked for with only the kind.
  return ReadTextOf(kind, s.Language, number, where, other);
}

// ---- Any file system ---------------------------------------------------------

void ShowBytesAfterDisk(Session& s, const Findings& found) {
  // Only the first finding's Number is shown, with the name of the file system the image was read
  // as.
  const WriteRefusal why =
      BytesAfterDiskRefusal(found.front()->Number, FileSystemOpsFor(s.Disk.FileSystemType).Name);
  s.prompter().ok(WriteRefusalText(why, s.Language), s.AppTitle, PromptIcon::Exclamation);
}

// ---- DECB ------------------------------------------------------------------

void ShowDecbForeignDisk(Session& s, const Findings& found) {
  // One box from the first finding's Number, whatever else was found of this kind.
  s.prompter().ok(WriteRefusalText(ForeignDiskRefusal(found.front()->Number), s.Language),
                  s.AppTitle, PromptIcon::Exclamation);
}

void ShowDecbDoubtfulHeader(Session& s, const Findings& found) {
  // The whole first finding goes into the refusal: Number, Expected, Where and Other.
  s.prompter().ok(WriteRefusalText(DoubtfulHeaderRefusal(*found.front()), s.Language), s.AppTitle,
                  PromptIcon::Exclamation);
}

// The unnamed Findings parameter keeps the signature every BoxRule's Show pointer needs.
void ShowDecbTooSmall(Session& s, const Findings&) { s.prompter().ok(T(s, ReadText::kDecbTooSmall)); }

// Every directory entry that cannot be right, in one box: a disk of another
// machine read as DECB has dozens. The first ones are named, one a line, and
// how many more there are.
void ShowDecbEntries(Session& s, const Findings& found) {
  std::vector<std::string> lines;
  for (const ReadFinding* f : found) {
    // The rule hands only the two DECB entry kinds here, so any finding that is not
    // kDecbLastSectorBytes is a start-in-use finding.
    if (f->Kind == ReadDamage::kDecbLastSectorBytes)
      lines.push_back(T(s, ReadText::kDecbLastSectorBytes, f->Number, f->Where));
    else
      lines.push_back(T(s, ReadText::kDecbStartInUse, f->Number, f->Where, f->Other));
  }
  // A single finding keeps its own line break and is shown as it is.
  if (lines.size() == 1) {
    s.prompter().ok(lines.front());
    return;
  }
  for (std::string& line : lines)
    for (std::size_t at; (at = line.find(kCrLf)) != std::string::npos;) line.replace(at, 2, " ");
  // ListedLines starts with a CRLF, which is cut off here because no heading comes before it.
  s.prompter().ok(ListedLines(s, lines).substr(std::string_view(kCrLf).size()));
}

void ShowDecbPartSector(Session& s, const Findings& found) {
  const std::string text = T(s, ReadText::kDecbPartSector, found.front()->Number);
  s.prompter().ok(text, s.AppTitle, PromptIcon::Exclamation);
}

void ShowDecbDirectoryCut(Session& s, const Findings& found) {
  s.prompter().ok(T(s, ReadText::kDecbDirectoryCut, found.front()->Number));
}

void ShowDecbChains(Session& s, const Findings& found) {
  std::vector<std::string> lines;
  // Each line reads "name: reason"; only the four chain kinds reach here, so why is always set.
  for (const ReadFinding* f : found) {
    std::string why;
    if (f->Kind == ReadDamage::kDecbChainLoop) why = T(s, ReadText::kDecbChainLoop, f->Number);
    if (f->Kind == ReadDamage::kDecbChainOutsideTable)
      why = T(s, ReadText::kDecbChainOutsideTable, f->Number);
    if (f->Kind == ReadDamage::kDecbChainOutsideImage)
      why = T(s, ReadText::kDecbChainOutsideImage, f->Number);
    if (f->Kind == ReadDamage::kDecbChainReachesFree)
      why = T(s, ReadText::kDecbChainReachesFree, f->Number);
    lines.push_back(f->Where + ": " + why);
  }
  s.prompter().ok(T(s, ReadText::kDecbChainsHeading) + ListedLines(s, lines));
}

void ShowDecbSharedGranules(Session& s, const Findings& found) {
  std::vector<std::string> lines;
  for (const ReadFinding* f : found)
    lines.push_back(T(s, ReadText::kDecbSharedGranule, f->Number, f->Where, f->Other));
  s.prompter().ok(T(s, ReadText::kDecbSharedGranulesHeading) + ListedLines(s, lines));
}

void ShowDecbLastGranules(Session& s, const Findings& found) {
  std::string text = T(s, ReadText::kDecbLastGranulesHeading);
  std::vector<std::string> lines;
  for (const ReadFinding* f : found)
    lines.push_back(f->Where + ": " + T(s, ReadText::kDecbLastGranule, f->Number) + " -> " +
                    decb::FatByteText(f->Found, s.Language));
  s.prompter().ok(text + ListedLines(s, lines));
}

void ShowDecbDataCut(Session& s, const Findings&) { s.prompter().ok(T(s, ReadText::kDecbDataCut)); }

void ShowDecbFat(Session& s, const Findings& found) {
  std::vector<std::string> lines;
  // Each line reads "GRn -> found<>expected": the FAT byte on the disk, then the expected one,
  // under the Actual and Correct columns.
  for (const ReadFinding* f : found)
    lines.push_back("GR" + std::to_string(f->Number) + " -> " +
                    decb::FatByteText(f->Found, s.Language) + "<>" +
                    decb::FatByteText(f->Expected, s.Language) + " ");
  s.prompter().ok(T(s, ReadText::kDecbFatHeading) + kCrLf + T(s, ReadText::kDecbFatColumns) +
                  ListedLines(s, lines));
}

// ---- DragonDOS -------------------------------------------------------------

void ShowDragonGeometry(Session& s, const Findings& found) {
  // Unlike the grouped boxes, each finding gets a box of its own headed by s.Messages[32]. For
  // kDragonFormat, the finding's Number picks the message shown under the heading; any other
  // finding in the group is a sectors-per-track one.
  for (const ReadFinding* f : found) {
    if (f->Kind == ReadDamage::kDragonFormat) {
      s.prompter().ok(s.Messages[32] + kCrLf + s.Messages[static_cast<std::size_t>(f->Number)],
                      s.AppTitle);
      continue;
    }
    s.prompter().ok(s.Messages[32] + kCrLf + T(s, ReadText::kDragonSectorsPerTrack, f->Number),
                    s.AppTitle);
  }
}

void ShowDragonBackupBitmap(Session& s, const Findings&) {
  s.prompter().ok(T(s, ReadText::kDragonBackupBitmap), s.AppTitle);
}

void ShowDragonBackupDirectory(Session& s, const Findings&) {
  s.prompter().ok(T(s, ReadText::kDragonBackupDirectory), s.AppTitle);
}

void ShowDragonDirectoryCut(Session& s, const Findings&) {
  s.prompter().ok(T(s, ReadText::kDragonDirectoryCut), s.AppTitle);
}

void ShowDragonBrokenChains(Session& s, const Findings& found) {
  std::vector<std::string> lines;
  // Where alone names each broken chain.
  for (const ReadFinding* f : found) lines.push_back(f->Where);
  s.prompter().ok(T(s, ReadText::kDragonBrokenChainsHeading) + ListedLines(s, lines), s.AppTitle);
}

void ShowDragonExtentsOutside(Session& s, const Findings& found) {
  std::vector<std::string> lines;
  for (const ReadFinding* f : found)
    lines.push_back(f->Where + ": sector " + std::to_string(f->Number));
  s.prompter().ok(T(s, ReadText::kDragonExtentsOutsideHeading) + ListedLines(s, lines), s.AppTitle);
}

void ShowDragonDataCut(Session& s, const Findings&) {
  s.prompter().ok(T(s, ReadText::kDragonDataCut), s.AppTitle);
}

// One line for bitmap byte k, its tracks and sectors counted in the disk's
// own sectors per track.
std::string BitmapDifferenceLine(int k, int spt, std::uint8_t onDisk, std::uint8_t rebuilt) {
  // Bitmap byte k covers sectors 8k to 8k + 7, one bit each: k = 3 gives the range [024-031]. The
  // ends of the range are turned into track and sector by LsnToTrackSector, and the disk's byte is
  // shown before the rebuilt one, as bit strings.
  const int l = 8 * k;
  const TrackSector first = LsnToTrackSector(l, spt);
  const TrackSector last = LsnToTrackSector(l + 7, spt);
  return "\r\n" + FormatRight(first.Track, "00") + ":" + FormatRight(first.Sector, "00") + " - " +
         FormatRight(last.Track, "00") + "/" + FormatRight(last.Sector, "00") + " [" +
         FormatRight(l, "000") + "-" + FormatRight(l + 7, "000") + "] -> " + ByteToBits(onDisk) +
         "<>" + ByteToBits(rebuilt);
}

void ShowDragonBitmap(Session& s, const Findings& found) {
  constexpr std::size_t kLinesLimit = 925;  // characters of difference lines shown
  // A sectors-per-track of 0 or less is taken as 1, so LsnToTrackSector always gets a positive
  // track length.
  const int spt = std::max(s.Disk.SectorsPerTrack, 1);
  std::string lines;
  for (const ReadFinding* f : found)
    lines += BitmapDifferenceLine(static_cast<int>(f->Number), spt, f->Found, f->Expected);
  // The lines are cut at kLinesLimit characters, which can end the list partway through a line;
  // the legend says a 0 bit is used and a 1 bit is free.
  const std::string text =
      "Bit=0->(Used) Bit=1->(Free)\r\n\r\n"
      "Tr/Se - Tr/Sec  [Sectors]        Actual    <>   Correct" +
      lines.substr(0, kLinesLimit) + "\r\n\r\n" + T(s, ReadText::kDragonBitmapEdit);
  // Yes asks for the bitmap editor, which the window opens once the image is
  // shown; the reader itself never changes the disk's bitmap.
  s.SectorEditor.OpenBitmapEditor = s.prompter().yesNo(text, T(s, ReadText::kDragonBitmapTitle));
}

// ---- FLEX ------------------------------------------------------------------

void ShowFlexBootSignature(Session& s, const Findings&) {
  // The only box in this file shown with the Information icon.
  s.prompter().ok(T(s, ReadText::kFlexBootSignature), s.AppTitle, PromptIcon::Information);
}

void ShowFlexSystemInformation(Session& s, const Findings& found) {
  std::string text = T(s, ReadText::kFlexSystemInformation);
  // A Number of 0 adds the line saying the directory cannot be read for lack of sectors per track.
  if (found.front()->Number == 0) text += kCrLf + T(s, ReadText::kFlexNoSectorsPerTrack);
  s.prompter().ok(text, s.AppTitle);
}

void ShowFlexDirectoryChain(Session& s, const Findings& found) {
  // Number holds a ChainEnd value; only the first finding is shown.
  s.prompter().ok(flex::ChainEndMessage(static_cast<ChainEnd>(found.front()->Number), s.Language),
                  s.AppTitle);
}

void ShowFlexFileChains(Session& s, const Findings& found) {
  std::vector<std::string> lines;
  for (const ReadFinding* f : found)
    lines.push_back(f->Where + ": " +
                    flex::ChainEndMessage(static_cast<ChainEnd>(f->Number), s.Language));
  s.prompter().ok(T(s, ReadText::kFlexFileChainsHeading) + ListedLines(s, lines), s.AppTitle);
}

void ShowFlexDataCut(Session& s, const Findings&) {
  // No text of its own: the data-limit message of flex::ChainEndMessage says it.
  s.prompter().ok(flex::ChainEndMessage(ChainEnd::DataLimit, s.Language), s.AppTitle);
}

void ShowFlexTableFull(Session& s, const Findings&) {
  s.prompter().ok(T(s, ReadText::kFlexTableFull), s.AppTitle);
}

// ---- OS-9 ------------------------------------------------------------------

// Each kind of OS-9 damage, in the order of the lines of its box, with its text.
struct Os9Line {
  ReadDamage Damage;
  ReadText Text;
};

// Each row pairs a damage kind with its line. A kind left out of this table is neither gathered by
// the OS-9 rule nor shown.
constexpr Os9Line kOs9Lines[] = {
    {ReadDamage::kOs9NoSectorsPerTrack, ReadText::kOs9NoSectorsPerTrack},
    {ReadDamage::kOs9DescriptorOutside, ReadText::kOs9DescriptorOutside},
    {ReadDamage::kOs9DescriptorCut, ReadText::kOs9DescriptorCut},
    {ReadDamage::kOs9SystemArea, ReadText::kOs9SystemArea},
    {ReadDamage::kOs9DirectoryLoop, ReadText::kOs9DirectoryLoop},
    {ReadDamage::kOs9NegativeSize, ReadText::kOs9NegativeSize},
    {ReadDamage::kOs9SegmentOutside, ReadText::kOs9SegmentOutside},
    {ReadDamage::kOs9SegmentOverlap, ReadText::kOs9SegmentOverlap},
    {ReadDamage::kOs9FileShorterThanSize, ReadText::kOs9FileShorterThanSize},
    {ReadDamage::kOs9DataBeyondImage, ReadText::kOs9DataBeyondImage},
    {ReadDamage::kOs9TooMuchData, ReadText::kOs9TooMuchData},
    {ReadDamage::kOs9TableFull, ReadText::kOs9TableFull},
};

// Builds the OS-9 rule's kind list from kOs9Lines, so the rule and the lines cannot drift apart.
std::vector<ReadDamage> Os9Kinds() {
  std::vector<ReadDamage> kinds;
  for (const Os9Line& line : kOs9Lines) kinds.push_back(line.Damage);
  return kinds;
}

// Every kind in one box: the first place each was found and how often.
void ShowOs9(Session& s, const Findings& found) {
  // Lines follow kOs9Lines and not the order of the findings, and kinds that were not found add
  // nothing. A loop found three times, first at "/CMDS", reads "- directory reached ... (/CMDS), 3
  // times".
  std::string text = T(s, ReadText::kOs9Heading);
  for (const Os9Line& line : kOs9Lines) {
    const ReadFinding* first = nullptr;
    int times = 0;
    for (const ReadFinding* f : found) {
      if (f->Kind != line.Damage) continue;
      // times++ == 0 keeps the first finding of the kind, the one whose place is shown.
      if (times++ == 0) first = f;
    }
    if (times == 0) continue;
    text += "\r\n- ";
    text += T(s, line.Text);
    // A finding with an empty Where shows no parentheses.
    if (!first->Where.empty()) text += " (" + first->Where + ")";
    if (times > 1) text += ", " + T(s, ReadText::kOs9Times, times);
  }
  text += "\r\n\r\n" + T(s, ReadText::kOs9ViewOnly);
  // No title is passed, unlike most boxes here, which use AppTitle.
  s.prompter().ok(text, {}, PromptIcon::Exclamation);
}

// ---- The order of the boxes --------------------------------------------------

// One message box, or one per finding, for the findings of some kinds; the
// rows are in the order the readers meet the damage, so a report shows its
// boxes in that order whatever the order of its findings.
struct BoxRule {
  std::vector<ReadDamage> Kinds;
  void (*Show)(Session&, const Findings&);
};

// The order of the rows is the order of the boxes. A kind in no row is never shown, and a kind in
// two rows would be shown twice. Os9Kinds runs when this table is initialised, before any report
// is shown.
const BoxRule kBoxRules[] = {
    {{ReadDamage::kBytesAfterDisk}, ShowBytesAfterDisk},
    {{ReadDamage::kDecbForeignDisk}, ShowDecbForeignDisk},
    {{ReadDamage::kDecbPartSector}, ShowDecbPartSector},
    {{ReadDamage::kDecbDoubtfulHeader}, ShowDecbDoubtfulHeader},
    {{ReadDamage::kDecbTooSmall}, ShowDecbTooSmall},
    {{ReadDamage::kDecbLastSectorBytes, ReadDamage::kDecbStartInUse}, ShowDecbEntries},
    {{ReadDamage::kDecbDirectoryCut}, ShowDecbDirectoryCut},
    {{ReadDamage::kDecbChainLoop, ReadDamage::kDecbChainOutsideTable,
      ReadDamage::kDecbChainOutsideImage, ReadDamage::kDecbChainReachesFree},
     ShowDecbChains},
    {{ReadDamage::kDecbSharedGranule}, ShowDecbSharedGranules},
    {{ReadDamage::kDecbLastGranuleSectors}, ShowDecbLastGranules},
    {{ReadDamage::kDecbDataCut}, ShowDecbDataCut},
    {{ReadDamage::kDecbFatDifference}, ShowDecbFat},

    {{ReadDamage::kDragonFormat, ReadDamage::kDragonSectorsPerTrack}, ShowDragonGeometry},
    {{ReadDamage::kDragonBackupBitmap}, ShowDragonBackupBitmap},
    {{ReadDamage::kDragonBackupDirectory}, ShowDragonBackupDirectory},
    {{ReadDamage::kDragonDirectoryCut}, ShowDragonDirectoryCut},
    {{ReadDamage::kDragonBrokenChain}, ShowDragonBrokenChains},
    {{ReadDamage::kDragonExtentOutside}, ShowDragonExtentsOutside},
    {{ReadDamage::kDragonDataCut}, ShowDragonDataCut},
    {{ReadDamage::kDragonBitmapDifference}, ShowDragonBitmap},

    {{ReadDamage::kFlexBootSignature}, ShowFlexBootSignature},
    {{ReadDamage::kFlexSystemInformation}, ShowFlexSystemInformation},
    {{ReadDamage::kFlexDirectoryChain}, ShowFlexDirectoryChain},
    {{ReadDamage::kFlexFileChain}, ShowFlexFileChains},
    {{ReadDamage::kFlexDataCut}, ShowFlexDataCut},
    {{ReadDamage::kFlexTableFull}, ShowFlexTableFull},

    {Os9Kinds(), ShowOs9},
};

}  // namespace

WriteRefusal DoubtfulHeaderRefusal(const ReadFinding& finding) {
  // Copies Number, Expected, Where and Other, in that order, into a kDoubtfulHeader refusal.
  return {WriteRefusalKind::kDoubtfulHeader, finding.Number, finding.Expected, finding.Where,
          finding.Other};
}

WriteRefusal BytesAfterDiskRefusal(std::int64_t extra, std::string_view fileSystem) {
  // The file-system name goes into the first text field, after extra and a zero.
  return {WriteRefusalKind::kBytesAfterDisk, extra, 0, std::string(fileSystem), {}};
}

WriteRefusal ForeignDiskRefusal(std::int64_t sign) {
  // sign goes in the number field, and nothing else is set.
  return {WriteRefusalKind::kForeignDisk, sign, 0, {}, {}};
}

void ReadReport::append(const ReadReport& later) {
  // Container findings come first, then read findings, each through note, so whatever note does
  // with a finding applies to appended ones as well. The earlier report's read-only reason wins;
  // the later one's is taken only when none is set.
  for (const ContainerFinding& f : later.containerFindings_) note(f);
  for (const ReadFinding& f : later.findings_) note(f);
  if (readOnlyReason_.empty()) readOnlyReason_ = later.readOnlyReason_;
}

int ReadReport::count(ReadDamage kind) const {
  // Counts the read findings of one kind with a linear scan; container findings are not counted.
  return static_cast<int>(std::count_if(findings_.begin(), findings_.end(),
                                        [kind](const ReadFinding& f) { return f.Kind == kind; }));
}

void ShowReadReport(Session& s, const ReadReport& report) {
  // The container's problems explain what follows: they come first.
  const std::string container = ContainerMessage(report.containerFindings(), s.Language);
  if (!container.empty()) s.prompter().ok(container, s.AppTitle, PromptIcon::Exclamation);
  // Each rule scans every finding, so inside a box findings keep the report's order, while the
  // boxes follow kBoxRules.
  for (const BoxRule& rule : kBoxRules) {
    Findings found;
    for (const ReadFinding& f : report.findings())
      if (std::find(rule.Kinds.begin(), rule.Kinds.end(), f.Kind) != rule.Kinds.end())
        found.push_back(&f);
    // A rule with no findings shows no box.
    if (!found.empty()) rule.Show(s, found);
  }
  // A refusal the session already holds is kept; the report's reason only fills an empty one.
  if (!report.readOnlyReason().empty() && s.WriteRefusal.empty())
    s.WriteRefusal = report.readOnlyReason();
}

}  // namespace brindle
