/*
 * Checks and applies in-place edits of a directory record's name, extension, type or format, and
 * words each refusal in the session's language. EditEntry runs EditValueRefusal, which itself runs
 * EditRefusal first. For a name or extension it then runs NameRefusal with the record's other
 * field as it stands, stores the value and calls the file system's Edited hook. Every step trims
 * and upper-cases the text the same way, so a value equal to the stored one after trimming returns
 * Unchanged without calling Edited.
 */
#include "disk/edit_entry.h"

#include "core/text.h"
#include "core/ui_text.h"
#include "disk/file_system_table.h"
#include "disk/put_file.h"
#include "disk/writer_messages.h"

namespace brindle {

namespace {

// This strips leading spaces, then hands the rest to TrimRight. Empty or all-space text gives an
// empty string.
std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return TrimRight(text.substr(first));
}

// The message box is shown only when report is set; the reason is returned either way.
EditOutcome Refuse(Session& s, std::string reason, bool report) {
  if (report) ShowWriterMessage(s, reason);
  return {EditResult::Refused, std::move(reason)};
}

}  // namespace

std::string EditProblemText(EditProblem kind, const LanguageState& language, std::string_view name,
                            int number) {
  const auto text = [&language](std::string_view english, std::string_view spanish) {
    return std::string(Tr(language, english, spanish));
  };
  // Only the opening quote is added here; each case that uses quoted supplies the closing quote at
  // the start of its own text.
  const std::string quoted = "\"" + std::string(name);
  switch (kind) {
    case EditProblem::kNoFileSelected:
      return text("No file is selected.", "No hay ning\xFAn fichero seleccionado.");
    case EditProblem::kDeleted:
      return quoted + text("\" is deleted and cannot be edited.",
                           "\" est\xE1 borrado y no se puede modificar.");
    case EditProblem::kNoRenaming:
      return text("Files cannot be renamed on this disk.",
                  "En este disco no se pueden renombrar ficheros.");
    case EditProblem::kExtensionInName:
      return text("On this disk the extension is part of the name: edit the name.",
                  "En este disco la extensi\xF3n es parte del nombre: modifique el nombre.");
    case EditProblem::kNoTypeAndFormat:
      return text("This disk does not store the type and format of its files.",
                  "Este disco no guarda el tipo ni el formato de sus ficheros.");
    case EditProblem::kFirstByteMarks:
      return text(
          "A name on this disk cannot begin with byte 0 or 255: the entry would read as deleted "
          "or as the end of the directory.",
          "En este disco un nombre no puede empezar por el byte 0 ni por el 255: la entrada se "
          "leer\xED"
          "a como borrada o como el final del directorio.");
    case EditProblem::kNameExists:
      return quoted + text("\" already exists on this disk: choose another name.",
                           "\" ya existe en este disco: elija otro nombre.");
    case EditProblem::kNameTooLong:
      return text("A name holds at most ", "Un nombre tiene como m\xE1ximo ") +
             std::to_string(number) + text(" characters.", " caracteres.");
    case EditProblem::kExtensionTooLong:
      return text("An extension holds at most ", "Una extensi\xF3n tiene como m\xE1ximo ") +
             std::to_string(number) + text(" characters.", " caracteres.");
    case EditProblem::kTypeDigit:
      return text("The type is a digit from 0 to 3.", "El tipo es un d\xEDgito del 0 al 3.");
    case EditProblem::kFormatLetter:
      return text("The format is B (binary) or A (ASCII).",
                  "El formato es B (binario) o A (ASCII).");
    // Count is not a kind and falls through to the empty string.
    case EditProblem::Count:
      break;
  }
  return {};
}

std::string EditRefusal(const Session& s, int index, EditField field) {
  // The image-wide write refusal is checked before the index, so a read-only image refuses even an
  // out-of-range index with its own reason.
  std::string reason = WriteRefusalReason(s);
  if (!reason.empty()) return reason;
  const LanguageState& l = s.Language;
  // The index must lie below both the walked entry count and the table's size before DirEntries is
  // touched.
  if (index < 0 || index >= s.Disk.EntryCount || index >= kMaxDirEntries)
    return EditProblemText(EditProblem::kNoFileSelected, l);
  const DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  if (e.deleted()) return EditProblemText(EditProblem::kDeleted, l, e.FullName);
  const FileSystemOps& fs = FileSystemOf(s);
  // The file system's record hook is optional and runs before the per-field rules.
  if (fs.EditRecordRefusal) {
    reason = fs.EditRecordRefusal(s, index);
    if (!reason.empty()) return reason;
  }
  switch (field) {
    case EditField::Name:
      // A file system without an Edited hook refuses every field. EditEntry relies on this when it
      // calls fs.Edited unchecked.
      if (fs.NameWidth == 0 || !fs.Edited) return EditProblemText(EditProblem::kNoRenaming, l);
      break;
    case EditField::Ext:
      if (fs.ExtWidth == 0 || !fs.Edited) return EditProblemText(EditProblem::kExtensionInName, l);
      break;
    case EditField::Type:
    case EditField::Format:
      if (!fs.KeepsTypeAndFormat || !fs.Edited)
        return EditProblemText(EditProblem::kNoTypeAndFormat, l);
      break;
  }
  return {};
}

std::string NameRefusal(const Session& s, int index, std::string_view name, std::string_view ext) {
  const LanguageState& l = s.Language;
  // As EditEntry stores them.
  const std::string typedName = UpperAscii(Trimmed(name));
  const std::string typedExt = UpperAscii(Trimmed(ext));
  name = typedName;
  ext = typedExt;
  const FileSystemOps& fs = FileSystemOf(s);
  // A file system with its own name rule decides alone; the extension is not passed to it.
  if (fs.NameRefusal) return fs.NameRefusal(s, index, name);
  // File systems that take no puts accept any name here.
  if (!fs.Put) return {};
  if (FirstByteMarksEntry(s.Disk.FileSystemType, name))
    return EditProblemText(EditProblem::kFirstByteMarks, l);
  PutName n;
  n.Name = std::string(name);
  n.Ext = std::string(ext);
  if (FindClash(s, n, index) >= 0)
    return EditProblemText(EditProblem::kNameExists, l, TrimPadding(name) + "." + TrimPadding(ext));
  return {};
}

std::string EditText(const Session& s, int index, EditField field) {
  if (index < 0 || index >= s.Disk.EntryCount || index >= kMaxDirEntries) return {};
  const DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  switch (field) {
    case EditField::Name:
      return Trimmed(e.Name);
    case EditField::Ext:
      return Trimmed(e.Ext);
    case EditField::Type:
      return std::to_string(e.FileType);
    case EditField::Format:
      // Any format byte other than A or B shows as empty text.
      return e.Format == 'A' || e.Format == 'B' ? std::string(1, e.Format) : std::string();
  }
  return {};
}

std::string EditValueRefusal(const Session& s, int index, EditField field, std::string_view text) {
  std::string refusal = EditRefusal(s, index, field);
  if (!refusal.empty()) return refusal;
  const LanguageState& l = s.Language;
  const std::string value = UpperAscii(Trimmed(text));
  // Text that is empty after trimming is refused with the prompt to enter text.
  if (value.empty()) return WriterMessage(s, kMsgEnterText);
  const FileSystemOps& fs = FileSystemOf(s);
  switch (field) {
    case EditField::Name:
    case EditField::Ext: {
      const bool name = field == EditField::Name;
      const int width = name ? fs.NameWidth : fs.ExtWidth;
      // The width is checked after trimming. With a width of 8, "ABCDEFGHI" (9 characters) is
      // refused and the message says 8.
      if (value.size() > static_cast<std::size_t>(width))
        return EditProblemText(name ? EditProblem::kNameTooLong : EditProblem::kExtensionTooLong, l,
                               {}, width);
      break;
    }
    case EditField::Type:
      // Only the first character is checked, so "3X" passes as type 3.
      if (value[0] < '0' || value[0] > '3') return EditProblemText(EditProblem::kTypeDigit, l);
      break;
    case EditField::Format:
      if (value[0] != 'A' && value[0] != 'B') return EditProblemText(EditProblem::kFormatLetter, l);
      break;
  }
  return {};
}

EditOutcome EditEntry(Session& s, int index, EditField field, std::string_view text, bool report) {
  const std::string refusal = EditValueRefusal(s, index, field, text);
  if (!refusal.empty()) return Refuse(s, refusal, report);
  // This repeats the normalization EditValueRefusal applied, so the stored value matches what was
  // checked.
  const std::string value = UpperAscii(Trimmed(text));

  const FileSystemOps& fs = FileSystemOf(s);
  DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  switch (field) {
    case EditField::Name:
    case EditField::Ext: {
      const bool name = field == EditField::Name;
      std::string& stored = name ? e.Name : e.Ext;
      // Padding in the stored field does not count as a change.
      if (Trimmed(stored) == value) return {EditResult::Unchanged, {}};
      // The record's other field goes in trimmed, as it stands, so the clash is judged on the full
      // new name.ext.
      const std::string refused = name ? NameRefusal(s, index, value, Trimmed(e.Ext))
                                       : NameRefusal(s, index, Trimmed(e.Name), value);
      if (!refused.empty()) return Refuse(s, refused, report);
      stored = value;
      break;
    }
    case EditField::Type:
      // For example, text "2" gives value[0] - '0' = 2, which is compared with and then stored as
      // FileType.
      if (e.FileType == value[0] - '0') return {EditResult::Unchanged, {}};
      e.FileType = static_cast<std::uint8_t>(value[0] - '0');
      break;
    case EditField::Format:
      if (e.Format == value[0]) return {EditResult::Unchanged, {}};
      e.Format = value[0];
      break;
  }
  // This is never null here: EditRefusal refuses every field when Edited is missing.
  fs.Edited(s, index);
  return {EditResult::Changed, {}};
}

}  // namespace brindle
