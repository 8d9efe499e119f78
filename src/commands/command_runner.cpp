#include "commands/command_runner.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "commands/command_messages.h"
#include "commands/line_ends.h"
#include "convert/basic/convert_basic.h"
#include "convert/cas/cas_container.h"
#include "convert/cas/wav_audio.h"
#include "convert/input_bounds.h"
#include "convert/rom/rom_image.h"
#include "core/text.h"
#include "core/ui_text.h"
#include "disk/file_io.h"
#include "disk/file_system_table.h"
#include "disk/image_snapshot.h"
#include "disk/put_file.h"
#include "disk/writer_messages.h"
#include "settings/audio_options.h"

namespace brindle {

namespace {

namespace fs = std::filesystem;

std::string JoinPath(const std::string& folder, const std::string& name) {
  return (fs::path(folder) / name).string();
}

// A PC file's name up to its first ".", as the system gives it.
std::string PcStem(const std::string& path) { return CasStem(fs::path(path).filename().string()); }

bool ChangesImage(CommandAction action, int origin) {
  switch (action) {
    case CommandAction::CopyIntoImage:
    case CommandAction::DeleteImageFiles:
    case CommandAction::ConvertBasicReplacing:
    case CommandAction::ConvertCasInImage:
    case CommandAction::ConvertToCasInImage:
    case CommandAction::EditCycleText:
    case CommandAction::EditCycleHex:
    case CommandAction::PaintCycle:
      return true;
    case CommandAction::ConvertBasic:
    case CommandAction::ConvertLineEnds:
      return origin == kGridOrigin;
    default:
      return false;
  }
}

// The edit and paint cycles: what the user edits is stored into the image.
bool IsEditCycle(CommandAction action) {
  return action == CommandAction::EditCycleText || action == CommandAction::EditCycleHex ||
         action == CommandAction::PaintCycle;
}

// Commands that work on the bytes of each PC file, read before they run.
bool ReadsPcFile(CommandAction action) {
  switch (action) {
    case CommandAction::View:
    case CommandAction::CopyIntoImage:
    case CommandAction::ConvertBasic:
    case CommandAction::ConvertLineEnds:
    case CommandAction::ConvertCas:
    case CommandAction::ConvertToCas:
    case CommandAction::ConvertToWav:
    case CommandAction::ConvertCccPak:
      return true;
    default:
      return false;
  }
}

// Commands that decode a PC file that is a recording.
bool DecodesRecordings(CommandAction action) {
  return action == CommandAction::ConvertToCas;
}

// The most of a PC file a command can make sense of (none for the viewer
// and the line ends, which take any file): a larger one is refused before
// it is read.
ReadLimitOf PcFileLimit(CommandAction action) {
  using In = ConvertInput;
  switch (action) {
    case CommandAction::CopyIntoImage:
      return PutFileLimit();
    case CommandAction::ConvertBasic:
      return BasicInputLimit();
    case CommandAction::ConvertCas:  // a tape is unwrapped, any other file put on one
      return CassetteInputLimit(In::FileForTape, In::CasImage, In::FileForTape);
    case CommandAction::ConvertToCas:
      return CassetteInputLimit(In::WavRecording, In::CasImage, In::FileForTape);
    case CommandAction::ConvertToWav:
      return CassetteInputLimit(In::FileForTape, In::CasImage, In::FileForTape);
    case CommandAction::ConvertCccPak:
      return LimitAs(In::RomImage);
    default:
      return {};
  }
}

// Each damaged file of a tape, told one by one: what is wrong in it and,
// when it is being taken off the tape, whether it was.
void TellDamagedFiles(Session& s, const std::vector<CasFile>& files, bool unwrapping) {
  for (const CasFile& file : files)
    if (!file.Damage.empty())
      s.prompter().ok(CasFileDamageText(file, unwrapping, s.Language), s.AppTitle, PromptIcon::Exclamation);
}

// The file system a tape's file is unwrapped for: the open image's, DECB
// when none is open.
CasTarget CasTargetOf(const Session& s) {
  if (s.Disk.DiskData.empty()) return CasTarget::Decb;
  return FileSystemOf(s).TapeTarget;
}

// Hands every question on and notes that one was asked.
class NotingPrompter : public Prompter {
 public:
  explicit NotingPrompter(Prompter& inner) : inner_(inner) {}
  bool asked() const { return asked_; }

  void ok(std::string_view text, std::string_view title, PromptIcon icon) override {
    asked_ = true;
    inner_.ok(text, title, icon);
  }
  bool okCancel(std::string_view text, std::string_view title, PromptIcon icon) override {
    asked_ = true;
    return inner_.okCancel(text, title, icon);
  }
  bool okCancelDefaultCancel(std::string_view text, std::string_view title,
                             PromptIcon icon) override {
    asked_ = true;
    return inner_.okCancelDefaultCancel(text, title, icon);
  }
  bool yesNo(std::string_view text, std::string_view title, PromptIcon icon) override {
    asked_ = true;
    return inner_.yesNo(text, title, icon);
  }
  bool yesNoDefaultNo(std::string_view text, std::string_view title, PromptIcon icon) override {
    asked_ = true;
    return inner_.yesNoDefaultNo(text, title, icon);
  }
  Answer yesNoCancel(std::string_view text, std::string_view title, PromptIcon icon) override {
    asked_ = true;
    return inner_.yesNoCancel(text, title, icon);
  }
  std::optional<std::string> inputText(std::string_view prompt, std::string_view title,
                                       std::string_view defaultAnswer) override {
    asked_ = true;
    return inner_.inputText(prompt, title, defaultAnswer);
  }
  bool attended() const override { return inner_.attended(); }

 private:
  Prompter& inner_;
  bool asked_ = false;
};

}  // namespace

// A put that was cancelled, or that the image refuses altogether, ends the
// run; a file that did not fit or found no entry only skips itself.
CommandRunner::Flow CommandRunner::FlowAfter(PutOutcome outcome) {
  return outcome == PutOutcome::Cancelled || outcome == PutOutcome::ImageLocked ? Flow::End
                                                                                : Flow::Next;
}

CommandRunner::CommandRunner(Session& session, CommandHost& host, ProgramLauncher& launcher,
                             ImageWriters writers)
    : s_(session), host_(host), launcher_(launcher), writers_(std::move(writers)) {}

void CommandRunner::run(int origin, int menuIndex) {
  PopupOrigin = origin;
  popMenuClick(menuIndex);
}

void CommandRunner::convMenuClick(int index) {
  runAction(ConversionEntryAction(index, PopupOrigin));
}

void CommandRunner::popMenuClick(int index) {
  if (index == kConvertMenuIndex) return;
  runAction(ActionOf(CommandNumber(index, PopupOrigin)));
}

void CommandRunner::runAction(CommandAction action) {
  if (action == CommandAction::None) return;
  switch (action) {
    case CommandAction::DeletePcFiles:
      deletePcFiles();
      return;
    case CommandAction::DeleteImageFiles:
      deleteImageFiles();
      return;
    default:
      break;
  }
  if (PopupOrigin == kGridOrigin)
    runOverRecords(action);
  else
    runOverPcFiles(action);
}

void CommandRunner::runOverPcFiles(CommandAction action) {
  const std::vector<std::string> names = host_.selectedPcFiles();
  if (names.empty()) return;
  if (ChangesImage(action, kPcListOrigin) && !imageAcceptsChanges()) return;
  const std::string folder = host_.pcFolder();
  pcFilesChanged_ = false;
  // Putting several files goes under a progress dialog; Stop puts the image
  // back as it was before the run.
  const bool putting = action == CommandAction::CopyIntoImage && names.size() > 1;
  std::unique_ptr<Progress> shown =
      putting ? host_.startProgress(CommandReportText({CommandReport::PuttingFiles}, s_.Language))
              : nullptr;
  ProgressWatch progress(shown ? *shown : NoProgress());
  std::optional<ImageSnapshot> before;
  const SharedBytes currentFile = s_.CurrentFileData;
  if (putting) before.emplace(s_);
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (!progress.advance(k, names.size())) break;
    const std::string& name = names[k];
    Item item{JoinPath(folder, name), Utf8ToCp1252(name), {}};
    if (ReadsPcFile(action)) {
      std::string path = item.Path;
      if (DecodesRecordings(action)) {
        // A recording is decoded a piece at a time, never read whole.
        const std::unique_ptr<PcFileSource> audio = OpenPcFileSource(s_, path, PcFileLimit(action));
        if (!audio) continue;  // reported by the reader
        if (IsWavFile(audio->read(0, 4))) {
          if (decodeRecording(*audio, item) == Flow::End) break;
          continue;
        }
      }
      PcFileResult read = ReadPcFile(s_, path, s_.CurrentFileData, PcFileLimit(action));
      if (read.Cancelled) break;
      if (!read) continue;  // reported by the reader
    }
    if (perform(action, item) == Flow::End) break;
  }
  shown.reset();
  if (progress.stopped()) {
    before->restore(s_);
    s_.CurrentFileData = currentFile;
    host_.imageRestored();
  }
  if (pcFilesChanged_) host_.refreshPcList();
}

void CommandRunner::runOverRecords(CommandAction action) {
  // The rows' records, taken once: the puts of a run refill the grid.
  std::vector<int> records;
  for (int index : host_.selectedRecords()) {
    const DirEntry* e = s_.entry(index);
    if (e != nullptr && !e->deleted()) records.push_back(index);
  }
  if (records.empty()) return;
  if (ChangesImage(action, kGridOrigin) && !imageAcceptsChanges()) return;
  // An image that takes no files is said so before any program starts, not
  // after the user has done the editing.
  if (IsEditCycle(action) && !imageTakesFiles()) return;
  const std::string folder = imagePcFolder();
  pcFilesChanged_ = false;
  for (int index : records) {
    const DirEntry* e = s_.entry(index);
    if (e == nullptr || e->deleted()) continue;  // replaced earlier in this run
    s_.CurrentEntryIndex = index;
    s_.CurrentFileData = e->Data;
    Item item;
    item.ImageName = TrimRight(e->FullName);
    item.ShownName = item.ImageName;
    if (std::optional<std::string> pcName = SafePcFileName(item.ImageName))
      item.Path = JoinPath(folder, *pcName);
    if (perform(action, item) == Flow::End) break;
  }
  if (pcFilesChanged_) host_.refreshPcList();
}

CommandRunner::Flow CommandRunner::perform(CommandAction action, Item& item) {
  switch (action) {
    case CommandAction::View:
      host_.viewFile(item.Path.empty() ? item.ShownName : item.Path);
      return Flow::Next;
    case CommandAction::TextEditor:
      return launch(ExternalProgram::TextEditor, item);
    case CommandAction::HexEditor:
      return launch(ExternalProgram::HexEditor, item);
    case CommandAction::PaintProgram:
      return launch(ExternalProgram::Paint, item);
    case CommandAction::CopyIntoImage:
      return copyIntoImage(item);
    case CommandAction::CopyToPc:
      return copyToPc(item);
    case CommandAction::ConvertBasic:
      if (PopupOrigin == kGridOrigin) return convertBasicInGrid(item);
      return storeResult(item, convertBasic(s_.CurrentFileData));
    case CommandAction::ConvertLineEnds:
      return convertLineEnds(item);
    case CommandAction::ConvertBasicReplacing:
      return convertBasicReplacing(item);
    case CommandAction::ConvertCas:
      return convertCas(item);
    case CommandAction::ConvertCasInImage:
      return convertCasInImage(item, false);
    case CommandAction::ConvertToCasInImage:
      return convertCasInImage(item, true);
    case CommandAction::ConvertToCas:
      return convertToCas(item);
    case CommandAction::ConvertToWav:
      return convertToWav(item);
    case CommandAction::ConvertCccPak:
      return convertCccPak(item);
    case CommandAction::EditCycleText:
      return editCycle(ExternalProgram::TextEditor, item);
    case CommandAction::EditCycleHex:
      return editCycle(ExternalProgram::HexEditor, item);
    case CommandAction::PaintCycle:
      return paintCycle(item);
    default:
      return Flow::End;
  }
}

CommandRunner::Flow CommandRunner::launch(ExternalProgram program, const Item& item) {
  std::string error = launcher_.open(program, item.Path);
  if (error.empty()) return Flow::Next;
  s_.prompter().ok(error, s_.AppTitle, PromptIcon::Critical);
  return Flow::End;  // the next file would fail the same way
}

CommandRunner::Flow CommandRunner::copyIntoImage(const Item& item) {
  return FlowAfter(putIntoImage(Utf8ToCp1252(item.Path), false, s_.CurrentFileData));
}

CommandRunner::Flow CommandRunner::copyToPc(const Item& item) {
  if (item.Path.empty()) {
    s_.prompter().ok(CommandReportText({CommandReport::NoPcFileName, item.ShownName}, s_.Language),
                     s_.AppTitle, PromptIcon::Exclamation);
    return Flow::Next;
  }
  return writePcFile(item.Path, s_.CurrentFileData);
}

CommandRunner::Flow CommandRunner::convertLineEnds(Item& item) {
  if (!IsLineEndFileName(item.ShownName)) {
    Answer answer = s_.prompter().yesNoCancel(
        CommandReportText({CommandReport::LineEndQuestion, item.ShownName}, s_.Language),
        s_.AppTitle, PromptIcon::Exclamation);
    if (answer == Answer::Cancel) return Flow::End;
    if (answer != Answer::Yes) return Flow::Next;
  }
  return storeResult(item, ToggleLineEnds(s_.CurrentFileData));
}

CommandRunner::Flow CommandRunner::convertBasicInGrid(const Item& item) {
  bool problem = false;
  const Bytes result = convertBasic(s_.CurrentFileData, &problem);
  if (result.empty()) return Flow::Next;  // refused, and said so
  if (problem) {
    MetProblem = true;
    s_.prompter().ok(CommandReportText({CommandReport::NotReplaced, item.ImageName}, s_.Language),
                     s_.AppTitle, PromptIcon::Exclamation);
    return Flow::Next;
  }
  return storeResult(item, result);
}

CommandRunner::Flow CommandRunner::convertBasicReplacing(const Item& item) {
  const int original = s_.CurrentEntryIndex;
  Bytes data = s_.CurrentFileData;
  bool problem = false;
  Bytes result = convertBasic(data, &problem);
  if (result.empty()) return Flow::Next;  // refused, and said so
  if (problem) {
    MetProblem = true;
    s_.prompter().ok(CommandReportText({CommandReport::NotReplaced, item.ImageName}, s_.Language),
                     s_.AppTitle, PromptIcon::Exclamation);
    return Flow::Next;
  }
  s_.CurrentFileData = std::move(result);
  return replaceEntry(original, item.ImageName, s_.CurrentFileData);
}

CommandRunner::Flow CommandRunner::replaceEntry(int original, const std::string& name,
                                                const Bytes& data) {
  // The converted file is stored first, replacing the entry of its name; the
  // original goes only once that worked, so a put that fails loses nothing.
  const PutOutcome outcome = putIntoImage(name, landsOnEntry(original, name), data);
  const int stored = s_.CurrentEntryIndex;
  const DirEntry* old = s_.entry(original);
  if (outcome == PutOutcome::Stored && stored != original && old != nullptr && !old->deleted()) {
    // Stored under another name (the name as stored is upper-cased).
    if (writers_.Delete) writers_.Delete(s_, original);
    s_.CurrentEntryIndex = stored;
    host_.refillGrid();
  }
  return FlowAfter(outcome);
}

bool CommandRunner::landsOnEntry(int index, std::string_view name) {
  const DirEntry* e = s_.entry(index);
  return e != nullptr && !e->deleted() &&
         MakePutName(name, s_.Disk.FileSystemType).FullName == TrimRight(e->FullName);
}

CommandRunner::Flow CommandRunner::unwrapTapeInImage(int original, const Item& item) {
  const DirEntry* e = s_.entry(original);
  if (e == nullptr) return Flow::Next;
  const CasUnwrapping tape =
      UnwrapCasTape(e->Data, CasStem(item.ImageName), CasTargetOf(s_), static_cast<std::uint8_t>(e->FileType),
                    e->Format == 'A' ? kCasAscii : std::uint8_t{0}, 0);
  for (CasProblem p : tape.Problems)
    s_.prompter().ok(CasProblemText(p, s_.Language), s_.AppTitle, PromptIcon::Exclamation);
  TellDamagedFiles(s_, tape.Damaged, true);
  MetProblem = MetProblem || !tape.Damaged.empty();
  if (tape.Files.empty()) return Flow::Next;
  const bool sound = tape.Problems.empty() && tape.Damaged.empty();
  bool allStored = true;
  bool anyStored = false;
  bool replaced = false;
  Flow flow = Flow::Next;
  for (const CasUnwrappedFile& file : tape.Files) {
    // The tape's one file may take the tape's own name only when nothing
    // else stands to be lost with it.
    const bool overwrite = sound && tape.Files.size() == 1 && landsOnEntry(original, file.Name);
    // The entry keeps the file's ASCII flag from the tape.
    const char format = file.Header.AsciiFlag == 0x00 ? 'B' : 'A';
    const PutOutcome outcome = putIntoImage(file.Name, overwrite, file.Data, format);
    if (outcome == PutOutcome::Stored) {
      s_.CurrentFileData = file.Data;
      anyStored = true;
      replaced = replaced || overwrite;
      continue;
    }
    allStored = false;
    flow = FlowAfter(outcome);
    if (flow == Flow::End) break;
  }
  if (replaced) return flow;  // the tape's record now holds its file
  const int stored = s_.CurrentEntryIndex;
  MetProblem = MetProblem || !allStored || !sound;
  if (allStored && sound) {
    if (writers_.Delete) writers_.Delete(s_, original);
    s_.CurrentEntryIndex = stored;
    host_.refillGrid();
    return flow;
  }
  // With nothing stored the image is as it was, and the reasons are shown.
  if (!anyStored) return flow;
  const std::string tapeName = item.ImageName;
  s_.prompter().ok(CommandReportText({allStored ? CommandReport::TapeKeptDamaged
                                                : CommandReport::TapeKeptNotAllStored,
                                      tapeName},
                                     s_.Language),
                   s_.AppTitle, PromptIcon::Exclamation);
  return flow;
}

CommandRunner::Flow CommandRunner::convertCas(const Item& item) {
  if (IsCasImage(s_.CurrentFileData)) {
    // Every file of the tape goes to the PC, each under its own name.
    const CasUnwrapping tape = UnwrapCasTape(s_.CurrentFileData, CasStem(item.ShownName), CasTargetOf(s_));
    for (CasProblem p : tape.Problems)
      s_.prompter().ok(CasProblemText(p, s_.Language), s_.AppTitle, PromptIcon::Exclamation);
    TellDamagedFiles(s_, tape.Damaged, true);
    for (const CasUnwrappedFile& file : tape.Files) {
      const std::optional<std::string> pcName = SafePcFileName(file.Name);
      if (!pcName) {
        s_.prompter().ok(CommandReportText({CommandReport::TapeFileNoPcName}, s_.Language),
                         s_.AppTitle, PromptIcon::Exclamation);
        continue;
      }
      if (writePcFile(JoinPath(host_.pcFolder(), *pcName), file.Data) == Flow::End) return Flow::End;
    }
    return Flow::Next;
  }
  // Every file starts from no type: a CAS image made from the file before
  // must not hand its own type (4) on.
  const CasEncoding enc = wrapOnTape(item);
  if (enc.Cas.empty()) return Flow::Next;  // refused, and said why
  return writePcFile(JoinPath(host_.pcFolder(), PcStem(item.Path) + ".CAS"), enc.Cas);
}

CasEncoding CommandRunner::wrapOnTape(const Item& item) {
  CasEncoding enc;
  if (PopupOrigin == kGridOrigin) {
    // The entry's type and ASCII flag, where the file system keeps them
    // (a DragonDOS type is only a guess from the extension).
    const DirEntry* e = s_.entry(s_.CurrentEntryIndex);
    std::optional<CasKind> recorded;
    if (e != nullptr && FileSystemOf(s_).KeepsTypeAndFormat)
      recorded = CasKind{static_cast<std::uint8_t>(e->FileType), e->Format == 'A' ? kCasAscii : std::uint8_t{0}};
    enc = EncodeCas(s_.CurrentFileData, item.ImageName, std::nullopt, recorded);
  } else {
    enc = EncodeCas(s_.CurrentFileData, CasNameOfPcFile(item.Path));
  }
  for (const std::string& text : CasEncodingMessages(enc, s_.Language))
    s_.prompter().ok(text, s_.AppTitle, PromptIcon::Exclamation);
  return enc;
}

bool CommandRunner::audioTonesTaken() {
  const std::vector<AudioOptionChange> refused = RefusedAudioTones(s_.IniLines);
  if (refused.empty()) return true;
  s_.prompter().ok(RefusedAudioTonesText(refused, s_.Language), s_.AppTitle, PromptIcon::Exclamation);
  return false;
}

CommandRunner::Flow CommandRunner::decodeRecording(const Item& item) {
  MemoryByteSource input(s_.CurrentFileData);
  return decodeRecording(input, item);
}

CommandRunner::Flow CommandRunner::decodeRecording(ByteSource& input, const Item& item) {
  // Audio is read whatever the settings.
  std::string path = item.Path;
  std::vector<WavProblem> problems;
  std::vector<CasFile> files;
  Bytes result;
  if (!underProgress(CommandReport::ReadingAudio, [&](Progress& progress) {
        result = ConvertCasWav(input, path, AudioSettingsFromLines(s_.IniLines), problems, &files,
                               progress);
      }))
    return Flow::End;
  for (WavProblem p : problems)
    s_.prompter().ok(WavProblemText(p, s_.Language), s_.AppTitle, PromptIcon::Exclamation);
  TellDamagedFiles(s_, files, false);
  if (result.empty()) return Flow::Next;
  return writePcFile(path, result);
}

bool CommandRunner::underProgress(CommandReport label, const std::function<void(Progress&)>& work) {
  std::unique_ptr<Progress> shown = host_.startProgress(CommandReportText({label}, s_.Language));
  ProgressWatch progress(shown ? *shown : NoProgress());
  work(progress);
  return !progress.stopped();
}

CommandRunner::Flow CommandRunner::convertToCas(const Item& item) {
  if (IsWavFile(s_.CurrentFileData)) return decodeRecording(item);
  if (IsCasImage(s_.CurrentFileData)) return tellAlreadyOnTape(item);
  return convertCas(item);
}

CommandRunner::Flow CommandRunner::tellAlreadyOnTape(const Item& item) {
  std::string text =
      CommandReportText({CommandReport::AlreadyOnTape, item.ShownName}, s_.Language);
  const std::pair<ConversionEntry, std::string_view> entries[] = {
      {ConversionEntry::FromTape, Tr(s_.Language, "-> .BAS.DAT.BIN.TXT", "-> ORIGINAL")},
      {ConversionEntry::ToWav, "-> WAV"}};
  for (const auto& [entry, builtIn] : entries) {
    const std::string caption = host_.conversionCaption(entry);
    text += kLineBreak + (caption.empty() ? std::string(builtIn) : caption);
  }
  s_.prompter().ok(text, s_.AppTitle, PromptIcon::Information);
  return Flow::Next;
}

CommandRunner::Flow CommandRunner::convertToWav(const Item& item) {
  if (s_.CurrentFileData.empty()) {
    // Nothing to play: neither a tape nor audio.
    s_.prompter().ok(WavProblemText(WavProblem::NotCasOrWav, s_.Language), s_.AppTitle,
                     PromptIcon::Exclamation);
    return Flow::Next;
  }
  if (!audioTonesTaken()) return Flow::Next;
  // A file that is not a tape yet goes onto one first.
  Bytes cas = s_.CurrentFileData;
  if (!IsCasImage(cas)) {
    cas = wrapOnTape(item).Cas;
    if (cas.empty()) return Flow::Next;  // refused, and said why
  }
  const std::optional<std::string> pcName = PopupOrigin == kGridOrigin
                                                ? SafePcFileName(CasStem(item.ImageName) + ".WAV")
                                                : std::optional<std::string>(PcStem(item.Path) + ".WAV");
  if (!pcName) return Flow::Next;
  const std::string folder = PopupOrigin == kGridOrigin ? imagePcFolder() : host_.pcFolder();
  std::string path = JoinPath(folder, *pcName);
  std::vector<WavProblem> problems;
  Bytes wav;
  if (!underProgress(CommandReport::MakingAudio, [&](Progress& progress) {
        wav = ConvertCasWav(cas, path, AudioSettingsFromLines(s_.IniLines), problems, nullptr,
                            progress);
      }))
    return Flow::End;
  for (WavProblem p : problems)
    s_.prompter().ok(WavProblemText(p, s_.Language), s_.AppTitle, PromptIcon::Exclamation);
  if (wav.empty()) return Flow::Next;
  return writePcFile(path, wav);
}

CommandRunner::Flow CommandRunner::convertCasInImage(const Item& item, bool wrapOnly) {
  const int original = s_.CurrentEntryIndex;
  const DirEntry* e = s_.entry(original);
  if (e == nullptr) return Flow::Next;
  if (IsCasImage(e->Data))
    return wrapOnly ? tellAlreadyOnTape(item) : unwrapTapeInImage(original, item);
  const CasEncoding enc = wrapOnTape(item);
  if (enc.Cas.empty()) return Flow::Next;  // refused, and said why
  s_.CurrentFileData = enc.Cas;
  return replaceEntry(original, CasStem(item.ImageName) + ".CAS", enc.Cas);
}

CommandRunner::Flow CommandRunner::convertCccPak(const Item& item) {
  std::string path = item.Path;
  std::vector<RomProblem> problems;
  const Bytes result = ConvertCccPak(s_.CurrentFileData, path, problems);
  for (RomProblem p : problems)
    s_.prompter().ok(RomProblemText(p, s_.Language), s_.AppTitle, PromptIcon::Exclamation);
  if (result.empty()) return Flow::Next;
  return writePcFile(path, result);
}

CommandRunner::Flow CommandRunner::storeResult(const Item& item, const Bytes& result) {
  if (result.empty()) return Flow::Next;  // the converter refused and said why
  if (PopupOrigin == kGridOrigin) return FlowAfter(putIntoImage(item.ImageName, true, result));
  return writePcFile(item.Path, result);
}

PutOutcome CommandRunner::putIntoImage(std::string_view name, bool overwrite, const Bytes& data, char format) {
  if (!writers_.Put) return PutOutcome::ImageLocked;
  const PutOutcome outcome = writers_.Put(s_, name, overwrite, data, format);
  if (outcome == PutOutcome::Stored) host_.refillGrid();
  return outcome;
}

CommandRunner::Flow CommandRunner::writePcFile(const std::string& path, Bytes data) {
  std::string target = path;
  PcFileResult written = WritePcFile(s_, target, data, kNoCreateQuestion);
  if (written.Cancelled) return Flow::End;
  if (written) pcFilesChanged_ = true;
  return Flow::Next;
}

void CommandRunner::deletePcFiles() {
  const std::vector<std::string> names = host_.selectedPcFiles();
  if (names.empty()) return;
  if (names.size() > 1 &&
      !s_.prompter().okCancel(CommandMessage(s_, kMsgDeleteFiles) + std::to_string(names.size()),
                              s_.AppTitle, PromptIcon::Question))
    return;
  const std::string folder = host_.pcFolder();
  std::string failures;
  bool deleted = false;
  for (const std::string& name : names) {
    const std::string path = JoinPath(folder, name);
    if (names.size() == 1 && !s_.prompter().okCancel(CommandMessage(s_, kMsgDeleteFile) +
                                                         kLineBreak + Utf8ToCp1252(path),
                                                     s_.AppTitle, PromptIcon::Question))
      return;
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(path, ec)))
      ec = std::make_error_code(std::errc::is_a_directory);
    else if (!fs::remove(path, ec) && !ec)
      ec = std::make_error_code(std::errc::no_such_file_or_directory);
    if (ec)
      failures += kLineBreak + Utf8ToCp1252(path) + ": " + Utf8ToCp1252(ec.message());
    else
      deleted = true;
  }
  if (!failures.empty())
    s_.prompter().ok(CommandReportText({CommandReport::NotDeleted, failures}, s_.Language),
                     s_.AppTitle, PromptIcon::Critical);
  if (deleted) host_.refreshPcList();
}

void CommandRunner::deleteImageFiles() {
  std::vector<int> records;
  for (int index : host_.selectedRecords()) {
    const DirEntry* e = s_.entry(index);
    if (e != nullptr && !e->deleted()) records.push_back(index);
  }
  if (records.empty() || !imageAcceptsChanges()) return;
  const std::size_t n = records.size();
  if (n > 1 && !s_.prompter().okCancel(CommandReportText({CommandReport::DeleteFilesQuestion,
                                                          CommandMessage(s_, kMsgDeleteFiles), n},
                                                         s_.Language),
                                       s_.AppTitle, PromptIcon::Question))
    return;
  bool deleted = false;
  for (int index : records) {
    const DirEntry* e = s_.entry(index);
    if (e == nullptr || e->deleted()) continue;
    if (n == 1 &&
        !s_.prompter().okCancel(CommandMessage(s_, kMsgDeleteFile) + kLineBreak +
                                    Utf8ToCp1252(host_.pcFolder()) + "/" + TrimRight(e->FullName),
                                s_.AppTitle, PromptIcon::Question))
      break;
    s_.CurrentEntryIndex = index;
    if (writers_.Delete && writers_.Delete(s_, index)) deleted = true;
  }
  if (deleted) host_.refillGrid();
}

bool CommandRunner::imageAcceptsChanges() {
  if (s_.Disk.DiskData.empty()) {
    s_.prompter().ok(CommandReportText({CommandReport::NoImageOpen}, s_.Language), s_.AppTitle,
                     PromptIcon::Exclamation);
    return false;
  }
  if (std::string refusal = WriteRefusalReason(s_); !refusal.empty()) {
    s_.prompter().ok(refusal, s_.AppTitle, PromptIcon::Exclamation);
    return false;
  }
  return true;
}

bool CommandRunner::imageTakesFiles() {
  const FileSystemOps& fs = FileSystemOf(s_);
  std::string refusal = fs.PutRefusal(s_);
  if (refusal.empty() && !fs.Put) refusal = WriteRefusalReason(s_);
  if (refusal.empty()) return true;
  s_.prompter().ok(refusal, s_.AppTitle, PromptIcon::Exclamation);
  return false;
}

Bytes CommandRunner::convertBasic(Bytes& data, bool* problem) {
  const BasicDialect textDialect = s_.Disk.DiskData.empty()
                                       ? BasicDialect::Coco
                                       : (FileSystemOf(s_).CocoBasic ? BasicDialect::Coco : BasicDialect::Dragon);
  NotingPrompter prompter(s_.prompter());
  Bytes result = ConvertBasicAuto(data, textDialect, prompter, BasicMessagesOf(s_));
  if (problem != nullptr) *problem = prompter.asked();
  return result;
}

std::string CommandRunner::imagePcFolder() {
  return s_.Disk.PcFolder.empty() ? host_.pcFolder() : s_.Disk.PcFolder;
}

}  // namespace brindle
