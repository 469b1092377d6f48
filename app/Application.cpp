#include "app/Application.h"

#include "platform/Keyboard.h"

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

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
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

void Application::SetKeyboard(Keyboard *keyboard)
{
    keyboard_ = keyboard;
}
