#pragma once

#include <QApplication>
#include <QRect>
#include <QString>

#include <exception>
#include <functional>
#include <string>

// The application object: its title names the error boxes, and an error that
// escapes any event handler is shown in such a box, the rest of that event
// is dropped and the program goes on. It also feeds every key event, on its
// way into a window, to the keyboard the game asks (a key held down now; key
// presses to drop), and follows whether the program is in front.
class Keyboard;
// Where the command line asked the window to open (the values of Qt's
// -platform and -display), named when it cannot open there; empty when
// not asked. And whether the game opens filling the screen.
struct DisplayAsked {
    std::string platform;
    std::string display;
    bool fullScreen = false;
};
class Application : public QApplication {
public:
    Application(int &argc, char **argv, DisplayAsked asked = {});
    bool notify(QObject *receiver, QEvent *event) override;
    // The keyboard fed (not owned); nullptr feeds none.
    void SetKeyboard(Keyboard *keyboard);
    // Whether the program is in front (it has the keyboard), as the desktop
    // last said.
    bool InFront() const { return inFront_; }
    // Asked when something asks the program to end (the session manager):
    // true keeps it running for now. None: it ends at once.
    void SetQuitRequestHandler(std::function<bool()> handler) { quitRequest_ = std::move(handler); }

protected:
    bool event(QEvent *event) override;

private:
    std::function<bool()> quitRequest_;
    Keyboard *keyboard_ = nullptr;
    bool inFront_ = false;
};

// What main returns once the window is gone and the event loop has ended
// with `status`. Under Wayland the program ends right here: Qt 6.4 can
// hang for good while it closes its Wayland connection (its reading thread
// waits for a read that never comes), and the game has nothing left to
// close or save by then.
int EndOfProgram(int status);

QString ApplicationTitle();
void SetApplicationTitle(const QString &title);

// How many times their own size the error boxes and the record dialog are
// shown: the game's scale in fullscreen, so that they read from a sofa; 1
// in a window. An error box up when the scale changes (F11 while it waits)
// takes the new scale at once and is centred on `over`, where its window
// is going.
double DialogScale();
void SetDialogScale(double scale, const QRect &over);

// Shows an error in a box titled with the application title; tests replace
// the box with a recorder.
void ShowErrorBox(const QString &message);
// The message as a screen reader reads it: a file of the game's own folder
// by its name alone.
QString SpokenMessage(const QString &message);
void SetErrorBoxForTests(std::function<void(const QString &)> recorder);

// Shows an error that an event's handler raised, in the error box.
void ReportEscapedError(const std::exception &error);

// Runs what Qt calls in the game (a tick, a menu command, a key, a pad
// press): an error it raises is shown in the error box here and goes no
// further, never back through Qt's signal and slot calls.
void CallFromQt(const std::function<void()> &call);
