#include "app/Application.h"

#include "app/CommandLine.h"

#include "platform/AppDir.h"
#include "platform/Errors.h"
#include "platform/FileName.h"
#include "platform/Keyboard.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {
QString &title()
{
    static QString text = QStringLiteral("Nagix");
    return text;
}

double &dialogScale()
{
    static double scale = 1.0;
    return scale;
}

// The error box up at the moment (cleared when it goes), with its text's
// own pixel size, which each scale multiplies.
struct ErrorBoxShown {
    QPointer<QMessageBox> box;
    int ownPixels = 0;
};

ErrorBoxShown &errorBoxShown()
{
    static ErrorBoxShown shown;
    return shown;
}

// The box's text at the dialogs' scale, its own font at 1. A box already
// up is sized to its text again and centred on `over`.
void scaleErrorBox(QMessageBox &box, int ownPixels, const std::optional<QRect> &over = std::nullopt)
{
    QFont font; // resolves nothing: the font the box would have anyway
    if (dialogScale() > 1) {
        font = box.font();
        font.setPixelSize(static_cast<int>(std::lround(ownPixels * dialogScale())));
    }
    box.setFont(font);
    if (!box.isVisible())
        return;
    box.setText(box.text()); // the box measures itself again
    if (over) {
        QRect frame = box.frameGeometry();
        frame.moveCenter(over->center());
        box.move(frame.topLeft());
    }
}

std::function<void(const QString &)> &errorRecorder()
{
    static std::function<void(const QString &)> recorder;
    return recorder;
}

// A key released while another window or program has the keyboard never
// reports its release to us; from the moment the keyboard leaves our window
// no key counts as held until it is pressed again there.
bool keyboardLeaves(const QObject *receiver, const QEvent *event)
{
    switch (event->type()) {
    case QEvent::ApplicationDeactivate: return true;
    case QEvent::ApplicationStateChange:
        return static_cast<const QApplicationStateChangeEvent *>(event)->applicationState() != Qt::ApplicationActive;
    case QEvent::FocusOut:
    case QEvent::Hide: return receiver->isWindowType();
    default: return false;
    }
}

// Each step sends the X server a few tiles of the playfield and the clock.
// Through shared memory, Qt must wait for the server to finish reading a
// picture before painting the same place again: a round trip every step,
// which costs both programs more than sending those few pixels along the
// connection. The whole window is small enough to go that way too.
//
// A game that opens filling the screen is another matter. On a large screen
// (a 4K television) the whole picture is larger than the X server takes in
// one request: along the connection, Qt sends it in pieces copied into a
// buffer it keeps for good (16 MB beside the 33 MB picture), and every
// recoloured line of a step travels too. Through shared memory nothing is
// copied and next to nothing is sent; the round trip of a step is paid
// there, and in a window brought back by F11 in that session.
//
// Must be decided before the application object connects, once for the
// connection; a choice in the environment is kept.
int &SendPicturesOverTheConnection(int &argc, bool fullScreen)
{
    if (!fullScreen && !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    return argc;
}

// Qt's messages while the application object connects to the display are
// held back, and passed on once it is connected. When no display can be
// opened, Qt would end the program with its English messages and a core
// dump: the game says in French what is missing, naming what was asked
// (the command line's choice before the environment's), and stops with
// status 1.
struct HeldMessage {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

QtMessageHandler &handlerBefore()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

std::vector<HeldMessage> &heldMessages()
{
    static std::vector<HeldMessage> messages;
    return messages;
}

DisplayAsked &displayAsked()
{
    static DisplayAsked asked;
    return asked;
}

std::string displayVariable(const char *name)
{
    return std::string(name) + "=« " + Printable(qgetenv(name).toStdString()) + " »";
}

std::string optionGiven(const char *option, const std::string &value)
{
    return std::string(option) + " « " + Printable(value) + " »";
}

// The platform asked for, as it was asked; empty when Qt chose its own.
std::string platformAsked()
{
    if (!displayAsked().platform.empty())
        return optionGiven("-platform", displayAsked().platform);
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return displayVariable("QT_QPA_PLATFORM");
    return {};
}

std::string displayGiven()
{
    if (!displayAsked().display.empty())
        return optionGiven("-display", displayAsked().display);
    return displayVariable("DISPLAY") + ", " + displayVariable("WAYLAND_DISPLAY");
}

// The platforms Qt's fatal message lists ("Available platform plugins
// are: eglfs, ..., xcb."); none when it lists none.
std::vector<std::string> platformsListed(const std::string &qtSaid)
{
    constexpr std::string_view Listed = "Available platform plugins are: ";
    const std::size_t start = qtSaid.find(Listed);
    if (start == std::string::npos)
        return {};
    std::string list = qtSaid.substr(start + Listed.size());
    list = list.substr(0, list.find('\n'));
    if (!list.empty() && list.back() == '.')
        list.pop_back();
    std::vector<std::string> names;
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t comma = std::min(list.find(", ", at), list.size());
        names.push_back(list.substr(at, comma - at));
        at = comma + 2;
    }
    return names;
}

// Whether Qt has none of the platforms asked: a list "wayland;xcb" asks
// each in turn, and "xcb:option" passes the plug-in an option.
bool noneOfThemExists(const std::string &asked, const std::vector<std::string> &known)
{
    for (std::size_t at = 0; at <= asked.size();) {
        const std::size_t end = std::min(asked.find(';', at), asked.size());
        const std::string name = asked.substr(at, std::min(asked.find(':', at), end) - at);
        if (std::find(known.begin(), known.end(), name) != known.end())
            return false;
        at = end + 1;
    }
    return true;
}

std::string joined(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// What the player is told when Qt could not start on any display.
std::string noDisplayMessage(const std::string &qtSaid)
{
    const std::string platform = platformAsked();
    if (platform.empty() && displayAsked().display.empty() && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return "nagix : aucun affichage n'a été trouvé : ni DISPLAY ni WAYLAND_DISPLAY n'est défini. Nagix "
               "s'ouvre dans une session graphique ; il s'arrête.\n";
    const std::string platformName =
        displayAsked().platform.empty() ? qgetenv("QT_QPA_PLATFORM").toStdString() : displayAsked().platform;
    const std::vector<std::string> known = platformsListed(qtSaid);
    if (!platform.empty() && !known.empty() && noneOfThemExists(platformName, known))
        return "nagix : la plateforme graphique demandée n'existe pas (" + platform
               + ") ; celles que Qt connaît ici : " + Printable(joined(known)) + ". Nagix s'arrête.\n";
    return "nagix : aucun affichage n'a pu être ouvert (" + (platform.empty() ? "" : platform + ", ") + displayGiven()
           + ") : Nagix s'arrête.\n";
}

void holdWhileConnecting(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        heldMessages().push_back({type, context.file ? context.file : "", context.function ? context.function : "",
                                  context.category ? context.category : "", context.line, text});
        return;
    }
    const std::string said = noDisplayMessage(text.toStdString());
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, said.data(), said.size());
    std::_Exit(1);
}

int &HoldMessagesWhileConnecting(int &argc, const DisplayAsked &asked)
{
    displayAsked() = asked;
    handlerBefore() = qInstallMessageHandler(holdWhileConnecting);
    return argc;
}

void PassOnHeldMessages()
{
    qInstallMessageHandler(handlerBefore());
    for (const HeldMessage &held : std::exchange(heldMessages(), {})) {
        const QMessageLogContext context(held.file.c_str(), held.line, held.function.c_str(), held.category.c_str());
        qt_message_output(held.type, context, held.text);
    }
}

// A picture the size of the intro or of the playfield is made and freed as
// the screens change. By default, once a block that large has been freed,
// the C library keeps the next ones in its heap, where a freed one stays
// with the program; at a fixed threshold each block of 128 KB or more is
// mapped on its own and given back to the system when freed. The threads
// of Qt's X connection and of SDL's sound and pads allocate little: they
// share the one heap instead of each keeping one of its own.
// Set before the application object starts Qt's own thread.
int &GiveLargeBlocksBackWhenFreed(int &argc)
{
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_ARENA_MAX, 1);
    return argc;
}
} // namespace

int EndOfProgram(int status)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return status;
    std::fflush(nullptr);
    std::_Exit(status);
}

QString ApplicationTitle() { return title(); }

void SetApplicationTitle(const QString &text)
{
    title() = text;
    QApplication::setApplicationName(text);
}

double DialogScale()
{
    return dialogScale();
}

void SetDialogScale(double scale, const QRect &over)
{
    dialogScale() = std::max(1.0, scale);
    if (QMessageBox *box = errorBoxShown().box)
        scaleErrorBox(*box, errorBoxShown().ownPixels, over);
}

void SetErrorBoxForTests(std::function<void(const QString &)> recorder)
{
    errorRecorder() = std::move(recorder);
}

// The game's own folder adds nothing to the name of a file of the game: a
// screen reader would spell it out at length. Any other folder says where.
QString SpokenMessage(const QString &message)
{
    return QString(message).remove(ShownFileName(AppDir()));
}

void ShowErrorBox(const QString &message)
{
    if (errorRecorder()) {
        errorRecorder()(message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, title(), message, QMessageBox::Ok, QApplication::activeWindow());
    // A screen reader says what the box is, then its message once, as its
    // text's name.
    box.setAccessibleName(QStringLiteral("Erreur de %1").arg(title()));
    const int ownPixels = QFontInfo(box.font()).pixelSize();
    scaleErrorBox(box, ownPixels);
    if (auto *text = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
        text->setAccessibleName(SpokenMessage(message));
    // An error box can wait while another shows (a file refused while the
    // first box's answer is awaited): the last one up follows the scale.
    const ErrorBoxShown before = errorBoxShown();
    errorBoxShown() = {&box, ownPixels};
    box.exec();
    errorBoxShown() = before;
}

void ReportEscapedError(const std::exception &error)
{
    ShowErrorBox(QString::fromStdString(error.what()));
}

void CallFromQt(const std::function<void()> &call)
{
    try {
        call();
    } catch (const std::exception &error) {
        ReportEscapedError(error);
    }
}

// Files the game refuses and does without are shown in the error box, as
// escaped errors are.
Application::Application(int &argc, char **argv, DisplayAsked asked)
    : QApplication(
          SendPicturesOverTheConnection(HoldMessagesWhileConnecting(GiveLargeBlocksBackWhenFreed(argc), asked),
                                        asked.fullScreen),
          argv)
{
    PassOnHeldMessages();
    SetErrorReport(ReportEscapedError);
    // A Wayland desktop finds the game's desktop entry, and its icon, by
    // this name alone.
    setDesktopFileName(QStringLiteral(NAGIX_APP_ID));
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        if (event->type() == QEvent::ApplicationStateChange)
            inFront_ = static_cast<const QApplicationStateChangeEvent *>(event)->applicationState() == Qt::ApplicationActive;
        if (keyboard_ && keyboardLeaves(receiver, event))
            keyboard_->ResetKeyStates();
        // Key events from the window system reach a window first, then the
        // focus widget: look at each once, on its way into the window.
        if (receiver->isWindowType() && keyboard_ && keyboard_->FilterKeyEvent(event))
            return true;
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ReportEscapedError(error);
        return true;
    }
}

bool Application::event(QEvent *event)
{
    if (event->type() == QEvent::Quit && quitRequest_ && quitRequest_())
        return true;
    return QApplication::event(event);
}

void Application::SetKeyboard(Keyboard *keyboard)
{
    keyboard_ = keyboard;
}
