// image-inspect cas PCFILE --out OUT [--type N] [--ascii]
// image-inspect uncas CASFILE --out FOLDER [--fs decb|dragon]
// image-inspect wav CASFILE --out OUT [--settings INIFILE]
//
// `cas` decodes WAV cassette audio into a CAS image, reading the recording
// a piece at a time: exit 1, nothing written, when no file of a tape was
// heard; exit 1 when blocks were misread, cut short or lost, the CAS still
// written with the blocks heard (a file whose data is missing without its
// end-of-file block). Any other file is wrapped into a CAS image as the
// cassette command does: a DECB machine-language file, tokenised BASIC or a
// Dragon file whose framing checks out goes as that kind, ASCII BASIC text
// (0x0D first) as such, any other file byte for byte as data. --type (and
// --ascii) give the kind instead, and it is honoured; but type 2 for a file
// that is no machine-language file, and type 0 without --ascii for one that
// is not tokenised BASIC, are refused: taken off the tape, the file would
// gain the header of its type. A machine-language file that cannot go on
// tape is refused too (exit 1, nothing written).
// `wav` synthesises the audio of a CAS image with the [Audio Options] of
// the settings file given (the defaults without one); a sample rate or a
// tone whose audio would not read back is refused (exit 1, nothing written).
// `uncas` writes every file of a tape into FOLDER, made for a DECB image
// (the default) or a DragonDOS image, and lists them on stdout; a file whose
// type the tape does not give is written as data, byte for byte; a file whose
// data is missing is not written, and a damaged tape exits 1. Problems go
// to stderr in the program's language.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "convert/cas/cas_container.h"
#include "convert/cas/wav_audio.h"
#include "convert/input_bounds.h"
#include "core/text.h"
#include "core/ui_text.h"
#include "disk/file_io.h"
#include "settings/audio_options.h"
#include "settings/ini_store.h"
#include "tools/inspect/command.h"
#include "tools/inspect/conversion_runner.h"

namespace brindle::inspect {
namespace {

// Each damaged file of a tape, naming its blocks.
void ReportDamage(const std::vector<CasFile>& files, bool unwrapping) {
  std::vector<const CasFile*> damaged;
  for (const CasFile& file : files)
    if (!file.Damage.empty()) damaged.push_back(&file);
  ReportProblems(damaged, [&](const CasFile* file, const LanguageState& language) {
    return CasFileDamageText(*file, unwrapping, language);
  });
}

int RunCas(const std::vector<std::string>& args) {
  unsigned type = 0;
  bool typeGiven = false;
  const ConversionForm form{
      .Command = "cas",
      .Usage = "usage: image-inspect cas PCFILE --out OUT [--type N] [--ascii]\n",
      .Options = {{"--type",
                   [&](const std::string& t) {
                     if (t.empty() || t.size() > 3 ||
                         t.find_first_not_of("0123456789") != std::string::npos) {
                       std::fprintf(stderr, "image-inspect cas: bad type '%s'\n", t.c_str());
                       return false;
                     }
                     type = static_cast<unsigned>(std::stoul(t) & 0xFF);
                     typeGiven = true;
                     return true;
                   }}},
      .Flags = {"--ascii"}};
  return RunConversion(args, form, [&](const ConversionRun& run) {
    const bool ascii = run.has("--ascii");
    // A recording is decoded, a piece at a time; any other file, a tape
    // included, is read whole and goes on tape.
    const ReadLimitOf limit = CassetteInputLimit(
        ConvertInput::WavRecording, ConvertInput::FileForTape, ConvertInput::FileForTape);
    const std::unique_ptr<ByteSource> input = run.open(limit);
    if (!input) return 1;
    if (IsWavFile(input->read(0, 4))) {
      std::string name = run.Path;
      std::vector<WavProblem> problems;
      std::vector<CasFile> files;
      const Bytes cas = ConvertCasWav(*input, name, AudioSettings{}, problems, &files);
      ReportProblems(problems, WavProblemText);
      ReportDamage(files, false);
      if (cas.empty()) return 1;
      if (!run.write(cas)) return 1;
      std::printf("%zu bytes, %zu files\n", cas.size(), ReadCasTape(cas).Files.size());
      // A tape read with faults is written as read, but it is no success.
      const bool damaged =
          std::find(problems.begin(), problems.end(), WavProblem::DamagedBlocks) != problems.end();
      return damaged ? 1 : 0;
    }
    const Bytes data(input->read(0, static_cast<std::size_t>(input->size())));
    if (input->failed()) return 1;
    std::optional<CasKind> given;
    if (typeGiven || ascii)
      given = CasKind{static_cast<std::uint8_t>(type), ascii ? kCasAscii : std::uint8_t{0}};
    const CasEncoding enc = EncodeCas(data, CasNameOfPcFile(run.Path), given);
    ReportTexts([&](const LanguageState& language) { return CasEncodingMessages(enc, language); });
    if (enc.Cas.empty()) return 1;  // refused
    if (!run.write(enc.Cas)) return 1;
    std::printf("%s type %u ascii %02X gap %02X exec %04X load %04X length %zu\n",
                Cp1252ToUtf8(enc.Header.Name).c_str(), enc.Header.FileType, enc.Header.AsciiFlag,
                enc.Header.GapFlag, enc.Header.ExecAddress, enc.Header.LoadAddress,
                enc.Contents.size());
    return 0;
  });
}

int RunUncas(const std::vector<std::string>& args) {
  CasTarget target = CasTarget::Decb;
  const ConversionForm form{
      .Command = "uncas",
      .Usage = "usage: image-inspect uncas CASFILE --out FOLDER [--fs decb|dragon]\n",
      .Options = {OneOf<CasTarget>("--fs", "image-inspect uncas: unknown file system",
                                   {{"decb", CasTarget::Decb}, {"dragon", CasTarget::DragonDos}},
                                   target)}};
  return RunConversion(args, form, [&](const ConversionRun& run) {
    Bytes data;
    if (!run.read(data, LimitAs(ConvertInput::CasImage))) return 1;
    std::error_code ec;
    std::filesystem::create_directories(run.Out, ec);
    if (ec) {
      std::fprintf(stderr, "image-inspect uncas: %s: %s\n", run.Out.c_str(), ec.message().c_str());
      return 1;
    }
    const std::string stem = CasStem(std::filesystem::path(run.Path).filename().string());
    const CasUnwrapping tape = UnwrapCasTape(data, stem, target);
    ReportProblems(tape.Problems, CasProblemText);
    ReportDamage(tape.Damaged, true);
    std::set<std::string> used;
    // A damaged tape is no success, even where its files were written as read.
    int status = tape.Problems.empty() && tape.Damaged.empty() ? 0 : 1;
    for (const CasUnwrappedFile& file : tape.Files) {
      const std::string ext = CasExtension(file.Header.FileType);
      std::string chosen = SafePcFileName(file.Name).value_or(*SafePcFileName("_" + ext));
      // Names the tape kept apart can meet once made safe for the PC.
      const std::string base = chosen.substr(0, chosen.size() - ext.size());
      for (int k = 2; !used.insert(chosen).second; ++k)
        chosen = base + "_" + std::to_string(k) + ext;
      if (!run.write((std::filesystem::path(run.Out) / chosen).string(), file.Data)) {
        status = 1;
        continue;
      }
      const CasFile& h = file.Header;
      std::printf("%s type %u ascii %02X gap %02X exec %04X load %04X length %zu\n", chosen.c_str(),
                  h.FileType, h.AsciiFlag, h.GapFlag, h.ExecAddress, h.LoadAddress,
                  file.Data.size());
    }
    return status;
  });
}

int RunWav(const std::vector<std::string>& args) {
  const ConversionForm form{
      .Command = "wav",
      .Usage = "usage: image-inspect wav CASFILE --out OUT [--settings INIFILE]\n",
      .Options = {{"--settings"}}};
  return RunConversion(args, form, [](const ConversionRun& run) {
    const std::string settingsPath = run.value("--settings").value_or("");
    Bytes data, settingsText;
    if (!run.read(data, LimitAs(ConvertInput::CasImage))) return 1;
    if (!settingsPath.empty() && !run.read(settingsPath, settingsText, {})) return 1;
    const std::vector<std::string> lines = SplitSettingsLines(settingsText);
    const AudioSettings settings = AudioSettingsFromLines(lines);
    std::string name = run.Path;
    std::vector<WavProblem> problems;
    if (IsWavFile(data)) {
      // Audio is read into a tape by `cas`.
      ReportTexts([](const LanguageState& language) {
        return std::vector<std::string>{std::string(
            Tr(language, "The file is WAV audio: wav wants a CAS image (cas turns audio into one)",
               "El archivo es audio WAV: wav necesita una imagen CAS (cas convierte el audio en "
               "una)"))};
      });
      return 1;
    }
    if (const std::vector<AudioOptionChange> refused = RefusedAudioTones(lines); !refused.empty()) {
      ReportTexts([&](const LanguageState& language) {
        return std::vector<std::string>{RefusedAudioTonesText(refused, language)};
      });
      return 1;
    }
    const Bytes wav = IsCasImage(data) ? ConvertCasWav(data, name, settings, problems) : Bytes();
    if (!IsCasImage(data)) problems.push_back(WavProblem::NotCasOrWav);
    ReportProblems(problems, WavProblemText);
    if (wav.empty()) return 1;
    if (!run.write(wav)) return 1;
    std::printf("%u Hz %u-bit %u channel(s), %zu bytes\n", settings.SampleRate,
                settings.BitsPerSample, settings.NumChannels, wav.size());
    return 0;
  });
}

const InspectCommandRegistrar kCas(
    {"cas", "PCFILE --out OUT [--type N] [--ascii]  (WAV audio to CAS, any other file wrapped into CAS)",
     &RunCas});
const InspectCommandRegistrar kWav(
    {"wav", "CASFILE --out OUT [--settings INIFILE]  (cassette audio of a CAS image)", &RunWav});
const InspectCommandRegistrar kUncas(
    {"uncas", "CASFILE --out FOLDER [--fs decb|dragon]  (every file of a CAS image)", &RunUncas});

}  // namespace
}  // namespace brindle::inspect
