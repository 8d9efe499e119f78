#include "ui/file_menu_actions.h"

#include <system_error>

#include "core/atomic_file.h"
#include "core/text.h"
#include "disk/access_retry.h"
#include "disk/analysis.h"
#include "disk/blank_image.h"
#include "disk/commit.h"
#include "disk/file_io.h"
#include "ui/grid_rows.h"

namespace brindle {
namespace {

constexpr const char* kNewFileTitle = "Crear archivo nuevo";
constexpr const char* kOpenTitle = "Seleccione el Archivo";
constexpr const char* kOpenExtension = "DSK";

// Pattern-list positions that New leaves out of its filter.
constexpr std::size_t kNotImagePatterns[] = {3, 4};

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec);
}

std::string PathText(const std::filesystem::path& p) { return p.string(); }

void ReportDmkRefusal(Session& s) {
  s.prompter().ok(
      "A DMK image cannot be saved over its file; use Save As to write its sectors to a new "
      "file.",
      s.AppTitle, PromptIcon::Exclamation);
}

// The image is now its own saved copy.
void MarkSaved(Session& s, Bytes written) {
  s.Disk.SavedFile = std::move(written);
  s.Disk.Dirty = false;
  s.Disk.RecordsChanged = false;
}

// Writes a whole file, offering to try again when access is denied; every
// failure is reported.
FileResult WriteWholeFile(Session& s, const std::filesystem::path& path, const Bytes& bytes) {
  return RunWithAccessRetry(s, [&] { return WriteFileAtomically(path, bytes); });
}

}  // namespace

std::string PatternOf(std::string_view item) {
  const std::size_t colon = item.find(':');
  if (colon == std::string_view::npos || colon + 2 > item.size()) return {};
  return std::string(item.substr(colon + 2));
}

std::string NewFileFilter(const std::vector<std::string>& patternItems) {
  std::string filter;
  for (std::size_t i = 0; i < patternItems.size(); ++i) {
    if (i == kNotImagePatterns[0] || i == kNotImagePatterns[1]) continue;
    if (!filter.empty()) filter += "|";
    filter += patternItems[i] + "|" + PatternOf(patternItems[i]);
  }
  return filter;
}

std::string CurrentPatternFilter(std::string_view patternText) {
  return std::string(patternText) + "|" + PatternOf(patternText);
}

bool HasUnsavedChanges(const Session& s) {
  if (s.Disk.Dirty || s.Disk.RecordsChanged) return true;
  // The sectors read from a DMK file never equal the track file itself; the
  // window keeps such an image's change state in Disk.Dirty.
  if (IsDmkImage(s)) return false;
  return ImageIsDirty(s.Disk);
}

bool IsDmkImage(const Session& s) { return s.Container == ImageContainer::Dmk; }

std::optional<std::filesystem::path> NewImageFile(Session& s, FileDialogs& dialogs,
                                                  const NewDiskChoices& choices,
                                                  const PcBrowserPlace& place) {
  // Refuse before asking for a file, so that nothing is written.
  if (std::string refusal = NewDiskRefusal(choices, s.Language); !refusal.empty()) {
    s.prompter().ok(refusal, s.AppTitle, PromptIcon::Exclamation);
    return std::nullopt;
  }

  FileDialogRequest request;
  request.Folder = place.Folder;
  request.DefaultExtension = DefaultExtension(choices.Format);
  request.Title = kNewFileTitle;
  request.Filter = NewFileFilter(place.PatternItems);
  request.FilterIndex = static_cast<int>(choices.Format) + 2;
  std::optional<std::filesystem::path> target = dialogs.save(request);
  if (!target) return std::nullopt;

  const BlankImage blank = BuildBlankImage(choices, s.Language);
  if (!blank) {
    s.prompter().ok(blank.Refusal, s.AppTitle, PromptIcon::Exclamation);
    return std::nullopt;
  }
  if (!WriteWholeFile(s, *target, blank.Image)) return std::nullopt;
  return target;
}

std::optional<std::filesystem::path> ChooseImageToOpen(FileDialogs& dialogs,
                                                       const PcBrowserPlace& place) {
  FileDialogRequest request;
  request.Folder = place.Folder;
  request.DefaultExtension = kOpenExtension;
  request.Title = kOpenTitle;
  request.Filter = CurrentPatternFilter(place.PatternText);
  return dialogs.open(request);
}

CommitOutcome CommitBeforeSaving(Session& s) { return CommitFileSystem(s); }

bool CommitForSave(Session& s, const CommitStep& commit) {
  return !commit || CommitAllowsSave(s, commit(s));
}

bool SaveImage(Session& s, const CommitStep& commit) {
  if (s.Source.Path.empty()) return false;
  // Refused before the commit, so that a refused save changes nothing.
  if (IsDmkImage(s) && !s.Source.IsPartOfHardDisk) {
    ReportDmkRefusal(s);
    return false;
  }
  if (!CommitForSave(s, commit)) return false;
  Bytes image = s.Disk.ImageHeader + s.Disk.DiskData;
  if (!SaveImageToSource(s, image)) return false;
  MarkSaved(s, std::move(image));
  return true;
}

std::optional<std::filesystem::path> SaveImageAs(Session& s, FileDialogs& dialogs,
                                                 const CommitStep& commit,
                                                 const PcBrowserPlace& place) {
  FileDialogRequest request;
  request.Folder = place.Folder;
  request.DefaultExtension = kOpenExtension;
  request.Title = kOpenTitle;
  request.Filter = CurrentPatternFilter(place.PatternText);
  std::optional<std::filesystem::path> target = dialogs.save(request);
  if (!target) return std::nullopt;

  const bool dmk = IsDmkImage(s);
  if (SameFile(*target, s.Source.Path)) {
    // Saving as the file the image came from: a DMK file is never written
    // over, and a hard-disk file only gets its own part back in place.
    if (dmk) {
      ReportDmkRefusal(s);
      return std::nullopt;
    }
    if (s.Source.IsPartOfHardDisk) {
      if (!SaveImage(s, commit)) return std::nullopt;
      return target;
    }
  }

  if (!CommitForSave(s, commit)) return std::nullopt;
  // A DMK image is written as the plain sectors it was read into.
  Bytes image = dmk ? s.Disk.DiskData : s.Disk.ImageHeader + s.Disk.DiskData;
  if (!WriteWholeFile(s, *target, image)) return std::nullopt;
  if (dmk) {
    s.Disk.ImageHeader.clear();
    s.Container = ImageContainer::Plain;
  }
  s.Source = ImageSource{*target, 0, image.size(), false};
  s.Disk.PcFolder = PathText(target->parent_path());
  MarkSaved(s, std::move(image));
  return target;
}

bool ReOpenImage(Session& s) {
  if (s.Source.Path.empty() && s.Disk.SavedFile.empty()) return false;
  s.Disk.DiskData = s.Disk.SavedFile;
  s.Disk.ImageHeader.clear();
  AnalyseImage(s);
  return true;
}

bool ConfirmExit(Session& s) {
  if (!HasUnsavedChanges(s)) return true;
  return s.prompter().okCancel(kUnsavedChangesQuestion, s.AppTitle, PromptIcon::Question);
}

}  // namespace brindle
