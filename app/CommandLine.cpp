#include "app/CommandLine.h"

#include <iostream>

namespace {

constexpr int MisusedCommand = 2;

const char *const HelpText =
    "Utilisation : nagix [OPTION]\n"
    "Jeu du serpent pour un ou deux joueurs. Sans option, ouvre la fenêtre du jeu.\n"
    "\n"
    "Options :\n"
    "      --fullscreen  ouvre le jeu en plein écran (F11 le remet en fenêtre)\n"
    "  -h, --help        affiche cette aide et quitte\n"
    "      --version     affiche la version et quitte\n"
    "\n"
    "Licence : GNU GPL version 3 ou ultérieure (GPL-3.0-or-later), logiciel libre sans aucune garantie.\n";

CommandLineReply Answer(std::string text)
{
    return {.startsGame = false, .fullScreen = false, .exitStatus = 0, .standardOutput = std::move(text), .standardError = {}};
}

CommandLineReply Refuse(const std::string &argument)
{
    const bool isOption = argument.size() > 1 && argument.front() == '-';
    const std::string what = isOption ? "option inconnue" : "argument inattendu";
    return {.startsGame = false,
            .fullScreen = false,
            .exitStatus = MisusedCommand,
            .standardOutput = {},
            .standardError = "nagix : " + what + " « " + argument + " » (nagix --help donne les options)\n"};
}

} // namespace

std::string ProgramVersion()
{
    return NAGIX_VERSION;
}

CommandLineReply ReadCommandLine(const std::vector<std::string> &arguments)
{
    // Read in order, as getopt reads them: a question is answered at once,
    // anything unknown is refused.
    CommandLineReply reply;
    for (const std::string &argument : arguments) {
        if (argument == "--help" || argument == "-h")
            return Answer(HelpText);
        if (argument == "--version")
            return Answer("nagix " + ProgramVersion() + "\n");
        if (argument != "--fullscreen")
            return Refuse(argument);
        reply.fullScreen = true;
    }
    return reply;
}

void PrintReply(const CommandLineReply &reply)
{
    std::cout << reply.standardOutput << std::flush;
    std::cerr << reply.standardError << std::flush;
}
