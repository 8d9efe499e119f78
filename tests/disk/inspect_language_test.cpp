// image-inspect speaks the program's own language: the messages the engine
// shows are the texts of the default settings, as at the program's first
// start, not empty entries of the message table.
#include <gtest/gtest.h>

#include "disk/dragondos/dragon_image.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace brindle {
namespace {

TEST(InspectLanguage, ADragonDiskOfFortySectorsATrackShowsTheProgramsTexts) {
  test::TempDir dir;
  test::DragonImage img(40);
  img.setGeometry(40, 40);
  img.syncBackup();
  test::WriteAll(dir / "forty.dsk", img.bytes());

  // The default listing prints the messages in its JSON, list on stderr.
  for (const std::string command : {"", "list "}) {
    SCOPED_TRACE(command);
    test::ProgramRun r = test::RunImageInspect(command + "'" + (dir / "forty.dsk").string() + "'",
                                               test::Stderr::Merge);
    EXPECT_EQ(r.Exit, 0) << r.Out;
    for (const char* text :
         {"Error in disk format,", "Number of tracks other than their byte check",
          "Number of sectors per track than their byte check",
          "Sectors per track: 40. Only disks of 18 or 36 sectors per track can be changed"})
      EXPECT_NE(r.Out.find(text), std::string::npos) << text << "\n" << r.Out;
  }
  // --language chooses another section of the program's texts.
  test::ProgramRun r = test::RunImageInspect(
      "--language Spanish list '" + (dir / "forty.dsk").string() + "'", test::Stderr::Merge);
  EXPECT_EQ(r.Exit, 0) << r.Out;
  for (const char* text : {"Error en el formato del disco,",
                           "Sectores por track: 40. Solo se pueden modificar discos de 18 o 36"})
    EXPECT_NE(r.Out.find(text), std::string::npos) << text << "\n" << r.Out;
  EXPECT_EQ(r.Out.find("Only disks"), std::string::npos) << r.Out;
}

}  // namespace
}  // namespace brindle
