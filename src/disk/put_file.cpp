/*
 * Stores a PC file in the open DECB or DragonDOS image through its file system's PutOperations.
 * PutFileIntoImage turns the path into a padded name, loops over the no-name and clash questions,
 * and picks the record; PutFileIntoRecord takes the name, type and flags from an existing record
 * instead. Both end in StorePlanned, which runs the space and record checks before anything
 * changes. It then takes an ImageSnapshot, deletes the replaced record, fills the new one and
 * calls Write, restoring the snapshot when Write fails. The session counts change only after Write
 * has succeeded.
 */
#include "disk/put_file.h"

#include <algorithm>
#include <optional>

#include "core/codecs.h"
#include "core/text.h"
#include "disk/delete_entry.h"
#include "disk/dragondos/dragondos_layout.h"
#include "disk/file_io.h"
#include "disk/file_system_table.h"
#include "disk/image_snapshot.h"
#include "disk/put_steps.h"
#include "disk/writer_messages.h"

namespace brindle {

namespace {

// A user who keeps answering the clash question with a clashing name, or
// the no-name question with a name that has no name part, is asked again,
// but not forever.
constexpr int kMaxClashQuestions = 20;

// Cuts at the last backslash or slash, so "A:\dir/prog.bas" gives "prog.bas"; a text with neither
// is kept whole.
std::string_view FilePart(std::string_view path) {
  const std::size_t cut = path.find_last_of("\\/");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// The put's fixed record count, lowered to Disk.MaxEntries when that is positive: 100 fixed
// records with MaxEntries 50 give 50, and MaxEntries 0 gives 100.
int DirectoryCapacity(const Session& s, const PutOperations& put) {
  const int fixed = put.DirectoryRecords;
  return s.Disk.MaxEntries > 0 ? static_cast<int>(std::min<std::int64_t>(fixed, s.Disk.MaxEntries))
                               : fixed;
}

// Returns the first deleted record among the listed ones, or else the index just past them. That
// index may lie beyond the directory; PutFileIntoImage checks it against DirectoryCapacity.
int FirstFreeRecord(const Session& s) {
  for (int i = 0; i < s.Disk.EntryCount && i < kMaxDirEntries; ++i)
    if (s.DirEntries[static_cast<std::size_t>(i)].deleted()) return i;
  return s.Disk.EntryCount;
}

// The left padding that FormatRight adds is kept as it comes.
std::string Grouped(double v) { return FormatRight(v, "######,###"); }

// The nine template fields, in order, are: name, PC path, file length, needed bytes and sectors,
// free bytes and sectors, and the shortfall in bytes and in sectors. A 1,000-byte file with 2 free
// sectors is 1,000 - 512 = 488 bytes short, and (1,000 + 255) / 256 - 2 = 2 sectors short.
void ShowNoSpace(Session& s, const PutPlan& plan) {
  const auto length = static_cast<std::int64_t>(plan.Data.size());
  const std::int64_t freeBytes = plan.FreeSectors * 256;
  const std::string text =
      FillTemplate(WriterMessage(s, kMsgWillNotFit),
                   {plan.Name.Working, s.Source.Path.string(), Grouped(static_cast<double>(length)),
                    std::to_string(plan.NeededBytes), std::to_string(plan.NeededBytes / 256),
                    Grouped(static_cast<double>(freeBytes)), std::to_string(plan.FreeSectors),
                    Grouped(static_cast<double>(length - freeBytes)),
                    std::to_string((length + 255) / 256 - plan.FreeSectors)});
  ShowWriterMessage(s, text, PromptIcon::Critical);
}

// The name a PC file offers when its name part is empty (".profile",
// "..", "   .bas"): what follows its leading dots.
std::string SuggestedName(std::string_view working) {
  // ".PROFILE" gives "PROFILE". ".." has nothing after its dots, so it suggests an empty name.
  const std::size_t first = working.find_first_not_of('.');
  return first == std::string_view::npos ? std::string() : std::string(working.substr(first));
}

std::string NoNameQuestion(const Session& s, std::string_view filePart) {
  return WriterTextOf(WriterText::kNoNamePart, s.Language, filePart);
}

// The position in the list is the type: "BAS" 0, "DAT" 1, "BIN" 2, "TXT" 3, and anything else 2.
// The extension arrives padded to three characters, so only a full three-letter match counts: "C"
// padded to "C  " gives 2.
std::uint8_t TypeOfExtension(std::string_view ext) {
  static constexpr std::string_view kTypes[] = {"BAS", "DAT", "BIN", "TXT"};
  for (std::uint8_t t = 0; t < 4; ++t)
    if (ext == kTypes[t]) return t;
  return 2;
}

// Only pad characters after the last real character become spaces: with NUL padding, "AB" plus six
// NULs becomes "AB" plus six spaces. A pad character inside the name stays as it is.
std::string PaddedWithSpaces(std::string field, char pad) {
  const std::size_t kept = TrimPadding(field).size();
  for (std::size_t i = kept; i < field.size(); ++i)
    if (field[i] == pad) field[i] = ' ';
  return field;
}

// Fills the record at plan.Index starting from a clean DirEntry, so nothing of a deleted or
// replaced record survives except what the plan carries.
void FillRecord(Session& s, const PutOperations& put, const PutPlan& plan) {
  DirEntry& e = s.DirEntries[static_cast<std::size_t>(plan.Index)];
  const auto length = static_cast<std::int64_t>(plan.Data.size());
  const std::int64_t sectors = (length + 255) / 256;
  e = DirEntry{};
  // The record holds the name as a reading of the entry gives it, its
  // padding read as spaces, so that it shows and compares as a file read
  // from the disk does.
  e.Name = PaddedWithSpaces(plan.Name.Name, put.NamePad);
  e.Ext = PaddedWithSpaces(plan.Name.Ext, put.NamePad);
  e.FullName = plan.Name.FullName;
  e.FileType = plan.Name.FileType;
  // Machine language (type 2) is binary, and so is BASIC whose first byte is 0xFF; a KeptFormat
  // other than 0 overrides both.
  e.Format = (e.FileType == 2 || (e.FileType == 0 && ByteAt(plan.Data, 0) == 0xFF && length > 0))
                 ? 'B'
                 : 'A';
  if (plan.KeptFormat != 0) e.Format = plan.KeptFormat;
  e.Size = length;
  e.Data = plan.Data;
  e.Flags = plan.KeptFlags;
  e.Sectors = plan.NeededBytes / 256;
  // Allocation units as the readers count them.
  e.AllocUnits = put.AllocUnits(plan);
  // Sectors counts whole allocation units taken from NeededBytes, while these two come from the
  // data's own length. 1,000 bytes are 4 sectors, giving LastGranuleSectors 4 and LastSectorBytes
  // 232. 2,304 bytes are 9 sectors, giving 9 rather than 0. A multiple of 256 gives 256
  // last-sector bytes, and an empty file gives 0 for both.
  e.LastGranuleSectors =
      static_cast<std::uint8_t>(length > 0 ? (sectors % 9 == 0 ? 9 : sectors % 9) : 0);
  e.LastSectorBytes = length > 0 ? (length % 256 == 0 ? 256 : length % 256) : 0;
  // The file system's own hook runs last, over a record that is already complete.
  if (put.AsRead) put.AsRead(e);
  // Writing at or past the end extends the listing; a reused record leaves EntryCount as it was.
  if (plan.Index >= s.Disk.EntryCount) s.Disk.EntryCount = plan.Index + 1;
}

// The checks of space and records, then the write, for a plan whose name
// and record are chosen.
PutResult StorePlanned(Session& s, const PutOperations& put, PutPlan& plan);

}  // namespace

// Only trailing blanks and NULs go; leading ones stay, and a text of padding alone gives "".
std::string TrimPadding(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
  return std::string(text.substr(0, n));
}

// Compares the padding-free name and extension of each listed record except the one given,
// skipping deleted records and those flagged as DragonDOS continuations. It returns the first
// match, so if duplicates already exist the lowest index wins.
int FindClash(const Session& s, const PutName& n, int except) {
  const std::string name = TrimPadding(n.Name);
  const std::string ext = TrimPadding(n.Ext);
  for (int i = 0; i < s.Disk.EntryCount && i < kMaxDirEntries; ++i) {
    if (i == except) continue;
    const DirEntry& e = s.DirEntries[static_cast<std::size_t>(i)];
    if (e.deleted()) continue;
    if (e.Flags & dragondos::kFlagContinuation) continue;
    if (TrimPadding(e.Name) == name && TrimPadding(e.Ext) == ext) return i;
  }
  return -1;
}

// False when the file system has no put operations or does not set BlankFirstByteMarksEntry, and
// false for an empty name.
bool FirstByteMarksEntry(int fileSystem, std::string_view name) {
  const PutOperations* put = FileSystemOpsFor(fileSystem).Put;
  return put && put->BlankFirstByteMarksEntry && !name.empty() &&
         (name[0] == '\0' || static_cast<unsigned char>(name[0]) == 0xFF);
}

// Only a to z are upper-cased, so other Windows-1252 letters pass unchanged. " my prog.v2.bas"
// gives Working "MY-PROG.V2.BAS", Name "MY-PROG" plus one pad and Ext "V2" plus one pad. Text
// after a second dot is dropped and longer parts are cut, so "LONGFILENAME.TEXT" gives "LONGFILE"
// and "TEX".
PutName MakePutName(std::string_view pathOrName, int fileSystem) {
  PutName n;
  std::string working;
  for (char c : FilePart(pathOrName))
    working += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  const std::size_t first = working.find_first_not_of(' ');
  // Leading and trailing spaces are removed before inner ones become "-", so " a b " becomes
  // "A-B".
  working = first == std::string::npos
                ? std::string()
                : working.substr(first, working.find_last_not_of(' ') - first + 1);
  std::replace(working.begin(), working.end(), ' ', '-');
  n.Working = working;

  const PutOperations* put = FileSystemOpsFor(fileSystem).Put;
  // Without put operations, the name is padded with spaces.
  const char pad = put ? put->NamePad : ' ';
  const std::size_t dot = working.find('.');
  std::string name = working.substr(0, dot);
  std::string ext;
  if (dot != std::string::npos) {
    const std::size_t next = working.find('.', dot + 1);
    ext = working.substr(dot + 1, next == std::string::npos ? std::string::npos : next - dot - 1);
  }
  name.resize(8, pad);
  ext.resize(3, pad);
  if (FirstByteMarksEntry(fileSystem, name)) name[0] = '-';
  n.Name = name;
  n.Ext = ext;
  // A name without an extension still gets the dot: "README" gives "README.".
  n.FullName = TrimPadding(name) + "." + TrimPadding(ext);
  n.FileType = TypeOfExtension(ext);
  return n;
}

PutResult PutFileIntoImage(Session& s, std::string_view pathOrName, bool overwrite,
                           const Bytes& data, char format) {
  const FileSystemOps& fs = FileSystemOf(s);
  // PutRefusal's text is shown when there is one; an empty refusal with no put operations falls
  // back to WriteRefusalReason.
  if (std::string refusal = fs.PutRefusal(s); !refusal.empty() || !fs.Put) {
    ShowWriterMessage(s, refusal.empty() ? WriteRefusalReason(s) : refusal);
    return PutResult::Refused;
  }
  const PutOperations& put = *fs.Put;

  PutPlan plan;
  plan.Data = data;
  plan.KeptFormat = format;

  // Naming and the name clash.
  std::string filePart(FilePart(pathOrName));
  // One counter serves both questions, so after twenty questions in all the put ends in Cancelled
  // with no message. Each answer goes back through MakePutName, FilePart included.
  for (int asked = 0;;) {
    plan.Name = MakePutName(filePart, s.Disk.FileSystemType);
    // A name of padding alone would be stored as a blank name: ask for one.
    if (TrimPadding(plan.Name.Name).empty()) {
      if (++asked > kMaxClashQuestions) return PutResult::Cancelled;
      std::optional<std::string> answer = s.prompter().inputText(
          NoNameQuestion(s, filePart), s.AppTitle, SuggestedName(plan.Name.Working));
      if (!answer || answer->empty()) return PutResult::Cancelled;
      filePart = *answer;
      continue;
    }
    const int clash = FindClash(s, plan.Name);
    if (clash < 0) break;
    // With overwrite set, the clashing record is replaced unless DeleteRefusal forbids changing
    // it; nothing has been written yet at this point.
    if (overwrite) {
      const std::string reason = DeleteRefusal(s, clash);
      if (!reason.empty()) {
        ShowWriterMessage(s, reason);
        return PutResult::Refused;
      }
      plan.ReplaceIndex = clash;
      break;
    }
    if (++asked > kMaxClashQuestions) return PutResult::Cancelled;
    // The question names the path the caller gave, not the last answer, and offers the current
    // working name as the default.
    const std::string question =
        FillTemplate(WriterMessage(s, kMsgFileExists), {std::string(pathOrName)});
    std::optional<std::string> answer =
        s.prompter().inputText(question, s.AppTitle, plan.Name.Working);
    if (!answer || answer->empty()) return PutResult::Cancelled;
    filePart = *answer;
  }

  // The record: the replaced one, else the first deleted one, else a new one.
  plan.Index = plan.ReplaceIndex >= 0 ? plan.ReplaceIndex : FirstFreeRecord(s);
  if (plan.Index >= DirectoryCapacity(s, put)) {
    ShowWriterMessage(s, WriterMessage(s, kMsgNoFreeEntry));
    return PutResult::DirectoryFull;
  }
  return StorePlanned(s, put, plan);
}

// Skips naming, the clash check and the capacity check, because the record already exists and is
// reused in place. DeleteRefusal is still asked, because StorePlanned deletes the record before
// refilling it.
PutResult PutFileIntoRecord(Session& s, int index, const Bytes& data) {
  const FileSystemOps& fs = FileSystemOf(s);
  if (std::string refusal = fs.PutRefusal(s); !refusal.empty() || !fs.Put) {
    ShowWriterMessage(s, refusal.empty() ? WriteRefusalReason(s) : refusal);
    return PutResult::Refused;
  }
  if (const std::string reason = DeleteRefusal(s, index); !reason.empty()) {
    ShowWriterMessage(s, reason);
    return PutResult::Refused;
  }
  const DirEntry& e = s.DirEntries[static_cast<std::size_t>(index)];
  PutPlan plan;
  plan.Data = data;
  // The name as the record holds it, whatever a put would make of it.
  plan.Name.Working = TrimRight(e.FullName);
  plan.Name.Name = e.Name;
  plan.Name.Ext = e.Ext;
  plan.Name.FullName = e.FullName;
  plan.Name.FileType = static_cast<std::uint8_t>(e.FileType);
  // BASIC is tokenised or text as its bytes say; any other file keeps its
  // ASCII flag.
  if (e.FileType != 0) plan.KeptFormat = e.Format;
  // Only the attribute bits the file system lists in KeptFlags carry over.
  plan.KeptFlags = static_cast<std::uint8_t>(e.Flags & fs.Put->KeptFlags);
  plan.Index = index;
  plan.ReplaceIndex = index;
  return StorePlanned(s, *fs.Put, plan);
}

namespace {

// Every check comes before the snapshot, so a refusal here leaves the image untouched with nothing
// to restore.
PutResult StorePlanned(Session& s, const PutOperations& put, PutPlan& plan) {
  if (!put.CheckSpace(s, plan)) {
    ShowNoSpace(s, plan);
    return PutResult::NoSpace;
  }
  if (put.PlanRecords && !put.PlanRecords(s, plan)) {
    ShowWriterMessage(s, WriterMessage(s, kMsgNoFreeEntry));
    return PutResult::DirectoryFull;
  }

  // Every check passed: write. Should anything still go wrong, the snapshot
  // puts everything back.
  ImageSnapshot before(s);
  Bytes oldChain;
  if (plan.ReplaceIndex >= 0) {
    // The replaced record's Chain is read before DeleteRecord runs, so Write still gets the old
    // file's chain.
    oldChain = s.DirEntries[static_cast<std::size_t>(plan.ReplaceIndex)].Chain;
    DeleteRecord(s, plan.ReplaceIndex, false);
  }
  // Read before FillRecord, which overwrites the record and its deleted state; only a record found
  // reused here lowers DeletedCount afterwards.
  const bool reused = plan.Index < s.Disk.EntryCount &&
                      s.DirEntries[static_cast<std::size_t>(plan.Index)].deleted();
  FillRecord(s, put, plan);
  if (!put.Write(s, plan, oldChain)) {
    // The snapshot brings back the image and the records. The counts below have not changed yet,
    // so nothing else needs undoing.
    before.restore(s);
    ShowWriterMessage(s, WriterMessage(s, kMsgNoFreeGranule));
    return PutResult::NoSpace;
  }
  if (reused) s.Disk.DeletedCount -= 1;
  s.Disk.UsedSectors += s.DirEntries[static_cast<std::size_t>(plan.Index)].Sectors;
  // The stored record becomes current, and CurrentFileType holds its type as decimal text, such as
  // "2".
  s.CurrentEntryIndex = plan.Index;
  s.CurrentFileType = std::to_string(plan.Name.FileType);
  return PutResult::Stored;
}

}  // namespace

ReadLimitOf PutFileLimit() {
  // The limit ignores the name it is asked about: every file gets kLargestPutFile with the same
  // English and Spanish label.
  return [](std::string_view) {
    return ReadLimit{kLargestPutFile, "a file for a disk", "un archivo para un disco"};
  };
}

}  // namespace brindle
