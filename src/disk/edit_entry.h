// Editing a record in place, as the directory grid's editors do: its name,
// extension, type or ASCII/binary format. The record changes at once; on
// DECB the entry's first 16 bytes are written into the image as well, while
// on the other file systems the record reaches the image with the commit
// before saving (and counts as an unsaved change until then).
#pragma once

#include <string>
#include <string_view>

#include "core/session.h"

namespace brindle {

enum class EditField { Name, Ext, Type, Format };

enum class EditResult {
  Changed,    // the record (and on DECB the image) holds the new value
  Unchanged,  // the value was the record's own: nothing was written
  Refused,    // nothing changed; Reason says why
};

struct EditOutcome {
  EditResult Result = EditResult::Refused;
  std::string Reason;  // shown text of a refusal, "" otherwise
};

// Why an edit of a record is refused, as kinds; EditProblemText words each in
// the language given.
enum class EditProblem {
  kNoFileSelected,
  kDeleted,  // Name: the file's full name
  kNoRenaming,
  kExtensionInName,
  kNoTypeAndFormat,
  kFirstByteMarks,    // a name beginning with byte 0 or 255
  kNameExists,        // Name: the name.ext taken
  kNameTooLong,       // Number: the characters a name holds
  kExtensionTooLong,  // Number: the characters an extension holds
  kTypeDigit,
  kFormatLetter,
  Count,  // not a kind: the number of kinds above
};

// The kind's text in the language given (Windows-1252).
std::string EditProblemText(EditProblem kind, const LanguageState& language,
                            std::string_view name = {}, int number = 0);

// Why the field of record index cannot be edited, or "" when it can: the
// image refuses changes (FLEX, a damaged table), the record is deleted or no
// record of the table, it is part of the volume's structure (a DragonDOS
// continuation, an OS-9 root, identification, boot or "." entry), or the file
// system does not keep that field.
std::string EditRefusal(const Session& s, int index, EditField field);

// The text the field shows for the record: the name and extension with
// their padding trimmed, the type's digit, the format's letter.
std::string EditText(const Session& s, int index, EditField field);

// Why record index cannot be named name.ext (Windows-1252, as typed) on
// a disk that takes puts, or "" when it can: as with a put, a DECB name may
// not begin with byte 0 or 0xFF (the entry would read as deleted or as the
// end of the directory), and no two live files may share a name (deleting
// or replacing by name would reach the first of them only). A file system
// with rules of its own for names (OS-9) gives its own reason instead.
std::string NameRefusal(const Session& s, int index, std::string_view name, std::string_view ext);

// Why text cannot be stored in the field of record index, or "" when it
// can as far as the field itself goes: EditRefusal, an empty text, a name or
// extension longer than the file system allows, a type other than a digit
// 0-3, a format other than "A" or "B". The new name's clash with another
// file's (NameRefusal) is not looked at here. Nothing is shown.
std::string EditValueRefusal(const Session& s, int index, EditField field, std::string_view text);

// Sets the field of record index from text (Windows-1252, upper-cased a-z
// only): NAME and EXT as typed, T from its first character (a digit 0-3),
// F from its first character ("A" or "B"). Empty text, a name longer than
// the file system allows, a name NameRefusal refuses (with the record's
// other field as it stands) and a type or format outside those choices are
// refused with nothing changed. A refusal is reported in a message box when
// report is set.
EditOutcome EditEntry(Session& s, int index, EditField field, std::string_view text,
                      bool report = true);

}  // namespace brindle
