// Runs the context menu's commands. A run takes the selection of the list
// the menu belongs to once, when it starts (the PC list's selected files, or
// the record indices of the grid's selected rows), and runs the command for
// each selected file in turn: viewing, the external programs, copying between
// the PC and the image, deleting, and the BASIC and line-end conversions.
// Deleted records are skipped; a Cancel in any question ends the whole run.
// Long work (reading or making cassette audio, putting several files) runs
// under the window's progress: stopped, it ends the run with nothing
// written, and a stopped run of puts leaves the image as it was before.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "commands/command_host.h"
#include "commands/command_messages.h"
#include "commands/command_table.h"
#include "convert/cas/cas_container.h"
#include "core/byte_source.h"
#include "core/program_launcher.h"
#include "core/session.h"

namespace brindle {

class CycleFolder;

class CommandRunner {
 public:
  CommandRunner(Session& session, CommandHost& host, ProgramLauncher& launcher,
                ImageWriters writers);

  // The list the menu belongs to: kPcListOrigin or kGridOrigin. Every entry
  // point sets it before it runs a command.
  int PopupOrigin = kPcListOrigin;
  // Set when a conversion of an image's file met a problem it reported (a
  // damaged tape, files of a tape not stored, a BASIC program not listed
  // whole): the original was kept.
  bool MetProblem = false;

  // A click on entry index of the context menu: runs command index +
  // PopupOrigin. Index 5 (the submenu's own entry) and numbers without a
  // command do nothing.
  void popMenuClick(int index);
  // A click on entry index of the conversion submenu (index + 20).
  void convMenuClick(int index);

  // Entry points other than the menu, each setting the origin first.
  void run(int origin, int menuIndex);
  void deleteKey(int origin) { run(origin, kDeleteMenuIndex); }
  // PC files dropped on the grid: copied into the image.
  void dropPcFilesOnGrid() { run(kPcListOrigin, kCopyMenuIndex); }
  // Grid rows dropped on the PC list: copied to the PC.
  void dropRecordsOnPcList() { run(kGridOrigin, kCopyMenuIndex); }

 private:
  enum class Flow { Next, End };

  // One selected file of a run.
  struct Item {
    std::string Path;       // the PC path (UTF-8); empty when the name cannot be one
    std::string ShownName;  // the name as shown (Windows-1252)
    std::string ImageName;  // grid: the entry's full name without trailing blanks
  };

  void runOverPcFiles(CommandAction action);
  void runOverRecords(CommandAction action);
  Flow perform(CommandAction action, Item& item);

  Flow launch(ExternalProgram program, const Item& item);
  Flow copyIntoImage(const Item& item);
  Flow copyToPc(const Item& item);
  Flow convertLineEnds(Item& item);
  Flow convertBasicReplacing(const Item& item);
  // Stores data under name, then deletes record original when the file went
  // to another record. Only a name that lands on record original itself is
  // stored over it; any other live file of that name brings the name-clash
  // question.
  Flow replaceEntry(int original, const std::string& name, const Bytes& data);
  // Whether a put under name would land on record index itself.
  bool landsOnEntry(int index, std::string_view name);
  // Stores every file of the tape in record original; the tape goes only
  // when all of them were stored and it read without a fault.
  Flow unwrapTapeInImage(int original, const Item& item);
  Flow convertCas(const Item& item);
  // A WAV recording decoded into a CAS image beside it: the current file, or
  // a recording read a piece at a time from its PC file.
  Flow decodeRecording(const Item& item);
  Flow decodeRecording(ByteSource& input, const Item& item);
  Flow convertCasInImage(const Item& item, bool wrapOnly);
  Flow convertToCas(const Item& item);
  // Runs work under the window's progress dialog, which label names and
  // which closes when the work returns; false when the user stopped it.
  bool underProgress(CommandReport label, const std::function<void(Progress&)>& work);
  // "-> CAS" on a file that is a CAS image already: says which entries take
  // one, and the run goes on.
  Flow tellAlreadyOnTape(const Item& item);
  Flow convertToWav(const Item& item);
  // The current file wrapped into a tape as image-inspect's cas wraps it,
  // what it met shown: from the PC list under the name the PC file takes on
  // tape; from the grid under the entry's name, the entry's type and format
  // (where the file system keeps them) standing for a file of no recognised
  // kind. No tape when refused.
  CasEncoding wrapOnTape(const Item& item);
  // True when the synthesis takes the settings' sample rate and tones; when
  // their audio would not read back, false and the reason shown.
  bool audioTonesTaken();
  void runAction(CommandAction action);
  Flow convertCccPak(const Item& item);
  // The edit and paint cycles (edit_cycle.cpp). handOver writes bytes for
  // the program into folder (at path), starts it, waits for the user and
  // reads the file back.
  // Edited: the file came back. A file that came back too large to store is
  // kept where the program left it, the user told where, and skipped.
  enum class HandOver { Edited, SkipFile, EndRun };
  HandOver handOver(ExternalProgram program, const Item& item, CycleFolder& folder,
                    std::string_view bytes, Bytes& edited, std::filesystem::path& path);
  Flow editCycle(ExternalProgram program, const Item& item);
  Flow paintCycle(const Item& item);
  // Stores a cycle's result in place of record original; when it is not
  // stored, the edited file at path stays and the user is told where.
  Flow storeEdited(int original, const Bytes& data, CycleFolder& folder,
                   const std::filesystem::path& path);
  Flow keepEdited(CycleFolder& folder, const std::filesystem::path& path);
  Flow storeResult(const Item& item, const Bytes& result);
  PutOutcome putIntoImage(std::string_view name, bool overwrite, const Bytes& data, char format = 0);
  Flow writePcFile(const std::string& path, Bytes data);
  static Flow FlowAfter(PutOutcome outcome);

  void deletePcFiles();
  void deleteImageFiles();

  // False (having said why) when the open image takes no changes.
  bool imageAcceptsChanges();
  // False (having said why) when no file can be stored into the open image.
  bool imageTakesFiles();
  // The BASIC conversion of data; `problem` (when given) tells whether it
  // showed anything, which it does only for a problem it met.
  Bytes convertBasic(Bytes& data, bool* problem = nullptr);
  // Stores the BASIC conversion of the current file over its record, unless
  // the conversion met a problem: then the record stays as it is.
  Flow convertBasicInGrid(const Item& item);
  std::string imagePcFolder();

  Session& s_;
  CommandHost& host_;
  ProgramLauncher& launcher_;
  ImageWriters writers_;
  bool pcFilesChanged_ = false;
};

}  // namespace brindle
