// A player with a pad plays the whole game without touching the keyboard:
// the pads are SDL's own virtual controllers, pressed and tilted here and
// read through the game's pads as the real ones are.

#include "support/GameDriver.h"

#include "app/Application.h"

#include <SDL.h>

#include <QApplication>
#include <QDialog>
#include <QApplicationStateChangeEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

template <class Case>
    requires requires(const Case &c) { std::string(c.name); }
void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

// A standard controller plugged in through SDL's virtual joystick driver:
// its buttons and axes are the game controller's own, in SDL's order.
class VirtualPad {
public:
    VirtualPad()
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Manette virtuelle";
        const int device = SDL_JoystickAttachVirtualEx(&desc);
        joystick_ = SDL_JoystickOpen(device);
        id_ = SDL_JoystickInstanceID(joystick_);
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad &) = delete;
    VirtualPad &operator=(const VirtualPad &) = delete;

    bool Plugged() const { return joystick_ != nullptr; }
    void Press(SDL_GameControllerButton button) { SDL_JoystickSetVirtualButton(joystick_, button, 1); }
    void Release(SDL_GameControllerButton button) { SDL_JoystickSetVirtualButton(joystick_, button, 0); }
    void Tilt(int x, int y)
    {
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
    }
    void Unplug()
    {
        if (!joystick_)
            return;
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int device = 0; device < SDL_NumJoysticks(); ++device) {
            if (SDL_JoystickGetDeviceInstanceID(device) == id_)
                SDL_JoystickDetachVirtual(device);
        }
    }

private:
    SDL_Joystick *joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
};

// Whole games through the window, with SDL's controller layer open for the
// whole test so that a pad can be plugged in before the window exists.
class GamepadTest : public WindowGameTest {
protected:
    void SetUp() override
    {
        WindowGameTest::SetUp();
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        // The virtual pads are no device of the system's.
        SetPadDevicesForTests([this] { return padDevice; });
        SetProgramInFront(true);
    }

    // As the desktop tells the program when it comes to the front or goes
    // behind another.
    static void SetProgramInFront(bool inFront)
    {
        QApplicationStateChangeEvent change(inFront ? Qt::ApplicationActive : Qt::ApplicationInactive);
        QApplication::sendEvent(qApp, &change);
    }
    void TearDown() override
    {
        pads.clear();
        WindowGameTest::TearDown();
        SetPadDevicesForTests({});
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    MainWindow &Open(const QStringList &field = StartRow({{10, 'S'}, {30, 'P'}}), int players = 1)
    {
        MainWindow &f = WindowGameTest::Open(field, players);
        EXPECT_TRUE(f.gamepads.Start());
        EXPECT_TRUE(f.gamepads.LayerOpen()) << "SDL's controller layer opens";
        return f;
    }

    VirtualPad &PlugIn()
    {
        pads.push_back(std::make_unique<VirtualPad>());
        EXPECT_TRUE(pads.back()->Plugged()) << SDL_GetError();
        return *pads.back();
    }

    // One reading of the pads, as their timer makes it, and the presses
    // handed over, as the event loop hands them.
    void Read()
    {
        window->gamepads.Poll();
        QCoreApplication::sendPostedEvents();
    }
    void Tap(VirtualPad &pad, SDL_GameControllerButton button)
    {
        pad.Press(button);
        Read();
        pad.Release(button);
        Read();
    }

    std::vector<std::unique_ptr<VirtualPad>> pads;
    bool padDevice = true; // what the system's device folders would say
};

template <class Case>
class GamepadCases : public GamepadTest, public ::testing::WithParamInterface<Case> {};

constexpr int Full = 32767;

// ---- The directions ----

struct DirectionCase {
    const char *name;
    std::function<void(VirtualPad &)> push;
    int key; // the arrow key it stands for
};

using GamepadDirections = GamepadCases<DirectionCase>;

// The D-pad and the left stick give the same pending turn as the arrow
// keys, and the snake turns at the next step.
TEST_P(GamepadDirections, EachDirectionIsTheArrowKeysTurn)
{
    const DirectionCase &c = GetParam();
    MainWindow &f = Open(StartRow({{10, 'S'}, {30, 'P'}}));
    VirtualPad &pad = PlugIn();
    f.onNewGame();
    Read();
    c.push(pad);
    Read();
    EXPECT_EQ(f.game.PendingKey, c.key);
    Step();
    EXPECT_EQ(f.game.PendingKey, 0) << "the turn was taken at the step";
}

INSTANTIATE_TEST_SUITE_P(
    Gamepad, GamepadDirections,
    ::testing::Values(
        DirectionCase{"DpadLeft", [](VirtualPad &p) { p.Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT); }, KeyLeft},
        DirectionCase{"DpadUp", [](VirtualPad &p) { p.Press(SDL_CONTROLLER_BUTTON_DPAD_UP); }, KeyUp},
        DirectionCase{"DpadRight", [](VirtualPad &p) { p.Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT); }, KeyRight},
        DirectionCase{"DpadDown", [](VirtualPad &p) { p.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN); }, KeyDown},
        DirectionCase{"StickLeft", [](VirtualPad &p) { p.Tilt(-Full - 1, 0); }, KeyLeft},
        DirectionCase{"StickUp", [](VirtualPad &p) { p.Tilt(0, -Full - 1); }, KeyUp},
        DirectionCase{"StickRight", [](VirtualPad &p) { p.Tilt(Full, 0); }, KeyRight},
        DirectionCase{"StickDown", [](VirtualPad &p) { p.Tilt(0, Full); }, KeyDown},
        DirectionCase{"StickMostlyUpOnADiagonal", [](VirtualPad &p) { p.Tilt(-20000, -30000); }, KeyUp}),
    [](const auto &info) { return std::string(info.param.name); });

struct TiltCase {
    const char *name;
    int x, y;
    bool turns;
};

using GamepadDeadZone = GamepadCases<TiltCase>;

// A stick resting a little off centre, or pushed less than half way, turns
// nothing; past half way it turns.
TEST_P(GamepadDeadZone, OnlyAStickPushedPastHalfWayTurns)
{
    const TiltCase &c = GetParam();
    MainWindow &f = Open();
    VirtualPad &pad = PlugIn();
    f.onNewGame();
    Read();
    pad.Tilt(c.x, c.y);
    Read();
    EXPECT_EQ(f.game.PendingKey, c.turns ? KeyDown : -1);
}

INSTANTIATE_TEST_SUITE_P(Gamepad, GamepadDeadZone,
                         ::testing::Values(TiltCase{"RestingOffCentre", 3000, 4000, false},
                                           TiltCase{"AtTheEdgeOfTheDeadZone", 0, StickDirection::DeadZone, false},
                                           TiltCase{"JustUnderHalfWay", 0, StickDirection::PushThreshold - 1, false},
                                           TiltCase{"HalfWay", 0, StickDirection::PushThreshold, true},
                                           TiltCase{"AllTheWay", 0, Full, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// A stick held toward a side turns once: it does not turn again at every
// reading, nor after the snake took the turn, until it has come back to the
// centre and is pushed again. Nor does a stick wobbling on a diagonal turn
// back and forth.
TEST_F(GamepadTest, AHeldStickTurnsOncePerPush)
{
    MainWindow &f = Open();
    VirtualPad &pad = PlugIn();
    f.onNewGame();
    Read();

    pad.Tilt(0, -Full);
    Read();
    ASSERT_EQ(f.game.PendingKey, KeyUp);
    Step();
    ASSERT_EQ(f.game.PendingKey, 0);
    for (int reading = 0; reading < 5; ++reading) {
        pad.Tilt(reading % 2 ? 1000 : -1000, reading % 2 ? -Full : -25000); // held, trembling a little
        Read();
    }
    EXPECT_EQ(f.game.PendingKey, 0) << "held: no second turn";

    pad.Tilt(23000, -23000); // on the diagonal, up and right alike
    Read();
    pad.Tilt(23500, -22500);
    Read();
    EXPECT_EQ(f.game.PendingKey, 0) << "a wobble on the diagonal keeps the side held";

    pad.Tilt(Full, -3000); // rolled round to the right
    Read();
    EXPECT_EQ(f.game.PendingKey, KeyRight);
    Step();

    pad.Tilt(0, 0);
    Read();
    pad.Tilt(Full, 0);
    Read();
    EXPECT_EQ(f.game.PendingKey, KeyRight) << "back to the centre and pushed again: a new turn";
}

// A press read before a turn was taken, and still waiting to be handled
// then, is dropped as an arrow key waiting then would be: one turn a step,
// no presses piling up. One read after the turn counts.
TEST_F(GamepadTest, ATurnTakenDropsThePadsPressesWaitingBeforeIt)
{
    MainWindow &f = Open();
    system.desktopKeyboard = &f.keyboard;
    VirtualPad &pad = PlugIn();
    f.onNewGame();
    Read();

    const uint32_t readAt = MonotonicMilliseconds() - 50;
    f.gamepads.clock = [readAt] { return readAt; };
    pad.Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    f.gamepads.Poll(); // read, not yet handled
    f.keyDown(KeyUp);
    Step(); // the turn up is taken
    ASSERT_EQ(f.game.field.snake.HeadDirection(), dirUp);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(f.game.PendingKey, 0) << "the press waiting at the turn is dropped";

    f.gamepads.clock = MonotonicMilliseconds;
    pad.Release(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    Read();
    pad.Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    Read();
    EXPECT_EQ(f.game.PendingKey, KeyRight) << "a press after the turn counts";
    system.desktopKeyboard = nullptr;
}

// ---- The buttons ----

// Start is P: it pauses the game and resumes it.
TEST_F(GamepadTest, StartPausesAndResumesAsP)
{
    MainWindow &f = Open();
    VirtualPad &pad = PlugIn();
    f.onNewGame();
    Read();
    Tap(pad, SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(f.timer.Enabled());
    EXPECT_EQ(f.game.Mode, ModePlay);
    Tap(pad, SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(f.timer.Enabled());
    EXPECT_EQ(f.game.Mode, ModePlay) << "no new game either";
}

// Back is Escape: the game is given up and the intro comes back.
TEST_F(GamepadTest, BackLeavesTheGameAsEscape)
{
    MainWindow &f = Open();
    VirtualPad &pad = PlugIn();
    Read();
    f.onNewGame();
    Step();
    Tap(pad, SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_EQ(f.game.Mode, 0);
    EXPECT_TRUE(f.newGameAction->isEnabled());
    EXPECT_TRUE(f.fieldView->isHidden());
}

struct IntroButtonCase {
    const char *name;
    SDL_GameControllerButton button;
    bool startsAGame;
};

using GamepadIntroButtons = GamepadCases<IntroButtonCase>;

// On the intro A or Start begins a new game, as "Nouvelle Partie" does;
// during a game they start none (the menu is locked then). B never does.
TEST_P(GamepadIntroButtons, AOrStartOnTheIntroBeginsANewGame)
{
    const IntroButtonCase &c = GetParam();
    MainWindow &f = Open(StartRow({{10, 'S'}, {30, 'P'}}), 2);
    VirtualPad &pad = PlugIn();
    Read();
    Tap(pad, c.button);
    ASSERT_EQ(f.game.Mode, c.startsAGame ? ModePlay : 0);
    if (!c.startsAGame)
        return;
    EXPECT_FALSE(f.newGameAction->isEnabled()) << "the menu is locked as for the menu's command";
    EXPECT_EQ(f.game.GetLives(1), 3) << "the players chosen in the menu";
    EXPECT_TRUE(f.timer.Enabled()) << "the countdown is over";
    Step();
    Step();
    f.game.SetPoints(0, 777);
    Tap(pad, SDL_CONTROLLER_BUTTON_A);
    Tap(pad, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(f.game.GetPoints(0), 777) << "no new game started over the one under way";
    EXPECT_EQ(f.game.Mode, ModePlay);
}

INSTANTIATE_TEST_SUITE_P(Gamepad, GamepadIntroButtons,
                         ::testing::Values(IntroButtonCase{"A", SDL_CONTROLLER_BUTTON_A, true},
                                           IntroButtonCase{"Start", SDL_CONTROLLER_BUTTON_START, true},
                                           IntroButtonCase{"B", SDL_CONTROLLER_BUTTON_B, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Y is F11: the game under way fills the screen and goes on, and Y again
// gives back the window where it was.
TEST_F(GamepadTest, YTurnsFullscreenOnAndOffAsF11)
{
    MainWindow &f = Open();
    VirtualPad &pad = PlugIn();
    Read();
    f.onNewGame();
    Step();
    const QRect before = f.geometry();
    Tap(pad, SDL_CONTROLLER_BUTTON_Y);
    QCoreApplication::processEvents(); // the window system's answer
    EXPECT_TRUE(f.isFullScreen());
    EXPECT_EQ(f.geometry(), f.screen()->geometry());
    EXPECT_EQ(f.game.Mode, ModePlay);
    EXPECT_TRUE(f.timer.Enabled()) << "no pause either";
    Tap(pad, SDL_CONTROLLER_BUTTON_Y);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.isFullScreen());
    EXPECT_EQ(f.geometry(), before);
    EXPECT_EQ(f.game.Mode, ModePlay);
}

// ---- The name dialog ----

struct DialogCase {
    const char *name;
    SDL_GameControllerButton button;
    bool ok;
};

using GamepadNameDialog = GamepadCases<DialogCase>;

// A player without a keyboard answers the record's dialog from the pad: A
// confirms the name shown, B leaves it as its close control does.
TEST_P(GamepadNameDialog, AConfirmsTheNameShownAndBClosesTheDialog)
{
    const DialogCase &c = GetParam();
    Open();
    SetAskNameForTests({}); // the real dialog
    VirtualPad &pad = PlugIn();
    Read();
    bool dialogWasUp = false;
    QTimer::singleShot(0, [&] {
        dialogWasUp = qobject_cast<QDialog *>(QApplication::activeModalWidget()) != nullptr;
        pad.Press(c.button);
        window->gamepads.Poll(); // the press is handed over by the dialog's own event loop
        QTimer::singleShot(2000, [] {
            if (QWidget *stuck = QApplication::activeModalWidget())
                stuck->close();
        });
    });
    QString name = QStringLiteral("Zoé");
    const bool ok = ::AskName(QStringLiteral("C'est un nouveau record !"), QStringLiteral("Joueur 2, quel est votre nom ?"),
                              name, ToonsWindowColor, clPurple);
    ASSERT_TRUE(dialogWasUp);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(name, QStringLiteral("Zoé"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Gamepad, GamepadNameDialog,
                         ::testing::Values(DialogCase{"AConfirms", SDL_CONTROLLER_BUTTON_A, true},
                                           DialogCase{"BCloses", SDL_CONTROLLER_BUTTON_B, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- Error boxes ----

// Presses a pad's button once a message box is up, from inside the box's
// own event loop, and leaves it to the pads' own timer to read the press,
// as it does in the game. A box still up ten seconds later is closed here,
// so that a pad that cannot close it fails the test instead of hanging it.
class BoxAnswer {
public:
    BoxAnswer(VirtualPad &pad, SDL_GameControllerButton button)
    {
        QObject::connect(&watch_, &QTimer::timeout, [this, &pad, button] {
            const auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            watch_.stop();
            text = box->text();
            pad.Press(button);
        });
        watch_.start(0);
        stuck_.setSingleShot(true);
        QObject::connect(&stuck_, &QTimer::timeout, [this] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                closedByTheTest = true;
                box->close();
            }
        });
        stuck_.start(10000);
    }

    QString text; // the box's message, once it came up
    bool closedByTheTest = false;

private:
    QTimer watch_;
    QTimer stuck_;
};

struct BoxCase {
    const char *name;
    SDL_GameControllerButton button;
};

using GamepadErrorBox = GamepadCases<BoxCase>;

// A level the game refuses is reported in a box as a game starts from the
// pad: A closes the box as OK does, B as Escape does (the box has OK
// alone), and the game goes on without a keyboard.
TEST_P(GamepadErrorBox, APadClosesTheBoxOfARefusedLevelAndTheGameGoesOn)
{
    const BoxCase &c = GetParam();
    MainWindow &f = Open();
    SetErrorBoxForTests({}); // the real box
    dir.Remove(QStringLiteral("L1.txt"));
    ASSERT_TRUE(QDir(dir.Path()).mkdir(QStringLiteral("L1.txt"))) << "a folder is no level file";
    VirtualPad &pad = PlugIn();
    Read();
    BoxAnswer answer(pad, c.button);
    Tap(pad, SDL_CONTROLLER_BUTTON_START);
    pad.Release(c.button);
    Read();
    EXPECT_TRUE(answer.text.contains(dir.File(QStringLiteral("L1.txt")))) << answer.text.toStdString();
    EXPECT_FALSE(answer.closedByTheTest) << "the pad left the box up";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(f.game.Mode, ModePlay);
    EXPECT_TRUE(f.timer.Enabled()) << "the countdown ran once the box was closed";
}

INSTANTIATE_TEST_SUITE_P(Gamepad, GamepadErrorBox,
                         ::testing::Values(BoxCase{"A", SDL_CONTROLLER_BUTTON_A}, BoxCase{"B", SDL_CONTROLLER_BUTTON_B}),
                         [](const auto &info) { return std::string(info.param.name); });

// A picture missing at start-up is reported before the window shows: a pad
// connected already closes that box too, and the window opens.
TEST_F(GamepadTest, APadClosesTheBoxOfAFileMissingAtStartUp)
{
    SetErrorBoxForTests({});
    dir.Remove(QStringLiteral("toon_t.bmp"));
    VirtualPad &pad = PlugIn();
    BoxAnswer answer(pad, SDL_CONTROLLER_BUTTON_A);
    MainWindow &f = MakeWindow();
    EXPECT_TRUE(answer.text.contains(dir.File(QStringLiteral("toon_t.bmp")))) << answer.text.toStdString();
    EXPECT_FALSE(answer.closedByTheTest) << "the pad left the box up";
    EXPECT_EQ(f.game.Mode, 0);
    EXPECT_TRUE(f.timer.Enabled());
    pad.Release(SDL_CONTROLLER_BUTTON_A);
    Read();
    EXPECT_EQ(f.game.Mode, 0) << "the press that closed the box starts no game";
}

// ---- Another program in front ----

// Like the keyboard, a pad drives the game only while the game is the
// program in front; a stick held over meanwhile does not turn once the
// game is back in front, until it is pushed again.
TEST_F(GamepadTest, APadDrivesTheGameOnlyWhileItIsInFront)
{
    MainWindow &f = Open();
    VirtualPad &pad = PlugIn();
    Read();
    f.onNewGame();
    SetProgramInFront(false);
    pad.Tilt(0, Full);
    Read();
    Tap(pad, SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_EQ(f.game.Mode, ModePlay) << "Back pressed for another program";
    EXPECT_EQ(f.game.PendingKey, -1);

    SetProgramInFront(true);
    Read();
    EXPECT_EQ(f.game.PendingKey, -1) << "the stick held meanwhile does not turn";
    pad.Tilt(0, 0);
    Read();
    pad.Tilt(0, Full);
    Read();
    EXPECT_EQ(f.game.PendingKey, KeyDown);
}

// ---- Pads plugged in and out ----

// A pad connected before the game starts up plays at once.
TEST_F(GamepadTest, APadConnectedBeforeStartUpPlaysAtOnce)
{
    VirtualPad &pad = PlugIn();
    MainWindow &f = Open();
    EXPECT_EQ(f.gamepads.Count(), 1);
    EXPECT_TRUE(f.gamepads.ReadingOften());
    Tap(pad, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(f.game.Mode, ModePlay);
}

// With no pad connected the pads are looked for once a second and never
// read often; a pad plugged in during a game is found at the next look and
// steers at once. Unplugged in the middle of the game, the game goes on
// with nothing lost, and another pad takes over; every pad connected
// drives the player whose turn it is.
TEST_F(GamepadTest, PadsPluggedInAndOutDuringAGame)
{
    MainWindow &f = Open(StartRow({{10, 'S'}, {30, 'P'}}), 2);
    EXPECT_EQ(f.gamepads.Count(), 0);
    EXPECT_FALSE(f.gamepads.ReadingOften());
    EXPECT_TRUE(f.gamepads.WatchingForPads());
    f.onNewGame();
    Step();

    VirtualPad &first = PlugIn();
    Read(); // the once-a-second look
    EXPECT_EQ(f.gamepads.Count(), 1);
    EXPECT_TRUE(f.gamepads.ReadingOften());
    EXPECT_FALSE(f.gamepads.WatchingForPads());
    first.Tilt(0, Full);
    Read();
    EXPECT_EQ(f.game.PendingKey, KeyDown);
    Step();

    const Cell before = Head();
    const int32_t timeBefore = f.game.GameTime;
    first.Unplug();
    Read();
    EXPECT_EQ(f.gamepads.Count(), 0);
    EXPECT_TRUE(f.gamepads.WatchingForPads());
    Step();
    EXPECT_EQ(f.game.Mode, ModePlay) << "the game goes on";
    EXPECT_TRUE(f.timer.Enabled());
    EXPECT_EQ(Head(), (Cell{before.x, before.y + 1}));
    EXPECT_GT(f.game.GameTime, timeBefore);

    VirtualPad &second = PlugIn();
    VirtualPad &third = PlugIn();
    Read();
    EXPECT_EQ(f.gamepads.Count(), 2);
    Tap(second, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(f.game.PendingKey, KeyRight);
    Step();
    Tap(third, SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(f.game.PendingKey, KeyUp);
    RunOutOfTime(); // player 2's turn now
    ASSERT_EQ(f.game.CurrentPlayer, 1);
    Tap(second, SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(f.timer.Enabled()) << "player 2 pauses from either pad";
    Tap(third, SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(f.timer.Enabled());
}

// What a pad holds as it is plugged in (a button, the stick) presses
// nothing; released and pressed again, it does.
TEST_F(GamepadTest, AButtonHeldWhilePluggingInPressesNothing)
{
    MainWindow &f = Open();
    VirtualPad &pad = PlugIn();
    pad.Press(SDL_CONTROLLER_BUTTON_A);
    pad.Tilt(0, Full);
    Read();
    Read();
    EXPECT_EQ(f.game.Mode, 0);
    EXPECT_EQ(f.game.PendingKey, 0);
    pad.Release(SDL_CONTROLLER_BUTTON_A);
    Read();
    Tap(pad, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(f.game.Mode, ModePlay);
}

// ---- Presses during the blocking sequences ----

struct SequenceCase {
    const char *name;
    QStringList field;
    const char *sequenceSound; // heard when the sequence begins
    std::function<void(VirtualPad &)> press;
    uint8_t mode;    // once the sequence is over
    int pendingKey;  // likewise
};

using GamepadDuringSequences = GamepadCases<SequenceCase>;

// The pads are read while a count-up or the countdown runs, as the keys
// are: a turn waits for the next attempt's first step, Back gives the game
// up at once.
TEST_P(GamepadDuringSequences, APressDuringACountUpOrTheCountdownActsAsItsKey)
{
    const SequenceCase &c = GetParam();
    MainWindow &f = Open(c.field);
    VirtualPad &pad = PlugIn();
    Read();
    const bool atGameStart = std::string(c.sequenceSound) == "power sync";
    if (!atGameStart) {
        f.onNewGame();
        Step(); // eats the food next to the head
    }
    Forget();
    int pressed = 0;
    system.onPump = [&] {
        if (pressed > 0 || std::find(sound.played.begin(), sound.played.end(), c.sequenceSound) == sound.played.end())
            return;
        ++pressed;
        c.press(pad);
        Read();
    };
    if (atGameStart)
        f.onNewGame();
    else if (std::string(c.sequenceSound) == "ohno sync")
        RunOutOfTime();
    else
        Step();
    system.onPump = nullptr;
    ASSERT_EQ(pressed, 1) << "the sequence ran";
    EXPECT_EQ(f.game.Mode, c.mode);
    if (c.mode == ModePlay) {
        EXPECT_EQ(f.game.PendingKey, c.pendingKey);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Gamepad, GamepadDuringSequences,
    ::testing::Values(
        SequenceCase{"TurnDuringTheCountdown", StartRow({{10, 'S'}, {30, 'P'}}), "power sync",
                     [](VirtualPad &p) { p.Press(SDL_CONTROLLER_BUTTON_DPAD_UP); }, ModePlay, KeyUp},
        SequenceCase{"BackDuringTheCountdown", StartRow({{10, 'S'}, {30, 'P'}}), "power sync",
                     [](VirtualPad &p) { p.Press(SDL_CONTROLLER_BUTTON_BACK); }, 0, 0},
        SequenceCase{"TurnDuringTheFoodCountUp", StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}), "ohno sync",
                     [](VirtualPad &p) { p.Tilt(0, Full); }, ModePlay, KeyDown},
        SequenceCase{"BackDuringTheFoodCountUp", StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}), "ohno sync",
                     [](VirtualPad &p) { p.Press(SDL_CONTROLLER_BUTTON_BACK); }, 0, 0},
        SequenceCase{"BackDuringTheTimeCountUp", StartRow({{10, 'S'}, {11, 'P'}}), "eat async",
                     [](VirtualPad &p) { p.Press(SDL_CONTROLLER_BUTTON_BACK); }, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// After a turn pressed during the countdown, the first step takes it.
TEST_F(GamepadTest, ATurnPressedDuringTheCountdownIsTakenAtTheFirstStep)
{
    MainWindow &f = Open(StartRow({{10, 'S'}, {30, 'P'}}));
    VirtualPad &pad = PlugIn();
    Read();
    bool pressed = false;
    system.onPump = [&] {
        if (pressed)
            return;
        pressed = true;
        pad.Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
        Read();
    };
    f.onNewGame();
    system.onPump = nullptr;
    const Cell start = Head();
    Step();
    EXPECT_EQ(Head(), (Cell{start.x, start.y - 1}));
}

// The pads' own timer reads them from Qt's event loop, also inside the
// countdown that a pad's press started (the real timer here, not a reading
// made by the test): Back pressed during that countdown still leaves the
// game at once.
TEST_F(GamepadTest, ThePadsTimerReadsThemInsideTheCountdownAPressStarted)
{
    MainWindow &f = Open();
    VirtualPad &pad = PlugIn();
    Read();
    ASSERT_TRUE(f.gamepads.ReadingOften());
    // Events are handled until `done` holds, for as long as a loaded
    // machine may take to fire the pads' timer, and no longer.
    const auto letThePadsTimerCome = [](const std::function<bool()> &done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 10'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, Gamepads::PollInterval);
    };
    int countdownPumps = 0;
    bool leftDuringTheCountdown = false;
    system.onPump = [&] {
        if (f.game.Mode != ModePlay || ++countdownPumps > 1)
            return;
        pad.Release(SDL_CONTROLLER_BUTTON_A);
        pad.Press(SDL_CONTROLLER_BUTTON_BACK);
        letThePadsTimerCome([&] { return f.game.Mode == 0; });
        leftDuringTheCountdown = f.game.Mode == 0;
    };
    pad.Press(SDL_CONTROLLER_BUTTON_A);
    letThePadsTimerCome([&] { return countdownPumps > 0; });
    system.onPump = nullptr;
    ASSERT_GT(countdownPumps, 0) << "A started a game";
    EXPECT_TRUE(leftDuringTheCountdown);
    EXPECT_EQ(f.game.Mode, 0);
}

// ---- No pad, no cost ----

// With no pad device on the system, the game looks for one now and then
// without opening SDL's controller layer, starts no thread and says
// nothing; the first look after a pad device appears opens the layer, and
// the pad plays at once.
TEST_F(GamepadTest, NoLayerNoThreadAndNothingPrintedWithoutAPad)
{
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); // the game opens the layer itself
    padDevice = false;
    MainWindow &f = WindowGameTest::Open(StartRow({{10, 'S'}, {30, 'P'}}));
    const auto threads = [] {
        return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    };
    const auto threadsBefore = threads();

    std::fflush(stderr);
    const QString errorsFile = dir.File(QStringLiteral("stderr.txt"));
    const int savedError = dup(STDERR_FILENO);
    FILE *capture = std::fopen(errorsFile.toLocal8Bit().constData(), "w");
    ASSERT_NE(capture, nullptr);
    dup2(fileno(capture), STDERR_FILENO);
    const bool started = f.gamepads.Start();
    f.gamepads.Poll();
    f.gamepads.Poll();
    std::fflush(stderr);
    dup2(savedError, STDERR_FILENO);
    close(savedError);
    std::fclose(capture);
    QFile errors(errorsFile);
    ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
    EXPECT_TRUE(started);
    EXPECT_EQ(errors.readAll(), QByteArray()) << "nothing printed";
    EXPECT_FALSE(f.gamepads.LayerOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "SDL's controller layer stays shut";
    EXPECT_EQ(f.gamepads.Count(), 0);
    EXPECT_FALSE(f.gamepads.ReadingOften());
    EXPECT_TRUE(f.gamepads.WatchingForPads());

    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0);
    VirtualPad &pad = PlugIn();
    padDevice = true;
    Read(); // the once-a-second look
    EXPECT_TRUE(f.gamepads.LayerOpen());
    EXPECT_EQ(f.gamepads.Count(), 1);
    Tap(pad, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(f.game.Mode, ModePlay);
    EXPECT_EQ(threads(), threadsBefore) << "no thread of SDL's or ours reads the pads";
}

} // namespace
