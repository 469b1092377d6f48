#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the command line asks before any window opens. The options of Qt's
// own (-session, which session managers give when they restart a program,
// -platform, -display, -style, ...) are left to the application object.
// Of the rest: nothing starts the game; --fullscreen starts it filling the
// screen; --help or --version answers and ends the program; anything else,
// a second question included, is refused in one line, with status 2 as
// usual for a misused command.
struct CommandLineReply {
    bool startsGame = true;
    bool fullScreen = false;
    int exitStatus = 0;        // when the game does not start
    std::string standardOutput;
    std::string standardError;
    // What Qt's -platform and -display were given (the last one of each);
    // empty when they were not. Said when no display can be opened.
    std::string platform;
    std::string display;
};

// The arguments after the program's name.
CommandLineReply ReadCommandLine(const std::vector<std::string> &arguments);

// Writes the reply's texts to the standard output and error; returns the
// program's exit status: the reply's, or 1 when the standard output could
// not take the answer (full, closed), which is then said on the standard
// error, as the GNU tools do.
int PrintReply(const CommandLineReply &reply);

// `text` (an argument, a variable's value) as it can be shown on the
// terminal within a line: a line break, a tab, an escape byte or any other
// control character, a bidirectional override, a byte that is not UTF-8
// and the backslash itself are written as C escapes (\n, \x1B, \u202E,
// \xFF, \\), so that nothing the user typed can end the line, move the
// cursor or make the text look like another message.
std::string Printable(std::string_view text);

// The version the build gives the program, as in "nagix 1.0.0".
std::string ProgramVersion();
