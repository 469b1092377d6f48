#include "app/MainWindow.h"

#include "app/Accessible.h"
#include "app/Application.h"
#include "app/AskName.h"
#include "app/GameIcon.h"
#include "app/Sound.h"
#include "platform/AppDir.h"
#include "platform/Bitmap.h"
#include "platform/Errors.h"
#include "platform/Random.h"
#include "platform/SharedFont.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "render/CellPictures.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QWindow>
#include <QDeadlineTimer>

#include <cmath>

namespace {
constexpr int ClientWidth = 627;
constexpr int ClientHeight = 499;
constexpr int LayoutTimerInterval = 200;

int ArrowKeyOf(PadPress direction)
{
    switch (direction) {
    case PadPress::Left: return VK_LEFT;
    case PadPress::Up: return VK_UP;
    case PadPress::Right: return VK_RIGHT;
    default: return VK_DOWN;
    }
}

// The message box in front, answered as its OK button (`confirm`) or the
// Escape key would; false when the box in front is no message box.
bool AnswerMessageBox(bool confirm)
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box)
        return false;
    if (!confirm) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &escape);
        return true;
    }
    QAbstractButton *ok = box->defaultButton();
    for (QAbstractButton *button : box->buttons()) {
        if (!ok && box->buttonRole(button) == QMessageBox::AcceptRole)
            ok = button;
    }
    if (ok)
        ok->click();
    return true;
}

const QFont &panelFont()
{
    return SharedFont(QStringLiteral("Terminal"), -19, true);
}
} // namespace

MainWindow::MainWindow()
{
    buildLayout();
    buildMenu();
    fitWindowToScreen();
    centreOnScreen();
    startUp();
}

// Window managers differ (some place new windows at the top-left corner), so
// the window asks for the middle of its screen before it is first shown.
void MainWindow::centreOnScreen()
{
    adjustSize();
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen()->availableGeometry()));
}

// The size never changes: the window keeps its client area of 627 x 499,
// unless that is more than the screen's free area can hold; then the game
// is shown scaled down to fit, as in fullscreen.
void MainWindow::fitWindowToScreen()
{
    if (canResize(0, 0))
        return;
    stage->setFixedSize(windowedStageSize());
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Once the window manager's frame is known, the window fits the screen's
// free area with it, title bar included; only once, so that a window the
// player drags later stays where it is put.
void MainWindow::fitWithFrame()
{
    if (fullScreen_ || !windowHandle() || windowHandle()->frameMargins().isNull())
        return;
    fittedWithFrame_ = true;
    fitWindowToScreen();
    adjustSize(); // the new size now, so that the frame is placed with it
    keepFrameOnScreen();
}

// Only a window whose frame leaves the free area is moved: to its middle.
void MainWindow::keepFrameOnScreen()
{
    // The window system's own frame: the widget's may not know it yet.
    const QRect free = screen()->availableGeometry();
    QWindow *window = windowHandle();
    QRect frame = window ? window->frameGeometry() : frameGeometry();
    if (free.contains(frame))
        return;
    frame.moveCenter(free.center());
    if (window)
        window->setFramePosition(frame.topLeft());
    else
        move(frame.topLeft());
}

QSize MainWindow::windowedStageSize() const
{
    const QSize picture = stage->PictureSize();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize room = screen()->availableGeometry().size() -
                       QSize(frame.left() + frame.right(), frame.top() + frame.bottom() + menuBar()->sizeHint().height());
    if (room.width() >= picture.width() && room.height() >= picture.height())
        return picture;
    return ZoomToShow(picture, room, devicePixelRatioF()).ToScreen(picture);
}

// Every widget of the client area takes the zoom's factor, those on the
// stage itself its offset too; the game's pictures keep their own pixels.
void MainWindow::applyZoom(const Zoom &zoom)
{
    const Zoom inside{zoom.factor, QPoint(), zoom.smooth};
    scorePanel->SetZoom(zoom);
    introPanel->SetZoom(zoom);
    fieldView->SetZoom(zoom);
    introView->SetZoom(inside);
    for (Label *label : {nameLabel[0], nameLabel[1], livesCaption[0], livesCaption[1], timeCaption, pointsLabel[0],
                         pointsLabel[1], livesLabel[0], livesLabel[1], timeLabel})
        label->SetZoom(inside);
}

void MainWindow::toggleFullScreen()
{
    if (settling_)
        return; // the change under way ends first
    if (fullScreen_)
        leaveFullScreen();
    else
        enterFullScreen();
    // The game's countdown, its count-ups and its sounds block without
    // dispatching anything until their next pump.
    if (game.BlockingDepth > 0 || inTimerEvent_)
        settleWindowAt(fullScreen_ ? screen()->geometry().size() : windowedGeometry_.size());
}

// Called inside one of the game's blocking sequences: the window manager
// gives the window its new size while the game sleeps or plays a sound, and
// until the next pump the screen would show the old picture cut or beside
// a stale copy. So the window waits here for that size and paints itself
// whole at it before the sequence goes on. Only the window system's own
// events are handled meanwhile (geometry, exposures, the paints they ask):
// no key, no pad press, no timer and no socket, so that nothing of the game
// runs inside it. A window manager that never answers costs a second.
void MainWindow::settleWindowAt(QSize size)
{
    constexpr int LongestWait = 1000; // milliseconds
    constexpr int PollPause = 2;      // milliseconds between two looks
    constexpr auto WindowSystemOnly =
        QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers;
    settling_ = true;
    const QDeadlineTimer deadline(LongestWait);
    QCoreApplication::processEvents(WindowSystemOnly);
    while (this->size() != size && !deadline.hasExpired()) {
        QThread::msleep(PollPause);
        QCoreApplication::processEvents(WindowSystemOnly);
    }
    repaint();
    settling_ = false;
    for (const auto &[press, stamp] : std::exchange(heldPresses_, {}))
        takePadPress(press, stamp);
}

void MainWindow::takePadPress(PadPress press, uint32_t stamp)
{
    if (settling_)
        heldPresses_.emplace_back(press, stamp);
    else
        CallFromQt([&] { padPressed(press, stamp); });
}

// The window's fixed size is let go first: a window manager may refuse
// fullscreen to a window that cannot be resized.
void MainWindow::enterFullScreen()
{
    if (fullScreen_)
        return;
    fullScreen_ = true;
    windowedGeometry_ = geometry();
    // In fullscreen the window has no frame: its windowed size is kept as
    // it was fitted with one.
    windowedStage_ = fittedWithFrame_ ? std::optional<QSize>(stage->size()) : std::nullopt;
    // On a scaled desktop the client area's corner may lie between two of
    // the desktop's pixels, its frame's does not: the frame goes back.
    windowedFrame_ = fittedWithFrame_ ? std::optional<QPoint>(windowHandle()->framePosition()) : std::nullopt;
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    for (QWidget *widget : {static_cast<QWidget *>(this), static_cast<QWidget *>(stage)}) {
        widget->setMinimumSize(0, 0);
        widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    showFullScreen();
    // The menus and the boxes read from the sofa: at the scale the game
    // takes on this screen.
    scaleShell(ZoomToShow(stage->PictureSize(), screen()->geometry().size(), devicePixelRatioF()).factor,
               screen()->geometry());
    hidePointerInGame();
}

// The menu bar, its menus, the error boxes and the record dialog, `scale`
// times their own size (their own at 1 or less); a box up meanwhile moves
// to the middle of `over`, where the window is going.
void MainWindow::scaleShell(double scale, const QRect &over)
{
    SetDialogScale(scale, over);
    ScaleNameDialog(scale, over);
    // A style sheet reaches the menus too (each a window of its own, which
    // takes no font from its parent), and they measure their items by it.
    QString sheet;
    if (scale > 1) {
        const int pixels = static_cast<int>(std::lround(QFontInfo(QApplication::font(menuBar())).pixelSize() * scale));
        // Qt measures a large menu's items a little short of what it draws:
        // each item gets a letter's room more.
        sheet = QStringLiteral("QMenuBar, QMenu { font-size: %1px; } QMenu::item { padding: %2px %3px; } "
                               "QMenu::item:selected { background: palette(highlight); color: palette(highlighted-text); }")
                    .arg(pixels)
                    .arg(pixels / 6)
                    .arg(pixels);
    }
    menuBar()->setStyleSheet(sheet);
}

void MainWindow::leaveFullScreen()
{
    if (!fullScreen_)
        return;
    fullScreen_ = false;
    scaleShell(1, windowedGeometry_);
    showNormal();
    if (windowedStage_) {
        stage->setFixedSize(*windowedStage_);
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    } else {
        fitWindowToScreen();
    }
    setGeometry(windowedGeometry_);
    if (windowedFrame_)
        windowHandle()->setFramePosition(*windowedFrame_);
    showPointer();
}

// While a game runs in fullscreen the pointer stays out of the picture; it
// comes back as soon as the mouse moves, and hides again at the next key or
// pad press of the game.
void MainWindow::hidePointerInGame()
{
    if (fullScreen_ && game.Mode == ModePlay)
        stage->setCursor(Qt::BlankCursor);
}

void MainWindow::showPointer()
{
    stage->unsetCursor();
}

MainWindow::~MainWindow()
{
    shutDown();
}

void MainWindow::setWindowColor(Color color)
{
    color_ = color;
    QPalette colors = stage->palette();
    colors.setColor(QPalette::Window, ToQColor(color));
    stage->setPalette(colors);
}

Label *MainWindow::valueLabel(int rightEdge, const QString &accessibleName)
{
    auto *label = new Label(scorePanel, QStringLiteral("0"), panelFont(), Label::Anchor::Right, rightEdge, 29);
    label->setAccessibleName(accessibleName);
    return label;
}

void MainWindow::buildLayout()
{
    UseAccessibleWidgets();
    setWindowTitle(QStringLiteral("Nagix"));
    stage = new Stage(this, QSize(ClientWidth, ClientHeight));
    setCentralWidget(stage);
    // The game holds the keyboard's focus, as a screen reader tells: back
    // from a menu or a dialog, "where am I" says the game's place and not
    // the menu item last used. Keys reach the window first all the same.
    stage->setFocusPolicy(Qt::StrongFocus);
    stage->setFocus();
    setWindowColor(ToonsWindowColor);

    fieldView = new PaintBox(stage, QRect(QPoint(16, 72), FieldPictureSize));
    fieldView->setAccessibleName(QStringLiteral("Terrain de jeu"));
    fieldView->OnPaint = [this] { PaintField(); };

    scorePanel = new Panel(stage, QRect(0, 0, ClientWidth, 49));
    showTurn(0);
    scorePanel->hide();
    struct NameLabel {
        Label **label;
        const char *caption;
        Color color;
        int left;
    };
    const NameLabel names[] = {
        {&nameLabel[0], "Joueur 1", clRed, 16},   {&livesCaption[0], "Vies", clRed, 200},
        {&timeCaption, "TEMPS", clFuchsia, 285},  {&livesCaption[1], "Vies", clBlue, 384},
        {&nameLabel[1], "Joueur 2", clBlue, 512},
    };
    for (const NameLabel &name : names) {
        *name.label = new Label(scorePanel, QString::fromLatin1(name.caption), panelFont(), Label::Anchor::Left,
                                name.left, 8);
        (*name.label)->SetFontColor(name.color);
    }
    pointsLabel[0] = valueLabel(105, QStringLiteral("Points du joueur 1"));
    livesLabel[0] = valueLabel(228, QStringLiteral("Vies du joueur 1"));
    timeLabel = valueLabel(340, QStringLiteral("Chrono"));
    livesLabel[1] = valueLabel(412, QStringLiteral("Vies du joueur 2"));
    pointsLabel[1] = valueLabel(601, QStringLiteral("Points du joueur 2"));

    introPanel = new Panel(stage, QRect(0, 0, ClientWidth, ClientHeight));
    introPanel->setAccessibleName(QStringLiteral("Écran d'accueil"));
    introView = new PaintBox(introPanel, QRect(25, 25, 576, 464));
    introView->OnPaint = [this] { PaintIntro(); };
    // Nothing repaints the intro through its panel.
    introView->MarkOpaque();

    timer.SetInterval(LayoutTimerInterval);
    timer.SetEnabled(true);
    timer.OnTimer = [this] { onTimer(); };
    stage->OnZoom = [this](const Zoom &zoom) { applyZoom(zoom); };
}

// Radio items of one group: checking one unchecks the others.
void MainWindow::addRadioItems(QMenu *menu, std::initializer_list<QAction *> items, QAction *checked)
{
    auto *group = new QActionGroup(this);
    for (QAction *item : items) {
        item->setCheckable(true);
        group->addAction(item);
        menu->addAction(item);
    }
    checked->setChecked(true);
}

void MainWindow::buildMenu()
{
    auto action = [this](const char *caption, void (MainWindow::*handler)()) {
        auto *item = new QAction(QString::fromUtf8(caption), this);
        if (handler)
            connect(item, &QAction::triggered, this,
                    [this, handler] { CallFromQt([this, handler] { (this->*handler)(); }); });
        return item;
    };
    QMenuBar *bar = menuBar();

    QMenu *game = bar->addMenu(QStringLiteral("&Jeu"));
    gameMenu = game->menuAction();
    newGameAction = action("&Nouvelle Partie", &MainWindow::onNewGame);
    quitAction = action("&Quitter", &MainWindow::onQuit);
    game->addAction(newGameAction);
    game->addSeparator();
    game->addAction(quitAction);

    QMenu *options = bar->addMenu(QStringLiteral("&Options"));
    optionsMenu = options->menuAction();
    QMenu *style = options->addMenu(QStringLiteral("Style"));
    styleMenu = style->menuAction();
    retroStyleAction = action("8 bits des années 80", &MainWindow::on8BitsStyle);
    toonsStyleAction = action("Toons", &MainWindow::onToonsStyle);
    addRadioItems(style, {retroStyleAction, toonsStyleAction}, toonsStyleAction);

    QMenu *players = options->addMenu(QStringLiteral("Joueurs"));
    playersMenu = players->menuAction();
    onePlayerAction = action("1 Joueur", &MainWindow::onOnePlayer);
    twoPlayersAction = action("2 Joueurs", &MainWindow::onTwoPlayers);
    addRadioItems(players, {onePlayerAction, twoPlayersAction}, onePlayerAction);

    // The check mark of "Son" is the sound switch itself.
    soundAction = action("Son", nullptr);
    soundAction->setCheckable(true);
    soundAction->setChecked(true);
    options->addAction(soundAction);
    options->addSeparator();
    resetScoresAction = action("Reset des Scores", &MainWindow::onResetScores);
    options->addAction(resetScoresAction);
}

void MainWindow::startUp()
{
    Randomize();
    // The window sees every key before the control that has the focus.
    qApp->installEventFilter(this);
    UseKeyboard(&keyboard);
    if (auto *application = dynamic_cast<Application *>(qApp))
        application->SetKeyboard(&keyboard);

    for (QWidget *label : {static_cast<QWidget *>(nameLabel[1]), static_cast<QWidget *>(livesCaption[1]),
                           static_cast<QWidget *>(pointsLabel[1]), static_cast<QWidget *>(livesLabel[1])})
        label->hide();
    game.StartLives = {3, 3};

    // A data file that fails to load is reported first, with what the game
    // does without it; start-up then goes on with an empty picture, text or
    // table in its place, so the window opens and the player can still quit
    // normally.
    auto step = [this](auto &&load, const char *without = nullptr) {
        try {
            load();
        } catch (const PlatformError &error) {
            gamepads.Start(); // a player on the sofa closes the box with the pad
            if (without)
                ReportEscapedError(PlatformError(std::string(error.what()) + " " + without));
            else
                ReportEscapedError(error);
        }
    };
    const char *withoutPicture = "Nagix continue sans cette image : ce qu'elle dessine reste vide.";
    step([this] { drawing.SnakeSheet.LoadFromFile(AppDirFile(QStringLiteral("toon_s.bmp")), SnakeSheetSize); },
         withoutPicture);
    step([this] { drawing.TerrainSheet.LoadFromFile(AppDirFile(QStringLiteral("toon_t.bmp")), TerrainSheetSize); },
         withoutPicture);
    step([this] { drawing.RetroSheet.LoadFromFile(AppDirFile(QStringLiteral("8bits.bmp")), RetroSheetSize); },
         withoutPicture);
    step([this] { drawing.Instructions = LoadTextLines(AppDirFile(QStringLiteral("instructions.txt"))); },
         "Nagix continue sans les pages d'instructions.");
    // The playfield's picture is made when the playfield shows.
    fieldView->ShowBitmap(&drawing.PlayBitmap);
    drawing.SetStyle(StyleToons);
    step([this] { DrawIntroBackground(); }, "Nagix continue avec un fond d'accueil incomplet.");
    // Said once: where the table cannot be kept, the table shipped with the
    // game still shows.
    step([this] { game.hallOfFame.OpenScores(); });
    step([this] {
        try {
            game.LoadScores();
        } catch (const ScoresDamaged &) {
            throw; // says itself what is kept
        } catch (const PlatformError &error) {
            throw PlatformError(std::string(error.what()) + " Le tableau des scores reste vide.");
        }
    });
    game.IntroTicks = -1;
    step([this] { game.SetMode(0); });
}

void MainWindow::shutDown()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    qApp->removeEventFilter(this);
    timer.SetEnabled(false);
    fieldView->ShowBitmap(nullptr);
    if (auto *application = dynamic_cast<Application *>(qApp))
        application->SetKeyboard(nullptr);
    UseKeyboard(nullptr);
}

void MainWindow::onQuit()
{
    close();
}

void MainWindow::closeQuery(bool &canClose)
{
    timer.SetEnabled(false);
    canClose = true;
}

// However the game is ended (F10, "Quitter", the window manager's close, a
// signal, the session manager), it ends here: the game under way is left,
// and the window closes once the tick under way has returned and what
// waits for the folder is saved (a few seconds at most, the window
// painting meanwhile). No tick runs once the window has closed, even if a
// countdown still running switches the timer on again before the program
// ends.
void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!closed_) {
        leaveForGood();
        if (inTimerEvent_ || game.hallOfFame.HasPending()) {
            event->ignore();
            if (!inTimerEvent_)
                closeWhenSaved();
            return;
        }
        closed_ = true;
    }
    event->accept();
}

void MainWindow::leaveForGood()
{
    if (quitting_)
        return;
    quitting_ = true;
    bool canClose = true;
    closeQuery(canClose);
    menuBar()->setEnabled(false);
    game.AbandonGame();
    // A record's dialog or a box still up is closed: nobody is there to
    // answer it (a logout), and the game over then asks no other dialog.
    AnswerMessageBox(true);
    AnswerNameDialog(false);
}

void MainWindow::closeWhenSaved()
{
    if (!quitting_ || closed_ || waitingToClose_)
        return;
    if (!game.hallOfFame.HasPending()) {
        closed_ = true;
        close();
        return;
    }
    waitingToClose_ = true;
    game.hallOfFame.SaveBeforeQuitting([this] {
        closed_ = true;
        close();
    });
}

bool MainWindow::isOwnWindow(const QObject *watched) const
{
    return watched->isWindowType() && watched == static_cast<const QObject *>(windowHandle());
}

bool MainWindow::isBoxInFront(const QObject *watched) const
{
    const QWidget *box = QApplication::activeModalWidget();
    return box && watched->isWindowType() && watched == static_cast<const QObject *>(box->windowHandle());
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The icon is decoded and the pads looked for once the window has been
    // painted, off the way to the first picture.
    if (iconDue_ && event->type() == QEvent::Paint && watched == stage) {
        iconDue_ = false;
        QMetaObject::invokeMethod(
            this,
            [this] {
                setWindowIcon(GameIcon());
                gamepads.Start();
                // The window manager's frame is known now: the window fits
                // the screen's free area with it, title bar included.
                fitWithFrame();
            },
            Qt::QueuedConnection);
    }
    // The window manager moves the window when it puts its frame round it.
    if (event->type() == QEvent::Move && watched == this && !fittedWithFrame_)
        fitWithFrame();
    // Every event of the program passes here: its type is looked at first.
    switch (event->type()) {
    case QEvent::ScreenChangeInternal:
        // Moved to another screen, the window fits that one.
        if (watched == this && isVisible() && !fullScreen_)
            fitWindowToScreen();
        break;
    case QEvent::KeyPress:
        if (isOwnWindow(watched)) {
            const auto *press = static_cast<QKeyEvent *>(event);
            if (press->key() == Qt::Key_F11) {
                if (!press->isAutoRepeat())
                    toggleFullScreen();
            } else if (const int key = VirtualKeyFromQt(press->key()); key != 0) {
                keyDown(key);
            }
        } else if (isBoxInFront(watched)) {
            // F11 works while a box waits for its answer, as the pad's Y does.
            const auto *press = static_cast<QKeyEvent *>(event);
            if (press->key() == Qt::Key_F11 && !press->isAutoRepeat()) {
                toggleFullScreen();
                return true;
            }
        }
        break;
    case QEvent::MouseMove:
        if (isOwnWindow(watched))
            showPointer();
        break;
    case QEvent::Show:
        // What the window holds shows with it: a screen reader that looked
        // before (at an error box of the start-up) is told.
        if (watched == this)
            TellShowing(*stage);
        break;
    case QEvent::UpdateLater:
        // A widget shown asks to be painted whole a moment later; when it is
        // much of the window, the whole window is painted (see ShowChangedArea).
        if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->window() == this) {
            ShowChangedArea(*widget, widget->rect(), false);
            return true;
        }
        break;
    default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The window is inside a tick for as long as it runs, however it ends; the
// clock value held back meanwhile is shown as it ends.
class MainWindow::InsideTick {
public:
    explicit InsideTick(MainWindow &window) : window_(window) { window_.inTimerEvent_ = true; }
    ~InsideTick()
    {
        window_.inTimerEvent_ = false;
        window_.releaseClock();
        window_.closeWhenSaved(); // asked during the tick
    }
    InsideTick(const InsideTick &) = delete;
    InsideTick &operator=(const InsideTick &) = delete;

private:
    MainWindow &window_;
};

void MainWindow::onTimer()
{
    if (quitting_)
        return;
    CallFromQt([this] {
        const InsideTick tick(*this);
        game.OnTimer();
    });
}

void MainWindow::keyDown(int key)
{
    if (quitting_)
        return;
    CallFromQt([this, key] {
        game.KeyDown(key);
        hidePointerInGame();
    });
}

// The pad plays as the keyboard does: the D-pad and the stick as the
// arrows, Start as P (and on the intro as "Nouvelle Partie", like A), Back
// as Escape, Y as F11. In the name dialog A is OK and B closes it; on an
// error box A is OK and B is Escape, which closes a box of one button as OK
// does.
void MainWindow::padPressed(PadPress press, uint32_t stamp)
{
    // Like the keyboard, a pad drives the game only while it is in front.
    if (quitting_ || !programInFront())
        return;
    if ((press == PadPress::A || press == PadPress::B) &&
        (AnswerMessageBox(press == PadPress::A) || AnswerNameDialog(press == PadPress::A)))
        return;
    if (press == PadPress::Y) {
        toggleFullScreen(); // a box may wait for its answer meanwhile
        return;
    }
    if (QApplication::activeModalWidget())
        return; // a box waits for its answer: no key reaches the game either
    switch (press) {
    case PadPress::Left:
    case PadPress::Up:
    case PadPress::Right:
    case PadPress::Down:
        // A turn taken meanwhile drops it, as it drops an arrow key's press.
        if (!keyboard.PressWasQueuedBeforeFlush(stamp))
            keyDown(ArrowKeyOf(press));
        break;
    case PadPress::Start:
        if (game.Mode == ModePlay)
            keyDown(VK_P);
        else
            startFromIntro();
        break;
    case PadPress::Back: keyDown(VK_ESCAPE); break;
    case PadPress::A:
        if (game.Mode != ModePlay)
            startFromIntro();
        break;
    case PadPress::B:
    case PadPress::Y: break;
    }
}

bool MainWindow::programInFront() const
{
    if (const auto *application = dynamic_cast<const Application *>(qApp))
        return application->InFront();
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// As "Nouvelle Partie" does, and only when the menu offers it.
void MainWindow::startFromIntro()
{
    if (newGameAction->isEnabled())
        onNewGame();
}

void MainWindow::onNewGame()
{
    game.NewGame();
}

void MainWindow::onOnePlayer()
{
    game.ChoosePlayers(1);
}

void MainWindow::onTwoPlayers()
{
    game.ChoosePlayers(2);
}

void MainWindow::onResetScores()
{
    game.ResetScores();
}
