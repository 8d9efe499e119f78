#include "commands/conversion_commands.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "commands/line_ends.h"
#include "convert/cas/cas_container.h"
#include "convert/cas/wav_audio.h"
#include "convert/rom/rom_image.h"
#include "core/text.h"
#include "core/ui_text.h"
#include "disk/file_io.h"
#include "disk/file_system_table.h"
#include "settings/audio_options.h"

namespace brindle {

namespace {

// The BASIC conversion of data for an image's file; nothing when the
// converter refused (and said why) or met a problem, which is said: the
// file is then kept as it is.
std::optional<Bytes> ConvertForImage(CommandContext& c, Bytes& data, const CommandItem& item) {
  bool problem = false;
  Bytes result = c.convertBasic(data, &problem);
  if (result.empty()) return std::nullopt;  // refused, and said so
  if (problem) {
    c.MetProblem = true;
    c.report({CommandReport::NotReplaced, item.ImageName});
    return std::nullopt;
  }
  return result;
}

}  // namespace

CommandFlow RunConvertBasic(CommandContext& c, const CommandItem& item) {
  Session& s = c.session();
  if (!c.fromGrid()) return c.storeResult(item, c.convertBasic(s.CurrentFileData));
  const std::optional<Bytes> result = ConvertForImage(c, s.CurrentFileData, item);
  if (!result) return CommandFlow::Next;
  return c.storeResult(item, *result);
}

CommandFlow RunConvertBasicReplacing(CommandContext& c, const CommandItem& item) {
  Session& s = c.session();
  const int original = s.CurrentEntryIndex;
  Bytes data = s.CurrentFileData;
  std::optional<Bytes> result = ConvertForImage(c, data, item);
  if (!result) return CommandFlow::Next;
  s.CurrentFileData = std::move(*result);
  return c.replaceEntry(original, item.ImageName, s.CurrentFileData);
}

CommandFlow RunConvertLineEnds(CommandContext& c, const CommandItem& item) {
  Session& s = c.session();
  if (!IsLineEndFileName(item.ShownName)) {
    Answer answer = s.prompter().yesNoCancel(
        CommandReportText({CommandReport::LineEndQuestion, item.ShownName}, s.Language),
        s.AppTitle, PromptIcon::Exclamation);
    if (answer == Answer::Cancel) return CommandFlow::End;
    if (answer != Answer::Yes) return CommandFlow::Next;
  }
  return c.storeResult(item, ToggleLineEnds(s.CurrentFileData));
}

CommandFlow RunConvertCccPak(CommandContext& c, const CommandItem& item) {
  Session& s = c.session();
  std::string path = item.Path;
  std::vector<RomProblem> problems;
  const Bytes result = ConvertCccPak(s.CurrentFileData, path, problems);
  for (RomProblem p : problems) c.tell(RomProblemText(p, s.Language));
  if (result.empty()) return CommandFlow::Next;
  return c.writePcFile(path, result);
}

// ---- Cassettes -------------------------------------------------------------

namespace {

// A PC file's name up to its first ".", as the system gives it.
std::string PcStem(const std::string& path) {
  return CasStem(std::filesystem::path(path).filename().string());
}

// Each damaged file of a tape, told one by one: what is wrong in it and,
// when it is being taken off the tape, whether it was.
void TellDamagedFiles(CommandContext& c, const std::vector<CasFile>& files, bool unwrapping) {
  for (const CasFile& file : files)
    if (!file.Damage.empty()) c.tell(CasFileDamageText(file, unwrapping, c.session().Language));
}

// The file system a tape's file is unwrapped for: the open image's, DECB
// when none is open.
CasTarget CasTargetOf(const Session& s) {
  if (s.Disk.DiskData.empty()) return CasTarget::Decb;
  return FileSystemOf(s).TapeTarget;
}

// The current file wrapped into a tape as image-inspect's cas wraps it,
// what it met shown: from the PC list under the name the PC file takes on
// tape; from the grid under the entry's name, the entry's type and format
// (where the file system keeps them) standing for a file of no recognised
// kind. No tape when refused.
CasEncoding WrapOnTape(CommandContext& c, const CommandItem& item) {
  Session& s = c.session();
  CasEncoding enc;
  if (c.fromGrid()) {
    // The entry's type and ASCII flag, where the file system keeps them
    // (a DragonDOS type is only a guess from the extension).
    const DirEntry* e = s.entry(s.CurrentEntryIndex);
    std::optional<CasKind> recorded;
    if (e != nullptr && FileSystemOf(s).KeepsTypeAndFormat)
      recorded = CasKind{static_cast<std::uint8_t>(e->FileType), e->Format == 'A' ? kCasAscii : std::uint8_t{0}};
    enc = EncodeCas(s.CurrentFileData, item.ImageName, std::nullopt, recorded);
  } else {
    enc = EncodeCas(s.CurrentFileData, CasNameOfPcFile(item.Path));
  }
  for (const std::string& text : CasEncodingMessages(enc, s.Language)) c.tell(text);
  return enc;
}

// True when the synthesis takes the settings' sample rate and tones; when
// their audio would not read back, false and the reason shown.
bool AudioTonesTaken(CommandContext& c) {
  Session& s = c.session();
  const std::vector<AudioOptionChange> refused = RefusedAudioTones(s.IniLines);
  if (refused.empty()) return true;
  c.tell(RefusedAudioTonesText(refused, s.Language));
  return false;
}

// "-> CAS" on a file that is a CAS image already: says which entries take
// one, and the run goes on.
CommandFlow TellAlreadyOnTape(CommandContext& c, const CommandItem& item) {
  const LanguageState& language = c.session().Language;
  std::string text = CommandReportText({CommandReport::AlreadyOnTape, item.ShownName}, language);
  const std::pair<ConversionEntry, std::string_view> entries[] = {
      {ConversionEntry::FromTape, Tr(language, "-> .BAS.DAT.BIN.TXT", "-> ORIGINAL")},
      {ConversionEntry::ToWav, "-> WAV"}};
  for (const auto& [entry, builtIn] : entries) {
    const std::string caption = c.host().conversionCaption(entry);
    text += kLineBreak + (caption.empty() ? std::string(builtIn) : caption);
  }
  c.tell(text, PromptIcon::Information);
  return CommandFlow::Next;
}

// Stores every file of the tape in record original; the tape goes only
// when all of them were stored and it read without a fault.
CommandFlow UnwrapTapeInImage(CommandContext& c, int original, const CommandItem& item) {
  Session& s = c.session();
  const DirEntry* e = s.entry(original);
  if (e == nullptr) return CommandFlow::Next;
  const CasUnwrapping tape =
      UnwrapCasTape(e->Data, CasStem(item.ImageName), CasTargetOf(s), static_cast<std::uint8_t>(e->FileType),
                    e->Format == 'A' ? kCasAscii : std::uint8_t{0}, 0);
  for (CasProblem p : tape.Problems) c.tell(CasProblemText(p, s.Language));
  TellDamagedFiles(c, tape.Damaged, true);
  c.MetProblem = c.MetProblem || !tape.Damaged.empty();
  if (tape.Files.empty()) return CommandFlow::Next;
  const bool sound = tape.Problems.empty() && tape.Damaged.empty();
  bool allStored = true;
  bool anyStored = false;
  bool replaced = false;
  CommandFlow flow = CommandFlow::Next;
  for (const CasUnwrappedFile& file : tape.Files) {
    // The tape's one file may take the tape's own name only when nothing
    // else stands to be lost with it.
    const bool overwrite = sound && tape.Files.size() == 1 && c.landsOnEntry(original, file.Name);
    // The entry keeps the file's ASCII flag from the tape.
    const char format = file.Header.AsciiFlag == 0x00 ? 'B' : 'A';
    const PutOutcome outcome = c.putIntoImage(file.Name, overwrite, file.Data, format);
    if (outcome == PutOutcome::Stored) {
      s.CurrentFileData = file.Data;
      anyStored = true;
      replaced = replaced || overwrite;
      continue;
    }
    allStored = false;
    flow = CommandContext::FlowAfter(outcome);
    if (flow == CommandFlow::End) break;
  }
  if (replaced) return flow;  // the tape's record now holds its file
  const int stored = s.CurrentEntryIndex;
  c.MetProblem = c.MetProblem || !allStored || !sound;
  if (allStored && sound) {
    if (c.writers().Delete) c.writers().Delete(s, original);
    s.CurrentEntryIndex = stored;
    c.host().refillGrid();
    return flow;
  }
  // With nothing stored the image is as it was, and the reasons are shown.
  if (!anyStored) return flow;
  const std::string tapeName = item.ImageName;
  c.report({allStored ? CommandReport::TapeKeptDamaged : CommandReport::TapeKeptNotAllStored,
            tapeName});
  return flow;
}

// The entry of a tape is taken apart (or, with wrapOnly, said to be one
// already); any other entry is replaced by a tape of it.
CommandFlow ConvertCasInImage(CommandContext& c, const CommandItem& item, bool wrapOnly) {
  Session& s = c.session();
  const int original = s.CurrentEntryIndex;
  const DirEntry* e = s.entry(original);
  if (e == nullptr) return CommandFlow::Next;
  if (IsCasImage(e->Data))
    return wrapOnly ? TellAlreadyOnTape(c, item) : UnwrapTapeInImage(c, original, item);
  const CasEncoding enc = WrapOnTape(c, item);
  if (enc.Cas.empty()) return CommandFlow::Next;  // refused, and said why
  s.CurrentFileData = enc.Cas;
  return c.replaceEntry(original, CasStem(item.ImageName) + ".CAS", enc.Cas);
}

}  // namespace

CommandFlow RunConvertCas(CommandContext& c, const CommandItem& item) {
  Session& s = c.session();
  if (IsCasImage(s.CurrentFileData)) {
    // Every file of the tape goes to the PC, each under its own name.
    const CasUnwrapping tape = UnwrapCasTape(s.CurrentFileData, CasStem(item.ShownName), CasTargetOf(s));
    for (CasProblem p : tape.Problems) c.tell(CasProblemText(p, s.Language));
    TellDamagedFiles(c, tape.Damaged, true);
    for (const CasUnwrappedFile& file : tape.Files) {
      const std::optional<std::string> pcName = SafePcFileName(file.Name);
      if (!pcName) {
        c.report({CommandReport::TapeFileNoPcName});
        continue;
      }
      if (c.writePcFile(JoinPath(c.host().pcFolder(), *pcName), file.Data) == CommandFlow::End)
        return CommandFlow::End;
    }
    return CommandFlow::Next;
  }
  // Every file starts from no type: a CAS image made from the file before
  // must not hand its own type (4) on.
  const CasEncoding enc = WrapOnTape(c, item);
  if (enc.Cas.empty()) return CommandFlow::Next;  // refused, and said why
  return c.writePcFile(JoinPath(c.host().pcFolder(), PcStem(item.Path) + ".CAS"), enc.Cas);
}

CommandFlow RunConvertCasInImage(CommandContext& c, const CommandItem& item) {
  return ConvertCasInImage(c, item, false);
}

CommandFlow RunConvertToCasInImage(CommandContext& c, const CommandItem& item) {
  return ConvertCasInImage(c, item, true);
}

CommandFlow DecodeRecording(CommandContext& c, ByteSource& input, const CommandItem& item) {
  Session& s = c.session();
  // Audio is read whatever the settings.
  std::string path = item.Path;
  std::vector<WavProblem> problems;
  std::vector<CasFile> files;
  Bytes result;
  if (!c.underProgress(CommandReport::ReadingAudio, [&](Progress& progress) {
        result = ConvertCasWav(input, path, AudioSettingsFromLines(s.IniLines), problems, &files,
                               progress);
      }))
    return CommandFlow::End;
  for (WavProblem p : problems) c.tell(WavProblemText(p, s.Language));
  TellDamagedFiles(c, files, false);
  if (result.empty()) return CommandFlow::Next;
  return c.writePcFile(path, result);
}

CommandFlow RunConvertToCas(CommandContext& c, const CommandItem& item) {
  Session& s = c.session();
  if (IsWavFile(s.CurrentFileData)) {
    MemoryByteSource input(s.CurrentFileData);
    return DecodeRecording(c, input, item);
  }
  if (IsCasImage(s.CurrentFileData)) return TellAlreadyOnTape(c, item);
  return RunConvertCas(c, item);
}

CommandFlow RunConvertToWav(CommandContext& c, const CommandItem& item) {
  Session& s = c.session();
  if (s.CurrentFileData.empty()) {
    // Nothing to play: neither a tape nor audio.
    c.tell(WavProblemText(WavProblem::NotCasOrWav, s.Language));
    return CommandFlow::Next;
  }
  if (!AudioTonesTaken(c)) return CommandFlow::Next;
  // A file that is not a tape yet goes onto one first.
  Bytes cas = s.CurrentFileData;
  if (!IsCasImage(cas)) {
    cas = WrapOnTape(c, item).Cas;
    if (cas.empty()) return CommandFlow::Next;  // refused, and said why
  }
  const std::optional<std::string> pcName = c.fromGrid()
                                                ? SafePcFileName(CasStem(item.ImageName) + ".WAV")
                                                : std::optional<std::string>(PcStem(item.Path) + ".WAV");
  if (!pcName) return CommandFlow::Next;
  const std::string folder = c.fromGrid() ? c.imagePcFolder() : c.host().pcFolder();
  std::string path = JoinPath(folder, *pcName);
  std::vector<WavProblem> problems;
  Bytes wav;
  if (!c.underProgress(CommandReport::MakingAudio, [&](Progress& progress) {
        wav = ConvertCasWav(cas, path, AudioSettingsFromLines(s.IniLines), problems, nullptr,
                            progress);
      }))
    return CommandFlow::End;
  for (WavProblem p : problems) c.tell(WavProblemText(p, s.Language));
  if (wav.empty()) return CommandFlow::Next;
  return c.writePcFile(path, wav);
}

}  // namespace brindle
