/*
 * Follows FLEX chains of linked sectors through an image and gathers the data bytes each sector
 * carries. WalkChain does the walking for every caller, with a ChainVisits that may be shared
 * across walks. ReadFlexChain wraps one walk for a session and shows any early end, and
 * ChainEndMessage gives the text for an end.
 */
#include "disk/flex/flex_chain.h"

#include "core/ui_text.h"
#include "disk/flex/flex_layout.h"
#include "disk/read_report.h"

namespace brindle::flex {

ChainResult WalkChain(const Bytes& image, int spt, std::int64_t first, bool directory, Bytes& data,
                      ChainVisits& visits, std::size_t* allowance) {
  data.clear();
  ChainResult r;
  // A zero or negative spt cannot form links, so nothing is walked and r stays as constructed.
  if (spt <= 0) return r;
  visits.startChain();
  const std::size_t skip = directory ? kDirectoryDataByte : kFileDataByte;
  std::int64_t current = first;
  while (current != 0) {
    // Rounded up, so a short last sector still counts: a 600-byte image holds 3.
    const std::uint64_t sectorsHeld = (image.size() + kSectorSize - 1) / kSectorSize;
    // current is linear (LSN + 1), so current - 1 is the LSN; a negative current fails the first
    // test before the cast could wrap.
    if (current < 0 || static_cast<std::uint64_t>(current - 1) >= sectorsHeld) {
      r.End = ChainEnd::OutsideImage;
      break;
    }
    const std::size_t at = static_cast<std::size_t>(current - 1) * kSectorSize;
    // Checked before reading, so a sector linked to itself gives its bytes once and then ends as
    // Loop.
    if (visits.seen(static_cast<std::size_t>(current - 1))) {
      r.End = ChainEnd::Loop;
      break;
    }
    const int track = ByteAt(image, at);
    const int sector = ByteAt(image, at + 1);
    // Example: with spt 18, a link to track 1 sector 3 gives 21, which is LSN 20 at byte 5120.
    const std::int64_t next = static_cast<std::int64_t>(track) * spt + sector;

    Bytes piece = SliceBytes(image, at + skip, kSectorSize - skip);
    if (allowance) {
      // A piece larger than what remains is not taken at all, so data never exceeds the allowance.
      if (piece.size() > *allowance) {
        r.End = ChainEnd::DataLimit;
        r.DataCut = true;
        break;
      }
      *allowance -= piece.size();
    }
    data += piece;
    ++r.Count;
    // The sector's bytes are kept even when its link is bad; the walk ends after them.
    if (!LinkNamesSector(track, sector, spt)) {
      r.End = ChainEnd::BadLink;
      break;
    }
    current = next;
  }
  return r;
}

std::string ChainEndMessage(ChainEnd end, const LanguageState& language) {
  switch (end) {
    case ChainEnd::OutsideImage:
      return std::string(
          Tr(language, "ERROR unexpected end of file", "ERROR final inprevisto de archivo"));
    case ChainEnd::Loop:
      return std::string(Tr(language, "ERROR, the sector chain comes back to a sector already read",
                            "ERROR, la cadena de sectores vuelve a un sector ya le\xED"
                            "do"));
    case ChainEnd::BadLink:
      return std::string(Tr(language,
                            "ERROR, the sector chain links to a sector that does not exist",
                            "ERROR, la cadena de sectores enlaza con un sector inexistente"));
    case ChainEnd::DataLimit:
      return std::string(
          Tr(language, "ERROR, too many files share the same sectors: not all their data was read",
             "ERROR, demasiados archivos comparten los mismos sectores: no se leyeron todos "
             "sus datos"));
    case ChainEnd::Complete:
      break;
  }
  return "";
}

int ReadFlexChain(Session& s, std::int64_t first, Bytes& data, bool directory) {
  const Bytes& image = s.Disk.DiskData;
  // A fresh visit record per call, with one slot per whole sector plus one for a partial last
  // sector; no allowance limits the bytes. Any early end is noted as kFlexDirectoryChain.
  ChainVisits visits(image.size() / kSectorSize + 1);
  const ChainResult r = WalkChain(image, s.Disk.SectorsPerTrack, first, directory, data, visits);
  if (r.End != ChainEnd::Complete) {
    ReadReport report;
    report.note(ReadDamage::kFlexDirectoryChain, {}, static_cast<int>(r.End));
    ShowReadReport(s, report);
  }
  return r.Count;
}

}  // namespace brindle::flex
