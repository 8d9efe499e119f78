#include "disk/containers/container_table.h"

#include <algorithm>
#include <utility>

#include "disk/containers/dmk_container.h"
#include "disk/containers/jvc_container.h"
#include "disk/containers/vdk_container.h"
#include "disk/detect.h"
#include "disk/geometry.h"

namespace brindle {

namespace {

int OneOrTwo(int sides) { return sides == 1 || sides == 2 ? sides : 1; }

// ---- DMK -------------------------------------------------------------------

// The tracks converted to plain sectors; the header kept is the track file's.
void ConvertDmkTracks(ContainerReading& r, std::string_view file) {
  DmkConversion dmk = ConvertDmk(file);
  r.Container = ImageContainer::Dmk;
  r.Header = std::move(dmk.Header);
  r.Data = std::move(dmk.Data);
  r.Sides = dmk.Sides;
  for (const ContainerFinding& f : DmkFindings(dmk)) r.Findings.push_back(f);
}

ContainerReading TakeDmkApart(std::string_view file) {
  ContainerReading r;
  ConvertDmkTracks(r, file);
  return r;
}

// ---- VDK -------------------------------------------------------------------

ContainerReading TakeVdkApart(std::string_view file) {
  VdkSplit vdk = SplitVdk(file);
  ContainerReading r;
  r.Container = ImageContainer::Vdk;
  r.Header = std::move(vdk.Header);
  r.Data = std::move(vdk.Data);
  r.Sides = vdk.Sides;
  r.DiskName = std::move(vdk.DiskName);
  if (vdk.Compression != 0) r.Findings.push_back({ContainerProblem::VdkCompressed});
  // Sectors that are themselves a DMK track image are converted as well, the
  // DMK header standing for the VDK's (the disk name stays).
  if (IsDmk(r.Data)) {
    const Bytes tracks = std::move(r.Data);
    ConvertDmkTracks(r, tracks);
  }
  return r;
}

// A DMK image is saved as the plain sectors it was read into, behind a JVC
// header when it has two sides: plain sectors alone would read as one side
// of twice the tracks.
SavedContainer PutDmkBack(const Bytes&, int sides) {
  JvcHeader geometry;
  geometry.Sides = sides == 2 ? 2 : 1;
  SavedContainer saved;
  saved.Header = geometry.Build();
  saved.Container = saved.Header.empty() ? ImageContainer::Plain : ImageContainer::Jvc;
  return saved;
}

// ---- JVC -------------------------------------------------------------------

bool IsJvc(std::string_view file) { return HasJvcHeader(file) && !DiskWithStrayBytes(file); }

ContainerReading TakeJvcApart(std::string_view file) {
  JvcSplit jvc = SplitJvc(file);
  ContainerReading r;
  r.Container = ImageContainer::Jvc;
  r.Sides = OneOrTwo(jvc.Sides);
  r.SectorsPerTrack = jvc.SectorsPerTrack;
  if (std::optional<ContainerFinding> problem = JvcProblem(jvc)) r.Findings.push_back(*problem);
  r.Header = std::move(jvc.Header);
  r.Data = std::move(jvc.Data);
  return r;
}

// ---- Plain -----------------------------------------------------------------

bool AnyFile(std::string_view) { return true; }

// The rows before this one are asked first: a file that still has a JVC
// header's remainder here is one the JVC row left whole, a disk with stray
// bytes after it.
ContainerReading TakePlainApart(std::string_view file) {
  ContainerReading r;
  r.WholeFile = true;
  if (HasJvcHeader(file)) r.BytesAfterDisk = static_cast<std::int64_t>(file.size() % kSectorSize);
  return r;
}

// ---- The rows --------------------------------------------------------------

template <ImageContainer kContainer>
SavedContainer KeepHeader(const Bytes& header, int) {
  return {header, kContainer};
}

const ContainerOps kRows[] = {
    {
        .Container = ImageContainer::Vdk,
        .Name = "VDK",
        .Detect = IsVdk,
        .TakeApart = TakeVdkApart,
        .PutBack = KeepHeader<ImageContainer::Vdk>,
    },
    {
        .Container = ImageContainer::Dmk,
        .Name = "DMK",
        .Detect = IsDmk,
        .TakeApart = TakeDmkApart,
        .PutBack = PutDmkBack,
        .SavedOverItsFile = false,
        .NoVdkHeader = ContainerProblem::DmkKeepsNoVdkHeader,
    },
    {
        .Container = ImageContainer::Jvc,
        .Name = "JVC",
        .Detect = IsJvc,
        .TakeApart = TakeJvcApart,
        .PutBack = KeepHeader<ImageContainer::Jvc>,
        .NoVdkHeader = ContainerProblem::JvcHeaderStays,
    },
    {
        .Container = ImageContainer::Plain,
        .Name = "plain",
        .Detect = AnyFile,
        .TakeApart = TakePlainApart,
        .PutBack = KeepHeader<ImageContainer::Plain>,
    },
};

}  // namespace

bool ContainerReading::sectorsReadable() const {
  return std::none_of(Findings.begin(), Findings.end(),
                      [](const ContainerFinding& f) { return LeavesSectorsUnread(f.Problem); });
}

const ContainerOps& ContainerOpsFor(ImageContainer container) {
  for (const ContainerOps& row : kRows)
    if (row.Container == container) return row;
  return kRows[std::size(kRows) - 1];
}

ContainerReading ReadContainer(std::string_view file) {
  const ContainerOps* row = std::find_if(std::begin(kRows), std::end(kRows),
                                         [file](const ContainerOps& r) { return r.Detect(file); });
  return row->TakeApart(file);
}

ReadReport ContainerReport(const ContainerReading& reading) {
  ReadReport report;
  for (const ContainerFinding& f : reading.Findings) {
    report.note(f);
    if (RefusesWrites(f.Problem))
      report.refuseWrites(
          {WriteRefusalKind::kContainer, static_cast<std::int64_t>(f.Problem), f.Number, {}, {}});
  }
  return report;
}

}  // namespace brindle
