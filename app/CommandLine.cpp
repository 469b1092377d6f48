#include "app/CommandLine.h"

#include "platform/SystemError.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace {

constexpr int MisusedCommand = 2;
constexpr int WriteFailed = 1;

const char *const HelpText =
    "Utilisation : nagix [OPTION]\n"
    "Jeu du serpent pour un ou deux joueurs. Sans option, ouvre la fenêtre du jeu.\n"
    "\n"
    "Options :\n"
    "      --fullscreen  ouvre le jeu en plein écran (F11 le remet en fenêtre)\n"
    "  -h, --help        affiche cette aide et quitte\n"
    "      --version     affiche la version et quitte\n"
    "Les options de Qt (-session, -platform, -display, -style...) sont acceptées.\n"
    "\n"
    "Licence : GNU GPL version 3 ou ultérieure (GPL-3.0-or-later), logiciel libre sans aucune garantie.\n";

// The options the application object takes out of the command line itself
// (QGuiApplication, QApplication and the X11 plug-in), with one or two
// leading dashes. Those given a value take the next argument; a few also
// take it after "=".
constexpr std::string_view QtOptionsWithAValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry", "qwindowicon",
    "icon",     "qwindowtitle",       "title",         "session", "display",        "name",     "visual",
    "style",    "stylesheet",         "qmljsdebugger",
};
constexpr std::string_view QtOptionsWithAnEqualSign[] = {"style", "stylesheet", "qmljsdebugger"};
constexpr std::string_view QtFlags[] = {"reverse", "widgetcount", "nograb", "dograb"};

template <std::size_t N>
bool isOneOf(std::string_view name, const std::string_view (&names)[N])
{
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The option's name without its dashes, or "" when it is no option.
std::string_view optionName(std::string_view argument)
{
    if (argument.size() < 2 || argument[0] != '-')
        return {};
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    return argument;
}

bool takesAValue(std::string_view argument)
{
    return isOneOf(optionName(argument), QtOptionsWithAValue);
}

// How many arguments from `at` on belong to Qt: 0, 1 or 2.
std::size_t qtArgumentsAt(const std::vector<std::string> &arguments, std::size_t at)
{
    const std::string_view name = optionName(arguments[at]);
    if (isOneOf(name, QtFlags))
        return 1;
    if (const auto equals = name.find('='); equals != std::string_view::npos)
        return isOneOf(name.substr(0, equals), QtOptionsWithAnEqualSign) ? 1 : 0;
    if (takesAValue(arguments[at]) && at + 1 < arguments.size())
        return 2;
    return 0;
}

CommandLineReply Answer(std::string text)
{
    return {.startsGame = false, .fullScreen = false, .exitStatus = 0, .standardOutput = std::move(text),
            .standardError = {}};
}

CommandLineReply Refuse(const std::string &problem)
{
    return {.startsGame = false,
            .fullScreen = false,
            .exitStatus = MisusedCommand,
            .standardOutput = {},
            .standardError = "nagix : " + problem + " (nagix --help donne les options)\n"};
}

CommandLineReply RefuseArgument(const std::string &argument)
{
    if (takesAValue(argument))
        return Refuse("l'option « " + argument + " » attend une valeur");
    const bool isOption = argument.size() > 1 && argument.front() == '-';
    return Refuse(std::string(isOption ? "option inconnue" : "argument inattendu") + " « " + argument + " »");
}

// Writes all of text to the descriptor; the error number when it cannot.
int writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

} // namespace

std::string ProgramVersion()
{
    return NAGIX_VERSION;
}

CommandLineReply ReadCommandLine(const std::vector<std::string> &arguments)
{
    // Qt's options are left to Qt. Of the rest, the first one unknown is
    // refused; a question (one at most) is answered; else the game starts.
    std::vector<std::string> questions;
    CommandLineReply reply;
    for (std::size_t at = 0; at < arguments.size();) {
        const std::size_t qt = qtArgumentsAt(arguments, at);
        const std::string &argument = arguments[at];
        at += std::max<std::size_t>(qt, 1);
        if (qt > 0)
            continue;
        if (argument == "--help" || argument == "-h" || argument == "--version")
            questions.push_back(argument);
        else if (argument == "--fullscreen")
            reply.fullScreen = true;
        else
            return RefuseArgument(argument);
    }
    if (questions.size() > 1)
        return Refuse("argument en trop après " + questions[0] + " : « " + questions[1] + " »");
    if (questions.empty())
        return reply;
    return Answer(questions[0] == "--version" ? "nagix " + ProgramVersion() + "\n" : std::string(HelpText));
}

int PrintReply(const CommandLineReply &reply)
{
    if (const int error = writeAll(STDOUT_FILENO, reply.standardOutput); error != 0) {
        writeAll(STDERR_FILENO, "nagix : impossible d'écrire la réponse sur la sortie standard : "
                                    + SystemErrorText(error) + ".\n");
        return WriteFailed;
    }
    writeAll(STDERR_FILENO, reply.standardError);
    return reply.exitStatus;
}
