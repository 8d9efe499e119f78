// Messages that the writers show: entries of the message table of the current
// language, with the English default when the table does not hold one (a
// session whose language has not been loaded), and the fixed texts of the
// refusals that keep an image from being changed.
#pragma once

#include <string>
#include <string_view>

#include "core/message_ids.h"
#include "core/session.h"
#include "core/write_refusal.h"

namespace brindle {

std::string WriterMessage(const Session& s, int entry);

// Shows text in an OK box titled with the program's name.
void ShowWriterMessage(Session& s, std::string_view text,
                       PromptIcon icon = PromptIcon::Exclamation);

// The text of a refusal to change the image, in the language given (""
// for none).
std::string WriteRefusalText(const WriteRefusal& refusal, const LanguageState& language);

// What putting, deleting, committing and giving an image a VDK header refuse
// or ask, as kinds; WriterTextOf words each in the language given.
enum class WriterText {
  kNoImageOpen,
  kNoFileSelected,
  kAlreadyDeleted,    // Name: the file's full name
  kNoNamePart,        // Name: the PC file name with no name part; asks for a name
  kNotSaved,          // Name: why the commit refused (follows the text)
  kDecbChainDamaged,  // Name: the file whose granule chain is damaged
  kHeaderInHardDisk,  // a drive inside a hard-disk file, which has no header
  kGiveHeader,        // give a disk with no header one?
  kHeaderTracksBeyondData,  // Number: the header's tracks; Other: the tracks the data holds
  Count,                    // not a kind: the number of kinds above
};

// The kind's text in the language given (Windows-1252; Name as it is given).
std::string WriterTextOf(WriterText kind, const LanguageState& language,
                         std::string_view name = {}, long number = 0, long other = 0);

// Why the open image cannot be changed by a put, a delete or a commit, or ""
// when it can: a read that left part of the directory unread, a read-only
// file system, or tables that lie outside the image's bytes. Worded in the
// session's language of the moment.
std::string WriteRefusalReason(const Session& s);

}  // namespace brindle
