#include "app/CommandLine.h"

#include "platform/SystemError.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>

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

// A character of UTF-8 text: its code point and how many bytes it takes;
// length 0 when the bytes are no character (cut short, overlong, a
// surrogate, past U+10FFFF).
struct Utf8Character {
    char32_t code;
    std::size_t length;
};

// The forms of a UTF-8 lead byte: its marker bits, the bits of the code
// point it carries, its length, and the least code point of that length
// (a smaller one written this long is an overlong form).
struct Utf8Lead {
    unsigned char marker, markerMask, valueMask;
    std::size_t length;
    char32_t least;
};
constexpr Utf8Lead Utf8Leads[] = {
    {0x00, 0x80, 0x7F, 1, 0x0},
    {0xC0, 0xE0, 0x1F, 2, 0x80},
    {0xE0, 0xF0, 0x0F, 3, 0x800},
    {0xF0, 0xF8, 0x07, 4, 0x10000},
};

Utf8Character firstCharacter(std::string_view text)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const auto lead = std::find_if(std::begin(Utf8Leads), std::end(Utf8Leads),
                                   [&](const Utf8Lead &form) { return (byte(0) & form.markerMask) == form.marker; });
    if (lead == std::end(Utf8Leads) || text.size() < lead->length)
        return {0, 0};
    char32_t code = byte(0) & lead->valueMask;
    for (std::size_t at = 1; at < lead->length; ++at) {
        if ((byte(at) & 0xC0) != 0x80)
            return {0, 0};
        code = (code << 6) | (byte(at) & 0x3F);
    }
    if (code < lead->least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {0, 0};
    return {code, lead->length};
}

// Characters a terminal acts on rather than shows, or that reorder the
// text around them: C0 and C1 controls, DEL, the line and paragraph
// separators and the bidirectional marks, embeddings, overrides and
// isolates.
struct CharacterRange {
    char32_t first, last;
};
constexpr CharacterRange UnshownCharacters[] = {
    {0x00, 0x1F}, {0x7F, 0x9F}, {0x061C, 0x061C}, {0x200E, 0x200F}, {0x2028, 0x202E}, {0x2066, 0x2069},
};

bool isShown(char32_t code)
{
    return std::none_of(std::begin(UnshownCharacters), std::end(UnshownCharacters),
                        [code](const CharacterRange &range) { return code >= range.first && code <= range.last; });
}

// The escapes read best where C has one.
constexpr std::pair<char32_t, std::string_view> NamedEscapes[] = {
    {U'\n', "\\n"}, {U'\t', "\\t"}, {U'\r', "\\r"}, {U'\\', "\\\\"},
};

std::string hexadecimal(unsigned value, int digits)
{
    constexpr std::string_view Digits = "0123456789ABCDEF";
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int at = digits - 1; at >= 0; --at, value >>= 4)
        text[static_cast<std::size_t>(at)] = Digits[value & 0xF];
    return text;
}

std::string escaped(char32_t code)
{
    for (const auto &[character, escape] : NamedEscapes)
        if (code == character)
            return std::string(escape);
    return code < 0x80 ? "\\x" + hexadecimal(code, 2) : "\\u" + hexadecimal(code, 4);
}

CommandLineReply Answer(std::string text)
{
    return {.startsGame = false,
            .fullScreen = false,
            .exitStatus = 0,
            .standardOutput = std::move(text),
            .standardError = {},
            .platform = {},
            .display = {}};
}

CommandLineReply Refuse(const std::string &problem)
{
    return {.startsGame = false,
            .fullScreen = false,
            .exitStatus = MisusedCommand,
            .standardOutput = {},
            .standardError = "nagix : " + problem + " (nagix --help donne les options)\n",
            .platform = {},
            .display = {}};
}

CommandLineReply RefuseArgument(const std::string &argument)
{
    if (takesAValue(argument))
        return Refuse("l'option « " + Printable(argument) + " » attend une valeur");
    const bool isOption = argument.size() > 1 && argument.front() == '-';
    return Refuse(std::string(isOption ? "option inconnue" : "argument inattendu") + " « " + Printable(argument) + " »");
}

// Qt's options that choose where the window opens, kept to be named if it
// cannot open there.
void recordDisplayChoice(CommandLineReply &reply, std::string_view option, const std::string &value)
{
    if (option == "platform")
        reply.platform = value;
    else if (option == "display")
        reply.display = value;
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

std::string Printable(std::string_view text)
{
    std::string shown;
    while (!text.empty()) {
        const Utf8Character character = firstCharacter(text);
        if (character.length == 0) {
            shown += "\\x" + hexadecimal(static_cast<unsigned char>(text.front()), 2);
            text.remove_prefix(1);
            continue;
        }
        if (isShown(character.code) && character.code != U'\\')
            shown += text.substr(0, character.length);
        else
            shown += escaped(character.code);
        text.remove_prefix(character.length);
    }
    return shown;
}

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
        if (qt == 2)
            recordDisplayChoice(reply, optionName(argument), arguments[at - 1]);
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
