// Feeds arbitrary bytes to the image analysis as the contents of an opened
// file: containers, detection and whichever reader the bytes select must
// survive them, ask only questions a silent user can answer with the first
// choice, and leave the disk record consistent.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/prompter.h"
#include "core/session.h"
#include "workflow/image_workflow.h"

namespace {
// Larger inputs only repeat what smaller ones reach, slower.
constexpr std::size_t kMaxInput = 4u << 20;

// What the readers may hold of the files' bytes, however many records share
// the same sectors: a small multiple of the image, plus room for the OS-9
// identification and boot-track records.
std::size_t DataAllowance(std::size_t imageBytes) {
  return 8 * imageBytes + (4u << 20) + (128u << 10);
}

void Require(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInput) return 0;
  using namespace brindle;
  FirstChoicePrompter prompter;
  Session s(prompter);
  Bytes file(reinterpret_cast<const char*>(data), size);
  OpenImage(s, file);

  Require(s.Disk.EntryCount >= 0 && s.Disk.EntryCount <= kMaxDirEntries);
  Require(s.DirEntries.size() == static_cast<std::size_t>(kMaxDirEntries));
  Require(s.Disk.FileSystemType >= kDecb && s.Disk.FileSystemType <= kFlex);
  Require(s.Disk.DiskData.saved() == file);
  Require(!IsDirty(s));  // an image just opened holds no unsaved change
  // Opening never changes the bytes: header and sectors are the file again,
  // except for a DMK track image, which is converted.
  if (s.Container != ImageContainer::Dmk) Require(s.Disk.ImageHeader + s.Disk.DiskData == file);

  std::size_t held = 0;
  for (const DirEntry& e : s.DirEntries) held += e.Data.size();
  Require(held <= DataAllowance(std::max(file.size(), s.Disk.DiskData.size())));
  return 0;
}
