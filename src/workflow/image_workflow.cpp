#include "workflow/image_workflow.h"

#include <system_error>

#include "core/atomic_file.h"
#include "core/file_stamp.h"
#include "core/text.h"
#include "disk/access_retry.h"
#include "disk/analysis.h"
#include "core/ui_text.h"
#include "disk/containers/container_table.h"
#include "disk/file_io.h"

namespace brindle {
namespace {

// Why an image converted from its file when read is not saved over it.
std::string NotSavedOverItsFile(const Session& s) {
  return ContainerProblemText({ContainerProblem::NotSavedOverItsFile}, s.Language);
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec);
}

// The bytes of the file an image is written to: the data alone (without a
// header), or the header and data put together in withHeader.
std::string_view FileImage(const Session& s, const Bytes& header, Bytes& withHeader) {
  if (header.empty()) return s.Disk.DiskData;
  withHeader = header + s.Disk.DiskData;
  return withHeader;
}

// After an analysis or a save: what IsDirty compares an image converted from
// its file (DMK) with.
void KeepDmkBaseline(Session& s) {
  s.Disk.DmkBaseline.clear();
  if (!ContainerOf(s).SavedOverItsFile)
    s.Disk.DmkBaseline = s.Disk.ImageHeader + s.Disk.DiskData;
  s.Disk.DiskData.forgetComparison();
}

// The image is now its own saved copy: `written` is the header and data as
// written, kept apart only when there is a header.
void MarkSaved(Session& s, Bytes written) {
  if (s.Disk.ImageHeader.empty())
    s.Disk.DiskData.keepAsSaved();
  else
    s.Disk.DiskData.keepAsSaved(std::move(written));
  s.Disk.RecordsChanged = false;
  KeepDmkBaseline(s);
}

// Asks whether to write over what another program made of the file.
bool AskToWriteOverOthersChanges(Session& s) {
  const std::string path = Utf8ToCp1252(s.Source.Path.string());
  return s.prompter().yesNoDefaultNo(
      ImagePromptText(ImagePrompt::kChangedByAnother, s.Language, path), s.AppTitle,
      PromptIcon::Exclamation);
}

// True when the save may write over the file the image came from: it is
// still what it was when it was read or last saved (or it is gone, so that
// nothing of another program's is lost), or the user says to write over
// what another program made of it. Asked before the commit, so that No
// leaves everything as it was.
bool MayWriteOverSource(Session& s) {
  if (!s.Source.Stamp) return true;
  const std::optional<FileStamp> now = FileStampAt(s.Source.Path);
  if (!now || *now == *s.Source.Stamp) return true;
  return AskToWriteOverOthersChanges(s);
}

// The save did not go on: the user would not write over another program's
// changes.
SaveOutcome KeptOthersChanges() {
  SaveOutcome o;
  o.Refused = true;
  o.Error = "The file was changed by another program; it was not written over.";
  return o;
}

// After a write: the file as it now stands is what a later save compares
// with.
void StampWritten(Session& s) { s.Source.Stamp = FileStampAt(s.Source.Path); }

SaveOutcome Refuse(Session& s, std::string reason) {
  s.prompter().ok(reason, s.AppTitle, PromptIcon::Exclamation);
  SaveOutcome o;
  o.Refused = true;
  o.Error = std::move(reason);
  return o;
}

// Runs the commit; false (the reason shown and kept in o) when it refused
// and the save must stop.
bool Commit(Session& s, const CommitStep& commit, SaveOutcome& o) {
  if (!commit) return true;
  o.Commit = commit(s);
  if (CommitAllowsSave(s, o.Commit)) return true;
  o.Refused = true;
  o.Error = CommitRefusalText(s, o.Commit);
  return false;
}

SaveOutcome SaveToSource(Session& s, const CommitStep& commit) {
  SaveOutcome o;
  if (s.Source.Path.empty()) return o;
  // Refused before the commit, so that a refused save changes nothing.
  if (!ContainerOf(s).SavedOverItsFile && !s.Source.IsPartOfHardDisk)
    return Refuse(s, NotSavedOverItsFile(s));
  const std::optional<FileStamp> now = s.Source.Stamp ? FileStampAt(s.Source.Path) : std::nullopt;
  const bool asLeft = now && *now == *s.Source.Stamp;
  if (!asLeft && now && !AskToWriteOverOthersChanges(s)) return KeptOthersChanges();
  if (!Commit(s, commit, o)) return o;
  // Nothing changed, here or by another program: the file holds the image
  // already, and writing it again would only change its time.
  if (asLeft && !IsDirty(s)) {
    o.Unchanged = true;
    return o;
  }
  Bytes withHeader;
  const FileResult w = SaveImageToSource(s, FileImage(s, s.Disk.ImageHeader, withHeader));
  o.Written = w.Ok;
  o.Error = w.Error;
  if (w.Ok) {
    MarkSaved(s, std::move(withHeader));
    StampWritten(s);
  }
  return o;
}

}  // namespace

std::string ImagePromptText(ImagePrompt kind, const LanguageState& language,
                            std::string_view path) {
  const auto text = [&language](std::string_view english, std::string_view spanish) {
    return std::string(Tr(language, english, spanish));
  };
  switch (kind) {
    case ImagePrompt::kNewFileTitle:
      return text("Create a new file", "Crear archivo nuevo");
    case ImagePrompt::kOpenTitle:
      return text("Select the file", "Seleccione el Archivo");
    case ImagePrompt::kCloseUnsaved:
      return text("The open image has unsaved changes; close and lose them?",
                  "La imagen abierta tiene cambios sin grabar, \xBF"
                  "cerrar y perderlos?");
    case ImagePrompt::kRevertUnsaved:
      return text("The open image has unsaved changes; read it again and lose them?",
                  "La imagen abierta tiene cambios sin grabar, \xBFvolver a leerla y "
                  "perderlos?");
    case ImagePrompt::kChangedByAnother:
      return text("Another program has changed the file ",
                  "Otro programa ha modificado el archivo ") +
             std::string(path) +
             text(
                 " since it was opened or last saved here. Saving now replaces what that "
                 "program wrote with this image. Save anyway?",
                 " desde que se abri\xF3 o se grab\xF3 aqu\xED por \xFAltima vez. Si graba "
                 "ahora, lo que escribi\xF3 ese programa se sustituye por esta imagen. \xBF"
                 "Grabar de todos modos?");
    case ImagePrompt::Count:
      break;
  }
  return {};
}

void OpenImage(Session& s, Bytes file, ImageSource source) {
  OpenImage(s, std::make_shared<const Bytes>(std::move(file)), std::move(source));
}

void OpenImage(Session& s, SharedBytesPtr file, ImageSource source) {
  s.Source = std::move(source);
  // The bytes as read are both the working image and its saved copy until
  // the first change.
  s.Disk.DiskData.assignShared(std::move(file));
  s.Disk.DiskData.keepAsSaved();
  AnalyseImage(s);
  KeepDmkBaseline(s);
}

bool OpenImageFile(Session& s, const std::filesystem::path& path) {
  std::string used = path.string();
  Bytes data;
  PcFileResult read = OpenImageSource(s, used, data);
  if (!read) return false;
  OpenImage(s, std::move(data), read.Source);
  return true;
}

bool IsDirty(const Session& s) {
  if (s.Disk.RecordsChanged) return true;
  // Compared byte by byte only when the bytes changed since the last time.
  return !s.Disk.DiskData.withHeaderEquals(
      s.Disk.ImageHeader,
      ContainerOf(s).SavedOverItsFile ? s.Disk.DiskData.saved() : s.Disk.DmkBaseline);
}

bool IsDmkImage(const Session& s) { return s.Container == ImageContainer::Dmk; }

CommitOutcome CommitBeforeSaving(Session& s) { return CommitFileSystem(s); }

bool SaveImage(Session& s, const CommitStep& commit) {
  return static_cast<bool>(SaveToSource(s, commit));
}

SaveOutcome SaveImageTo(Session& s, const std::filesystem::path& target, const CommitStep& commit,
                        DeniedAccess deniedAccess) {
  const ContainerOps& container = ContainerOf(s);
  if (SameFile(target, s.Source.Path)) {
    // Saving as the file the image came from: a file converted when read
    // (DMK) is never written over, a hard-disk file only gets its own part
    // back in place, and another program's changes are not written over
    // unasked.
    if (!container.SavedOverItsFile) return Refuse(s, NotSavedOverItsFile(s));
    if (s.Source.IsPartOfHardDisk) return SaveToSource(s, commit);
    if (!MayWriteOverSource(s)) return KeptOthersChanges();
  }

  SaveOutcome o;
  if (!Commit(s, commit, o)) return o;
  // The file as the container puts it back together (a DMK image as plain
  // sectors).
  SavedContainer saved = container.PutBack(s.Disk.ImageHeader, s.Disk.Sides);
  Bytes withHeader;
  const std::string_view image = FileImage(s, saved.Header, withHeader);
  const FileResult w =
      deniedAccess == DeniedAccess::AskToRetry
          ? RunWithAccessRetry(s, [&] { return WriteFileAtomically(target, image); })
          : WriteFileAtomically(target, image);
  o.Written = w.Ok;
  o.Error = w.Error;
  if (!w.Ok) return o;
  s.Disk.ImageHeader = std::move(saved.Header);
  s.Container = saved.Container;
  s.Source = ImageSource{target, 0, image.size(), false, {}};
  s.Disk.PcFolder = target.parent_path().string();
  MarkSaved(s, std::move(withHeader));
  StampWritten(s);
  return o;
}

bool RevertImage(Session& s) {
  if (s.Source.Path.empty() && s.Disk.DiskData.saved().empty()) return false;
  s.Disk.DiskData.revertToSaved();
  s.Disk.ImageHeader.clear();
  AnalyseImage(s);
  s.Disk.RecordsChanged = false;
  KeepDmkBaseline(s);
  return true;
}

}  // namespace brindle
