/*
 * Tests DesktopProgramLauncher through a fake system of three callbacks: one reads variables, one
 * finds an installed name as /usr/bin/<name>, and one records what is started and returns
 * StartWorks. A BRINDLEMARK_* variable, split into a program and its arguments, wins over
 * installed programs; without one, a fixed order of candidates is tried, and paint falls back to
 * xdg-open. open returns an empty string on success, else a message in the language followed,
 * which the launcher reads again at each call.
 */
#include "platform/program_launcher.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <array>
#include <cstdlib>

#include "support/kind_texts.h"

namespace brindle {
namespace {

// A system with the given variables and installed programs, recording what
// it is asked to start and starting nothing.
struct FakeSystem {
  QMap<QString, QString> Variables;
  QSet<QString> Installed;
  // What the starter returns; false makes every start fail, so the failure message can be checked.
  bool StartWorks = true;
  // Stays empty until something is started, which lets a test prove that nothing was.
  QString Started;
  QStringList Arguments;

  // The lambdas capture this, so the fake must outlive the launcher, and field changes made after
  // the launcher is built are seen by it.
  DesktopProgramLauncher::System system() {
    return {
        [this](const char* name) { return Variables.value(name); },
        [this](const QString& p) { return Installed.contains(p) ? "/usr/bin/" + p : QString(); },
        [this](const QString& p, const QStringList& args) {
          Started = p;
          Arguments = args;
          return StartWorks;
        }};
  }
};

// Each variable is set while gedit, ghex and gimp are installed, so every program chosen must come
// from the variable.
TEST(ProgramLauncher, TheEnvironmentVariableChoosesTheProgramWithItsArguments) {
  FakeSystem fake;
  fake.Variables["BRINDLEMARK_TEXT_EDITOR"] = "my-editor --new-window";
  fake.Variables["BRINDLEMARK_HEX_EDITOR"] = "\"/opt/hex tools/hexed\" -r";
  fake.Variables["BRINDLEMARK_PAINT"] = "mypaint";
  fake.Installed = {"gedit", "ghex", "gimp"};
  DesktopProgramLauncher launcher(fake.system());

  // The file goes last, as one argument despite its space.
  EXPECT_EQ(launcher.open(ExternalProgram::TextEditor, "/tmp/a b.txt"), "");
  EXPECT_EQ(fake.Started, "my-editor");
  EXPECT_EQ(fake.Arguments, (QStringList{"--new-window", "/tmp/a b.txt"}));
  // The quoted path keeps its space and drops its quotes; -r follows as a separate argument.
  EXPECT_EQ(launcher.commandFor(ExternalProgram::HexEditor),
            (QStringList{"/opt/hex tools/hexed", "-r"}));
  // When the whole value is a program the lookup finds, it stays one word although it holds a
  // space, and it is given as written rather than as the lookup's path.
  fake.Installed.insert("/opt/my paint/paint");
  fake.Variables["BRINDLEMARK_PAINT"] = "/opt/my paint/paint";
  EXPECT_EQ(launcher.commandFor(ExternalProgram::Paint), QStringList{"/opt/my paint/paint"});
  fake.Variables["BRINDLEMARK_PAINT"] = "mypaint";
  // A name the lookup does not find is still used as written.
  EXPECT_EQ(launcher.commandFor(ExternalProgram::Paint), QStringList{"mypaint"});
}

TEST(ProgramLauncher, WithoutAVariableTheFirstInstalledProgramOrTheOpenerIsUsed) {
  FakeSystem fake;
  fake.Installed = {"mousepad", "kate", "okteta", "xdg-open"};
  DesktopProgramLauncher launcher(fake.system());
  // mousepad is installed too, yet kate is chosen, so kate comes earlier in the order; the command
  // is the found path, not the bare name.
  EXPECT_EQ(launcher.commandFor(ExternalProgram::TextEditor), QStringList{"/usr/bin/kate"});
  EXPECT_EQ(launcher.commandFor(ExternalProgram::HexEditor), QStringList{"/usr/bin/okteta"});
  // No paint program is installed, so the opener is used.
  EXPECT_EQ(launcher.commandFor(ExternalProgram::Paint), QStringList{"/usr/bin/xdg-open"});

  EXPECT_EQ(launcher.open(ExternalProgram::Paint, "/tmp/PIC.MAX.TMP"), "");
  EXPECT_EQ(fake.Started, "/usr/bin/xdg-open");
  EXPECT_EQ(fake.Arguments, QStringList{"/tmp/PIC.MAX.TMP"});
}

TEST(ProgramLauncher, NothingToStartOrAFailedStartIsSaidClearly) {
  FakeSystem fake;
  DesktopProgramLauncher launcher(fake.system());
  std::string none = launcher.open(ExternalProgram::HexEditor, "/tmp/x");
  // With no variable and nothing installed, the message names the variable to set.
  EXPECT_NE(none.find("No hex editor was found"), std::string::npos) << none;
  EXPECT_NE(none.find("BRINDLEMARK_HEX_EDITOR"), std::string::npos) << none;
  EXPECT_TRUE(fake.Started.isEmpty());

  fake.Installed = {"gimp"};
  fake.StartWorks = false;
  std::string failed = launcher.open(ExternalProgram::Paint, "/tmp/x");
  // The failure message quotes the path that was tried.
  EXPECT_NE(failed.find("\"/usr/bin/gimp\" could not be started"), std::string::npos) << failed;
}

TEST(ProgramLauncher, ItsMessagesFollowTheLanguageGiven) {
  FakeSystem fake;
  DesktopProgramLauncher launcher(fake.system());
  LanguageState language;
  language.Section = "Spanish";
  launcher.followLanguage(language);
  std::string none = launcher.open(ExternalProgram::HexEditor, "/tmp/x");
  EXPECT_EQ(none,
            "No se encontr\xF3 ning\xFAn editor hexadecimal. Ponga en BRINDLEMARK_HEX_EDITOR el "
            "programa a usar.");
  fake.Installed = {"gimp"};
  fake.StartWorks = false;
  EXPECT_EQ(launcher.open(ExternalProgram::Paint, "/tmp/x"),
            "No se pudo iniciar el programa de dibujo \"/usr/bin/gimp\". Ponga en "
            "BRINDLEMARK_PAINT el programa a usar.");
  // Set after followLanguage, yet the next message follows it.
  language.Section = "English";  // followed as it changes
  EXPECT_NE(launcher.open(ExternalProgram::Paint, "/tmp/x").find("could not be started"),
            std::string::npos);
}

TEST(ProgramLauncher, AMissingProgramNamedInTheEnvironmentIsReported) {
  // The real system: the program does not exist, so nothing is started.
  ASSERT_EQ(setenv("BRINDLEMARK_TEXT_EDITOR", "/nonexistent/brindlemark-editor", 1), 0);
  // Built without a fake, it uses the real environment and starter.
  DesktopProgramLauncher launcher;
  std::string error = launcher.open(ExternalProgram::TextEditor, "/tmp/file.txt");
  // Unset at once, so later tests in the process do not see it.
  unsetenv("BRINDLEMARK_TEXT_EDITOR");
  EXPECT_NE(error.find("could not be started"), std::string::npos) << error;
  EXPECT_NE(error.find("/nonexistent/brindlemark-editor"), std::string::npos) << error;
}

TEST(LaunchFailureText, EveryKindHasItsTextInBothLanguages) {
  test::ExpectTextsInBothLanguages(
      LaunchProblem::NotFound, [](LaunchProblem kind, const LanguageState& language) {
        return LaunchFailureText({kind, ExternalProgram::HexEditor, "/usr/bin/ghex"}, language);
      });
  const LanguageState spanish = test::SpanishLanguage();
  // A default LanguageState gives English.
  EXPECT_EQ(LaunchFailureText({LaunchProblem::NotFound, ExternalProgram::Paint}, LanguageState{}),
            "No paint program was found. Set BRINDLEMARK_PAINT to the program to use.");
  EXPECT_EQ(LaunchFailureText(
                {LaunchProblem::NotStarted, ExternalProgram::HexEditor, "/usr/bin/ghex"}, spanish),
            "No se pudo iniciar el editor hexadecimal \"/usr/bin/ghex\". Ponga en "
            "BRINDLEMARK_HEX_EDITOR el "
            "programa a usar.");
}

}  // namespace
}  // namespace brindle
