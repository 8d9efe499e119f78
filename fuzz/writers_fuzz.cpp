// The writers over arbitrary images: whatever the analysis makes of the
// bytes, a put, a replace, deletes and a commit must neither crash nor read
// or write outside the image, and every refusal must leave the image as it
// was. The input is the image file; its length chooses the size of the file
// put.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/prompter.h"
#include "core/session.h"
#include "disk/commit.h"
#include "disk/delete_entry.h"
#include "disk/put_file.h"
#include "workflow/image_workflow.h"

namespace {
constexpr std::size_t kMaxInput = 2u << 20;

void Require(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > kMaxInput) return 0;
  using namespace brindle;
  FirstChoicePrompter prompter;
  Session s(prompter);
  const Bytes file(reinterpret_cast<const char*>(data), size);
  OpenImage(s, file);
  const bool mayGrow = s.Disk.FileSystemType == kDecb;  // a short DECB image gains granules
  const std::size_t length = s.Disk.DiskData.size();

  // A put, then the same name again as a replace.
  const Bytes payload((size % 97) * 211, '\x5A');
  for (bool overwrite : {false, true}) {
    const Bytes before = s.Disk.DiskData;
    const PutResult r = PutFileIntoImage(s, "FUZZ.BIN", overwrite, payload);
    if (r != PutResult::Stored) Require(s.Disk.DiskData == before);
    Require(s.Disk.EntryCount >= 0 && s.Disk.EntryCount <= kMaxDirEntries);
  }

  // Delete every other record; refused ones change nothing.
  for (int i = 0; i < s.Disk.EntryCount; i += 2) {
    const Bytes before = s.Disk.DiskData;
    if (!DeleteEntry(s, i)) Require(s.Disk.DiskData == before);
  }
  {
    const Bytes before = s.Disk.DiskData;
    Require(!DeleteEntry(s, s.Disk.EntryCount));
    Require(s.Disk.DiskData == before);
  }

  const Bytes before = s.Disk.DiskData;
  const CommitOutcome c = CommitFileSystem(s);
  if (!c.Written) Require(s.Disk.DiskData == before);
  Require(mayGrow ? s.Disk.DiskData.size() >= length : s.Disk.DiskData.size() == length);
  if (!s.WriteRefusal.empty() || s.Disk.FileSystemType == kFlex)
    Require(s.Disk.DiskData == file || s.Container == ImageContainer::Dmk ||
            s.Disk.ImageHeader + s.Disk.DiskData == file);
  return 0;
}
