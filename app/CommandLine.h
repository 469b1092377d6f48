#pragma once

#include <string>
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
};

// The arguments after the program's name.
CommandLineReply ReadCommandLine(const std::vector<std::string> &arguments);

// Writes the reply's texts to the standard output and error; returns the
// program's exit status: the reply's, or 1 when the standard output could
// not take the answer (full, closed), which is then said on the standard
// error, as the GNU tools do.
int PrintReply(const CommandLineReply &reply);

// The version the build gives the program, as in "nagix 1.0.0".
std::string ProgramVersion();
