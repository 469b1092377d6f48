#pragma once

#include "app/Application.h"
#include "app/Controls.h"
#include "app/Gamepad.h"
#include "app/Stage.h"
#include "game/Game.h"
#include "platform/Keyboard.h"
#include "render/Drawing.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

#include <array>
#include <optional>
#include <utility>
#include <vector>

// The main window: it owns the widgets, the pictures, the keyboard, the
// pads and the game, builds the layout and the menus, shows what the game
// tells its screen, and forwards the timer, the keys, the pads' presses and
// the menu commands to the game. The widgets are owned by their Qt parents, as is Qt's way; every
// other object is a value member.
class MainWindow : public QMainWindow, public Screen {
public:
    // Builds the window from its layout, then starts up.
    MainWindow();
    ~MainWindow() override;

    Drawing drawing;
    Keyboard keyboard;
    Game game{*this};
    // Declared after the game: it goes first, with the presses still queued.
    Gamepads gamepads{[this](PadPress press, uint32_t stamp) { takePadPress(press, stamp); }};

    // ---- Commands ----
    void onTimer();
    void keyDown(int key);
    // A press on any pad, read at `stamp` (MonotonicMilliseconds).
    void padPressed(PadPress press, uint32_t stamp);
    void onNewGame();
    void onQuit();
    void onToonsStyle();
    void on8BitsStyle();
    void onOnePlayer();
    void onTwoPlayers();
    void onResetScores();
    // F11: the whole game fills the screen, or the window comes back as it was.
    void toggleFullScreen();
    void enterFullScreen();
    void leaveFullScreen();
    // The intro background and every playfield cell drawn again.
    void RedrawAll();
    void DrawIntroBackground();
    void PaintField();
    void PaintIntro();

    // ---- Screen ----
    void ShowPoints(int player, int32_t points) override;
    void ShowLives(int player, int32_t lives) override;
    void ShowTime(int32_t time) override;
    void ShowPlayerCount(int count) override;
    void SetPlayerNameVisible(int player, bool visible) override;
    void ShowIntro() override;
    void ShowPlayfield() override;
    void EnableGameMenus(bool enabled) override;
    void SetTimerEnabled(bool enabled) override;
    bool TimerEnabled() const override;
    void SetTimerInterval(int milliseconds) override;
    void DrawCell(int32_t x, int32_t y) override;
    void WearPlayerColours(int player) override;
    void RepaintField() override;
    void PrepareCountdownBox(int32_t row, const QString &widestText) override;
    void ShowCountdownText(const QString &text) override;
    void RepaintIntro() override;
    void FillPage() override;
    void DrawPageText() override;
    void StartDemoSnake() override;
    void DemoTick() override;
    void PlayEffect(const QString &name, unsigned flags) override;
    void Announce(const QString &text) override;
    void AskName(const QString &caption, const QString &prompt, QString &name) override;
    void Quit() override;

    // ---- Shell ----
    void startUp();
    void shutDown();
    // Every change of the window's size is refused, maximising included.
    static bool canResize(int /*newWidth*/, int /*newHeight*/) { return false; }
    // Closing is always allowed; it stops the timer first.
    void closeQuery(bool &canClose);

    // The playfield's picture, in the game's pixels.
    static constexpr QSize FieldPictureSize{592, 400};

    // Widgets, owned by their Qt parents.
    Stage *stage = nullptr; // the central widget: the client area of 627 x 499, or scaled
    PaintBox *fieldView = nullptr;
    Panel *scorePanel = nullptr;
    Panel *introPanel = nullptr;
    PaintBox *introView = nullptr;
    GameTimer timer;
    std::array<Label *, 2> nameLabel{};    // "Joueur 1", "Joueur 2"
    std::array<Label *, 2> livesCaption{}; // "Vies"
    Label *timeCaption = nullptr;          // "TEMPS"
    std::array<Label *, 2> pointsLabel{};
    std::array<Label *, 2> livesLabel{};
    Label *timeLabel = nullptr;
    QAction *gameMenu = nullptr, *newGameAction = nullptr, *quitAction = nullptr;
    QAction *optionsMenu = nullptr, *styleMenu = nullptr, *retroStyleAction = nullptr, *toonsStyleAction = nullptr;
    QAction *playersMenu = nullptr, *onePlayerAction = nullptr, *twoPlayersAction = nullptr;
    QAction *soundAction = nullptr, *resetScoresAction = nullptr;

    // The window colour (the panels show it).
    void setWindowColor(Color color);
    Color windowColor() const { return color_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void buildMenu();
    void centreOnScreen();
    void applyZoom(const Zoom &zoom);
    QSize windowedStageSize() const;
    void fitWindowToScreen();
    void fitWithFrame();
    void keepFrameOnScreen();
    void hidePointerInGame();
    void showPointer();
    void addRadioItems(QMenu *menu, std::initializer_list<QAction *> items, QAction *checked);
    Label *valueLabel(int rightEdge, const QString &accessibleName);
    void showTurn(int player);
    void tellPanelsShowing();
    void namePage();
    void applyStyle(uint8_t style, Color window, Color values, QAction *item);
    class InsideTick;
    void leaveForGood();
    void closeWhenSaved();
    void releaseClock();
    void startFromIntro();
    bool programInFront() const;
    // The window system's window of this one (keys and the mouse reach it first).
    bool isOwnWindow(const QObject *watched) const;
    // The window of the box (a message box, the record dialog) waiting for an answer.
    bool isBoxInFront(const QObject *watched) const;
    void scaleShell(double scale, const QRect &over);
    void takePadPress(PadPress press, uint32_t stamp);
    void settleWindowAt(QSize size);

    Color color_ = ToonsWindowColor;
    bool destroyed_ = false;
    bool closed_ = false;
    bool quitting_ = false;       // the game is ending: no tick, key or command reaches it
    bool waitingToClose_ = false; // for the scores to be saved
    bool iconDue_ = true;
    bool inTimerEvent_ = false;
    // Fullscreen as the player asked it: the window system's own state
    // comes later, and may pass through others on the way.
    bool fullScreen_ = false;
    // Whether the window has fitted itself with the window manager's frame,
    // which some managers make known only after the first paint.
    bool fittedWithFrame_ = false;
    // The window waits for its new size (see settleWindowAt); the pads'
    // presses meanwhile wait for it too, in their order.
    bool settling_ = false;
    std::vector<std::pair<PadPress, uint32_t>> heldPresses_;
    QRect windowedGeometry_; // given back when fullscreen ends
    std::optional<QSize> windowedStage_;  // the client area's size then, once fitted with the frame
    std::optional<QPoint> windowedFrame_; // and where the frame was
    std::optional<QString> heldClock_; // the clock's new value waits for the step's repaint
};
