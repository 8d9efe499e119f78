// The Qt file dialogs' helpers: filters and the default extension.
#include "platform/qt_file_dialogs.h"

#include <gtest/gtest.h>

namespace brindle {
namespace {

// Each pattern is followed by its lower-case twin, and "|" parts alternate description and
// patterns; an empty string gives one all-files filter.
TEST(QtFileDialogs, FiltersMatchEitherCase) {
  const QStringList f = QtNameFilters("Disks CoCo: *.DSK;*.OS9|*.DSK;*.OS9|All files: *.*|*.*");
  ASSERT_EQ(f.size(), 2);
  EXPECT_EQ(f[0], "Disks CoCo: *.DSK;*.OS9 (*.DSK *.dsk *.OS9 *.os9)");
  EXPECT_EQ(f[1], "All files: *.* (*.*)");
  EXPECT_EQ(QtNameFilters(""), QStringList{"Todos Los Archivos (*.*) (*.*)"});
}

// The extension is cut to three letters, as "DSKX" gives ".DSK"; a dot in a directory does not
// count as one, and an empty extension leaves the name unchanged.
TEST(QtFileDialogs, DefaultExtensionOnlyForANameWithoutOne) {
  EXPECT_EQ(WithDefaultExtension("/d/new", "DSKX"), "/d/new.DSK");
  EXPECT_EQ(WithDefaultExtension("/d/new.vdk", "DSK"), "/d/new.vdk");
  EXPECT_EQ(WithDefaultExtension("/d.x/new", ""), "/d.x/new");
}

}  // namespace
}  // namespace brindle
