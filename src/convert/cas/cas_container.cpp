/*
 * Converts between cassette images (CAS) and the files on them, in both directions. ReadCasTape
 * walks a CAS stream block by block with ReadCasBlock and groups name, data and end blocks into
 * CasFile records, noting damage per file and problems for the whole tape. UnwrapCasTape and
 * ConvertCas then give each recovered file a DECB or DragonDOS disk framing through WrapCasFile.
 * EncodeCas works the other way: it strips a PC file's DECB or Dragon framing and writes a leader,
 * a name block, data blocks and an end block, all built by BuildCasBlock. CasFileDamageText and
 * CasEncodingMessages turn the recorded faults into English or Spanish sentences through CasTextOf
 * and CasProblemText.
 */
#include "convert/cas/cas_container.h"

#include <algorithm>
#include <cstdio>

#include "core/text.h"
#include "core/ui_text.h"

namespace brindle {
namespace {

// The two-byte pattern that ReadCasBlock and ReadCasTape search for to find where a block starts;
// the length is given explicitly so the literal is not cut short at any embedded zero byte.
constexpr std::string_view kBlockStart("\x55\x3C", 2);

// Keeps each problem at most once, in the order first seen, so a fault repeated across many blocks
// is reported once.
void Note(std::vector<CasProblem>& problems, CasProblem p) {
  if (std::find(problems.begin(), problems.end(), p) == problems.end()) problems.push_back(p);
}

// Writes the high byte first: 0x0600 gives 0x06 then 0x00.
void AppendBigEndian16(Bytes& out, unsigned v) {
  out.push_back(ToChar(v >> 8));
  out.push_back(ToChar(v));
}

// The run of sync bytes written before the name block, after it, and (on gapped tapes) between
// data blocks.
Bytes Leader() { return Bytes(kCasLeaderLength, ToChar(kCasSync)); }

// A DECB machine-language file whose framing checks out: one or more
// preambles (0x00, length, load address) each followed by its bytes, then a
// postamble (0xFF, 0x00, 0x00, execution address) that ends the file.
struct MachineFile {
  // Address is 32-bit so that Address plus a segment's length can pass $FFFF without wrapping,
  // which LayOut and EncodeCas rely on to detect a segment running off the end of memory.
  struct Segment {
    std::uint32_t Address;
    std::string_view Bytes;
  };
  std::vector<Segment> Segments;
  std::uint16_t Exec = 0;
};

// Accepts only an exact fit: the preambles and their bytes followed by a 5-byte postamble must use
// up the whole input. For example, 00 00 02 06 00 AA BB FF 00 00 06 00 (12 bytes) gives one 2-byte
// segment at $0600 and exec $0600; one more trailing byte returns nullopt.
std::optional<MachineFile> ParseMachineFile(std::string_view data) {
  MachineFile file;
  std::size_t pos = 0;
  // A preamble needs 5 bytes (0x00, 16-bit length, 16-bit load address); segments of length zero
  // are accepted and kept.
  while (HasBytes(data, pos, 5) && ByteAt(data, pos) == 0x00) {
    const std::size_t length = BigEndian16(data, pos + 1);
    if (!HasBytes(data, pos + 5, length)) return std::nullopt;
    file.Segments.push_back({BigEndian16(data, pos + 3), data.substr(pos + 5, length)});
    pos += 5 + length;
  }
  // Fails on no segments, on anything other than exactly 5 bytes left, or on a postamble not
  // opened by FF 00 00.
  if (file.Segments.empty() || pos + 5 != data.size() || ByteAt(data, pos) != 0xFF ||
      ByteAt(data, pos + 1) != 0x00 || ByteAt(data, pos + 2) != 0x00)
    return std::nullopt;
  file.Exec = static_cast<std::uint16_t>(BigEndian16(data, pos + 3));
  return file;
}

// Tokenised CoCo BASIC: 0xFF, then the length of the program that follows.
bool IsTokenisedCocoBasic(std::string_view data) {
  // The stored length must count exactly the bytes after the 3-byte header: FF 00 02 followed by
  // two bytes (5 in all) passes, a sixth byte fails it.
  return data.size() >= 3 && ByteAt(data, 0) == 0xFF && BigEndian16(data, 1) + 3 == data.size();
}

// A Dragon header (0x55, type, load, length, exec, 0xAA) of type 1 (BASIC)
// or 2 (machine code) whose length counts the rest of the file: its type,
// or 0.
constexpr std::size_t kDragonHeaderLength = 9;
// Byte 0 must be the sync byte and byte 8 0xAA, and the 16-bit length at offset 4 plus the 9-byte
// header must equal the data size; the load address (offset 2) and exec address (offset 6) are
// read later by EncodeCas.
std::uint8_t DragonHeaderType(std::string_view data) {
  if (data.size() < kDragonHeaderLength || ByteAt(data, 0) != kCasSync || ByteAt(data, 8) != 0xAA ||
      BigEndian16(data, 4) + kDragonHeaderLength != data.size())
    return 0;
  const std::uint8_t type = ByteAt(data, 1);
  return type == 1 || type == 2 ? type : 0;
}

// Where the input/output page starts: memory a tape file never fills.
constexpr std::uint32_t kIoPage = 0xFF00;
// One past $FFFF; used as the starting "low" so that any real segment address lowers it, and as
// the limit a laid-out block may not pass.
constexpr std::uint32_t kMemoryEnd = 0x10000;

// The segments of a machine-language file laid out as one block from the
// lowest address: the block, its load address and the zeros put in its gaps
// (later segments over earlier ones where they overlap). Segments without
// bytes take no room.
struct MachineBlock {
  Bytes Memory;
  std::uint16_t Load = 0;
  // Count of bytes inside the block that no segment wrote and were left as zero.
  std::size_t Filled = 0;
  std::uint32_t End = 0;  // one past the block's last address
};
// Finds the lowest start and highest end over segments with bytes, then copies each segment into a
// zeroed buffer in file order and counts uncovered bytes. With $0600 (10 bytes) and $0700 (16
// bytes) the block runs $0600 to $0710, 272 bytes, of which 246 are filled.
MachineBlock LayOut(const MachineFile& file) {
  MachineBlock block;
  std::uint32_t low = kMemoryEnd, high = 0;
  for (const MachineFile::Segment& s : file.Segments) {
    if (s.Bytes.empty()) continue;
    low = std::min(low, s.Address);
    high = std::max(high, s.Address + static_cast<std::uint32_t>(s.Bytes.size()));
  }
  // No segment holds bytes: the block is empty and takes the first segment's address as its load
  // address (ParseMachineFile guarantees at least one segment).
  if (high == 0) {
    block.Load = static_cast<std::uint16_t>(file.Segments.front().Address);
    return block;
  }
  block.Load = static_cast<std::uint16_t>(low);
  block.End = high;
  // A segment at $FFF0 with 32 bytes gives End $10010; no memory is allocated and the caller
  // reports MachineWraps from End.
  if (high > kMemoryEnd) return block;  // refused by the caller; nothing laid out
  block.Memory.assign(high - low, '\0');
  std::vector<bool> covered(high - low, false);
  for (const MachineFile::Segment& s : file.Segments) {
    const std::size_t at = s.Address - low;
    std::copy(s.Bytes.begin(), s.Bytes.end(), block.Memory.begin() + static_cast<std::ptrdiff_t>(at));
    std::fill(covered.begin() + static_cast<std::ptrdiff_t>(at),
              covered.begin() + static_cast<std::ptrdiff_t>(at + s.Bytes.size()), true);
  }
  // Bytes still marked false were written by no segment, so they are the zero padding.
  block.Filled = static_cast<std::size_t>(std::count(covered.begin(), covered.end(), false));
  return block;
}

// Gives "$0600" for 0x600; values above $FFFF, such as an End of $10000, print with more digits,
// which the 16-byte buffer holds.
std::string Hex4(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "$%04X", static_cast<unsigned>(v));
  return text;
}

// "$0600 (10 bytes), $FF00 (10 bytes)"
std::string SegmentList(const std::vector<CasSegment>& segments) {
  std::string out;
  for (const CasSegment& s : segments) {
    if (!out.empty()) out += ", ";
    out += Hex4(s.Address) + " (" + std::to_string(s.Length) + " bytes)";
  }
  return out;
}

// A file whose kind the tape does not give takes the kind given, unless
// taken off the tape as that kind it would gain bytes the tape does not
// hold (machine language's segments, tokenised BASIC's header): then it is
// data, byte for byte.
void TakeUnknownKind(CasFile& file, std::uint8_t fileType, std::uint8_t asciiFlag, std::uint8_t gapFlag) {
  // A kind read from the tape always wins; only files whose name block was missing or too short
  // take the caller's kind.
  if (file.KindKnown) return;
  const bool framed = fileType == kCasTypeMachine || (fileType == kCasTypeBasic && asciiFlag == 0x00);
  file.FileType = framed ? kCasTypeData : fileType;
  file.AsciiFlag = asciiFlag;
  file.GapFlag = gapFlag;
}

// The name a tape file is taken off under, before its extension: the
// tape's name, else the stem given, else "_". Leading dots of the tape's
// name, which would hide the file on the PC and leave it no name in an
// image, become "_".
std::string TapeFileBase(const CasFile& file, std::string_view stem) {
  if (!file.HasNameBlock || file.Name.empty()) return stem.empty() ? "_" : std::string(stem);
  std::string base = file.Name;
  // Only the leading run is changed: "..GAME" becomes "__GAME" while a dot later in the name
  // stays.
  for (std::size_t i = 0; i < base.size() && base[i] == '.'; ++i) base[i] = '_';
  return base;
}

}  // namespace

// Returns fragments that callers join into sentences; the two languages may split a sentence at
// different places, so each fragment only reads right next to its partners.
std::string_view CasTextOf(CasText text, const LanguageState& language) {
  switch (text) {
    case CasText::And:
      return Tr(language, " and ", " y ");
    case CasText::DataBlock:
      return Tr(language, "data block ", "el bloque de datos ");
    case CasText::DataBlocks:
      return Tr(language, "data blocks ", "los bloques de datos ");
    case CasText::FailedItsChecksum:
      return Tr(language, " failed its checksum", " fall\xF3 el chequeo");
    case CasText::FailedTheirChecksum:
      return Tr(language, " failed their checksum", " fallaron el chequeo");
    case CasText::DataKeptAsRead:
      return Tr(language, " (the data is kept as read)",
                " (los datos se guardan tal como se leyeron)");
    case CasText::WasCutShort:
      return Tr(language, " was cut short", " qued\xF3 cortado");
    case CasText::WereCutShort:
      return Tr(language, " were cut short", " quedaron cortados");
    case CasText::AudioLostBefore:
      return Tr(language,
                "the audio just before it could not be read, so its name block or a whole file may "
                "be missing",
                "no se pudo leer el audio justo antes, as\xED que puede faltar su bloque de nombre "
                "o un archivo entero");
    case CasText::NameBlockDamaged:
      // The Spanish literal is split after the \xF1 escape because a hex escape keeps absorbing
      // hex digits, and the following "a" would otherwise join it; the same split appears in other
      // Spanish strings here.
      return Tr(language, "its name block is damaged, so its name, type and addresses may be wrong",
                "su bloque de nombre est\xE1 da\xF1"
                "ado: el nombre, el tipo y las direcciones pueden ser err\xF3neos");
    case CasText::NameBlockCutShort:
      return Tr(language, "its name block was cut short, so its name and type are not known",
                "su bloque de nombre qued\xF3 cortado, as\xED que no se saben su nombre ni su tipo");
    case CasText::NameBlockHoldsOnly:
      return Tr(language, "its name block holds only ", "su bloque de nombre s\xF3lo tiene ");
    case CasText::OfItsFifteenBytes:
      return Tr(language, " of its 15 bytes, so its type is not known",
                " de sus 15 bytes, as\xED que no se sabe su tipo");
    // The English verb sits in the BlocksMayBeMissing suffix while the Spanish one sits in this
    // prefix, so both read correctly once the block number and suffix are appended.
    case CasText::AudioBeforeFirstBlock:
      return Tr(language, "the audio before its first data block",
                "no se pudo leer el audio antes de su primer bloque de datos");
    case CasText::AudioAfterDataBlock:
      return Tr(language, "the audio after its data block ",
                "no se pudo leer el audio tras su bloque de datos ");
    case CasText::BlocksMayBeMissing:
      return Tr(language, " could not be read, so data blocks may be missing",
                ", as\xED que pueden faltar bloques de datos");
    case CasText::ItsNameBlock:
      return Tr(language, "its name block", "su bloque de nombre");
    case CasText::ItsDataBlock:
      return Tr(language, "its data block", "su bloque de datos");
    case CasText::Its:
      return Tr(language, "its ", "sus ");
    case CasText::CountedDataBlocks:
      return Tr(language, " data blocks", " bloques de datos");
    case CasText::NoEndBlockFollows:
      return Tr(language, "no end-of-file block follows ",
                "ning\xFAn bloque de fin de archivo sigue a ");
    case CasText::AllDataMissing:
      return Tr(language, ", so all its data is missing", ", as\xED que faltan todos sus datos");
    case CasText::DataMayBeIncomplete:
      return Tr(language, ", so its data may be incomplete",
                ", as\xED que sus datos pueden estar incompletos");
    case CasText::AudioLostAfter:
      return Tr(language, "the audio after it could not be read, so a further file may be missing",
                "no se pudo leer el audio que le sigue, as\xED que puede faltar otro archivo");
    case CasText::TapeFileNamed:
      return Tr(language, "Tape file \"", "Archivo de la cinta \"");
    case CasText::TapeFileNameNotRead:
      return Tr(language, "A tape file whose name could not be read: ",
                "Un archivo de la cinta cuyo nombre no se pudo leer: ");
    case CasText::TapeFileWithoutName:
      return Tr(language, "A tape file without a name block: ",
                "Un archivo de la cinta sin bloque de nombre: ");
    case CasText::NotTakenOffTape:
      return Tr(language, " It was not taken off the tape: it would pass for the whole file.",
                " No se sac\xF3 de la cinta: pasar\xED"
                "a por el archivo completo.");
    case CasText::SegmentsOfMachineFile:
      return Tr(language, "The machine-language file's segments ",
                "Los segmentos del archivo de lenguaje m\xE1quina ");
    case CasText::PutAsOneBlockFrom:
      return Tr(language, " were put on tape as one block from ",
                " se grabaron en la cinta como un solo bloque de ");
    case CasText::To:
      return Tr(language, " to ", " a ");
    case CasText::GapBytesFilled:
      return Tr(language, " bytes of gaps between them were filled with zeros.",
                " bytes de huecos entre ellos se rellenaron con ceros.");
    case CasText::NotPutSegmentsWouldReach:
      return Tr(language,
                "The machine-language file was not put on tape: as one block its segments ",
                "El archivo de lenguaje m\xE1quina no se grab\xF3 en la cinta: como un solo "
                "bloque sus segmentos ");
    case CasText::WouldFillMemoryFrom:
      return Tr(language, " would fill memory from ",
                " llenar\xED"
                "an la memoria de ");
    case CasText::IntoInputOutputPage:
      return Tr(language, ", into the input/output page at $FF00.",
                ", hasta la p\xE1gina de entrada/salida en $FF00.");
    case CasText::NotPutSegmentRunsPast:
      return Tr(language,
                "The machine-language file was not put on tape: a segment runs past $FFFF (",
                "El archivo de lenguaje m\xE1quina no se grab\xF3 en la cinta: un segmento "
                "pasa de $FFFF (");
    case CasText::ItsSegments:
      return Tr(language, "). Its segments: ", "). Sus segmentos: ");
    // Count marks the number of texts, not a text; it and any unlisted value give an empty view.
    case CasText::Count:
      break;
  }
  return {};
}

// Maps each tape-wide or encoding problem to one full sentence in the current language; Count
// yields an empty string.
std::string CasProblemText(CasProblem problem, const LanguageState& language) {
  const auto text = [&language](std::string_view english, std::string_view spanish) {
    return std::string(Tr(language, english, spanish));
  };
  switch (problem) {
    case CasProblem::NoBlock:
      return text("No cassette block found", "No encuentro ning\xFAn Bloque");
    case CasProblem::BadChecksum:
      return text("A cassette block failed its checksum check; its data was used as read",
                  "ERROR!!! en el chequeo del bloque; se us\xF3 el dato tal como se ley\xF3");
    case CasProblem::TruncatedBlock:
      return text(
          "The cassette image ends inside a block; that block is incomplete",
          "La imagen de cassette termina dentro de un bloque; ese bloque est\xE1 incompleto");
    case CasProblem::BadBinFile:
      return text(
          "Not a DECB machine-language file (its segments and postamble do not add up to "
          "the file): it was put on tape byte for byte as data, with load and execution addresses 0",
          "Error en archivo BIN: no es un archivo de lenguaje m\xE1quina DECB (sus segmentos "
          "y su final no cuadran con el archivo); se grab\xF3 en la cinta byte a byte como datos, con "
          "direcciones de carga y ejecuci\xF3n 0");
    case CasProblem::NotMachineFile:
      return text(
          "Not put on tape: as machine language (type 2) the file would have to be a DECB "
          "machine-language file (segments of 0x00, length and load address, then 0xFF 0x00 0x00 "
          "and the execution address) or start with a Dragon machine-code header, and it is "
          "neither",
          "No se grab\xF3 en la cinta: como lenguaje m\xE1quina (tipo 2) el archivo tendr\xED"
          "a que ser un archivo de lenguaje m\xE1quina DECB (segmentos de 0x00, longitud y "
          "direcci\xF3n de carga, luego 0xFF 0x00 0x00 y la direcci\xF3n de ejecuci\xF3n) o "
          "empezar con una cabecera Dragon de c\xF3" "digo m\xE1quina, y no es ninguna de las dos "
          "cosas");
    case CasProblem::NotTokenisedBasic:
      return text(
          "Not put on tape: as tokenised BASIC (type 0, not ASCII) the file would have to start "
          "with 0xFF and the length of the program that follows, or with a Dragon BASIC header, "
          "and it has neither",
          "No se grab\xF3 en la cinta: como BASIC tokenizado (tipo 0, no ASCII) el archivo "
          "tendr\xED" "a que empezar con 0xFF y la longitud del programa que sigue, o con una "
          "cabecera Dragon de BASIC, y no tiene ninguna de las dos");
    case CasProblem::NoFileSystem:
      return text(
          "Cassette files can be unwrapped only into DECB or DragonDOS images",
          "Los archivos de cassette s\xF3lo se pueden extraer en im\xE1genes DECB o DragonDOS");
    case CasProblem::GapsFilled:
      return text(
          "The machine-language file's segments were put on tape as one block; the gaps "
          "between them were filled with zeros",
          "Los segmentos del archivo de lenguaje m\xE1quina se grabaron en la cinta como un "
          "solo bloque; los huecos entre ellos se rellenaron con ceros");
    case CasProblem::MachineOverIoPage:
      return text(
          "The machine-language file was not put on tape: as one block its segments would "
          "reach the input/output page at $FF00",
          "El archivo de lenguaje m\xE1quina no se grab\xF3 en la cinta: como un solo bloque "
          "sus segmentos llegar\xED"
          "an a la p\xE1gina de entrada/salida en $FF00");
    case CasProblem::MachineWraps:
      return text("The machine-language file was not put on tape: a segment runs past $FFFF",
                  "El archivo de lenguaje m\xE1quina no se grab\xF3 en la cinta: un segmento pasa "
                  "de $FFFF");
    case CasProblem::Count:
      break;
  }
  return {};
}

// Lays out sync, block mark, type, length, data, checksum and closing sync, so 6 bytes of framing
// surround the data. The checksum adds the type, the length and every data byte: type 1 with data
// 02 03 sums 1 + 2 + 2 + 3 = 8, and only the low byte is written.
Bytes BuildCasBlock(std::string_view data, std::uint8_t blockType) {
  // Data past kCasMaxBlockData is dropped, keeping the length within its single byte; EncodeCas
  // splits contents so no chunk is longer.
  data = data.substr(0, kCasMaxBlockData);
  Bytes out;
  out.reserve(data.size() + 6);
  out.push_back(ToChar(kCasSync));
  out.push_back(ToChar(kCasBlockMark));
  out.push_back(ToChar(blockType));
  out.push_back(ToChar(static_cast<unsigned>(data.size())));
  unsigned sum = blockType + static_cast<unsigned>(data.size());
  for (char c : data) sum += static_cast<std::uint8_t>(c);
  out.append(data);
  out.push_back(ToChar(sum));
  out.push_back(ToChar(kCasSync));
  return out;
}

// Finds the next block start in stream, reads it, and advances stream past the block's closing
// sync; on success the caller keeps reading from the shortened view.
std::optional<CasBlock> ReadCasBlock(std::string_view& stream) {
  const std::size_t p = stream.find(kBlockStart);
  // With no start pattern, or too few bytes left for type and length, the rest of the stream is
  // consumed and nullopt is returned, which ends the caller's loop.
  if (p == std::string_view::npos || !HasBytes(stream, p, 4)) {
    stream = {};
    return std::nullopt;
  }
  CasBlock block;
  block.Type = ByteAt(stream, p + 2);
  const std::size_t n = ByteAt(stream, p + 3);
  block.Data = SliceBytes(stream, p + 4, n);
  // The image ends inside the data: the partial data is still returned, marked truncated and
  // failed, and the stream is emptied.
  if (block.Data.size() < n) {
    block.Truncated = true;
    block.ChecksumOk = false;
    stream = {};
    return block;
  }
  unsigned sum = block.Type + static_cast<unsigned>(n);
  for (char c : block.Data) sum += static_cast<std::uint8_t>(c);
  // An empty block (the end of a file) is checked too: a misread one must
  // not end a file as if it were whole. The input may end after its checksum.
  const bool closed = HasBytes(stream, p + 5 + n, 1) ? ByteAt(stream, p + 5 + n) == kCasSync : n == 0;
  // Good only if the checksum byte exists, equals the low byte of the sum, and the block is
  // properly closed.
  block.ChecksumOk = HasBytes(stream, p + 4 + n, 1) && ByteAt(stream, p + 4 + n) == (sum & 0xFF) && closed;
  const std::size_t next = p + 5 + n;
  // Skips the checksum and closing sync even when they were missing or wrong, so reading always
  // moves forward.
  stream = next < stream.size() ? stream.substr(next) : std::string_view{};
  return block;
}

// Recognised only by its first five bytes matching a fixed leader pattern; shorter input is never
// a CAS image.
bool IsCasImage(std::string_view data) {
  return data.size() >= 5 && data.substr(0, 5) == std::string_view("\x55\x55\x55\x55\x55", 5);
}

// True for faults that leave contents incomplete: a cut data block, lost signal inside the file,
// no end block, or lost audio before a file that has no name block; checksum failures and short
// name blocks alone do not count.
bool CasFile::DataMissing() const {
  return std::any_of(Damage.begin(), Damage.end(), [&](const CasFileDamage& d) {
    return d.Fault == CasFileFault::CutDataBlock || d.Fault == CasFileFault::LostSignal ||
           d.Fault == CasFileFault::NoEndBlock || (d.Fault == CasFileFault::LostBefore && !HasNameBlock);
  });
}

// Walks blocks in order, merging in the positions of unreadable audio from losses. A name block
// always opens a new file, a data block outside a file opens an unnamed one, and a sound end block
// closes the open file. A file still open when the next starts, or at the end of input, gets
// NoEndBlock.
CasTape ReadCasTape(std::string_view cas, std::span<const CasLoss> losses) {
  CasTape tape;
  std::string_view stream = cas;
  bool inFile = false;
  bool anyBlock = false;
  bool lostOutside = false;  // signal lost where no file was open, told to the next file
  std::size_t loss = 0;
  // Both lambdas touch tape.Files.back(), so they are only called while at least one file exists.
  auto damage = [&](CasFileFault fault, std::size_t block) { tape.Files.back().Damage.push_back({fault, block}); };
  auto endFile = [&]() {
    if (inFile) damage(CasFileFault::NoEndBlock, tape.Files.back().DataBlocks);
    inFile = false;
  };
  // Ends any open file first, so an unterminated file gets its NoEndBlock before the new one is
  // appended.
  auto startFile = [&](CasFile file) {
    endFile();
    tape.Files.push_back(std::move(file));
    inFile = true;
    // A loss seen while no file was open is charged to this next file as possibly missing its
    // start.
    if (lostOutside) damage(CasFileFault::LostBefore, 0);
    lostOutside = false;
  };
  for (;;) {
    const std::size_t found = stream.find(kBlockStart);
    // Offset of the next block start within the whole input, or the input's end when none is left,
    // so losses are compared in the same coordinates as losses[].At.
    const std::size_t start = found == std::string_view::npos ? cas.size() : cas.size() - stream.size() + found;
    bool cut = false;
    // Consumes, in the given order, every loss at or before this block; the walk stops at the
    // first loss past start.
    for (; loss < losses.size() && losses[loss].At <= start; ++loss) {
      if (losses[loss].BlockCut) {
        // Only a block-cut loss exactly at this block's start marks this block as cut; earlier
        // ones are passed over.
        cut = cut || losses[loss].At == start;
      } else if (inFile) {
        damage(CasFileFault::LostSignal, tape.Files.back().DataBlocks);
      } else {
        lostOutside = true;
      }
    }
    std::optional<CasBlock> block = ReadCasBlock(stream);
    if (!block) {
      if (found != std::string_view::npos) Note(tape.Problems, CasProblem::TruncatedBlock);
      break;
    }
    anyBlock = true;
    if (block->Truncated) Note(tape.Problems, CasProblem::TruncatedBlock);
    else if (!block->ChecksumOk) Note(tape.Problems, CasProblem::BadChecksum);
    const bool bad = block->Truncated || !block->ChecksumOk;
    switch (block->Type) {
      case kCasNameBlock: {
        CasFile file;
        file.HasNameBlock = true;
        // Only the fields the block holds are read: none of one cut in the
        // audio (it was filled out with zeros), the name of one that stops
        // before its type.
        const std::string_view d = cut ? std::string_view() : std::string_view(block->Data);
        if (d.size() >= kCasNameLength) {
          std::string name(d.substr(0, kCasNameLength));
          // An all-space name gives npos from find_last_not_of, and npos + 1 wraps to 0, so the
          // name becomes empty.
          name.erase(name.find_last_not_of(' ') + 1);
          file.Name = name;
        }
        // Type, flags and addresses are trusted only from a name block of full length; a shorter
        // one leaves them at their defaults.
        file.KindKnown = d.size() >= kCasNameBlockLength;
        if (file.KindKnown) {
          file.FileType = ByteAt(d, kCasNameTypeOffset);
          file.AsciiFlag = ByteAt(d, kCasNameAsciiOffset);
          file.GapFlag = ByteAt(d, kCasNameGapOffset);
          file.ExecAddress = static_cast<std::uint16_t>(BigEndian16(d, kCasNameExecOffset));
          file.LoadAddress = static_cast<std::uint16_t>(BigEndian16(d, kCasNameLoadOffset));
        }
        startFile(std::move(file));
        // A short name block records how many bytes it held (0 when cut) and is not also reported
        // as damaged.
        if (d.size() < kCasNameBlockLength) damage(CasFileFault::ShortNameBlock, d.size());
        else if (bad) damage(CasFileFault::BadNameBlock, 0);
        break;
      }
      case kCasDataBlock: {
        // Data with no open file starts a file without a name block, whose kind stays unknown.
        if (!inFile) startFile(CasFile{});
        CasFile& file = tape.Files.back();
        file.Contents += block->Data;
        ++file.DataBlocks;
        // The recorded block number is the 1-based count after the increment: the third data block
        // is recorded as 3.
        if (cut || block->Truncated) damage(CasFileFault::CutDataBlock, file.DataBlocks);
        else if (bad) damage(CasFileFault::BadDataBlock, file.DataBlocks);
        break;
      }
      case kCasEndBlock:
        // A damaged one may not be the end: the file is not taken as ended.
        if (!bad && inFile) {
          // EndBlockAt keeps the end block's offset in the input; an end block while no file is
          // open is ignored.
          tape.Files.back().EndBlockAt = start;
          inFile = false;
        }
        break;
      default:
        break;
    }
    // ReadCasBlock empties the stream at its end or after a truncated block, which is the only
    // other way out of the loop.
    if (stream.empty()) break;
  }
  // Losses left after the last block lie past every block: outside a file they count as loss after
  // the tape's last file, inside one as lost signal after its last data block.
  if (loss < losses.size() && !inFile) lostOutside = true;
  if (inFile && loss < losses.size()) damage(CasFileFault::LostSignal, tape.Files.back().DataBlocks);
  endFile();
  // Only the last file can be told that a further file may be missing after it.
  if (lostOutside && !tape.Files.empty()) damage(CasFileFault::LostAfter, 0);
  if (!anyBlock) Note(tape.Problems, CasProblem::NoBlock);
  return tape;
}

// Builds one sentence per damaged file: a heading naming the file, then the faults joined by "; "
// in a fixed order (audio lost before, name block, checksums, cut blocks, lost signal, missing
// end, audio lost after), then a period. Undamaged files give an empty string.
std::string CasFileDamageText(const CasFile& file, bool unwrapping, const LanguageState& language) {
  if (file.Damage.empty()) return {};
  auto tr = [&](CasText text) { return std::string(CasTextOf(text, language)); };
  auto blocksWith = [&](CasFileFault fault) {
    std::vector<std::size_t> blocks;
    for (const CasFileDamage& d : file.Damage)
      if (d.Fault == fault) blocks.push_back(d.Block);
    return blocks;
  };
  // "data block 3" or "data blocks 3, 5 and 7", with the verb that agrees.
  auto dataBlocks = [&](const std::vector<std::size_t>& blocks, CasText one, CasText many) {
    std::string numbers;
    for (std::size_t k = 0; k < blocks.size(); ++k) {
      // Joins numbers with ", " and a final "and": {3, 5, 7} gives "3, 5 and 7".
      if (k > 0) numbers += k + 1 == blocks.size() ? tr(CasText::And) : ", ";
      numbers += std::to_string(blocks[k]);
    }
    return blocks.size() == 1 ? tr(CasText::DataBlock) + numbers + tr(one)
                              : tr(CasText::DataBlocks) + numbers + tr(many);
  };
  std::vector<std::string> parts;
  if (!blocksWith(CasFileFault::LostBefore).empty()) parts.push_back(tr(CasText::AudioLostBefore));
  if (!blocksWith(CasFileFault::BadNameBlock).empty())
    parts.push_back(tr(CasText::NameBlockDamaged));
  // A count of 0 means the block was cut in the audio, otherwise it gives the number of bytes
  // held.
  for (const std::size_t held : blocksWith(CasFileFault::ShortNameBlock))
    parts.push_back(held == 0 ? tr(CasText::NameBlockCutShort)
                              : tr(CasText::NameBlockHoldsOnly) + std::to_string(held) +
                                    tr(CasText::OfItsFifteenBytes));
  if (const std::vector<std::size_t> bad = blocksWith(CasFileFault::BadDataBlock); !bad.empty())
    parts.push_back(dataBlocks(bad, CasText::FailedItsChecksum, CasText::FailedTheirChecksum) +
                    tr(CasText::DataKeptAsRead));
  if (const std::vector<std::size_t> cut = blocksWith(CasFileFault::CutDataBlock); !cut.empty())
    parts.push_back(dataBlocks(cut, CasText::WasCutShort, CasText::WereCutShort));
  for (const std::size_t after : blocksWith(CasFileFault::LostSignal))
    parts.push_back((after == 0 ? tr(CasText::AudioBeforeFirstBlock)
                                : tr(CasText::AudioAfterDataBlock) + std::to_string(after)) +
                    tr(CasText::BlocksMayBeMissing));
  // The recorded count says what was read before the missing end: 0 means only the name block, so
  // no data at all.
  for (const std::size_t blocks : blocksWith(CasFileFault::NoEndBlock)) {
    const std::string read =
        blocks == 0   ? tr(CasText::ItsNameBlock)
        : blocks == 1 ? tr(CasText::ItsDataBlock)
                      : tr(CasText::Its) + std::to_string(blocks) + tr(CasText::CountedDataBlocks);
    parts.push_back(tr(CasText::NoEndBlockFollows) + read +
                    (blocks == 0 ? tr(CasText::AllDataMissing) : tr(CasText::DataMayBeIncomplete)));
  }
  if (!blocksWith(CasFileFault::LostAfter).empty()) parts.push_back(tr(CasText::AudioLostAfter));
  std::string text;
  // Files with a name block but neither a known kind nor a name are called unreadable; a name with
  // an unknown kind is shown without an extension.
  if (!file.HasNameBlock) text = tr(CasText::TapeFileWithoutName);
  else if (!file.KindKnown && file.Name.empty()) text = tr(CasText::TapeFileNameNotRead);
  else text = tr(CasText::TapeFileNamed) + file.Name + (file.KindKnown ? CasExtension(file.FileType) : "") + "\": ";
  for (std::size_t k = 0; k < parts.size(); ++k) text += (k > 0 ? "; " : "") + parts[k];
  text += ".";
  // The extra sentence appears only while unwrapping, where UnwrapCasTape skips exactly the files
  // for which DataMissing holds.
  if (unwrapping && file.DataMissing()) text += tr(CasText::NotTakenOffTape);
  return text;
}

// Gives tape contents the framing a disk file of that kind needs. For DECB, tokenised BASIC gets
// FF and its length, and machine code gets one preamble at LoadAddress and a postamble with
// ExecAddress: 10 bytes at $0600 become 20 bytes. For DragonDOS both get the 9-byte header
// DragonHeaderType accepts. Other targets give nullopt.
std::optional<Bytes> WrapCasFile(const CasFile& file, CasTarget target) {
  const std::size_t length = file.Contents.size();
  const bool tokenisedBasic = file.FileType == kCasTypeBasic && file.AsciiFlag == 0x00;
  Bytes out;
  switch (target) {
    case CasTarget::Decb:
      if (tokenisedBasic) {
        out.push_back('\xFF');
        AppendBigEndian16(out, static_cast<unsigned>(length));
        out += file.Contents;
      } else if (file.FileType == kCasTypeMachine) {
        out.push_back('\x00');
        AppendBigEndian16(out, static_cast<unsigned>(length));
        AppendBigEndian16(out, file.LoadAddress);
        out += file.Contents;
        out += std::string_view("\xFF\x00\x00", 3);
        AppendBigEndian16(out, file.ExecAddress);
      } else {
        // Data, text and ASCII BASIC are written byte for byte.
        out = file.Contents;
      }
      return out;
    case CasTarget::DragonDos:
      if (tokenisedBasic || file.FileType == kCasTypeMachine) {
        out.push_back(ToChar(kCasSync));
        out.push_back(tokenisedBasic ? '\x01' : '\x02');
        AppendBigEndian16(out, file.LoadAddress);
        AppendBigEndian16(out, static_cast<unsigned>(length));
        AppendBigEndian16(out, file.ExecAddress);
        out.push_back('\xAA');
      }
      out += file.Contents;
      return out;
    case CasTarget::Other:
      break;
  }
  return std::nullopt;
}

// Each extension takes four characters of the table: type 2 gives substr(8, 4), ".BIN". Types
// above 4 get no extension.
std::string CasExtension(unsigned fileType) {
  static constexpr std::string_view kExtensions = ".BAS.DAT.BIN.TXT.CAS";
  if (fileType > 4) return {};
  return std::string(kExtensions.substr(fileType * 4, 4));
}

// Reads the whole tape, lists damaged files separately, drops those whose data is missing, and
// frames each remaining file for the target under a unique name.
CasUnwrapping UnwrapCasTape(std::string_view cas, std::string_view stem, CasTarget target,
                            std::uint8_t fileType, std::uint8_t asciiFlag, std::uint8_t gapFlag) {
  CasTape tape = ReadCasTape(cas);
  CasUnwrapping out;
  out.Problems = std::move(tape.Problems);
  // Without a disk target nothing is unwrapped; NoFileSystem is noted only if the tape held files
  // at all.
  if (target == CasTarget::Other) {
    if (!tape.Files.empty()) Note(out.Problems, CasProblem::NoFileSystem);
    return out;
  }
  // Damaged blocks are told file by file.
  if (std::any_of(tape.Files.begin(), tape.Files.end(), [](const CasFile& f) { return !f.Damage.empty(); }))
    std::erase_if(out.Problems, [](CasProblem p) { return p == CasProblem::BadChecksum || p == CasProblem::TruncatedBlock; });
  std::vector<std::string> used;
  for (CasFile& file : tape.Files) {
    if (!file.Damage.empty()) {
      // Swaps the contents out so the copy pushed to Damaged carries only the header and damage,
      // then swaps them back for unwrapping.
      Bytes contents;
      contents.swap(file.Contents);
      out.Damaged.push_back(file);
      file.Contents.swap(contents);
      if (file.DataMissing()) continue;
    }
    TakeUnknownKind(file, fileType, asciiFlag, gapFlag);
    const std::string base = TapeFileBase(file, stem);
    const std::string ext = CasExtension(file.FileType);
    std::string name = base + ext;
    // Exact, case-sensitive clash checking: a second "GAME.BIN" becomes "GAME_2.BIN", a third
    // "GAME_3.BIN".
    for (int k = 2; std::find(used.begin(), used.end(), name) != used.end(); ++k)
      name = base + "_" + std::to_string(k) + ext;
    used.push_back(name);
    CasUnwrappedFile unwrapped;
    unwrapped.Name = name;
    // Dereferenced without a check because Other was returned earlier, and WrapCasFile yields a
    // value for both remaining targets.
    unwrapped.Data = *WrapCasFile(file, target);
    file.Contents.clear();
    unwrapped.Header = std::move(file);
    out.Files.push_back(std::move(unwrapped));
  }
  return out;
}

// Cuts at the first dot after the last slash or backslash and keeps any directory:
// "dir/game.v1.bin" gives "dir/game".
std::string CasStem(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::size_t file = slash == std::string_view::npos ? 0 : slash + 1;
  return std::string(name.substr(0, name.find('.', file)));
}

// Only '/' separates directories here; a name that is valid UTF-8 is converted to CP1252, anything
// else is kept byte for byte.
std::string CasNameOfPcFile(std::string_view pcName) {
  const std::size_t slash = pcName.find_last_of('/');
  const std::string_view file = slash == std::string_view::npos ? pcName : pcName.substr(slash + 1);
  return IsValidUtf8(file) ? Utf8ToCp1252(file) : std::string(file);
}

// Decides the file's kind and framing, strips that framing to get the tape contents, then writes
// the whole tape into enc.Cas. On refusal enc.Cas stays empty and enc.Problems says why, which is
// how ConvertCas tells refusal apart.
CasEncoding EncodeCas(std::string_view data, std::string_view name, std::optional<CasKind> given,
                      std::optional<CasKind> recorded) {
  CasEncoding enc;
  CasFile& h = enc.Header;
  h.HasNameBlock = true;
  std::string stem = CasStem(name);
  // CasStem keeps directories, so the tape name takes only the part after the last separator, cut
  // to the name field's length.
  if (const std::size_t slash = stem.find_last_of("/\\"); slash != std::string::npos) stem.erase(0, slash + 1);
  h.Name = stem.substr(0, kCasNameLength);

  // What the file is taken for, and so which header comes off.
  enum class Framing { Whole, Machine, Tokenised, Dragon };
  Framing framing = Framing::Whole;
  const std::optional<MachineFile> machine = ParseMachineFile(data);
  const bool tokenised = IsTokenisedCocoBasic(data);
  const std::uint8_t dragon = DragonHeaderType(data);
  CasKind kind;
  // A given kind is never overridden; the data only decides whether its framing can be stripped.
  if (given) {
    kind = *given;
    const bool binaryBasic = kind.FileType == kCasTypeBasic && kind.AsciiFlag == 0x00;
    if (kind.FileType == kCasTypeMachine && machine) framing = Framing::Machine;
    else if (kind.FileType == kCasTypeMachine && dragon == 2) framing = Framing::Dragon;
    else if (binaryBasic && tokenised) framing = Framing::Tokenised;
    else if (binaryBasic && dragon == 1) framing = Framing::Dragon;
  } else if (machine) {
    kind = {kCasTypeMachine, 0x00};
    framing = Framing::Machine;
  } else if (tokenised) {
    kind = {kCasTypeBasic, 0x00};
    framing = Framing::Tokenised;
  } else if (ByteAt(data, 0) == 0x0D) {
    kind = {kCasTypeBasic, kCasAscii};  // ASCII BASIC program text
  } else if (dragon != 0) {
    kind = {dragon == 1 ? kCasTypeBasic : kCasTypeMachine, 0x00};
    framing = Framing::Dragon;
  } else if (recorded) {
    kind = *recorded;
  } else {
    kind = {kCasTypeData, 0x00};
  }
  h.FileType = kind.FileType;
  h.AsciiFlag = kind.AsciiFlag;
  // Taken off the tape again, machine language gets its segments and
  // tokenised BASIC its 0xFF and length (or a Dragon header): a file
  // without them, put on tape byte for byte as such, would come back longer.
  if (framing == Framing::Whole && kind.FileType == kCasTypeMachine) {
    // Refused: the tape would otherwise hold bytes that come back wrapped with extra framing when
    // taken off again.
    Note(enc.Problems, CasProblem::NotMachineFile);
    return enc;
  }
  if (framing == Framing::Whole && kind.FileType == kCasTypeBasic && kind.AsciiFlag == 0x00) {
    Note(enc.Problems, CasProblem::NotTokenisedBasic);
    return enc;
  }
  // A file of no known kind that looks like machine language, and is not.
  if (framing == Framing::Whole && !given && !recorded && !data.empty() && ByteAt(data, 0) == 0x00)
    Note(enc.Problems, CasProblem::BadBinFile);

  switch (framing) {
    case Framing::Whole:
      enc.Contents = Bytes(data);
      break;
    case Framing::Tokenised:
      // Drops the FF and 16-bit length; IsTokenisedCocoBasic has already checked that the rest is
      // exactly the program.
      enc.Contents = SliceBytes(data, 3, data.size());
      break;
    case Framing::Dragon:
      // Load and exec come from the Dragon header at offsets 2 and 6; the header itself is not put
      // on tape.
      h.LoadAddress = static_cast<std::uint16_t>(BigEndian16(data, 2));
      h.ExecAddress = static_cast<std::uint16_t>(BigEndian16(data, 6));
      enc.Contents = SliceBytes(data, kDragonHeaderLength, data.size());
      break;
    case Framing::Machine: {
      for (const MachineFile::Segment& s : machine->Segments)
        enc.Segments.push_back({s.Address, static_cast<std::uint32_t>(s.Bytes.size())});
      // Load comes from the lowest segment with bytes, exec from the postamble, and enc.Segments
      // keeps every segment for the messages built later.
      MachineBlock block = LayOut(*machine);
      h.LoadAddress = block.Load;
      h.ExecAddress = machine->Exec;
      // Refused before the I/O page check because such a block was never laid out into memory.
      if (block.End > kMemoryEnd) {
        Note(enc.Problems, CasProblem::MachineWraps);
        return enc;
      }
      // One segment is the file's own; only a block laid out of several is
      // kept off the input/output page.
      const auto withBytes = std::count_if(machine->Segments.begin(), machine->Segments.end(),
                                           [](const MachineFile::Segment& s) { return !s.Bytes.empty(); });
      // A single segment ending at or below $FF00 passes; two segments whose block would end at
      // $FF01 are refused.
      if (withBytes > 1 && block.End > kIoPage) {
        Note(enc.Problems, CasProblem::MachineOverIoPage);
        return enc;
      }
      enc.FilledBytes = block.Filled;
      if (block.Filled > 0) Note(enc.Problems, CasProblem::GapsFilled);
      enc.Contents = std::move(block.Memory);
      break;
    }
  }
  // The gap flag follows the ASCII flag, so only ASCII files get leaders between data blocks.
  h.GapFlag = h.AsciiFlag;
  h.Contents.clear();

  // Name padded with spaces to its fixed length, then type, ASCII flag, gap flag and the 16-bit
  // exec and load addresses.
  Bytes nameBlock = h.Name;
  nameBlock.resize(kCasNameLength, ' ');
  nameBlock.push_back(ToChar(h.FileType));
  nameBlock.push_back(ToChar(h.AsciiFlag));
  nameBlock.push_back(ToChar(h.GapFlag));
  AppendBigEndian16(nameBlock, h.ExecAddress);
  AppendBigEndian16(nameBlock, h.LoadAddress);

  Bytes& out = enc.Cas;
  // Rounds up: with a block limit of M, 2M + 1 bytes of contents need 3 data blocks, and empty
  // contents need none.
  const std::size_t blocks = (enc.Contents.size() + kCasMaxBlockData - 1) / kCasMaxBlockData;
  out.reserve(3 * kCasLeaderLength + 30 + enc.Contents.size() +
              blocks * (6 + (h.GapFlag == kCasGapped ? kCasLeaderLength : 0)));
  out += Leader();
  out += BuildCasBlock(nameBlock, kCasNameBlock);
  out += Leader();
  Bytes gap;
  const std::string_view contents = enc.Contents;
  // The gap is empty before the first data block; on gapped tapes each later data block and the
  // end block are preceded by a leader.
  for (std::size_t pos = 0; pos < contents.size(); pos += kCasMaxBlockData) {
    out += gap;
    out += BuildCasBlock(contents.substr(pos, kCasMaxBlockData), kCasDataBlock);
    if (h.GapFlag == kCasGapped) gap = Leader();
  }
  out += gap;
  // An empty end block closes the file; ReadCasBlock accepts it even when the input ends right
  // after its checksum.
  out += BuildCasBlock({}, kCasEndBlock);
  return enc;
}

// Turns each problem of an encoding into a sentence; the three machine-language problems get the
// actual segment addresses and ranges, the rest the fixed text.
std::vector<std::string> CasEncodingMessages(const CasEncoding& enc, const LanguageState& language) {
  auto tr = [&](CasText text) { return std::string(CasTextOf(text, language)); };
  std::vector<std::string> texts;
  const std::string segments = SegmentList(enc.Segments);
  // Range over segments with bytes, matching LayOut: $0600 (10) and $0700 (16) give "from $0600 to
  // $070F".
  std::uint32_t low = kMemoryEnd, high = 0;
  for (const CasSegment& s : enc.Segments) {
    if (s.Length == 0) continue;
    low = std::min(low, s.Address);
    high = std::max(high, s.Address + s.Length);
  }
  for (CasProblem p : enc.Problems) {
    switch (p) {
      case CasProblem::GapsFilled:
        texts.push_back(tr(CasText::SegmentsOfMachineFile) + segments +
                        tr(CasText::PutAsOneBlockFrom) + Hex4(low) + tr(CasText::To) +
                        Hex4(high - 1) + ": " + std::to_string(enc.FilledBytes) +
                        tr(CasText::GapBytesFilled));
        break;
      case CasProblem::MachineOverIoPage:
        texts.push_back(tr(CasText::NotPutSegmentsWouldReach) + segments +
                        tr(CasText::WouldFillMemoryFrom) + Hex4(low) + tr(CasText::To) +
                        Hex4(high - 1) + tr(CasText::IntoInputOutputPage));
        break;
      case CasProblem::MachineWraps: {
        std::string over;
        // Lists only segments whose end passes $FFFF, such as $FFF0 with 32 bytes.
        for (const CasSegment& s : enc.Segments)
          if (s.Address + s.Length > kMemoryEnd) over += (over.empty() ? "" : ", ") + Hex4(s.Address);
        texts.push_back(tr(CasText::NotPutSegmentRunsPast) + over + tr(CasText::ItsSegments) +
                        segments + ".");
        break;
      }
      default:
        texts.push_back(CasProblemText(p, language));
        break;
    }
  }
  return texts;
}

// Converts in place in the direction the input calls for and returns the other form. A non-CAS
// file is encoded to a CAS image, with data replaced by its unframed contents; a CAS image has its
// first file framed for the target. An empty return means refused, with the reasons added to
// problems.
Bytes ConvertCas(Bytes& data, std::string& name, std::uint16_t& fileType,
                 std::uint16_t& asciiFlag, std::uint16_t& gapFlag, CasTarget target,
                 std::vector<CasProblem>& problems) {
  const std::string stem = CasStem(name);
  if (!IsCasImage(data)) {
    CasEncoding enc = EncodeCas(data, stem, std::nullopt,
                                CasKind{static_cast<std::uint8_t>(fileType), static_cast<std::uint8_t>(asciiFlag)});
    for (CasProblem p : enc.Problems) Note(problems, p);
    // A refused encoding leaves data, name and flags as they were.
    if (enc.Cas.empty()) return {};  // refused
    data = std::move(enc.Contents);
    name = stem + ".CAS";
    // The caller's fileType becomes the CAS type and the flags those written in the name block.
    fileType = kCasTypeCas;
    asciiFlag = enc.Header.AsciiFlag;
    gapFlag = enc.Header.GapFlag;
    return std::move(enc.Cas);
  }
  CasTape tape = ReadCasTape(data);
  for (CasProblem p : tape.Problems) Note(problems, p);
  if (tape.Files.empty()) return {};
  // Only the first file on the tape is converted, whatever damage it carries.
  CasFile file = std::move(tape.Files.front());
  TakeUnknownKind(file, static_cast<std::uint8_t>(fileType), static_cast<std::uint8_t>(asciiFlag),
                  static_cast<std::uint8_t>(gapFlag));
  std::optional<Bytes> wrapped = WrapCasFile(file, target);
  if (!wrapped) {
    Note(problems, CasProblem::NoFileSystem);
    return {};
  }
  // The name comes from the tape name when one was read, otherwise from the input's stem, with the
  // extension of the kind finally chosen.
  name = TapeFileBase(file, stem) + CasExtension(file.FileType);
  fileType = file.FileType;
  asciiFlag = file.AsciiFlag;
  gapFlag = file.GapFlag;
  return std::move(*wrapped);
}

}  // namespace brindle
