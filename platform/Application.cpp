#include "platform/Application.h"

#include "platform/Errors.h"
#include "platform/Keyboard.h"
#include "platform/System.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QWidget>

namespace {
QString &title()
{
    static QString text = QStringLiteral("Nagix");
    return text;
}

std::function<void(const QString &)> &errorRecorder()
{
    static std::function<void(const QString &)> recorder;
    return recorder;
}

bool isArrow(int virtualKey)
{
    return virtualKey >= VK_LEFT && virtualKey <= VK_DOWN;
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
} // namespace

QString ApplicationTitle() { return title(); }

void SetApplicationTitle(const QString &text)
{
    title() = text;
    QApplication::setApplicationName(text);
}

void SetErrorBoxForTests(std::function<void(const QString &)> recorder)
{
    errorRecorder() = std::move(recorder);
}

void ShowErrorBox(const QString &message)
{
    if (errorRecorder()) {
        errorRecorder()(message);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), title(), message);
}

void ReportEscapedError(const std::exception &error)
{
    ShowErrorBox(QString::fromStdString(error.what()));
}

void ReportError(const std::exception &error)
{
    ReportEscapedError(error);
}

bool FilterKeyEvent(QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const int virtualKey = VirtualKeyFromQt(key->key());
    if (event->type() == QEvent::KeyRelease) {
        if (!key->isAutoRepeat())
            NoteKeyReleased(virtualKey);
        return false;
    }
    NoteKeyPressed(virtualKey);
    // Turn keys that were already waiting when a turn was taken are dropped,
    // so one turn is taken per step and presses do not pile up.
    return isArrow(virtualKey) && PressWasQueuedBeforeFlush(key->timestamp());
}

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        if (keyboardLeaves(receiver, event))
            ResetKeyStates();
        // Key events from the window system reach a window first, then the
        // focus widget: look at each once, on its way into the window.
        if (receiver->isWindowType() && FilterKeyEvent(event))
            return true;
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ReportEscapedError(error);
        return true;
    }
}
