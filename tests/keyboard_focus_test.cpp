// A key counts as held only while it really is: a release that another
// window or program receives must not leave Escape "down" for ever, which
// would freeze every later game at its Escape test.

#include "support/GameDriver.h"

#include "platform/Keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <string>

namespace {

struct FocusLossCase {
    const char *name;
    // Takes the keyboard away from the game's window, the way it happens on
    // a desktop; `other` is a second window of the program.
    std::function<void(MainWindow &game, QWidget &other)> takeFocus;
};

void PrintTo(const FocusLossCase &c, std::ostream *out)
{
    *out << c.name;
}

void send(QObject *receiver, QEvent::Type type, Qt::Key key, bool autoRepeat = false)
{
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(receiver, &event);
}

// The game asks the window's own keyboard whether a key is held, as it
// does on the desktop.
class KeyboardFocus : public WindowGameTest {
protected:
    MainWindow &UseWindowKeyboard(MainWindow &f)
    {
        system.desktopKeyboard = &f.keyboard;
        return f;
    }
    void TearDown() override
    {
        system.desktopKeyboard = nullptr;
        WindowGameTest::TearDown();
    }
};

class KeyboardFocusLoss : public KeyboardFocus, public ::testing::WithParamInterface<FocusLossCase> {};

// Escape pressed in the game, then the keyboard goes elsewhere and the key is
// released there: once the player is back, a new game's steps move the snake.
TEST_P(KeyboardFocusLoss, EscapeReleasedElsewhereDoesNotStayHeld)
{
    MainWindow &f = UseWindowKeyboard(Open(StartRow({{10, 'S'}, {30, 'P'}})));
    QWidget other;
    f.activateWindow();
    QApplication::processEvents();
    f.onNewGame();
    send(f.windowHandle(), QEvent::KeyPress, Qt::Key_Escape);
    ASSERT_EQ(f.game.Mode, 0) << "Escape reached the game";
    ASSERT_TRUE(f.keyboard.KeyStateDown(VK_ESCAPE));

    GetParam().takeFocus(f, other);
    QApplication::processEvents();
    // The release goes to another program: this one never hears of it.
    f.show();
    f.activateWindow();
    QApplication::processEvents();

    f.onNewGame();
    const Cell start = Head();
    Step();
    Step();
    EXPECT_EQ(Head(), (Cell{start.x + 2, start.y})) << "the snake moves, Escape is no longer held";
    EXPECT_EQ(f.game.Mode, ModePlay);
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, KeyboardFocusLoss,
    ::testing::Values(
        FocusLossCase{"AnotherWindowTakesTheFocus",
                      [](MainWindow &, QWidget &other) {
                          other.show();
                          other.activateWindow();
                      }},
        FocusLossCase{"TheWindowIsHidden", [](MainWindow &game, QWidget &) { game.hide(); }},
        FocusLossCase{"TheProgramBecomesInactive",
                      [](MainWindow &, QWidget &) {
                          QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
                          QApplication::sendEvent(qApp, &inactive);
                      }},
        FocusLossCase{"TheProgramIsDeactivated",
                      [](MainWindow &, QWidget &) {
                          QEvent deactivate(QEvent::ApplicationDeactivate);
                          QApplication::sendEvent(qApp, &deactivate);
                      }}),
    [](const auto &info) { return std::string(info.param.name); });

// Held with the keyboard's auto-repeat, Escape stays down through the
// repeated presses and releases and comes up at the real release; a focus
// loss in the middle of a repeat lets it go as well.
TEST_F(KeyboardFocus, AutoRepeatKeepsEscapeHeldUntilItsReleaseOrAFocusLoss)
{
    MainWindow &f = UseWindowKeyboard(MakeWindow());
    QWindow *window = f.windowHandle();
    send(window, QEvent::KeyPress, Qt::Key_Escape);
    for (int i = 0; i < 3; ++i) {
        send(window, QEvent::KeyRelease, Qt::Key_Escape, true);
        send(window, QEvent::KeyPress, Qt::Key_Escape, true);
        EXPECT_TRUE(f.keyboard.KeyStateDown(VK_ESCAPE)) << "repeat " << i;
    }
    send(window, QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_FALSE(f.keyboard.KeyStateDown(VK_ESCAPE));

    send(window, QEvent::KeyPress, Qt::Key_Escape);
    send(window, QEvent::KeyRelease, Qt::Key_Escape, true);
    QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(window, &focusOut);
    EXPECT_FALSE(f.keyboard.KeyStateDown(VK_ESCAPE));
    send(window, QEvent::KeyPress, Qt::Key_Escape, true);
    EXPECT_TRUE(f.keyboard.KeyStateDown(VK_ESCAPE)) << "a repeat once the focus is back: the key is held";
}

} // namespace
