/*
 * Checks that the conversion submenu, built on a bare main window with no language section set,
 * has eleven entries, including the CAS and WAV conversions.
 */
#include "ui/window_menus.h"

#include <gtest/gtest.h>

#include <QMainWindow>

namespace brindle {
namespace {

TEST(WindowMenus, ConversionSubmenuHasItsEntriesWithoutALanguageSection) {
  QMainWindow window;
  const LanguageState none;
  WindowMenus menus(window, none);
  ASSERT_EQ(menus.entryCount("ConvMenu"), 11);
  EXPECT_EQ(menus.entryCaption("ConvMenu", 4), "-> CAS");
  EXPECT_EQ(menus.entryCaption("ConvMenu", 5), "-> WAV");
}

}  // namespace
}  // namespace brindle
