// What can be wrong with the container of an image file, as kinds: the
// container code only notes them, the read report carries them, and the
// functions here give their texts in either language. Nothing here shows a
// message: ShowReadReport does, once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/language_state.h"
#include "core/ui_text.h"

namespace brindle {

enum class ContainerProblem {
  VdkCompressed,        // the sectors are compressed: shown, never changed
  JvcSectorSize,        // Number: the header's sector size code, which is not 256 bytes
  JvcFirstSector,       // Number: the header's first sector, which is not 1
  DmkHeaderUnusable,    // read as 35 single-sided tracks of 6,400 bytes
  DmkFileCut,           // Number: the track records read; Of: those the header gives
  DmkSlotLayout,        // Number: the track records read by the standard sector positions
  DmkSectorsMissing,    // Number: the sectors not found (read as zeros); Track, Side and
                        // Sector: the first of them
  NotSavedOverItsFile,  // a save over the file the image was converted from (DMK)
  DmkKeepsNoVdkHeader,  // a VDK header given to an image saved as plain sectors
  JvcHeaderStays,       // a VDK header in place of the JVC header that gives the geometry
  Count,                // not a kind: the number of kinds above
};

struct ContainerFinding {
  ContainerProblem Problem{};
  std::int64_t Number = 0;
  std::int64_t Of = 0;
  int Track = 0;
  int Side = -1;  // -1 on a one-sided image
  int Sector = 0;
};

// The kind's text in the language given (Windows-1252). A JVC problem's text
// is a whole message; a DMK problem's is one line of the DMK message.
std::string ContainerProblemText(const ContainerFinding& finding, UiLanguage language);
inline std::string ContainerProblemText(const ContainerFinding& finding,
                                        const LanguageState& language) {
  return ContainerProblemText(finding, UiLanguageOf(language));
}

// The one message the findings of a reading make (the DMK problems under one
// heading), or "" when they make none: a compressed VDK only refuses changes.
std::string ContainerMessage(const std::vector<ContainerFinding>& findings,
                             const LanguageState& language);

// The kinds that keep the image from being changed, and those that keep its
// sectors from being read at all (it is then shown without a directory).
bool RefusesWrites(ContainerProblem problem);
bool LeavesSectorsUnread(ContainerProblem problem);

}  // namespace brindle
