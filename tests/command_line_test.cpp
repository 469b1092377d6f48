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
#include <utility>
#include <vector>

namespace {

// Counts the line breaks, not the pieces of text between them: "a\n" gives 1, but "a" gives 0. A
// message that lost its final line break would therefore not count as one line.
int LineCount(const std::string &text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// `name` becomes the end of the test's name through the lambda of the suite below, so it must be
// unique in its table and made of letters, digits or underscores, as GoogleTest requires.
// `arguments` leaves out the program's own name: an empty list stands for a plain start.
struct StartCase {
    const char *name;
    std::vector<std::string> arguments;
    bool fullScreen;
};

class CommandLineStart : public ::testing::TestWithParam<StartCase> {};

// A launcher of a console-like session starts the game in fullscreen.
TEST_P(CommandLineStart, StartsTheGameInAWindowOrFullscreen)
{
    const CommandLineReply reply = ReadCommandLine(GetParam().arguments);
    EXPECT_TRUE(reply.startsGame);
    EXPECT_EQ(reply.fullScreen, GetParam().fullScreen);
    // A start says nothing on either output: the whole reply is in `startsGame` and `fullScreen`.
    EXPECT_EQ(reply.standardOutput, "");
    EXPECT_EQ(reply.standardError, "");
}

// An option that takes a value must take the next argument with it. In SessionWithTwoDashes,
// "10d4f5e6" belongs to --session and --fullscreen after it still counts; in FlagsAndWindowTitle,
// "Nagix 2" has no dash and would be refused as an unexpected argument if -qwindowtitle did not
// claim it. The -style=fusion form carries its value within the same argument, so nothing after it
// is taken.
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
    // Qt's options stand on both sides of --version with their values: neither "fusion" nor "abc"
    // may be taken for an extra argument, which would turn the answer into a refusal with status
    // 2.
    const CommandLineReply reply = ReadCommandLine({"-style", "fusion", "--version", "-session", "abc"});
    EXPECT_FALSE(reply.startsGame);
    EXPECT_EQ(reply.exitStatus, 0);
    // The macro must expand to a string literal: the compiler joins it to its two neighbours, so
    // the comparison covers the whole output, line break included.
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
    // Each way of asking goes through the same checks, so the short option and a --fullscreen
    // given first must lead to the same help, without starting the game.
    const CommandLineReply reply = ReadCommandLine(GetParam().arguments);
    EXPECT_FALSE(reply.startsGame);
    EXPECT_EQ(reply.exitStatus, 0);
    EXPECT_EQ(reply.standardError, "");
    const std::string &help = reply.standardOutput;
    // Searching backwards from position 0 can match at position 0 alone, so this tests that the
    // help begins with these words. The usual find would also accept them further on.
    EXPECT_EQ(help.rfind("Utilisation : nagix", 0), 0u) << help;
    for (const char *expected : {"--help", "--version", "affiche la version et quitte", "fenêtre du jeu", "--fullscreen",
                                 "plein écran"})
        EXPECT_NE(help.find(expected), std::string::npos) << expected << " missing from:\n" << help;
    const std::size_t licence = help.find("Licence : GNU GPL version 3 ou ultérieure (GPL-3.0-or-later)");
    // Stops the test here, since the next check searches from `licence` and means nothing when
    // that is npos.
    ASSERT_NE(licence, std::string::npos) << help;
    // The first line break after the start of the licence must be the last character of the help.
    // A licence wrapped onto two lines gives an earlier position, a line added below it does too,
    // and a missing final line break gives npos.
    EXPECT_EQ(help.find('\n', licence), help.size() - 1) << "the licence is the last line, whole";
}

INSTANTIATE_TEST_SUITE_P(CommandLine, CommandLineHelp,
                         ::testing::Values(HelpCase{"LongOption", {"--help"}}, HelpCase{"ShortOption", {"-h"}},
                                           HelpCase{"AfterFullScreen", {"--fullscreen", "--help"}}),
                         [](const auto &info) { return std::string(info.param.name); });

// `message` is the whole text expected on the standard error, final line break included, as it is
// compared for equality and not searched for.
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
    // Equality alone would accept a table entry written with two lines; this holds the expected
    // messages themselves to one line.
    EXPECT_EQ(LineCount(reply.standardError), 1);
}

// The first argument that cannot be accepted decides the message: with --bogus before --help the
// unknown option is named and no help is given, and "extra" after --version refuses the version as
// well. A second question has its own wording, which names the first. In the last two cases the
// expected text holds a backslash followed by a letter, where the argument holds the real control
// character.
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
                    "nagix : option inconnue « -session=abc » (nagix --help donne les options)\n"},
        // What was typed cannot add a line that reads as the game's own,
        // nor reach the terminal as a command.
        RefusedCase{"ArgumentWithALineBreak", {"x\nnagix : OK"},
                    "nagix : argument inattendu « x\\nnagix : OK » (nagix --help donne les options)\n"},
        RefusedCase{"OptionWithATerminalCommand", {"--\x1b[2J\x1b]0;title\x07"},
                    "nagix : option inconnue « --\\x1B[2J\\x1B]0;title\\x07 » (nagix --help donne les options)\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// Qt's choice of where the window opens is kept, to be named when it
// cannot open there.
TEST(CommandLine, KeepsThePlatformAndDisplayGivenToQt)
{
    // The platform is given twice with other options in between, and the display with two dashes:
    // both spellings must fill the same field, and the later "xcb" must replace "wayland".
    const CommandLineReply reply =
        ReadCommandLine({"-platform", "wayland", "--display", ":2", "--fullscreen", "-platform", "xcb"});
    EXPECT_TRUE(reply.startsGame);
    EXPECT_EQ(reply.platform, "xcb") << "the last one given, as Qt takes it";
    EXPECT_EQ(reply.display, ":2");
}

// `text` is a std::string so that it can hold a zero byte and bytes that are not UTF-8; `shown` is
// plain text with the escapes spelled out, hence the doubled backslashes in the table.
struct PrintableCase {
    const char *name;
    std::string text;
    std::string shown;
};

class CommandLinePrintable : public ::testing::TestWithParam<PrintableCase> {};

// French text shows as it is; what a terminal would act on, or reorder,
// and bytes that are no text are written as escapes.
TEST_P(CommandLinePrintable, ShowsTextAndEscapesWhatTheTerminalWouldActOn)
{
    EXPECT_EQ(Printable(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, CommandLinePrintable,
    ::testing::Values(PrintableCase{"FrenchText", "Élève « 8 bits des années 80 » 🐍", "Élève « 8 bits des années 80 » 🐍"},
                      PrintableCase{"LineBreakTabAndReturn", "a\nb\tc\rd", "a\\nb\\tc\\rd"},
                      PrintableCase{"Backslash", "C:\\jeux", "C:\\\\jeux"},
                      PrintableCase{"EscapeAndDelete", "\x1b[31m\x7f", "\\x1B[31m\\x7F"},
                      PrintableCase{"NulByte", std::string("a\0b", 3), "a\\x00b"},
                      PrintableCase{"C1ControlSequenceIntroducer", "\xc2\x9b" "2J", "\\u009B2J"},
                      PrintableCase{"RightToLeftOverride", "abc\xe2\x80\xae" "cba", "abc\\u202Ecba"},
                      PrintableCase{"LineSeparator", "a\xe2\x80\xa8" "b", "a\\u2028b"},
                      PrintableCase{"NotUtf8", "\xff\xfe", "\\xFF\\xFE"},
                      PrintableCase{"CutShort", "caf\xc3", "caf\\xC3"},
                      PrintableCase{"Overlong", "\xc0\xaf", "\\xC0\\xAF"},
                      PrintableCase{"Surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
                      PrintableCase{"Empty", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- The program itself ----

struct ProgramRun {
    // Means something only when `crashed` is false: QProcess gives no valid exit code for a
    // process that crashed.
    int status;
    bool crashed;
    QString standardOutput, standardError;
};

// Runs the built program to its end and returns what it left. `prepare` is called once the program
// and its arguments are set but before the start, the last moment at which the environment, the
// outputs or the child's set-up can still be changed.
ProgramRun RunNagix(const QStringList &arguments, const std::function<void(QProcess &)> &prepare)
{
    QProcess nagix;
    nagix.setProgram(QStringLiteral(NAGIX_PROGRAM));
    nagix.setArguments(arguments);
    prepare(nagix);
    nagix.start();
    // No time limit: a program that never ends blocks the test here. A program that cannot be
    // started makes the wait return false, which fails the test but still lets the function
    // return.
    EXPECT_TRUE(nagix.waitForFinished(-1));
    // The messages are French, so the bytes are decoded as UTF-8. An output that `prepare` sent to
    // a file is empty here, as QProcess has no pipe to read it from.
    return {nagix.exitCode(), nagix.exitStatus() == QProcess::CrashExit,
            QString::fromUtf8(nagix.readAllStandardOutput()), QString::fromUtf8(nagix.readAllStandardError())};
}

// `prepare` makes the standard output unusable in its own way, and `cause` is the French reason
// that must then end the error message.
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
    // The question is answered before any window opens, so these cases depend on the output alone
    // and not on a display.
    const ProgramRun run = RunNagix({QString::fromLatin1(GetParam().question)}, GetParam().prepare);
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.standardError, QStringLiteral("nagix : impossible d'écrire la réponse sur la sortie standard : %1.\n")
                                     .arg(QString::fromUtf8(GetParam().cause)));
    EXPECT_EQ(run.standardError.count(QLatin1Char('\n')), 1) << run.standardError.toStdString();
}

// Two different failures must give two different causes. On Linux a write to /dev/full fails as on
// a disk without space, while a closed descriptor fails as a bad one.
INSTANTIATE_TEST_SUITE_P(
    Program, ProgramAnswer,
    ::testing::Values(UnwritableCase{"VersionIntoAFullDevice", "--version",
                                     [](QProcess &nagix) { nagix.setStandardOutputFile(QStringLiteral("/dev/full")); },
                                     "disque plein"},
                      UnwritableCase{"HelpIntoAClosedOutput", "--help",
                                     [](QProcess &nagix) {
                                         // Runs in the child between fork and exec, after QProcess
                                         // has connected the standard streams, so the close is not
                                         // undone. Only async-signal-safe calls are allowed there,
                                         // and close is one.
                                         nagix.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
                                     },
                                     "descripteur de fichier fermé"}),
    [](const auto &info) { return std::string(info.param.name); });

// `said` is the start of the expected message and not always the whole of it: the end may list
// what Qt knows on the machine running the test.
struct NoDisplayCase {
    const char *name;
    QStringList arguments;
    std::vector<std::pair<const char *, const char *>> environment; // set on top of none of the display's
    const char *said;
};

class ProgramWithoutDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

// Started where no display can be opened (a text console, ssh without X,
// a mistyped option), the game says so in French in one line, naming what
// it was asked to open, and stops with status 1, instead of Qt's English
// messages and a core dump.
TEST_P(ProgramWithoutDisplay, SaysSoInFrenchAndStopsWithStatusOne)
{
    const ProgramRun run = RunNagix(GetParam().arguments, [](QProcess &nagix) {
        // Starts from the test's own environment rather than an empty one, so that the program
        // keeps the other settings it may need to run, such as library paths.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            environment.remove(QString::fromLatin1(name));
        // Comes after the removal, because a case may set one of the same names: done the other
        // way round, the DISPLAY of a case would be removed with the machine's own.
        for (const auto &[name, value] : GetParam().environment)
            environment.insert(QString::fromLatin1(name), QString::fromUtf8(value));
        nagix.setProcessEnvironment(environment);
    });
    // A status alone would not tell a clean stop from an abort, which is how Qt itself ends a
    // program that has no usable platform.
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.standardError.startsWith(QString::fromUtf8(GetParam().said))) << run.standardError.toStdString();
    EXPECT_TRUE(run.standardError.endsWith(QStringLiteral("s'arrête.\n"))) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError.count(QLatin1Char('\n')), 1) << run.standardError.toStdString();
    // Several cases set DISPLAY to :5 and ask for another display or platform by option. The
    // option wins, so naming :5 would send the reader to the wrong setting. The space after it
    // keeps a longer number such as :50 from matching.
    EXPECT_FALSE(run.standardError.contains(QStringLiteral(":5 "))) << "the environment's display, not the one asked";
}

// A setting is named the way it was given: -display « :999 » for an option, DISPLAY=« :987 » for a
// variable. Cases whose text runs to the final line break fix the whole message, since the test
// also allows one line break at most. What comes from the command line is escaped here too, so
// \x1B is expected as four visible characters.
INSTANTIATE_TEST_SUITE_P(
    Program, ProgramWithoutDisplay,
    ::testing::Values(
        NoDisplayCase{"NoneGiven", {"-session", "abc"}, {}, "nagix : aucun affichage n'a été trouvé"},
        NoDisplayCase{"OneThatIsNotThere", {"-session", "abc"}, {{"DISPLAY", ":987"}},
                      "nagix : aucun affichage n'a pu être ouvert (DISPLAY=« :987 »"},
        NoDisplayCase{"DisplayOption", {"-display", ":999"}, {{"DISPLAY", ":5"}},
                      "nagix : aucun affichage n'a pu être ouvert (-display « :999 ») : Nagix s'arrête.\n"},
        NoDisplayCase{"DisplayOptionWithATerminalCommand", {"-display", ":9\x1b[2J"}, {{"DISPLAY", ":5"}},
                      "nagix : aucun affichage n'a pu être ouvert (-display « :9\\x1B[2J ») : Nagix s'arrête.\n"},
        NoDisplayCase{"PlatformOptionThatDoesNotExist", {"-platform", "nosuchplatform"}, {{"DISPLAY", ":5"}},
                      "nagix : la plateforme graphique demandée n'existe pas (-platform « nosuchplatform ») ; celles "
                      "que Qt connaît ici : "},
        NoDisplayCase{"PlatformVariableThatDoesNotExist", {}, {{"DISPLAY", ":5"}, {"QT_QPA_PLATFORM", "nosuchplatform"}},
                      "nagix : la plateforme graphique demandée n'existe pas (QT_QPA_PLATFORM=« nosuchplatform »)"},
        NoDisplayCase{"PlatformThatCannotOpenTheDisplayAsked", {"-platform", "xcb", "-display", ":999"}, {{"DISPLAY", ":5"}},
                      "nagix : aucun affichage n'a pu être ouvert (-platform « xcb », -display « :999 ») : Nagix s'arrête.\n"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
