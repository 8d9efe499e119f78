#include "commands/edit_cycle.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "commands/command_messages.h"
#include "convert/high_bit_text.h"
#include "convert/picture/bmp_file.h"
#include "convert/picture/coco_max_picture.h"
#include "core/atomic_file.h"
#include "core/text.h"
#include "disk/file_io.h"
#include "disk/put_file.h"

namespace brindle {

namespace fs = std::filesystem;

CycleFolder::CycleFolder() {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) return;
  std::string pattern = (base / "brindlemark-edit-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

CycleFolder::~CycleFolder() {
  if (path_.empty() || kept_) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string CycleFileName(std::string_view imageName, ExternalProgram program) {
  std::string name = SafePcFileName(imageName).value_or("FILE");
  switch (program) {
    case ExternalProgram::TextEditor:
      return name + ".txt";
    case ExternalProgram::HexEditor:
      return name;
    case ExternalProgram::Paint:
      return name + ".bmp";
  }
  return name;
}

Bytes AddLineFeeds(std::string_view text) {
  Bytes out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    out.push_back(c);
    if (c == '\r') out.push_back('\n');
  }
  return out;
}

Bytes RemoveLineFeeds(std::string_view text) {
  Bytes out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    out.push_back(text[i]);
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return out;
}

Bytes NormaliseEditedText(std::string_view edited, std::string_view sent) {
  if (sent.find('\n') != std::string_view::npos) return Bytes(edited);
  Bytes out;
  out.reserve(edited.size());
  for (std::size_t i = 0; i < edited.size(); ++i) {
    if (edited[i] == '\r' && i + 1 < edited.size() && edited[i + 1] == '\n') ++i;
    out.push_back(edited[i] == '\n' ? '\r' : edited[i]);
  }
  const bool sentEndsLine = !sent.empty() && sent.back() == '\r';
  if (!sentEndsLine && !out.empty() && out.back() == '\r') out.pop_back();
  return out;
}

std::string ProgramStartFailure(ExternalProgram program, const LanguageState& language) {
  switch (program) {
    case ExternalProgram::TextEditor:
      return CommandReportText({CommandReport::TextEditorNotStarted}, language);
    case ExternalProgram::HexEditor:
      return CommandReportText({CommandReport::HexEditorNotStarted}, language);
    case ExternalProgram::Paint:
      return CommandReportText({CommandReport::PaintNotStarted}, language);
  }
  return {};
}

std::string EditedFileKeptText(const fs::path& path, const LanguageState& language) {
  return CommandReportText({CommandReport::EditedFileKept, Utf8ToCp1252(path.string())}, language);
}

namespace {

std::string TempFileFailure(const LanguageState& language, const std::string& detail) {
  return CommandReportText({CommandReport::NotHandedOver, Utf8ToCp1252(detail)}, language);
}

std::string ReadBackFailure(const LanguageState& language, const std::string& detail) {
  return CommandReportText({CommandReport::NotReadBack, Utf8ToCp1252(detail)}, language);
}

// How handing a file over to a program ended. Edited: the file came back. A
// file that came back too large to store is kept where the program left it,
// the user told where, and skipped.
enum class HandOver { Edited, SkipFile, EndRun };

CommandFlow KeepEdited(CommandContext& c, CycleFolder& folder, const fs::path& path) {
  folder.keep();
  c.tell(EditedFileKeptText(path, c.session().Language));
  return CommandFlow::Next;
}

// Writes bytes for the program into folder (at path), starts it, waits for
// the user and reads the file back.
HandOver HandOverTo(CommandContext& c, ExternalProgram program, const CommandItem& item,
                    CycleFolder& folder, std::string_view bytes, Bytes& edited, fs::path& path) {
  Session& s = c.session();
  if (folder.path().empty()) {
    c.tell(TempFileFailure(s.Language, "no temporary folder"), PromptIcon::Critical);
    return HandOver::EndRun;
  }
  path = folder.path() / CycleFileName(item.ImageName, program);
  if (FileResult written = WriteFileAtomically(path, bytes); !written) {
    c.tell(TempFileFailure(s.Language, written.Error), PromptIcon::Critical);
    return HandOver::EndRun;
  }
  if (!c.launcher().open(program, path.string()).empty()) {
    c.tell(ProgramStartFailure(program, s.Language), PromptIcon::Critical);
    return HandOver::EndRun;  // the next file would fail the same way
  }
  c.tell(CommandMessage(s, kMsgDoneEditing), PromptIcon::None);
  // A file larger than any disk holds is never read into memory (nor one
  // that grows past that while it is read); the user's work stays where the
  // program saved it.
  const FileResult read =
      ReadWholeFile(path, edited, [](std::string_view) { return kLargestPutFile; });
  if (read) return HandOver::Edited;
  if (read.ErrorNumber == EFBIG) {
    c.report({CommandReport::EditedTooLarge, {}, read.RefusedLength});
    KeepEdited(c, folder, path);
    return HandOver::SkipFile;
  }
  c.tell(ReadBackFailure(s.Language, read.Error));
  return HandOver::SkipFile;
}

// Stores a cycle's result in place of record original; when it is not
// stored, the edited file at path stays and the user is told where.
CommandFlow StoreEdited(CommandContext& c, int original, const Bytes& data, CycleFolder& folder,
                        const fs::path& path) {
  const PutOutcome outcome = c.writers().Replace ? c.writers().Replace(c.session(), original, data)
                                                 : PutOutcome::ImageLocked;
  if (outcome == PutOutcome::Stored) {
    c.host().refillGrid();
    return CommandFlow::Next;
  }
  KeepEdited(c, folder, path);
  return CommandContext::FlowAfter(outcome);
}

}  // namespace

CommandFlow RunEditCycle(CommandContext& c, const CommandItem& item, ExternalProgram program) {
  Session& s = c.session();
  const int original = s.CurrentEntryIndex;
  const DirEntry* e = s.entry(original);
  if (e == nullptr) return CommandFlow::Next;
  const Bytes entryData = e->Data;
  const bool textEditor = program == ExternalProgram::TextEditor;
  const bool basic = e->FileType == 0;
  bool turnedIntoText = false, lineFeeds = false;
  if (textEditor && basic && (e->Format == 'B' || e->Format == '\0')) {
    const Answer answer = s.prompter().yesNoCancel(CommandMessage(s, kMsgConvertToAscii),
                                                   s.AppTitle, PromptIcon::Question);
    if (answer == Answer::Cancel) return CommandFlow::End;
    if (answer == Answer::Yes) {
      Bytes text = c.convertBasic(s.CurrentFileData);
      if (text.empty()) return CommandFlow::Next;  // refused or cancelled: this file is left alone
      s.CurrentFileData = std::move(text);
      turnedIntoText = true;
    }
  }
  if (textEditor && (turnedIntoText || (basic && e->Format == 'A'))) {
    const Answer answer = s.prompter().yesNoCancel(CommandMessage(s, kMsgAddLineFeeds),
                                                   s.AppTitle, PromptIcon::Question);
    if (answer == Answer::Cancel) return CommandFlow::End;
    lineFeeds = answer == Answer::Yes;
  }
  HighBitTextToCr(s.CurrentFileData);
  const Bytes sent = s.CurrentFileData;  // the text as the cycle means it
  const Bytes written = lineFeeds ? AddLineFeeds(sent) : sent;

  CycleFolder folder;
  fs::path handed;
  Bytes edited;
  if (const HandOver h = HandOverTo(c, program, item, folder, written, edited, handed);
      h != HandOver::Edited) {
    return h == HandOver::EndRun ? CommandFlow::End : CommandFlow::Next;
  }
  if (edited == written) return CommandFlow::Next;  // not changed: the image is left alone
  if (lineFeeds) edited = RemoveLineFeeds(edited);
  if (textEditor) edited = NormaliseEditedText(edited, sent);
  if (edited == sent) return CommandFlow::Next;
  if (lineFeeds) {
    Bytes tokens = c.convertBasic(edited);
    // Refused or cancelled: nothing is stored, and the text stays.
    if (tokens.empty()) return KeepEdited(c, folder, handed);
    edited = std::move(tokens);
  }
  s.CurrentFileData = edited;
  if (edited == entryData) return CommandFlow::Next;
  return StoreEdited(c, original, edited, folder, handed);
}

CommandFlow RunPaintCycle(CommandContext& c, const CommandItem& item) {
  Session& s = c.session();
  const int original = s.CurrentEntryIndex;
  const DirEntry* e = s.entry(original);
  if (e == nullptr) return CommandFlow::Next;
  if (!IsPictureFile(e->Data)) {
    c.tell(PictureProblemText(PictureProblem::NotAPictureFile, s.Language));
    return CommandFlow::Next;
  }
  const Bytes entryData = e->Data;
  // Drawn into a canvas of its own, never through the preview's scrolled view.
  const PixelCanvas picture = RenderPictureForPaint(entryData);
  const Bytes sentBytes = *PictureToBytes(picture);

  CycleFolder folder;
  fs::path handed;
  Bytes edited;
  const Bytes sentBitmap = EncodeBmp(picture);
  if (const HandOver h =
          HandOverTo(c, ExternalProgram::Paint, item, folder, sentBitmap, edited, handed);
      h != HandOver::Edited) {
    return h == HandOver::EndRun ? CommandFlow::End : CommandFlow::Next;
  }
  if (edited == sentBitmap) return CommandFlow::Next;  // not changed: the image is left alone
  // A picture that cannot be stored is said so, and the user's bitmap stays.
  const auto refuse = [&](PictureProblem problem) {
    c.tell(PictureProblemText(problem, s.Language));
    return KeepEdited(c, folder, handed);
  };
  // A bitmap of another size is refused from its header, before its pixels
  // are read (a huge one would take all the memory first).
  if (const std::optional<BmpSize> size = ReadBmpSize(edited);
      size && (size->Width != kPictureWidth || size->Height != kPictureHeight))
    return refuse(PictureProblem::WrongSize);
  const std::optional<PixelCanvas> canvas = DecodeBmp(edited);
  if (!canvas) return refuse(PictureProblem::Unreadable);
  const std::optional<Bytes> bytes = PictureToBytes(*canvas);
  if (!bytes) return refuse(PictureProblem::WrongSize);
  if (*bytes == sentBytes) return CommandFlow::Next;  // not changed: the image is left alone
  s.CurrentFileData = AssemblePictureFile(entryData, *bytes);
  return StoreEdited(c, original, s.CurrentFileData, folder, handed);
}

}  // namespace brindle
