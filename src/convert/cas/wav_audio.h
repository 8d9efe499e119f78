// Cassette audio: a CAS image played as the tones a CoCo or Dragon reads
// from its cassette input, in a PCM WAV file, and such audio read back into
// CAS bytes.
//
// Every byte is sent as eight bits, least significant first; every bit is
// one sine cycle, a 0 at the low frequency (1200 Hz) and a 1 at the high
// frequency (2400 Hz). Silence stands before the tape and after its header.
//
// The reader takes PCM audio of 8 to 32 bits at 4,000 to 768,000 samples a
// second, a piece at a time, so that memory stays the same whatever the
// length of the recording; every channel that differs is heard, so that a
// tape on one channel of a stereo file reads. How a channel is heard
// (cycles timed between zero crossings of the band-passed signal, either
// polarity, a 1/0 threshold from each leader, blocks found by their sync
// byte after any 0x55) is told in tape_listener.h; what could not be read
// is told file by file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/cas/cas_container.h"
#include "core/byte_source.h"
#include "core/bytes.h"
#include "core/language_state.h"
#include "core/progress.h"

namespace brindle {

// The synthesis settings of the [Audio Options] section, as the rules of
// settings/audio_values.h make them: a rate or frequency outside its range
// falls back to its default (or the nearer end, for a 1 tone above what the
// rate allows), a level or a silence is brought to the nearer end of its
// range.
struct AudioSettings {
  unsigned SampleRate = 44100;  // 8000 to 96000
  unsigned BitsPerSample = 8;   // 8 or 16
  unsigned NumChannels = 1;     // 1 or 2
  int Volume = 110;             // centre level of the 8-bit wave, 110 to 145
  double Frec1200 = 1200;       // a 0 bit, 1000 to 1200 Hz
  double Frec2400 = 2400;       // a 1 bit, 2000 to 2600 Hz and at most a quarter of the rate
  unsigned SilenceStartMs = 0;     // before the tape, up to 60,000 ms
  unsigned SilenceHeaderMs = 500;  // after the name block, up to 60,000 ms
  unsigned SilenceBlockMs = 0;     // at every later gap (a leader), up to 60,000 ms
};

// The settings from the lines of the settings file: the keys of the
// [Audio Options] section, found as the settings store finds them, each
// value the number at the start of its text ("44100 (Default)" gives 44100)
// as the audio value rules use it. Missing keys keep their defaults.
AudioSettings AudioSettingsFromLines(const std::vector<std::string>& lines);

// One bit's wave: for i = 0, 1, ... while i <= n - 1, the byte
// level + 110 sin(pi + 2 pi i / n), rounded half to even; empty for n < 1.
Bytes SineCycle(double samplesPerCycle, int level);

// The 44-byte header of a PCM WAV file whose samples take dataSize bytes.
Bytes WavHeader(const AudioSettings& settings, std::uint32_t dataSize);

enum class WavProblem {
  NotCasOrWav,    // the input is neither a CAS image nor a WAV file
  NotWav,         // no RIFF/WAVE header
  NoFormat,       // no "fmt " chunk (or one too short)
  NotPcm,         // compressed audio
  BadFormat,      // no channels, an unusable depth or sample rate
  BadBlockAlign,  // block align differs from channels x bytes per sample (the right one is used)
  NoData,         // no "data" chunk
  DataCut,        // the data chunk runs past the end of the file (what is there is read)
  DataToEnd,      // the data chunk's length is 0, or stops short of samples that follow (read to the end)
  FormatLengthWrong,  // a 16-byte format chunk whose length says more (read as 16 bytes)
  TooLong,        // the audio would exceed what a WAV file can hold
  NoBlocks,       // no file of a tape was heard in the audio (nothing is made of it)
  DamagedBlocks,  // blocks read from the audio fail their checksum or are cut short (kept as read)
  Stopped,        // the work was told to stop: nothing was made
  Count           // not a problem: the number of kinds above
};

// The message for a problem, in the chosen language (Windows-1252).
std::string WavProblemText(WavProblem problem, const LanguageState& language);

// The WAV file of a CAS image: start silence, every byte's wave, the header
// silence after the name block (where the first run of 128 0x55 bytes from
// byte 120 on begins) and the block silence where each later such run
// begins (before the leader of a later block of a gapped file, or of
// another file). Empty, with TooLong, past 4 GB. Says how far it has come
// in bytes of the CAS image; empty, with Stopped, when told to stop.
Bytes SynthesizeWav(std::string_view cas, const AudioSettings& settings,
                    std::vector<WavProblem>& problems, Progress& progress = NoProgress());

// The CAS bytes a WAV file holds: the blocks heard, each with the leader
// bytes heard before it, and nothing the audio did not hold (a block cut
// short where more audio follows is filled out to its length with a
// checksum that fails, so that the blocks after it still read). Empty when
// the header cannot be read, when no file of a tape was heard (NoBlocks),
// when told to stop (Stopped), and when the source could not be read to
// its end (it says why itself). `files`, when given, receives the files
// of the tape read, each with what went wrong in it (see
// CasFileDamageText), lost signal included. Says how far it has come in
// bytes of samples.
Bytes DecodeWav(ByteSource& wav, std::vector<WavProblem>& problems, std::vector<CasFile>* files = nullptr,
                Progress& progress = NoProgress());
Bytes DecodeWav(std::string_view wav, std::vector<WavProblem>& problems,
                std::vector<CasFile>* files = nullptr, Progress& progress = NoProgress());

// A WAV file: "RIFF" first (DecodeWav checks the rest of its header).
bool IsWavFile(std::string_view data);

// The cassette audio command's conversion: a WAV file ("RIFF" first) is
// decoded and `name` gets ".CAS"; a CAS image (five 0x55 bytes first) is
// synthesised and `name` gets ".WAV"; anything else gives nothing and
// NotCasOrWav. The extension replaced is that of the name's file-name part.
Bytes ConvertCasWav(ByteSource& data, std::string& name, const AudioSettings& settings,
                    std::vector<WavProblem>& problems, std::vector<CasFile>* files = nullptr,
                    Progress& progress = NoProgress());
Bytes ConvertCasWav(std::string_view data, std::string& name, const AudioSettings& settings,
                    std::vector<WavProblem>& problems, std::vector<CasFile>* files = nullptr,
                    Progress& progress = NoProgress());

}  // namespace brindle
