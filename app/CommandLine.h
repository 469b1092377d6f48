#pragma once

#include <string>
#include <vector>

// What the command line asks before any window opens. Without an argument
// the game starts; --fullscreen starts it filling the screen; --help and
// --version answer and end the program; any other argument is refused in
// one line, with status 2 as usual for a misused command.
struct CommandLineReply {
    bool startsGame = true;
    bool fullScreen = false;
    int exitStatus = 0;        // when the game does not start
    std::string standardOutput;
    std::string standardError;
};

// The arguments after the program's name.
CommandLineReply ReadCommandLine(const std::vector<std::string> &arguments);

// Writes the reply's texts to the standard output and error.
void PrintReply(const CommandLineReply &reply);

// The version the build gives the program, as in "nagix 1.0.0".
std::string ProgramVersion();
