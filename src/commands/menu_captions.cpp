/*
 * Builds the context-menu captions for the PC list and the grid. Each public function first works
 * out the target text (one name or a count) and returns an empty list when there is none. It then
 * passes that target to Captions, which joins it to every base text and adds the destination words
 * to the entries at kConvertMenuIndex and kCopyMenuIndex.
 */
#include "commands/menu_captions.h"

#include "commands/command_messages.h"
#include "commands/command_table.h"
#include "core/text.h"

namespace brindle {

namespace {

// target: what the menu works on, as it follows the base text and a space.
std::vector<std::string> Captions(const Session& s, const std::vector<std::string>& baseTexts,
                                  const std::string& target, const std::string& saveSuffix) {
  const std::string to = " " + CommandMessage(s, kMsgTo);
  std::vector<std::string> captions;
  captions.reserve(baseTexts.size());
  for (std::size_t i = 0; i < baseTexts.size(); ++i) {
    const std::string& base = baseTexts[i];
    // A separator stays bare even at the convert or copy index, because this check comes before
    // any suffix is added.
    if (base == "-") {
      captions.push_back(base);
      continue;
    }
    // Targets from CountTarget and the PC list's single name begin with a space, so those captions
    // get two spaces. The grid's single name has no leading space and gets one.
    std::string caption = base + " " + target;
    if (i == kConvertMenuIndex) caption += to;
    if (i == kCopyMenuIndex) caption += to + saveSuffix;
    captions.push_back(std::move(caption));
  }
  return captions;
}

std::string CountTarget(const Session& s, std::size_t count) {
  return " " + std::to_string(count) + CommandMessage(s, kMsgFilesCount);
}

}  // namespace

std::vector<std::string> PcListMenuCaptions(const Session& s,
                                            const std::vector<std::string>& baseTexts,
                                            const std::vector<std::string>& selectedFiles) {
  if (selectedFiles.empty()) return {};
  std::string target = selectedFiles.size() == 1 ? " " + Utf8ToCp1252(selectedFiles.front())
                                                 : CountTarget(s, selectedFiles.size());
  return Captions(s, baseTexts, target, " Virtual");
}

std::vector<std::string> GridMenuCaptions(const Session& s,
                                          const std::vector<std::string>& baseTexts,
                                          const std::vector<int>& selectedRecords) {
  std::size_t live = 0;
  std::string lastName;
  for (int index : selectedRecords) {
    // Indexes outside the disk's entry count or the entry array, and deleted records, are not
    // counted. For a selection of {4, -1, 9} where record 9 is deleted, live is 1 and the target
    // is record 4's name.
    if (index < 0 || index >= s.Disk.EntryCount || index >= kMaxDirEntries) continue;
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
    if (e.deleted()) continue;
    ++live;
    lastName = e.FullName;
  }
  if (live == 0) return {};
  std::string target = live == 1 ? lastName : CountTarget(s, live);
  return Captions(s, baseTexts, target, " PC");
}

bool ConversionEntryRuns(int submenuIndex, int origin) {
  // True for any action other than CommandAction::None.
  return ConversionEntryAction(submenuIndex, origin) != CommandAction::None;
}

}  // namespace brindle
