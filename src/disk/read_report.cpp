#include "disk/read_report.h"

#include <algorithm>
#include <iterator>

#include "core/codecs.h"
#include "core/ui_text.h"
#include "disk/decb/fat_text.h"
#include "disk/file_system_table.h"
#include "disk/flex/flex_chain.h"
#include "disk/geometry.h"
#include "disk/writer_messages.h"

namespace brindle {

namespace {

using Findings = std::vector<const ReadFinding*>;

constexpr const char* kCrLf = "\r\n";
constexpr std::size_t kMaxListed = 20;  // lines of a list shown before "(n más)"

// The first kMaxListed lines, each after a line break, and how many were left.
std::string ListedLines(const Session& s, const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t k = 0; k < lines.size() && k < kMaxListed; ++k) text += kCrLf + lines[k];
  if (lines.size() > kMaxListed)
    text += "\r\n(" + std::to_string(lines.size() - kMaxListed) +
            std::string(Tr(s.Language, " more)", " m\xE1s)"));
  return text;
}

// The English or Spanish text, as the session's language asks.
std::string T(const Session& s, std::string_view english, std::string_view spanish) {
  return std::string(Tr(s.Language, english, spanish));
}

// ---- Any file system ---------------------------------------------------------

void ShowBytesAfterDisk(Session& s, const Findings& found) {
  const WriteRefusal why{WriteRefusalKind::kBytesAfterDisk,
                         found.front()->Number,
                         0,
                         std::string(FileSystemOpsFor(s.Disk.FileSystemType).Name),
                         {}};
  s.prompter().ok(WriteRefusalText(why, s.Language), s.AppTitle, PromptIcon::Exclamation);
}

// ---- DECB ------------------------------------------------------------------

void ShowDecbForeignDisk(Session& s, const Findings& found) {
  const WriteRefusal why{WriteRefusalKind::kForeignDisk, found.front()->Number, 0, {}, {}};
  s.prompter().ok(WriteRefusalText(why, s.Language), s.AppTitle, PromptIcon::Exclamation);
}

void ShowDecbDoubtfulHeader(Session& s, const Findings& found) {
  s.prompter().ok(WriteRefusalText(DoubtfulHeaderRefusal(*found.front()), s.Language), s.AppTitle,
                  PromptIcon::Exclamation);
}

void ShowDecbEntry(Session& s, const Findings& found) {
  for (const ReadFinding* f : found) {
    switch (f->Kind) {
      case ReadDamage::kDecbTooSmall:
        s.prompter().ok(T(s, "Error!!!...File too small to read the FAT, or there is no FAT",
                          "Error!!!...Archivo muy peque\xF1o para leer FAT o No existe FAT"));
        break;
      case ReadDamage::kDecbLastSectorBytes:
        s.prompter().ok(T(s, "Error !!!, the file ", "Error !!!, el archivo ") + f->Where +
                        T(s, ", has ", ", Tiene ") + std::to_string(f->Number) +
                        T(s, " Bytes in its last sector, which is impossible: it can only have 256",
                          " Bytes en el \xFAltimo sector, esto es imposible solo puede tener 256"));
        break;
      case ReadDamage::kDecbStartInUse:
        s.prompter().ok(
            T(s, "Error!!!... The first granule ", "\xCBrror!!!... El granulo inicial ") +
            std::to_string(f->Number) + T(s, " of the file: ", " del archivo: ") + f->Where +
            kCrLf + T(s, "Is already used, in the file: ", "Ya est\xE1 usado, en el archivo: ") +
            f->Other);
        break;
      default:
        break;
    }
  }
}

void ShowDecbPartSector(Session& s, const Findings& found) {
  const std::string text =
      T(s, "Error!!!... The image is not a whole number of 256-byte sectors (it ends ",
        "Error!!!... La imagen no tiene un n\xFAmero entero de sectores de 256 bytes (termina ") +
      std::to_string(found.front()->Number) +
      T(s,
        " bytes into a sector) and no file system was recognised in it: it was read as DECB, "
        "which it may not be.",
        " bytes dentro de un sector) y no se reconoci\xF3 en ella ning\xFAn sistema de "
        "archivos: se ley\xF3 como DECB, aunque puede no serlo.");
  s.prompter().ok(text, s.AppTitle, PromptIcon::Exclamation);
}

void ShowDecbDirectoryCut(Session& s, const Findings& found) {
  s.prompter().ok(T(s, "Error!!!... The image ends inside the directory: only ",
                    "Error!!!... La imagen termina dentro del directorio: solo se leyeron ") +
                  std::to_string(found.front()->Number) +
                  T(s, " entries were read.", " entradas."));
}

void ShowDecbChains(Session& s, const Findings& found) {
  std::string text = T(s,
                       "Error!!!... Damaged granule chains, the following files were read only up "
                       "to the break:",
                       "Error!!!... Cadenas de granulos da\xF1"
                       "adas, los archivos siguientes se leyeron solo hasta el corte:");
  for (const ReadFinding* f : found) {
    const std::string g = T(s, "granule ", "el granulo ") + std::to_string(f->Number);
    std::string why;
    if (f->Kind == ReadDamage::kDecbChainLoop)
      why = g + T(s, " repeats (a loop)", " se repite (bucle)");
    if (f->Kind == ReadDamage::kDecbChainOutsideTable)
      why = g + T(s, " is outside the table", " est\xE1 fuera de la tabla");
    if (f->Kind == ReadDamage::kDecbChainOutsideImage)
      why = g + T(s, " is outside the image", " est\xE1 fuera de la imagen");
    if (f->Kind == ReadDamage::kDecbChainReachesFree)
      why = g + T(s, " is marked free in the FAT, so where the file ends is not known",
                  " figura libre en la FAT, as\xED que no se sabe d\xF3nde termina el archivo");
    text += kCrLf + f->Where + ": " + why;
  }
  s.prompter().ok(text);
}

void ShowDecbSharedGranules(Session& s, const Findings& found) {
  std::vector<std::string> lines;
  for (const ReadFinding* f : found)
    lines.push_back(T(s, "granule ", "el granulo ") + std::to_string(f->Number) +
                    T(s, " is in both ", " est\xE1 en ") + f->Other + T(s, " and ", " y en ") +
                    f->Where);
  s.prompter().ok(T(s,
                    "Error!!!... Granule chains that run into each other, the same granules "
                    "belong to two files:",
                    "Error!!!... Cadenas de granulos que se cruzan, los mismos granulos "
                    "pertenecen a dos archivos:") +
                  ListedLines(s, lines));
}

void ShowDecbLastGranules(Session& s, const Findings& found) {
  std::string text = T(s,
                       "Error!!!... The last granule of the following files counts more sectors "
                       "than the 9 a granule has; each was read up to the end of its granule:",
                       "Error!!!... El \xFAltimo granulo de los archivos siguientes cuenta m\xE1s "
                       "sectores que los 9 que tiene un granulo; cada uno se ley\xF3 hasta el "
                       "final de su granulo:");
  std::vector<std::string> lines;
  for (const ReadFinding* f : found)
    lines.push_back(f->Where + ": " + T(s, "granule ", "granulo ") + std::to_string(f->Number) +
                    " -> " + decb::FatByteText(f->Found));
  s.prompter().ok(text + ListedLines(s, lines));
}

void ShowDecbDataCut(Session& s, const Findings&) {
  s.prompter().ok(T(s,
                    "Error!!!... Too many files share the same granules: not all their data was "
                    "read.",
                    "Error!!!... Demasiados archivos comparten los mismos granulos: no se leyeron "
                    "todos sus datos."));
}

void ShowDecbFat(Session& s, const Findings& found) {
  std::string text =
      T(s, "Error!!!... In the FAT, in the following granules:",
        "Error!!!... En FAT en los granulos siguientes:") +
      kCrLf +
      T(s, "                    Actual   |  Correct", "                    Actual   |  Correcto");
  for (const ReadFinding* f : found)
    text += kCrLf + ("GR" + std::to_string(f->Number)) + " -> " + decb::FatByteText(f->Found) +
            "<>" + decb::FatByteText(f->Expected) + " ";
  s.prompter().ok(text);
}

// ---- DragonDOS -------------------------------------------------------------

void ShowDragonGeometry(Session& s, const Findings& found) {
  for (const ReadFinding* f : found) {
    if (f->Kind == ReadDamage::kDragonFormat) {
      s.prompter().ok(s.Messages[32] + kCrLf + s.Messages[static_cast<std::size_t>(f->Number)],
                      s.AppTitle);
      continue;
    }
    s.prompter().ok(
        s.Messages[32] + kCrLf +
            std::string(Tr(s.Language, "Sectors per track: ", "Sectores por track: ")) +
            std::to_string(f->Number) +
            std::string(Tr(s.Language,
                           ". Only disks of 18 or 36 sectors per track can be changed; the "
                           "image is opened read-only.",
                           ". Solo se pueden modificar discos de 18 o 36 sectores por track; "
                           "la imagen se abre solo para lectura.")),
        s.AppTitle);
  }
}

void ShowDragonBackupBitmap(Session& s, const Findings&) {
  s.prompter().ok(T(s, "ERROR in the FATs, differences between TRACK 16 and 20",
                    "ERROR en los FATs, Diferencias entre el TRACK 16 y el 20"),
                  s.AppTitle);
}

void ShowDragonBackupDirectory(Session& s, const Findings&) {
  s.prompter().ok(T(s, "ERROR, differences between TRACK 16 and 20",
                    "ERROR, Diferencias entre el TRACK 16 y el 20"),
                  s.AppTitle);
}

void ShowDragonDirectoryCut(Session& s, const Findings&) {
  s.prompter().ok(T(s, "ERROR, the image ends before the end of the directory (TRACK 20).",
                    "ERROR, la imagen termina antes del final del directorio (TRACK 20)."),
                  s.AppTitle);
}

void ShowDragonBrokenChains(Session& s, const Findings& found) {
  std::vector<std::string> lines;
  for (const ReadFinding* f : found) lines.push_back(f->Where);
  s.prompter().ok(T(s, "ERROR in the directory, broken chains of continuation entries:",
                    "ERROR en el directorio, cadenas de entradas de continuaci\xF3"
                    "n rotas:") +
                      ListedLines(s, lines),
                  s.AppTitle);
}

void ShowDragonExtentsOutside(Session& s, const Findings& found) {
  std::vector<std::string> lines;
  for (const ReadFinding* f : found)
    lines.push_back(f->Where + ": sector " + std::to_string(f->Number));
  s.prompter().ok(T(s,
                    "ERROR in the directory, files with sectors outside the image or the disk "
                    "(read only up to the end of the image):",
                    "ERROR en el directorio, archivos con sectores fuera de la imagen o del disco "
                    "(le\xED" "dos solo hasta el final de la imagen):") +
                      ListedLines(s, lines),
                  s.AppTitle);
}

void ShowDragonDataCut(Session& s, const Findings&) {
  s.prompter().ok(
      T(s, "ERROR, too many files share the same sectors: not all their data was read.",
        "ERROR, demasiados archivos comparten los mismos sectores: no se leyeron todos sus "
        "datos."),
      s.AppTitle);
}

// One line for bitmap byte k, its tracks and sectors counted in the disk's
// own sectors per track.
std::string BitmapDifferenceLine(int k, int spt, std::uint8_t onDisk, std::uint8_t rebuilt) {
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
  const int spt = std::max(s.Disk.SectorsPerTrack, 1);
  std::string lines;
  for (const ReadFinding* f : found)
    lines += BitmapDifferenceLine(static_cast<int>(f->Number), spt, f->Found, f->Expected);
  const std::string text =
      "Bit=0->(Used) Bit=1->(Free)\r\n\r\n"
      "Tr/Se - Tr/Sec  [Sectors]        Actual    <>   Correct" +
      lines.substr(0, kLinesLimit) + "\r\n\r\n" + T(s, "EDIT?", "EDITAR?");
  // Yes asks for the bitmap editor, which the window opens once the image is
  // shown; the reader itself never changes the disk's bitmap.
  s.SectorEditor.OpenBitmapEditor =
      s.prompter().yesNo(text, T(s, "Error!!!... In the FAT, in the following sectors:",
                                 "Error!!!... En FAT en los sectores siguientes:"));
}

// ---- FLEX ------------------------------------------------------------------

void ShowFlexSystemInformation(Session& s, const Findings& found) {
  std::string text = T(s, "Error reading the System Information Record (SIR).",
                       "Error al leer System Information Record (SIR).");
  if (found.front()->Number == 0)
    text += T(s, "\r\nSectors per track: 0. The directory cannot be read.",
              "\r\nSectores por track: 0. No se puede leer el directorio.");
  s.prompter().ok(text, s.AppTitle);
}

void ShowFlexDirectoryChain(Session& s, const Findings& found) {
  s.prompter().ok(flex::ChainEndMessage(static_cast<ChainEnd>(found.front()->Number), s.Language),
                  s.AppTitle);
}

void ShowFlexFileChains(Session& s, const Findings& found) {
  std::vector<std::string> lines;
  for (const ReadFinding* f : found)
    lines.push_back(f->Where + ": " +
                    flex::ChainEndMessage(static_cast<ChainEnd>(f->Number), s.Language));
  s.prompter().ok(T(s, "ERROR in the sector chains of these files:",
                    "ERROR en las cadenas de sectores de estos archivos:") +
                      ListedLines(s, lines),
                  s.AppTitle);
}

void ShowFlexDataCut(Session& s, const Findings&) {
  s.prompter().ok(flex::ChainEndMessage(ChainEnd::DataLimit, s.Language), s.AppTitle);
}

void ShowFlexTableFull(Session& s, const Findings&) {
  s.prompter().ok(T(s,
                    "The directory has more than 1,701 entries: only the first 1,701 are read. "
                    "The image is read-only.",
                    "El directorio tiene m\xE1s de 1.701 entradas: solo se leen las 1.701 "
                    "primeras. La imagen es solo de lectura."),
                  s.AppTitle);
}

// ---- OS-9 ------------------------------------------------------------------

std::string DescribeOs9(const Session& s, ReadDamage kind) {
  switch (kind) {
    case ReadDamage::kOs9NoSectorsPerTrack:
      return T(s, "LSN0 gives 0 sectors per track", "LSN0 indica 0 sectores por track");
    case ReadDamage::kOs9DescriptorOutside:
      return T(s, "file descriptor past the end of the image",
               "descriptor de archivo m\xE1s all\xE1 del final de la imagen");
    case ReadDamage::kOs9DescriptorCut:
      return T(s, "file descriptor cut short by the end of the image",
               "descriptor de archivo cortado por el final de la imagen");
    case ReadDamage::kOs9SystemArea:
      return T(s, "descriptor or segment inside the identification sector or the allocation map",
               "descriptor o segmento dentro del sector de identificaci\xF3n o del mapa de "
               "asignaci\xF3n");
    case ReadDamage::kOs9DirectoryLoop:
      return T(s, "directory reached a second time (a loop in the tree), not followed again",
               "directorio alcanzado por segunda vez (un bucle en el \xE1rbol), no se sigue de "
               "nuevo");
    case ReadDamage::kOs9NegativeSize:
      return T(s, "negative file size", "tama\xF1o de archivo negativo");
    case ReadDamage::kOs9SegmentOutside:
      return T(s, "segment past the end of the volume",
               "segmento m\xE1s all\xE1 del final del volumen");
    case ReadDamage::kOs9SegmentOverlap:
      return T(s, "segments of one file overlap", "los segmentos de un archivo se solapan");
    case ReadDamage::kOs9FileShorterThanSize:
      return T(s, "file size larger than its segments hold",
               "tama\xF1o de archivo mayor que lo que guardan sus segmentos");
    case ReadDamage::kOs9DataBeyondImage:
      return T(s, "file data past the end of the image",
               "datos de archivo m\xE1s all\xE1 del final de la imagen");
    case ReadDamage::kOs9TooMuchData:
      return T(s,
               "more file data than the image holds (files linked many times), the rest not "
               "copied",
               "m\xE1s datos de archivo de los que tiene la imagen (archivos enlazados muchas "
               "veces), el resto no se copi\xF3");
    case ReadDamage::kOs9TableFull:
      return T(s, "more than 1,701 entries, the rest of the tree not listed",
               "m\xE1s de 1.701 entradas, el resto del \xE1rbol no se lista");
    default:
      break;
  }
  return {};
}

constexpr ReadDamage kOs9Kinds[] = {
    ReadDamage::kOs9NoSectorsPerTrack,   ReadDamage::kOs9DescriptorOutside,
    ReadDamage::kOs9DescriptorCut,       ReadDamage::kOs9SystemArea,
    ReadDamage::kOs9DirectoryLoop,       ReadDamage::kOs9NegativeSize,
    ReadDamage::kOs9SegmentOutside,      ReadDamage::kOs9SegmentOverlap,
    ReadDamage::kOs9FileShorterThanSize, ReadDamage::kOs9DataBeyondImage,
    ReadDamage::kOs9TooMuchData,         ReadDamage::kOs9TableFull,
};

// Every kind in one box: the first place each was found and how often.
void ShowOs9(Session& s, const Findings& found) {
  std::string text = T(s, "The OS-9 directory tree of this image could not be read in full:",
                       "El \xE1rbol de directorios OS-9 de esta imagen no se pudo leer entero:");
  for (ReadDamage kind : kOs9Kinds) {
    const ReadFinding* first = nullptr;
    int times = 0;
    for (const ReadFinding* f : found) {
      if (f->Kind != kind) continue;
      if (times++ == 0) first = f;
    }
    if (times == 0) continue;
    text += "\r\n- ";
    text += DescribeOs9(s, kind);
    if (!first->Where.empty()) text += " (" + first->Where + ")";
    if (times > 1) text += ", " + std::to_string(times) + T(s, " times", " veces");
  }
  text += T(s, "\r\n\r\nThe image is open for viewing only.",
            "\r\n\r\nLa imagen se abre solo para verla.");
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

const BoxRule kBoxRules[] = {
    {{ReadDamage::kBytesAfterDisk}, ShowBytesAfterDisk},
    {{ReadDamage::kDecbForeignDisk}, ShowDecbForeignDisk},
    {{ReadDamage::kDecbPartSector}, ShowDecbPartSector},
    {{ReadDamage::kDecbDoubtfulHeader}, ShowDecbDoubtfulHeader},
    {{ReadDamage::kDecbTooSmall, ReadDamage::kDecbLastSectorBytes, ReadDamage::kDecbStartInUse},
     ShowDecbEntry},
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

    {{ReadDamage::kFlexSystemInformation}, ShowFlexSystemInformation},
    {{ReadDamage::kFlexDirectoryChain}, ShowFlexDirectoryChain},
    {{ReadDamage::kFlexFileChain}, ShowFlexFileChains},
    {{ReadDamage::kFlexDataCut}, ShowFlexDataCut},
    {{ReadDamage::kFlexTableFull}, ShowFlexTableFull},

    {{std::begin(kOs9Kinds), std::end(kOs9Kinds)}, ShowOs9},
};

}  // namespace

WriteRefusal DoubtfulHeaderRefusal(const ReadFinding& finding) {
  return {WriteRefusalKind::kDoubtfulHeader, finding.Number, finding.Expected, finding.Where,
          finding.Other};
}

void ReadReport::append(const ReadReport& later) {
  for (const ContainerFinding& f : later.containerFindings_) note(f);
  for (const ReadFinding& f : later.findings_) note(f);
  if (readOnlyReason_.empty()) readOnlyReason_ = later.readOnlyReason_;
}

int ReadReport::count(ReadDamage kind) const {
  return static_cast<int>(std::count_if(findings_.begin(), findings_.end(),
                                        [kind](const ReadFinding& f) { return f.Kind == kind; }));
}

void ShowReadReport(Session& s, const ReadReport& report) {
  // The container's problems explain what follows: they come first.
  const std::string container = ContainerMessage(report.containerFindings(), s.Language);
  if (!container.empty()) s.prompter().ok(container, s.AppTitle, PromptIcon::Exclamation);
  for (const BoxRule& rule : kBoxRules) {
    Findings found;
    for (const ReadFinding& f : report.findings())
      if (std::find(rule.Kinds.begin(), rule.Kinds.end(), f.Kind) != rule.Kinds.end())
        found.push_back(&f);
    if (!found.empty()) rule.Show(s, found);
  }
  if (!report.readOnlyReason().empty() && s.WriteRefusal.empty())
    s.WriteRefusal = report.readOnlyReason();
}

}  // namespace brindle
