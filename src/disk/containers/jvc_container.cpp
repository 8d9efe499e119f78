/*
 * Splits a plain image into its JVC header and sectors, and reads, writes and checks that header.
 * SplitJvc cuts the header off by the file length modulo 256 and Parse lays the bytes present over
 * the defaults. Build gives the shortest header for a set of fields, and JvcProblem judges whether
 * the sectors are readable.
 */
#include "disk/containers/jvc_container.h"

#include "disk/geometry.h"

namespace brindle {

bool HasJvcHeader(std::string_view file) {
  // A remainder of 0 means no header. For example, 161,281 bytes is 630 x 256 + 1, so the header
  // is 1 byte.
  const std::size_t rest = file.size() % kSectorSize;
  return rest >= 1 && rest <= kJvcMaxHeaderBytes;
}

JvcHeader JvcHeader::Parse(std::string_view header) {
  JvcHeader h;
  const auto field = [&](std::size_t at, int& value) {
    // Offsets past the header's end leave the field at its default.
    if (at < header.size() && at < kJvcMaxHeaderBytes) value = ByteAt(header, at);
  };
  field(kSectorsPerTrack, h.SectorsPerTrack);
  field(kSides, h.Sides);
  field(kSectorSizeCode, h.SectorSizeCode);
  field(kFirstSector, h.FirstSector);
  field(kAttribute, h.Attribute);
  return h;
}

Bytes JvcHeader::Build() const {
  const JvcHeader defaults;
  const int fields[] = {SectorsPerTrack, Sides, SectorSizeCode, FirstSector, Attribute};
  const int fallback[] = {defaults.SectorsPerTrack, defaults.Sides, defaults.SectorSizeCode,
                          defaults.FirstSector, defaults.Attribute};
  std::size_t length = 0;
  // The header ends at the last field that differs from its default. Only Sides = 2 gives length 2
  // and bytes 18, 2.
  for (std::size_t k = 0; k < kJvcMaxHeaderBytes; ++k)
    if (fields[k] != fallback[k]) length = k + 1;
  Bytes header;
  for (std::size_t k = 0; k < length; ++k) header += ToChar(static_cast<unsigned>(fields[k]));
  return header;
}

JvcSplit SplitJvc(std::string_view file) {
  JvcSplit j;
  const std::size_t length = file.size() % kSectorSize;
  j.Header = Bytes(file.substr(0, length));
  j.Data = Bytes(file.substr(length));
  // Fills only the JvcHeader part of the split, leaving Header and Data as cut.
  static_cast<JvcHeader&>(j) = JvcHeader::Parse(j.Header);
  return j;
}

std::optional<ContainerFinding> JvcProblem(const JvcHeader& jvc) {
  // The size is checked first, so a header wrong in both fields reports only the size.
  if (jvc.SectorSizeCode != 1)
    return ContainerFinding{ContainerProblem::JvcSectorSize, jvc.SectorSizeCode};
  if (jvc.FirstSector != 1)
    return ContainerFinding{ContainerProblem::JvcFirstSector, jvc.FirstSector};
  return std::nullopt;
}

}  // namespace brindle
