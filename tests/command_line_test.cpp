// The command line: --help and --version answer without opening a window,
// --fullscreen starts the game filling the screen, anything else is refused
// in one line with status 2, and no argument starts the game.

#include "app/CommandLine.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Counts newline characters, not pieces of text: "a\n" gives 1, and "a" without its newline gives
// 0.
int LineCount(const std::string &text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The name becomes the end of the test's name, so it may hold only letters, digits and
// underscores. The arguments leave out the program's own name: an empty list stands for a start
// without any.
struct StartCase {
    const char *name;
    std::vector<std::string> arguments;
    bool fullScreen;
};

class CommandLineStart : public ::testing::TestWithParam<StartCase> {};

// A launcher of a console-like session starts the game in fullscreen.
TEST_P(CommandLineStart, StartsTheGameInAWindowOrFullscreen)
{
    // The reply comes back as plain data with its texts and status, so these cases need neither a
    // process nor a window.
    const CommandLineReply reply = ReadCommandLine(GetParam().arguments);
    EXPECT_TRUE(reply.startsGame);
    EXPECT_EQ(reply.fullScreen, GetParam().fullScreen);
    EXPECT_EQ(reply.standardOutput, "");
    EXPECT_EQ(reply.standardError, "");
}

// Options that take a value swallow the next argument: after "--session" the id is skipped, and
// "--fullscreen" behind it still counts. "Nagix 2" is likewise the value of "-qwindowtitle" and
// not a stray argument. Either one or two dashes will do, and repeating "--fullscreen" changes
// nothing.
INSTANTIATE_TEST_SUITE_P(CommandLine, CommandLineStart,
                         ::testing::Values(StartCase{"NoArgument", {}, false},
                                           StartCase{"FullScreen", {"--fullscreen"}, true},
                                           StartCase{"FullScreenTwice", {"--fullscreen", "--fullscreen"}, true},
                                           // What the application object reads itself: a session
                                           // manager restarts the game with -session.
                                           StartCase{"Session", {"-session", "10d4f5e6a7b8c9000123456789"}, false},
                                           StartCase{"SessionWithTwoDashes", {"--session", "10d4f5e6", "--fullscreen"}, true},
                                           StartCase{"PlatformAndDisplay", {"-platform", "xcb", "-display", ":1"}, false},
                                           StartCase{"StyleBothWays", {"-style", "fusion", "-style=fusion", "--stylesheet=a.qss"}, false},
                                           StartCase{"FlagsAndWindowTitle", {"-reverse", "-qwindowtitle", "Nagix 2", "-nograb"}, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CommandLine, VersionIsTheProgramNameAndTheBuildsVersion)
{
    // Qt's options are stepped over on both sides of --version, values included, so "fusion" and
    // "abc" are not refused as unexpected arguments.
    const CommandLineReply reply = ReadCommandLine({"-style", "fusion", "--version", "-session", "abc"});
    EXPECT_FALSE(reply.startsGame);
    EXPECT_EQ(reply.exitStatus, 0);
    // The macro is a string literal that the compiler joins to its neighbours, so the expected
    // version comes from the build and not from this test.
    EXPECT_EQ(reply.standardOutput, "nagix " NAGIX_TEST_VERSION "\n");
    EXPECT_EQ(reply.standardError, "");
}

struct HelpCase {
    const char *name;
    std::vector<std::string> arguments;
};

class CommandLineHelp : public ::testing::TestWithParam<HelpCase> {};

// The help is French, names both options and states the licence on one line.
TEST_P(CommandLineHelp, ListsTheOptionsInFrenchWithTheLicenceOnOneLine)
{
    const CommandLineReply reply = ReadCommandLine(GetParam().arguments);
    EXPECT_FALSE(reply.startsGame);
    EXPECT_EQ(reply.exitStatus, 0);
    EXPECT_EQ(reply.standardError, "");
    const std::string &help = reply.standardOutput;
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(help.rfind("Utilisation : nagix", 0), 0u) << help;
    for (const char *expected : {"--help", "--version", "affiche la version et quitte", "fenêtre du jeu", "--fullscreen",
                                 "plein écran"})
        EXPECT_NE(help.find(expected), std::string::npos) << expected << " missing from:\n" << help;
    const std::size_t licence = help.find("Licence : GNU GPL version 3 ou ultérieure (GPL-3.0-or-later)");
    // Stops the test here when the text is missing, because the next search starts at this
    // position.
    ASSERT_NE(licence, std::string::npos) << help;
    // The first newline after the licence must be the last character of the help, so nothing
    // follows the licence and its line is ended.
    EXPECT_EQ(help.find('\n', licence), help.size() - 1) << "the licence is the last line, whole";
}

// In the last case the question wins over the request to start: --fullscreen is accepted, but the
// reply only gives the help.
INSTANTIATE_TEST_SUITE_P(CommandLine, CommandLineHelp,
                         ::testing::Values(HelpCase{"LongOption", {"--help"}}, HelpCase{"ShortOption", {"-h"}},
                                           HelpCase{"AfterFullScreen", {"--fullscreen", "--help"}}),
                         [](const auto &info) { return std::string(info.param.name); });

// The message is the whole of the standard error, its final newline included, so any extra output
// fails the comparison.
struct RefusedCase {
    const char *name;
    std::vector<std::string> arguments;
    std::string message;
};

class CommandLineRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(CommandLineRefused, SaysWhatIsWrongInOneLineWithStatusTwo)
{
    const CommandLineReply reply = ReadCommandLine(GetParam().arguments);
    EXPECT_FALSE(reply.startsGame);
    EXPECT_EQ(reply.exitStatus, 2);
    EXPECT_EQ(reply.standardOutput, "");
    EXPECT_EQ(reply.standardError, GetParam().message);
    EXPECT_EQ(LineCount(reply.standardError), 1);
}

// The first thing wrong from the left is the one reported: "--bogus --help" names "--bogus" and
// gives no help. A question does not end the reading either, so "extra" after --version is still
// refused, and a second question has a message of its own. A lone "-" counts as an argument, not
// an option. "-session" needs its value as a separate argument: at the end of the line the value
// is missing, and "-session=abc" is unknown although "-style=fusion" is accepted.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, CommandLineRefused,
    ::testing::Values(
        RefusedCase{"UnknownLongOption", {"--full-screen"},
                    "nagix : option inconnue « --full-screen » (nagix --help donne les options)\n"},
        RefusedCase{"UnknownAfterFullScreen", {"--fullscreen", "--bogus"},
                    "nagix : option inconnue « --bogus » (nagix --help donne les options)\n"},
        RefusedCase{"UnknownShortOption", {"-x"}, "nagix : option inconnue « -x » (nagix --help donne les options)\n"},
        RefusedCase{"OptionWithAValue", {"--version=2"},
                    "nagix : option inconnue « --version=2 » (nagix --help donne les options)\n"},
        RefusedCase{"UnknownOptionBeforeHelp", {"--bogus", "--help"},
                    "nagix : option inconnue « --bogus » (nagix --help donne les options)\n"},
        RefusedCase{"FileName", {"L1.txt"}, "nagix : argument inattendu « L1.txt » (nagix --help donne les options)\n"},
        RefusedCase{"LoneDash", {"-"}, "nagix : argument inattendu « - » (nagix --help donne les options)\n"},
        RefusedCase{"VersionWithAnotherArgument", {"--version", "extra"},
                    "nagix : argument inattendu « extra » (nagix --help donne les options)\n"},
        RefusedCase{"HelpWithAnotherArgument", {"-session", "abc", "--help", "extra"},
                    "nagix : argument inattendu « extra » (nagix --help donne les options)\n"},
        RefusedCase{"TwoQuestions", {"--help", "--version"},
                    "nagix : argument en trop après --help : « --version » (nagix --help donne les options)\n"},
        RefusedCase{"QtOptionWithoutItsValue", {"--fullscreen", "-session"},
                    "nagix : l'option « -session » attend une valeur (nagix --help donne les options)\n"},
        RefusedCase{"EqualSignQtDoesNotRead", {"-session=abc"},
                    "nagix : option inconnue « -session=abc » (nagix --help donne les options)\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- The program itself ----

struct ProgramRun {
    // Meaningful only when crashed is false, since a process ended by a signal has no exit code of
    // its own.
    int status;
    bool crashed;
    QString standardOutput, standardError;
};

// Runs the built program to its end and collects what it wrote. The prepare callback is called
// after the program and arguments are set but before the start, the last moment at which
// redirections and the environment still take effect.
ProgramRun RunNagix(const QStringList &arguments, const std::function<void(QProcess &)> &prepare)
{
    QProcess nagix;
    nagix.setProgram(QStringLiteral(NAGIX_PROGRAM));
    nagix.setArguments(arguments);
    prepare(nagix);
    nagix.start();
    // -1 waits without a time limit. The call also returns false when the program could not be
    // started, so a wrong path fails here.
    EXPECT_TRUE(nagix.waitForFinished(-1));
    // Filled in the order of ProgramRun's members. The texts are decoded as UTF-8 because the
    // messages hold accents and French quotes.
    return {nagix.exitCode(), nagix.exitStatus() == QProcess::CrashExit,
            QString::fromUtf8(nagix.readAllStandardOutput()), QString::fromUtf8(nagix.readAllStandardError())};
}

// Each case pairs a way to spoil the standard output with the French cause that must end the
// message.
struct UnwritableCase {
    const char *name;
    const char *question;
    std::function<void(QProcess &)> prepare;
    const char *cause;
};

class ProgramAnswer : public ::testing::TestWithParam<UnwritableCase> {};

// An answer the standard output cannot take is an error, said on the
// standard error with status 1, as the GNU tools do.
TEST_P(ProgramAnswer, ThatCannotBeWrittenIsAnErrorWithStatusOne)
{
    const ProgramRun run = RunNagix({QString::fromLatin1(GetParam().question)}, GetParam().prepare);
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.standardError, QStringLiteral("nagix : impossible d'écrire la réponse sur la sortie standard : %1.\n")
                                     .arg(QString::fromUtf8(GetParam().cause)));
    EXPECT_EQ(run.standardError.count(QLatin1Char('\n')), 1) << run.standardError.toStdString();
}

// Opening /dev/full succeeds but writing to it fails for lack of space, so the error can only come
// from the write itself. The closed output fails differently, with a bad descriptor, and the two
// causes show that the message follows the system's error.
INSTANTIATE_TEST_SUITE_P(
    Program, ProgramAnswer,
    ::testing::Values(UnwritableCase{"VersionIntoAFullDevice", "--version",
                                     [](QProcess &nagix) { nagix.setStandardOutputFile(QStringLiteral("/dev/full")); },
                                     "disque plein"},
                      UnwritableCase{"HelpIntoAClosedOutput", "--help",
                                     [](QProcess &nagix) {
                                         // Runs in the child after the fork and before the program
                                         // is loaded, so it closes the child's output and leaves
                                         // the test's own open.
                                         nagix.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
                                     },
                                     "descripteur de fichier fermé"}),
    [](const auto &info) { return std::string(info.param.name); });

// The text in said is only the start of the expected message; the test checks the ending and the
// single newline apart.
struct NoDisplayCase {
    const char *name;
    const char *display; // nullptr: not set
    const char *said;
};

class ProgramWithoutDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

// Started where no display can be opened (a text console, ssh without X),
// the game says so in French in one line and stops with status 1, instead
// of Qt's English messages and a core dump.
TEST_P(ProgramWithoutDisplay, SaysSoInFrenchAndStopsWithStatusOne)
{
    // A Qt option with its value passes the command line check, so the run goes on to opening the
    // display instead of stopping with status 2.
    const ProgramRun run = RunNagix({QStringLiteral("-session"), QStringLiteral("abc")}, [](QProcess &nagix) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Each of these can lead Qt to a display or choose its platform plugin, so one inherited
        // from the desktop running the tests could let the game start. The rest of the environment
        // is kept.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            environment.remove(QString::fromLatin1(name));
        // Put back after the removal, so the case's own value is the only display the program can
        // see.
        if (GetParam().display)
            environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(GetParam().display));
        nagix.setProcessEnvironment(environment);
    });
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.standardError.startsWith(QString::fromUtf8(GetParam().said))) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardError.endsWith(QStringLiteral("s'arrête.\n"))) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError.count(QLatin1Char('\n')), 1) << run.standardError.toStdString();
}

// The two cases lead to different messages: with no variable set none was found, while ":987" is a
// display that was named but could not be opened, and the message repeats its name.
INSTANTIATE_TEST_SUITE_P(
    Program, ProgramWithoutDisplay,
    ::testing::Values(NoDisplayCase{"NoneGiven", nullptr, "nagix : aucun affichage n'a été trouvé"},
                      NoDisplayCase{"OneThatIsNotThere", ":987", "nagix : aucun affichage n'a pu être ouvert (DISPLAY=« :987 »"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
