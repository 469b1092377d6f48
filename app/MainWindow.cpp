#include "app/MainWindow.h"

#include "app/Accessible.h"
#include "app/Application.h"
#include "app/AskName.h"
#include "app/Sound.h"
#include "platform/AppDir.h"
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
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QMessageBox>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>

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
    // The size never changes: the window keeps its client area of 627 x 499.
    if (!canResize(0, 0))
        layout()->setSizeConstraint(QLayout::SetFixedSize);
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

MainWindow::~MainWindow()
{
    shutDown();
}

void MainWindow::setWindowColor(Color color)
{
    color_ = color;
    QPalette colors = centralWidget()->palette();
    colors.setColor(QPalette::Window, ToQColor(color));
    centralWidget()->setPalette(colors);
}

Label *MainWindow::valueLabel(int rightEdge, const QString &accessibleName)
{
    auto *label = new Label(scorePanel, QStringLiteral("0"), Label::Anchor::Right, rightEdge, 29);
    label->setAccessibleName(accessibleName);
    label->setFont(panelFont());
    label->SetCaption(QStringLiteral("0"));
    return label;
}

void MainWindow::buildLayout()
{
    UseAccessibleLabels();
    setWindowTitle(QStringLiteral("Nagix"));
    auto *client = new QWidget(this);
    client->setFixedSize(ClientWidth, ClientHeight);
    client->setAutoFillBackground(true);
    setCentralWidget(client);
    setWindowColor(ToonsWindowColor);

    fieldView = new PaintBox(client, QRect(16, 72, 592, 400));
    fieldView->setAccessibleName(QStringLiteral("Terrain de jeu"));
    fieldView->OnPaint = [this] { PaintField(); };

    scorePanel = new Panel(client);
    scorePanel->setGeometry(0, 0, ClientWidth, 49);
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
        *name.label = new Label(scorePanel, QString::fromLatin1(name.caption), Label::Anchor::Left, name.left, 8);
        (*name.label)->setFont(panelFont());
        (*name.label)->SetCaption(QString::fromLatin1(name.caption));
        (*name.label)->SetFontColor(name.color);
    }
    pointsLabel[0] = valueLabel(105, QStringLiteral("Points du joueur 1"));
    livesLabel[0] = valueLabel(228, QStringLiteral("Vies du joueur 1"));
    timeLabel = valueLabel(340, QStringLiteral("Chrono"));
    livesLabel[1] = valueLabel(412, QStringLiteral("Vies du joueur 2"));
    pointsLabel[1] = valueLabel(601, QStringLiteral("Points du joueur 2"));

    introPanel = new Panel(client);
    introPanel->setGeometry(0, 0, ClientWidth, ClientHeight);
    introView = new PaintBox(introPanel, QRect(25, 25, 576, 464));
    introView->setAccessibleName(QStringLiteral("Écran d'accueil"));
    introView->OnPaint = [this] { PaintIntro(); };

    timer.SetInterval(LayoutTimerInterval);
    timer.SetEnabled(true);
    timer.OnTimer = [this] { onTimer(); };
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
            connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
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
    drawing.PlayBitmap.SetSize(592, 400);
    fieldView->ShowBitmap(&drawing.PlayBitmap);
    drawing.IntroBitmap.SetSize(576, 464);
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

void MainWindow::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    closeQuery(canClose);
    // No tick runs once the window has closed, even if a countdown still
    // running switches the timer on again before the program ends.
    closed_ = canClose;
    if (canClose)
        game.AbandonGame();
    event->setAccepted(canClose);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The icon is decoded and the pads looked for once the window has been
    // painted, off the way to the first picture.
    if (iconDue_ && event->type() == QEvent::Paint && watched == centralWidget()) {
        iconDue_ = false;
        QMetaObject::invokeMethod(
            this,
            [this] {
                setWindowIcon(QIcon(AppDirFile(QStringLiteral("nagix.png"))));
                gamepads.Start();
            },
            Qt::QueuedConnection);
    }
    if (event->type() == QEvent::KeyPress && watched->isWindowType() && watched == static_cast<QObject *>(windowHandle())) {
        const int key = VirtualKeyFromQt(static_cast<QKeyEvent *>(event)->key());
        if (key != 0)
            keyDown(key);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::onTimer()
{
    if (closed_)
        return;
    inTimerEvent_ = true;
    game.OnTimer();
    inTimerEvent_ = false;
    releaseClock();
}

void MainWindow::keyDown(int key)
{
    game.KeyDown(key);
}

// The pad plays as the keyboard does: the D-pad and the stick as the
// arrows, Start as P (and on the intro as "Nouvelle Partie", like A), Back
// as Escape. In the name dialog A is OK and B closes it; on an error box A
// is OK and B is Escape, which closes a box of one button as OK does.
void MainWindow::padPressed(PadPress press, uint32_t stamp)
{
    // Like the keyboard, a pad drives the game only while it is in front.
    if (closed_ || !programInFront())
        return;
    if ((press == PadPress::A || press == PadPress::B) &&
        (AnswerMessageBox(press == PadPress::A) || AnswerNameDialog(press == PadPress::A)))
        return;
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
    case PadPress::B: break;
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
