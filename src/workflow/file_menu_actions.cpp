/*
 * Carries out the New, Open, Save As, Exit and Revert commands around file dialogs and prompts.
 * New checks the disk choices, asks for a target through the save dialog, builds a blank image and
 * writes it whole. Open and Save As build their dialog filters from the PC browser's current
 * pattern text. Exit and Revert ask before unsaved changes are discarded. Each path-returning
 * command gives the path only when every step succeeded, and nothing when the user cancels or a
 * step is refused or fails.
 */
#include "workflow/file_menu_actions.h"

#include "core/atomic_file.h"
#include "core/ui_text.h"
#include "disk/access_retry.h"
#include "disk/blank_image.h"

namespace brindle {
namespace {

std::string NewFileTitle(const LanguageState& language) {
  return ImagePromptText(ImagePrompt::kNewFileTitle, language);
}

std::string OpenTitle(const LanguageState& language) {
  return ImagePromptText(ImagePrompt::kOpenTitle, language);
}
// Serves as the default extension for both Open and Save As.
constexpr const char* kOpenExtension = "DSK";

// Pattern-list positions that New leaves out of its filter.
constexpr std::size_t kNotImagePatterns[] = {3, 4};

// Writes a whole file, offering to try again when access is denied; every
// failure is reported.
FileResult WriteWholeFile(Session& s, const std::filesystem::path& path, const Bytes& bytes) {
  // The whole atomic write sits inside the lambda, so each retry repeats it from the start.
  return RunWithAccessRetry(s, [&] { return WriteFileAtomically(path, bytes); });
}

}  // namespace

std::string PatternOf(std::string_view item) {
  const std::size_t colon = item.find(':');
  // The pattern is whatever follows the two characters starting at the first colon. For example,
  // "Disk images: *.dsk" gives "*.dsk". An item without a colon, or ending in one, gives an empty
  // pattern.
  if (colon == std::string_view::npos || colon + 2 > item.size()) return {};
  return std::string(item.substr(colon + 2));
}

std::string NewFileFilter(const std::vector<std::string>& patternItems) {
  std::string filter;
  for (std::size_t i = 0; i < patternItems.size(); ++i) {
    if (i == kNotImagePatterns[0] || i == kNotImagePatterns[1]) continue;
    if (!filter.empty()) filter += "|";
    // Each kept item contributes its full text and its pattern, separated by "|", and pairs are
    // joined by "|".
    filter += patternItems[i] + "|" + PatternOf(patternItems[i]);
  }
  return filter;
}

std::string CurrentPatternFilter(std::string_view patternText) {
  return std::string(patternText) + "|" + PatternOf(patternText);
}

std::optional<std::filesystem::path> NewImageFile(Session& s, FileDialogs& dialogs,
                                                  const NewDiskChoices& choices,
                                                  const PcBrowserPlace& place) {
  // Refuse before asking for a file, so that nothing is written.
  if (std::string refusal = NewDiskRefusal(choices, s.Language); !refusal.empty()) {
    // An empty refusal means the choices are acceptable. Otherwise the user is told why, before
    // any dialog opens.
    s.prompter().ok(refusal, s.AppTitle, PromptIcon::Exclamation);
    return std::nullopt;
  }

  FileDialogRequest request;
  request.Folder = place.Folder;
  request.DefaultExtension = DefaultExtension(choices.Format);
  request.Title = NewFileTitle(s.Language);
  request.Filter = NewFileFilter(place.PatternItems);
  request.FilterIndex = static_cast<int>(choices.Format) + 2;
  std::optional<std::filesystem::path> target = dialogs.save(request);
  if (!target) return std::nullopt;

  // Building can still refuse after the dialog has closed. In that case nothing has been written
  // to the chosen path.
  const BlankImage blank = BuildBlankImage(choices, s.Language);
  if (!blank) {
    s.prompter().ok(blank.Refusal, s.AppTitle, PromptIcon::Exclamation);
    return std::nullopt;
  }
  // On a failed write no path is returned, so the caller does not treat the new file as created.
  if (!WriteWholeFile(s, *target, blank.Image)) return std::nullopt;
  return target;
}

std::optional<std::filesystem::path> ChooseImageToOpen(const LanguageState& language,
                                                       FileDialogs& dialogs,
                                                       const PcBrowserPlace& place) {
  FileDialogRequest request;
  request.Folder = place.Folder;
  request.DefaultExtension = kOpenExtension;
  request.Title = OpenTitle(language);
  request.Filter = CurrentPatternFilter(place.PatternText);
  return dialogs.open(request);
}

std::optional<std::filesystem::path> SaveImageAs(Session& s, FileDialogs& dialogs,
                                                 const CommitStep& commit,
                                                 const PcBrowserPlace& place) {
  FileDialogRequest request;
  request.Folder = place.Folder;
  request.DefaultExtension = kOpenExtension;
  request.Title = OpenTitle(s.Language);
  request.Filter = CurrentPatternFilter(place.PatternText);
  std::optional<std::filesystem::path> target = dialogs.save(request);
  if (!target) return std::nullopt;

  // The path is returned only when SaveImageTo, which receives the commit step, succeeds.
  if (!SaveImageTo(s, *target, commit)) return std::nullopt;
  return target;
}

bool ConfirmExit(Session& s) {
  // A clean session exits without asking. Otherwise Cancel is the default answer.
  if (!IsDirty(s)) return true;
  return s.prompter().okCancelDefaultCancel(ImagePromptText(ImagePrompt::kCloseUnsaved, s.Language),
                                            s.AppTitle, PromptIcon::Question);
}

bool RevertAfterAsking(Session& s) {
  // With no source path and no saved data there is nothing to revert to.
  if (s.Source.Path.empty() && s.Disk.DiskData.saved().empty()) return false;
  // Unsaved changes are discarded only after an explicit Yes, since No is the default.
  if (IsDirty(s) &&
      !s.prompter().yesNoDefaultNo(ImagePromptText(ImagePrompt::kRevertUnsaved, s.Language),
                                   s.AppTitle, PromptIcon::Question))
    return false;
  return RevertImage(s);
}

}  // namespace brindle
