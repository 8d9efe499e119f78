#include "ui/control_registry.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/qt_prompter.h"
#include "support/scripted_prompter.h"
#include "ui/principal.h"

namespace brindle {
namespace {

template <typename W>
W* Named(QWidget& parent, const char* name, const QString& text = {}) {
  auto* w = new W(&parent);
  w->setObjectName(ToQString(name));
  if constexpr (std::is_same_v<W, QGroupBox>) {
    w->setTitle(text);
  } else if constexpr (!std::is_same_v<W, QComboBox>) {
    w->setText(text);
  }
  return w;
}

TEST(ControlRegistryTest, CaptionsAreFoundByNameWhateverTheirKindOrCase) {
  QWidget parent;
  ControlRegistry registry;
  registry.addCaption(Named<QLabel>(parent, "Label3", "CoCo Directory:"));
  auto* button = Named<QPushButton>(parent, "SaveBtn", "Save");
  registry.addCaption(button);
  registry.addCaption(Named<QCheckBox>(parent, "VerBorrados", "View # Deleted"));
  registry.addCaption(Named<QGroupBox>(parent, "Frame1", "Sectors"));

  EXPECT_EQ(registry.baseText("label3"), "CoCo Directory:");
  for (const char* name : {"LABEL3", "savebtn", "VerBorrados", "frame1"}) {
    registry.setCaption(name, "Tom & Jerry");
    EXPECT_EQ(registry.caption(name), "Tom & Jerry") << name;
    EXPECT_EQ(registry.baseText(name), "Tom & Jerry") << name;
  }
  // A button shows a plain "&", not a shortcut.
  EXPECT_EQ(button->text(), "Tom && Jerry");

  // Showing a decorated caption keeps the base it was built on.
  registry.setCaption("VerBorrados", "View # Deleted");
  registry.showCaption("VerBorrados", "View 3 Deleted");
  EXPECT_EQ(registry.caption("VerBorrados"), "View 3 Deleted");
  EXPECT_EQ(registry.baseText("VerBorrados"), "View # Deleted");

  // A name that is no control is ignored.
  registry.setCaption("NoSuchControl", "x");
  EXPECT_EQ(registry.caption("NoSuchControl"), "");
}

TEST(ControlRegistryTest, PlainListsBehaveAsComboBoxesAndHooksTakeOver) {
  QWidget parent;
  ControlRegistry registry;
  auto* plain = Named<QComboBox>(parent, "DirPattern");
  plain->addItems({"a", "b", "c"});
  plain->setEditable(true);
  registry.addList(plain);
  auto* fixed = Named<QComboBox>(parent, "Opci\xF3nChar");
  fixed->addItems({"x", "y"});
  registry.addList(fixed);
  auto* hooked = Named<QComboBox>(parent, "Anchos");
  hooked->addItems({"1", "2"});
  std::vector<std::string> calls;
  ControlRegistry::ListHooks hooks;
  hooks.Select = [&](int p) { calls.push_back("select " + std::to_string(p)); };
  hooks.SetText = [&](std::string_view t) { calls.push_back("text " + std::string(t)); };
  hooks.Replace = [&](int i, std::string_view t) {
    calls.push_back("replace " + std::to_string(i) + " " + std::string(t));
  };
  registry.addList(hooked, hooks);

  // Windows-1252 names match without regard to case of a-z.
  EXPECT_EQ(registry.list("OPCI\xF3NCHAR"), fixed);
  EXPECT_EQ(registry.listCount("dirpattern"), 3);
  EXPECT_EQ(registry.listCount("NoSuchList"), -1);
  EXPECT_EQ(registry.listIndex("NoSuchList"), -1);

  registry.selectListEntry("DirPattern", 1);
  EXPECT_EQ(plain->currentIndex(), 1);
  registry.selectListEntry("DirPattern", 3);  // outside the list: ignored
  EXPECT_EQ(plain->currentIndex(), 1);
  // An edit text survives replacing and adding entries.
  registry.setListText("DirPattern", "typed");
  registry.replaceListEntry("DirPattern", 1, "B");
  registry.addListEntry("DirPattern", "d");
  EXPECT_EQ(registry.listText("DirPattern"), "typed");
  EXPECT_EQ(plain->itemText(1), "B");
  EXPECT_EQ(registry.listCount("DirPattern"), 4);
  // A list without an edit field selects the entry whose text is given.
  registry.setListText("Opci\xF3nChar", "y");
  EXPECT_EQ(fixed->currentIndex(), 1);

  registry.selectListEntry("anchos", 1);
  registry.setListText("anchos", "32");
  registry.replaceListEntry("anchos", 0, "Auto");
  EXPECT_EQ(calls, (std::vector<std::string>{"select 1", "text 32", "replace 0 Auto"}));
  EXPECT_EQ(hooked->currentIndex(), 0);  // the hooks did the work, not the registry
}

// The loader reaches the captions of every panel through the window by the
// names the settings file uses.
TEST(ControlRegistryTest, TheWindowReachesEveryPanelsCaptionsByName) {
  test::ScriptedPrompter prompter;
  Principal w(prompter);
  for (const char* name : {"Label4", "Label3", "SaveBtn", "VerContinuaciones", "Label7",
                           "Label1", "LabelFat", "Label11"}) {
    w.controls().setCaption(name, "caption of " + std::string(name));
    auto* control = w.findChild<QWidget*>(name);
    ASSERT_NE(control, nullptr) << name;
    EXPECT_EQ(w.controls().registry().caption(name), "caption of " + std::string(name)) << name;
  }
  for (const char* list : {"DirPattern", "VerAsc", "Opci\xF3nChar", "Zoom", "Anchos"})
    EXPECT_GT(w.controls().listCount(list), 0) << list;
}

}  // namespace
}  // namespace brindle
