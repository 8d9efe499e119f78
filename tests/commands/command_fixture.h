// A fake main window, a fake program launcher and fake image writers for the
// command tests, around a fresh session with a scripted prompter.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "commands/command_host.h"
#include "commands/command_runner.h"
#include "core/program_launcher.h"
#include "core/session.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

namespace brindle::test {

class FakeHost : public CommandHost {
 public:
  std::string Folder;
  std::vector<std::string> SelectedFiles;
  std::vector<int> SelectedRecords;

  int PcListRefreshes = 0;
  int GridRefills = 0;
  std::vector<std::string> Viewed;
  std::vector<Bytes> ViewedData;
  Session* ViewSession = nullptr;

  std::string pcFolder() override { return Folder; }
  std::vector<std::string> selectedPcFiles() override { return SelectedFiles; }
  std::vector<int> selectedRecords() override { return SelectedRecords; }
  void refreshPcList() override { ++PcListRefreshes; }
  void refillGrid() override { ++GridRefills; }
  void viewFile(const std::string& path) override {
    Viewed.push_back(path);
    if (ViewSession != nullptr) ViewedData.push_back(ViewSession->CurrentFileData);
  }
};

class FakeLauncher : public ProgramLauncher {
 public:
  struct Call {
    ExternalProgram Program;
    std::string Path;
  };
  std::vector<Call> Calls;
  std::string Failure;  // returned by every call when not empty
  // When set, stands in for the program: runs on the file before open()
  // returns, as if the user edited and saved it before answering.
  std::function<void(const std::string& path)> Program;

  std::string open(ExternalProgram program, const std::string& path) override {
    Calls.push_back({program, path});
    if (Failure.empty() && Program) Program(path);
    return Failure;
  }
};

// Records what the commands ask of the image writers; a put adds a live
// record at the end of the table, a delete marks the record it is given
// deleted and makes it current, a replace gives that record the new bytes.
struct FakeWriters {
  struct PutCall {
    std::string Name;
    bool Overwrite;
    Bytes Data;
  };
  struct ReplaceCall {
    int Index;
    Bytes Data;
  };
  std::vector<PutCall> Puts;
  std::vector<int> Deletes;
  std::vector<ReplaceCall> Replaces;
  std::vector<PutOutcome> Outcomes;         // answered in order; Stored once used up
  std::vector<PutOutcome> ReplaceOutcomes;  // the same, for Replace

  ImageWriters writers() {
    return {[this](Session& s, std::string_view name, bool overwrite, const Bytes& data, char) {
              Puts.push_back({std::string(name), overwrite, data});
              PutOutcome outcome = PutOutcome::Stored;
              if (Puts.size() <= Outcomes.size()) outcome = Outcomes[Puts.size() - 1];
              if (outcome == PutOutcome::Stored) {
                DirEntry& e = s.DirEntries[static_cast<std::size_t>(s.Disk.EntryCount)];
                e = DirEntry{};
                e.FullName = std::string(name.substr(name.find_last_of('/') + 1));
                e.Data = data;
                s.CurrentEntryIndex = s.Disk.EntryCount++;
              }
              return outcome;
            },
            [this](Session& s, int index) {
              Deletes.push_back(index);
              DirEntry* e = s.entry(index);
              if (e == nullptr) return false;
              e->Flags |= kDeletedFlag;
              s.CurrentEntryIndex = index;
              return true;
            },
            [this](Session& s, int index, const Bytes& data) {
              Replaces.push_back({index, data});
              PutOutcome outcome = PutOutcome::Stored;
              if (Replaces.size() <= ReplaceOutcomes.size())
                outcome = ReplaceOutcomes[Replaces.size() - 1];
              if (outcome == PutOutcome::Stored) {
                s.DirEntries[static_cast<std::size_t>(index)].Data = data;
                s.CurrentEntryIndex = index;
              }
              return outcome;
            }};
  }
};

class CommandTest : public ::testing::Test {
 protected:
  CommandTest() {
    host.Folder = dir.path().string();
    host.ViewSession = &session;
  }

  CommandRunner& runner() {
    if (!runner_) runner_.emplace(session, host, launcher, fakeWriters.writers());
    return *runner_;
  }

  // A small open image (the bytes only need to be there) with live records
  // of these names and contents.
  void openImage(const std::vector<std::pair<std::string, Bytes>>& files, int fileSystem = kDecb) {
    session.Disk.DiskData.edit().assign(161280, '\xFF');
    session.Disk.FileSystemType = fileSystem;
    session.Disk.SectorsPerTrack = 18;
    session.Disk.PcFolder = (dir.path() / "image-folder").string();
    std::filesystem::create_directories(session.Disk.PcFolder);
    session.Disk.EntryCount = 0;
    for (const auto& [name, data] : files) {
      DirEntry& e = session.DirEntries[static_cast<std::size_t>(session.Disk.EntryCount++)];
      e = DirEntry{};
      e.FullName = name;
      e.Data = data;
      e.Size = static_cast<std::int64_t>(data.size());
    }
  }

  std::string pcPath(const std::string& name) const { return (dir.path() / name).string(); }
  void writePcFile(const std::string& name, std::string_view bytes) {
    WriteAll(dir.path() / name, bytes);
  }

  TempDir dir;
  ScriptedPrompter prompter;
  Session session{prompter};
  FakeHost host;
  FakeLauncher launcher;
  FakeWriters fakeWriters;

 private:
  std::optional<CommandRunner> runner_;
};

}  // namespace brindle::test
