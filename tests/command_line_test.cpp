// The command line: --help and --version answer without opening a window,
// --fullscreen starts the game filling the screen, anything else is refused
// in one line with status 2, and no argument starts the game.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

int LineCount(const std::string &text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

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
    EXPECT_EQ(reply.standardOutput, "");
    EXPECT_EQ(reply.standardError, "");
}

INSTANTIATE_TEST_SUITE_P(CommandLine, CommandLineStart,
                         ::testing::Values(StartCase{"NoArgument", {}, false},
                                           StartCase{"FullScreen", {"--fullscreen"}, true},
                                           StartCase{"FullScreenTwice", {"--fullscreen", "--fullscreen"}, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CommandLine, VersionIsTheProgramNameAndTheBuildsVersion)
{
    const CommandLineReply reply = ReadCommandLine({"--version"});
    EXPECT_FALSE(reply.startsGame);
    EXPECT_EQ(reply.exitStatus, 0);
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
    EXPECT_EQ(help.rfind("Utilisation : nagix", 0), 0u) << help;
    for (const char *expected : {"--help", "--version", "affiche la version et quitte", "fenêtre du jeu", "--fullscreen",
                                 "plein écran"})
        EXPECT_NE(help.find(expected), std::string::npos) << expected << " missing from:\n" << help;
    const std::size_t licence = help.find("Licence : GNU GPL version 3 ou ultérieure (GPL-3.0-or-later)");
    ASSERT_NE(licence, std::string::npos) << help;
    EXPECT_EQ(help.find('\n', licence), help.size() - 1) << "the licence is the last line, whole";
}

INSTANTIATE_TEST_SUITE_P(CommandLine, CommandLineHelp,
                         ::testing::Values(HelpCase{"LongOption", {"--help"}}, HelpCase{"ShortOption", {"-h"}},
                                           HelpCase{"FollowedByAnotherArgument", {"--help", "--version"}},
                                           HelpCase{"AfterFullScreen", {"--fullscreen", "--help"}}),
                         [](const auto &info) { return std::string(info.param.name); });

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
        RefusedCase{"LoneDash", {"-"}, "nagix : argument inattendu « - » (nagix --help donne les options)\n"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
