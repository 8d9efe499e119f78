// CAS cassette images: the bytes a CoCo or Dragon writes to tape, as a
// string of leaders (128 bytes of 0x55) and blocks
//   0x55 0x3C type length data... checksum 0x55
// where the checksum is type + length + every data byte, modulo 256. A file
// on tape is a name block (type 0), its data blocks (type 1, up to 255 bytes
// each) and an end-of-file block (type 255, no data); a tape may hold
// several files one after the other.
//
// Encoding wraps a DECB or DragonDOS file into a CAS image of one file;
// decoding unwraps every file of a CAS image into files for the file system
// of the open image. Damage (a bad checksum, a block cut short) is collected
// as kinds and reported once by the caller; nothing here reads past the end
// of its input.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/cas_target.h"
#include "core/language_state.h"

namespace brindle {

inline constexpr std::uint8_t kCasSync = 0x55;
inline constexpr std::uint8_t kCasBlockMark = 0x3C;
inline constexpr std::size_t kCasLeaderLength = 128;
inline constexpr std::size_t kCasMaxBlockData = 255;

inline constexpr std::uint8_t kCasNameBlock = 0x00;
inline constexpr std::uint8_t kCasDataBlock = 0x01;
inline constexpr std::uint8_t kCasEndBlock = 0xFF;

// Name block data: 15 bytes.
//   offset size field
//     0     8   file name, left-aligned, filled with spaces
//     8     1   file type: 0 BASIC, 1 data, 2 machine language, 3 text
//     9     1   ASCII flag: 0x00 tokenised or machine code, 0xFF ASCII
//    10     1   gap flag: 0x00 continuous, 0xFF a leader before every later block
//    11     2   execution address (big-endian)
//    13     2   load address (big-endian)
// Both CoCo and Dragon tapes keep the execution address first.
inline constexpr std::size_t kCasNameLength = 8;
inline constexpr std::size_t kCasNameBlockLength = 15;
inline constexpr std::size_t kCasNameTypeOffset = 8;
inline constexpr std::size_t kCasNameAsciiOffset = 9;
inline constexpr std::size_t kCasNameGapOffset = 10;
inline constexpr std::size_t kCasNameExecOffset = 11;
inline constexpr std::size_t kCasNameLoadOffset = 13;

inline constexpr std::uint8_t kCasTypeBasic = 0;
inline constexpr std::uint8_t kCasTypeData = 1;
inline constexpr std::uint8_t kCasTypeMachine = 2;
inline constexpr std::uint8_t kCasTypeText = 3;
inline constexpr std::uint8_t kCasTypeCas = 4;  // what an encoded file becomes

inline constexpr std::uint8_t kCasAscii = 0xFF;
inline constexpr std::uint8_t kCasGapped = 0xFF;

// What can go wrong reading or writing a tape; reported once each.
enum class CasProblem {
  NoBlock,         // no 0x55 0x3C anywhere in the input
  BadChecksum,     // a block's checksum or closing byte is wrong (block still used)
  TruncatedBlock,  // the input ends inside a block
  BadBinFile,      // a file of no known kind that starts as machine language, but whose
                   // segments and postamble do not add up to the file: put on tape byte
                   // for byte as data
  NotMachineFile,     // refused: machine language (type 2) given for a file that is no
                      // machine-language file
  NotTokenisedBasic,  // refused: tokenised BASIC (type 0, not ASCII) given for a file that
                      // does not start as tokenised BASIC
  NoFileSystem,    // the open image's file system keeps no tape files (OS-9, FLEX)
  GapsFilled,      // a machine-language file's segments laid out as one block, the gaps
                   // between them filled with zeros
  MachineOverIoPage,  // refused: laid out as one block its segments would reach $FF00
  MachineWraps,       // refused: a segment runs past $FFFF
  Count               // not a problem: the number of kinds above
};

// The message for a problem, in the chosen language (Windows-1252).
std::string CasProblemText(CasProblem problem, const LanguageState& language);

// The pieces the tape code's messages about a damaged tape file and a
// machine-language file's layout are made of (put together with the file's
// name, its block numbers, its segments and addresses).
enum class CasText {
  // A damaged tape file (CasFileDamageText).
  TapeFileNamed,
  TapeFileWithoutName,
  TapeFileNameNotRead,
  And,
  DataBlock,
  DataBlocks,
  FailedItsChecksum,
  FailedTheirChecksum,
  DataKeptAsRead,
  WasCutShort,
  WereCutShort,
  AudioLostBefore,
  NameBlockDamaged,
  NameBlockCutShort,
  NameBlockHoldsOnly,
  OfItsFifteenBytes,
  AudioBeforeFirstBlock,
  AudioAfterDataBlock,
  BlocksMayBeMissing,
  ItsNameBlock,
  ItsDataBlock,
  Its,
  CountedDataBlocks,
  NoEndBlockFollows,
  AllDataMissing,
  DataMayBeIncomplete,
  AudioLostAfter,
  NotTakenOffTape,
  // A machine-language file's layout (CasEncodingMessages).
  SegmentsOfMachineFile,
  PutAsOneBlockFrom,
  To,
  GapBytesFilled,
  NotPutSegmentsWouldReach,
  WouldFillMemoryFrom,
  IntoInputOutputPage,
  NotPutSegmentRunsPast,
  ItsSegments,
  Count  // not a text: the number of kinds above
};

// The text of a kind in the chosen language (Windows-1252); the one place
// the tape code's texts are kept.
std::string_view CasTextOf(CasText text, const LanguageState& language);

// One block taken from a stream.
struct CasBlock {
  std::uint8_t Type = 0;
  Bytes Data;
  bool ChecksumOk = true;  // false also when the block is cut short
  bool Truncated = false;
};

// The bytes of one block of the given type; data beyond 255 bytes is not
// written.
Bytes BuildCasBlock(std::string_view data, std::uint8_t blockType);

// Takes the first block out of `stream`: finds the first 0x55 0x3C, reads
// the block, and leaves `stream` holding what follows its checksum byte.
// Its checksum holds when the checksum byte is right and a 0x55 follows it
// (an empty block may also end the input).
// nullopt (and an empty stream) when there is no further block header.
std::optional<CasBlock> ReadCasBlock(std::string_view& stream);

// True when the bytes start with five 0x55 bytes (a CAS image).
bool IsCasImage(std::string_view data);

// What went wrong in one file of a tape.
enum class CasFileFault {
  BadNameBlock,  // its name block failed its checksum (name, type and addresses as read)
  ShortNameBlock,  // its name block is short of its type: written short, or cut short (Block: the
                   // bytes it holds; 0 when it was cut in the audio, so that none can be trusted)
  BadDataBlock,  // a data block failed its checksum (its data is used as read)
  CutDataBlock,  // a data block was cut short in the audio (filled out with zeros to its length)
  LostSignal,    // audio within the file could not be read: data blocks may be missing
  LostBefore,    // audio just before the file could not be read: its name block or a file may be missing
  LostAfter,     // audio after the tape's last file could not be read: a file may be missing
  NoEndBlock,    // the tape ends, or another file starts, before its end-of-file block
};
struct CasFileDamage {
  CasFileFault Fault = CasFileFault::NoEndBlock;
  std::size_t Block = 0;  // the data block concerned, counted from 1; for LostSignal and
                          // NoEndBlock the number of data blocks read before it
  bool operator==(const CasFileDamage&) const = default;
};

// A place in a tape read from audio where signal was lost, as an offset in
// the CAS bytes made. With BlockCut the block that starts there was cut
// short; otherwise signal that held no readable block stood there.
struct CasLoss {
  std::size_t At = 0;
  bool BlockCut = false;
};

// One file of a tape.
struct CasFile {
  bool HasNameBlock = false;
  bool KindKnown = false;  // its name block gave its type, flags and addresses
  std::string Name;  // name block's name without trailing spaces (Windows-1252); empty when
                     // the block does not hold the whole name
  std::uint8_t FileType = 0;
  std::uint8_t AsciiFlag = 0;
  std::uint8_t GapFlag = 0;
  std::uint16_t ExecAddress = 0;
  std::uint16_t LoadAddress = 0;
  Bytes Contents;  // the data blocks' bytes, in order
  std::size_t DataBlocks = 0;
  // Where its end-of-file block starts in the bytes read; none when no
  // sound one ended it.
  std::optional<std::size_t> EndBlockAt;
  std::vector<CasFileDamage> Damage;  // in tape order

  // True when data of the file is known to be missing: a block cut short,
  // lost signal or no end-of-file block.
  bool DataMissing() const;
};

struct CasTape {
  std::vector<CasFile> Files;
  std::vector<CasProblem> Problems;  // each kind once
};

// Every file of a CAS image. A file starts at a name block (or at a data
// block found outside any file) and ends at its end-of-file block or where
// the input ends. Each file carries what went wrong in it; `losses` (sorted
// by offset) are the places where the audio the image was read from could
// not be read.
CasTape ReadCasTape(std::string_view cas, std::span<const CasLoss> losses = {});

// What went wrong in a file of a tape, naming the file and its blocks, in
// the chosen language (Windows-1252); empty for a sound file. `unwrapping`:
// the file is being taken off the tape, and one whose data is missing is not.
std::string CasFileDamageText(const CasFile& file, bool unwrapping, const LanguageState& language);

// The file a tape file becomes on the target file system:
//   DECB: ASCII BASIC and data as they are; tokenised BASIC as 0xFF, length,
//         program; machine language as one segment (preamble, data,
//         postamble) at the tape's load and execution addresses.
//   DragonDOS: tokenised BASIC and machine language behind a Dragon header;
//         everything else as it is.
// nullopt for the other file systems.
std::optional<Bytes> WrapCasFile(const CasFile& file, CasTarget target);

// ".BAS", ".DAT", ".BIN", ".TXT", ".CAS" for types 0 to 4, nothing above.
std::string CasExtension(unsigned fileType);

// The name before the first "." of its file-name part (a folder before it
// keeps its dots).
std::string CasStem(std::string_view name);

// Every file of a tape made into files for the target file system, named
// by the tape (the stem given for a file without a name block or with a
// blank name, "_" when that is blank too; leading dots, which would hide the
// file, become "_") with the extension of its type; a name met again on the
// same tape gets "_2", "_3"... before its extension. Files whose kind the
// tape does not give (no name block, or one short of its type) take the type
// and flags given, unless they would gain bytes by them (machine language's
// segments, tokenised BASIC's header): then they are data, byte for byte.
// A file whose data is missing (see CasFile::DataMissing) is not made:
// it would pass for the whole file. For CasTarget::Other no file is made and
// NoFileSystem is noted.
struct CasUnwrappedFile {
  std::string Name;  // Windows-1252
  Bytes Data;
  CasFile Header;    // as read, without its contents
};
struct CasUnwrapping {
  std::vector<CasUnwrappedFile> Files;
  std::vector<CasProblem> Problems;  // each kind once; a damaged block of a file is in Damaged instead
  std::vector<CasFile> Damaged;      // every file with damage, without contents; one whose
                                     // data is missing has no entry in Files
};
CasUnwrapping UnwrapCasTape(std::string_view cas, std::string_view stem, CasTarget target,
                            std::uint8_t fileType = kCasTypeData, std::uint8_t asciiFlag = 0,
                            std::uint8_t gapFlag = 0);

// The name a PC file takes on tape, from its name or path as the system
// gives it (UTF-8): the file-name part in Windows-1252, a character that
// has no Windows-1252 form becoming "?", so that the 8-byte cut never falls
// inside a character. Bytes that are not UTF-8 are kept as they are.
std::string CasNameOfPcFile(std::string_view pcName);

// The type and ASCII flag a file goes on tape with.
struct CasKind {
  std::uint8_t FileType = kCasTypeData;
  std::uint8_t AsciiFlag = 0x00;
};

// One segment of a DECB machine-language file.
struct CasSegment {
  std::uint32_t Address = 0;
  std::uint32_t Length = 0;
};

// A file made into a tape. Cas is empty when the file was refused
// (MachineOverIoPage, MachineWraps, NotMachineFile, NotTokenisedBasic).
struct CasEncoding {
  Bytes Cas;
  Bytes Contents;  // the file without its header (what went onto the tape)
  CasFile Header;  // the name block's values
  std::vector<CasProblem> Problems;
  std::vector<CasSegment> Segments;  // a machine-language file's, in file order
  std::size_t FilledBytes = 0;       // zeros put between its segments
};

// Wraps a file into a CAS image of one file. `name` is Windows-1252; the
// name block takes it up to its first "." and at most 8 characters.
//
// A file is taken for one of these kinds only when its framing checks out:
//   DECB machine language: one or more segments (0x00, length, load
//     address, that many bytes) and a postamble 0xFF 0x00 0x00 execution
//     address that ends the file. The segments go on tape as one block from
//     the lowest address, the gaps between them zero-filled (GapsFilled); a
//     block that would reach $FF00 (the input/output page) or a segment that
//     runs past $FFFF is refused.
//   Tokenised CoCo BASIC: 0xFF and a length that counts the rest of the file.
//   Dragon file: 0x55, type 1 (BASIC) or 2 (machine code), load address,
//     a length that counts the rest of the file, execution address, 0xAA.
// A kind `given` (the user's choice for this file) is honoured: the file
// goes on tape with that type and ASCII flag, its header taken off only when
// it is of that kind. Without one a file of a kind above goes as that kind,
// ASCII BASIC text (0x0D first) as type 0 with the ASCII flag, and any other
// file with the kind its directory entry `recorded`, else as data. Whatever
// is not taken for one of the kinds above goes on tape byte for byte; but a
// file given or recorded as machine language (type 2) or as tokenised BASIC
// (type 0 without the ASCII flag) that is not one is refused
// (NotMachineFile, NotTokenisedBasic): taken off the tape it would get the
// framing of its type, bytes it never had.
CasEncoding EncodeCas(std::string_view data, std::string_view name,
                      std::optional<CasKind> given = std::nullopt,
                      std::optional<CasKind> recorded = std::nullopt);

// The messages for what wrapping a file met, in the chosen language
// (Windows-1252), one for each problem: those of a machine-language file
// name its segments, the gaps filled and where its block would reach.
std::vector<std::string> CasEncodingMessages(const CasEncoding& encoding,
                                             const LanguageState& language);

// One file made into a tape, or a tape's first file taken out: a CAS image
// (five 0x55 bytes first) is decoded into its first file, anything else is
// encoded. (The cassette command takes every file of a tape out through
// UnwrapCasTape.)
//   Encoding (EncodeCas with the type and ASCII flag passed in as the
//   recorded kind): `data` becomes the file without its header, `name` the stem
//   followed by ".CAS", `fileType` 4, `asciiFlag` and `gapFlag` those of the
//   name block. A refused file gives an empty result and changes nothing.
//   Decoding: `data` is left alone; `name` becomes the tape's name (or the
//   stem given, without a name block) followed by the extension of its type;
//   the flags those of the name block.
// Problems found are appended to `problems`. An empty result for a tape with
// no file for the target.
Bytes ConvertCas(Bytes& data, std::string& name, std::uint16_t& fileType,
                 std::uint16_t& asciiFlag, std::uint16_t& gapFlag, CasTarget target,
                 std::vector<CasProblem>& problems);

}  // namespace brindle
