// The largest input each conversion can make sense of. A conversion reads
// its file whole; a file larger than its bound cannot be what the
// conversion takes it for, so it is refused before it is read (ReadPcFile)
// instead of taking the memory. Every bound lies well above any file that
// could be legitimate, and each says why.
#pragma once

#include <cstdint>
#include <string_view>

#include "convert/basic/basic_steps.h"
#include "convert/cas/cas_container.h"
#include "convert/picture/coco_max_picture.h"
#include "convert/rom/rom_image.h"
#include "disk/file_io.h"

namespace brindle {

// BASIC -------------------------------------------------------------------

// A tokenised program: its length field holds 16 bits, and no longer
// program fits in the machine's 64 KB. The Dragon's header is the longer.
inline constexpr std::uint64_t kLongestProgram = 0xFFFF;
inline constexpr std::uint64_t kLargestTokenisedProgram = kDragonHeaderSize + kLongestProgram;

// Program text to be tokenised into at most kLongestProgram bytes. Listed,
// each byte of a program stands for at most one keyword of
// kLongestKeyword characters (a line's number, blank and line end take
// fewer for each of the five bytes the line costs), so no listing is longer
// than kLongestListing. Sixteen times that leaves room for any indentation,
// blank lines and notes an editor may add.
inline constexpr std::uint64_t kLongestKeyword = 7;  // RESTORE, STRING$
inline constexpr std::uint64_t kLongestListing = kLongestProgram * kLongestKeyword;
inline constexpr std::uint64_t kLargestProgramText = 16 * kLongestListing;  // 7,339,920

// ROM packs -----------------------------------------------------------------

// The cartridge port shows 16 KB of a pack's ROM at a time; a
// bank-switched pack pages the rest through that window, a bank for each
// value of the byte that selects it (256 at most). A PAK image adds its
// frame.
inline constexpr std::uint64_t kCartridgeWindow = 16 * 1024;
inline constexpr std::uint64_t kCartridgeBanks = 256;
inline constexpr std::uint64_t kLargestRomImage =
    kCartridgeWindow * kCartridgeBanks + kPakFrameSize;

// Pictures ------------------------------------------------------------------

// A CoCo MAX picture file has one size.
inline constexpr std::uint64_t kLargestCocoMaxFile = kPictureFileSize;
// A 128 x 384 picture painted on the PC (PNG or BMP): its pixels take at
// most 384 KiB even at 64 bits a pixel; the rest leaves room for the colour
// profiles, notes and thumbnails paint programs keep beside them.
inline constexpr std::uint64_t kLargestPaintedPicture = 64 * 1024 * 1024;
static_assert(kLargestPaintedPicture > 8 * std::uint64_t{kPictureWidth} * kPictureHeight);

// Cassettes -----------------------------------------------------------------

// The longest cassettes made (C180) play three hours over both sides; a
// machine writes at most 600 bytes a second (every bit a one, 2,400 a
// second, doubled by the speed-up poke). No tape, and so no CAS image of
// one, holds more than kLargestCasImage bytes.
inline constexpr std::uint64_t kLongestCassetteSeconds = 3 * 60 * 60;
inline constexpr std::uint64_t kFastestTapeBytesPerSecond = 600;
inline constexpr std::uint64_t kLargestCasImage =
    kLongestCassetteSeconds * kFastestTapeBytesPerSecond;  // 6,480,000

// The CAS image of a file of fileBytes at its longest: two leaders, the
// name block, its data in blocks of up to 255 bytes each behind a leader of
// its own, and the end block behind a last leader.
inline constexpr std::uint64_t kCasBlockFraming = 6;  // 0x55 0x3C type length ... checksum 0x55
inline constexpr std::uint64_t kCasFixedBytes =
    3 * kCasLeaderLength + 2 * kCasBlockFraming + kCasNameBlockLength;
inline constexpr std::uint64_t kCasGappedBlockBytes =
    kCasLeaderLength + kCasBlockFraming + kCasMaxBlockData;
constexpr std::uint64_t LongestCasOfFile(std::uint64_t fileBytes) {
  const std::uint64_t blocks = (fileBytes + kCasMaxBlockData - 1) / kCasMaxBlockData;
  return kCasFixedBytes + blocks * (kCasLeaderLength + kCasBlockFraming) + fileBytes;
}
// A file put on tape: the largest whose tape fits on the longest cassette
// (far more than any disk of these machines holds).
inline constexpr std::uint64_t kLargestTapeFile =
    (kLargestCasImage - kCasFixedBytes) / kCasGappedBlockBytes * kCasMaxBlockData;
static_assert(LongestCasOfFile(kLargestTapeFile) <= kLargestCasImage);
static_assert(LongestCasOfFile(kLargestTapeFile + kCasMaxBlockData) > kLargestCasImage);

// A WAV file: its RIFF size field holds 32 bits, so none is longer than
// kLargestWavFile bytes. A long tape recorded at a high rate comes near it:
// three hours of 16-bit stereo at 96 kHz take 4.1 GB.
inline constexpr std::uint64_t kLargestWavFile = 8 + std::uint64_t{0xFFFFFFFF};

// What a file can be to a conversion, and the limit it is read within.
enum class ConvertInput {
  TokenisedProgram,
  ProgramText,
  RomImage,
  CocoMaxPicture,
  PaintedPicture,
  WavRecording,
  CasImage,
  FileForTape,
};
ReadLimit InputLimit(ConvertInput input);

// A file's first bytes say "RIFF", a size, "WAVE".
bool StartsAsWav(std::string_view head);

// The limit of a fixed kind of input.
ReadLimitOf LimitAs(ConvertInput input);
// The BASIC conversion: a tokenised program (0xFF or 0x55 first) is
// listed, anything else tokenised.
ReadLimitOf BasicInputLimit();
// A cassette conversion, by what it takes each kind of file for: a WAV
// recording, a CAS image (five 0x55 bytes first), any other file.
ReadLimitOf CassetteInputLimit(ConvertInput wav, ConvertInput cas, ConvertInput other);

}  // namespace brindle
