// How the context commands read PC files: whole, whatever their size, with
// no drive question (that belongs to opening an image); a file larger than
// anything its command can make sense of is refused before it is read; a
// file that may not be read is said and skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "command_fixture.h"
#include "convert/cas/cas_container.h"
#include "convert/cas/wav_audio.h"
#include "convert/input_bounds.h"
#include "disk/put_file.h"
#include "support/denied_read.h"

namespace brindle::test {
namespace {

namespace fs = std::filesystem;

// A file of `size` bytes that starts with `head` and costs no disk.
void MakeSparseFile(const fs::path& p, std::uint64_t size, std::string_view head) {
  WriteAll(p, head);
  fs::resize_file(p, size);
}

TEST_F(CommandTest, EachCommandRefusesAPcFileAboveItsBoundBeforeReadingIt) {
  const std::string wav("RIFF\xFF\xFF\xFF\xFFWAVEfmt ", 16);
  const std::string cas(16, '\x55');
  const std::string decb("\x00\x00\x10\x0E\x00", 5);
  auto conv = [this](int entry) { return [this, entry] { runner().convMenuClick(entry); }; };
  auto pop = [this](int entry) { return [this, entry] { runner().popMenuClick(entry); }; };
  struct Case {
    const char* What;
    std::function<void()> Run;
    std::uint64_t Size;
    std::string Head;
    std::string ReadAs;
  };
  const Case cases[] = {
      {"BASIC, tokenised", conv(0), kLargestTokenisedProgram + 1, "\xFF",
       "a tokenised BASIC program"},
      {"BASIC, text", conv(0), kLargestProgramText + 1, "10 PRINT", "the text of a BASIC program"},
      {"-> .BAS, a tape", conv(3), kLargestCasImage + 1, cas, "a CAS cassette image"},
      {"-> .BAS, a file", conv(3), kLargestTapeFile + 1, decb, "a file for a cassette"},
      {"-> .BAS, a recording", conv(3), kLargestTapeFile + 1, wav, "a file for a cassette"},
      {"-> CAS, a recording", conv(4), kLargestWavFile + 1, wav, "a WAV recording"},
      {"-> CAS, a 4 GiB file", conv(4), std::uint64_t{4} << 30, decb, "a file for a cassette"},
      {"-> WAV, a file", conv(5), kLargestTapeFile + 1, decb, "a file for a cassette"},
      {"-> WAV, a tape", conv(5), kLargestCasImage + 1, cas, "a CAS cassette image"},
      {"CCC <-> PAK", conv(8), kLargestRomImage + 1, "", "a ROM pack image"},
      {"copy into the image", pop(kCopyMenuIndex), kLargestPutFile + 1, "", "a file for a disk"},
  };
  openImage({});
  runner().PopupOrigin = kPcListOrigin;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    MakeSparseFile(dir / "big.in", c.Size, c.Head);
    host.SelectedFiles = {"big.in"};
    prompter.expectOk("Too large to be read as " + c.ReadAs + ": " + std::to_string(c.Size) +
                      " bytes, and no more than ");
    c.Run();
    EXPECT_TRUE(prompter.done());
    EXPECT_TRUE(fakeWriters.Puts.empty());
    EXPECT_EQ(host.PcListRefreshes, 0);
    fs::remove(dir / "big.in");
    int written = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
      written += e.is_regular_file();
    EXPECT_EQ(written, 0);
  }
}

// A file larger than a hard-disk image's threshold is no image here: the
// commands read it whole and never ask which drive. A long recording is
// decoded to its end.
TEST_F(CommandTest, ALargePcFileIsReadWholeWithoutTheDriveQuestion) {
  const Bytes tape = EncodeCas("\r10 PRINT\r", "LONG").Cas;
  std::vector<WavProblem> problems;
  AudioSettings settings;
  const Bytes sound = SynthesizeWav(tape, settings, problems).substr(44);
  const std::uint64_t size = kHardDiskThreshold + 1'000'000;
  // The tape comes after a long silence, which only a whole read reaches.
  const std::uint64_t soundAt = size - sound.size();
  MakeSparseFile(dir / "long.wav", soundAt,
                 WavHeader(settings, static_cast<std::uint32_t>(size - 44)));
  std::ofstream(dir / "long.wav", std::ios::binary | std::ios::app) << sound;
  host.SelectedFiles = {"long.wav"};
  runner().PopupOrigin = kPcListOrigin;
  runner().convMenuClick(4);  // "-> CAS"
  const CasTape decoded = ReadCasTape(ReadAll(dir / "long.CAS"));
  ASSERT_EQ(decoded.Files.size(), 1u);
  EXPECT_EQ(decoded.Files[0].Contents, "\r10 PRINT\r");

  runner().popMenuClick(0);  // View
  ASSERT_EQ(host.ViewedData.size(), 1u);
  EXPECT_EQ(host.ViewedData[0].size(), size);
  EXPECT_TRUE(prompter.shown().empty());
}

// A PC file that may not be read is said (the window offers to try again)
// and skipped; the other files of the run go on.
TEST_F(CommandTest, APcFileThatMayNotBeReadIsSaidAndSkipped) {
  openImage({});
  writePcFile("secret.bin", "SECRET");
  writePcFile("open.bin", "OPEN");
  DeniedRead denied(dir / "secret.bin");
  host.SelectedFiles = {"secret.bin", "open.bin"};
  prompter.expectOkCancel("Error!!! 13 Cannot open", false);
  runner().run(kPcListOrigin, kCopyMenuIndex);
  ASSERT_EQ(fakeWriters.Puts.size(), 1u);
  EXPECT_EQ(fakeWriters.Puts[0].Data, "OPEN");
}

}  // namespace
}  // namespace brindle::test
