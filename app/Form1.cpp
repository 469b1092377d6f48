/*
 * Builds the main window and manages its life from first layout to last clean-up. The constructor
 * makes the controls and menus, fixes and centres the window, then runs FormCreate, which needs
 * those controls to exist: it loads the pictures, texts and scores and enters mode 0. From then on
 * the timer, the menu actions and the application-wide event filter drive the game through the
 * member functions they call. Closing stops the timer and abandons the game under way, and the
 * destructor frees what FormCreate allocated.
 */
#include "app/Form1.h"

#include "platform/AppDir.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/Keyboard.h"
#include "platform/Random.h"
#include "platform/SharedFont.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "render/CellPictures.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QWindow>

namespace {
constexpr int ClientWidth = 627;
constexpr int ClientHeight = 499;
constexpr int LayoutTimerInterval = 200;

const QFont &panelFont()
{
    return SharedFont(QStringLiteral("Terminal"), -19, true);
}
} // namespace

// The two parts are joined as they stand, so AppDir() has to end with its separator.
QString AppDirFile(const QString &name)
{
    return AppDir() + name;
}

TForm1::TForm1()
{
    buildLayout();
    buildMenu();
    // The size never changes: the window keeps its client area of 627 x 499.
    if (!FormCanResize(0, 0))
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    centreOnScreen();
    FormCreate();
}

// Window managers differ (some place new windows at the top-left corner), so
// the window asks for the middle of its screen before it is first shown.
void TForm1::centreOnScreen()
{
    // The window has not been shown yet, so its size is settled here from the layout; otherwise
    // size() below would give a default and the window would sit off centre.
    adjustSize();
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen()->availableGeometry()));
}

TForm1::~TForm1()
{
    // The child controls are deleted later, by the base class, so FormDestroy can still reach the
    // paint box and the timer.
    FormDestroy();
}

void TForm1::SetColor(TColor color)
{
    color_ = color;
    // A palette is changed as a copy and set back; the central widget fills its own background
    // with it.
    QPalette colors = centralWidget()->palette();
    colors.setColor(QPalette::Window, ToQColor(color));
    centralWidget()->setPalette(colors);
}

// The number is anchored at its right edge, so it grows to the left: the clock at 340 ends there
// whether it shows 0 or 1000.
TLabel *TForm1::valueLabel(int rightEdge)
{
    auto *label = new TLabel(PanelJeu, QStringLiteral("0"), TLabel::Anchor::Right, rightEdge, 29);
    label->setFont(panelFont());
    label->SetCaption(QStringLiteral("0"));
    return label;
}

void TForm1::buildLayout()
{
    setWindowTitle(QStringLiteral("Nagix"));
    auto *client = new QWidget(this);
    client->setFixedSize(ClientWidth, ClientHeight);
    client->setAutoFillBackground(true);
    setCentralWidget(client);
    SetColor(ToonsWindowColor);

    // The box must have the size that FormCreate gives PlayBitmap, 592 x 400. It starts at 72,
    // below the score panel, which ends at 49, and ends at 608 x 472, inside the client area.
    PaintBoxJeu = new TPaintBox(client, QRect(16, 72, 592, 400));
    PaintBoxJeu->OnPaint = [this] { PaintBoxJeuPaint(); };

    PanelJeu = new TPanel(client);
    PanelJeu->setGeometry(0, 0, ClientWidth, 49);
    PanelJeu->hide();
    // Holds the address of each member pointer, so that the loop can store the label it makes
    // there.
    struct NameLabel {
        TLabel **label;
        const char *caption;
        TColor color;
        int left;
    };
    const NameLabel names[] = {
        {&lblJ1, "Joueur 1", clRed, 16}, {&lblV1, "Vies", clRed, 200},     {&LblT, "TEMPS", clFuchsia, 285},
        {&LblV2, "Vies", clBlue, 384},   {&LblJ2, "Joueur 2", clBlue, 512},
    };
    for (const NameLabel &name : names) {
        *name.label = new TLabel(PanelJeu, QString::fromLatin1(name.caption), TLabel::Anchor::Left, name.left, 8);
        (*name.label)->setFont(panelFont());
        (*name.label)->SetCaption(QString::fromLatin1(name.caption));
        (*name.label)->SetFontColor(name.color);
    }
    lblPoints1 = valueLabel(105);
    LblVies1 = valueLabel(228);
    LblTemps = valueLabel(340);
    LblVies2 = valueLabel(412);
    lblPoints2 = valueLabel(601);

    // Made last, this panel lies above its sibling controls and covers the whole client area,
    // hiding the playfield while it is shown.
    PanelIntro = new TPanel(client);
    PanelIntro->setGeometry(0, 0, ClientWidth, ClientHeight);
    PaintBoxIntro = new TPaintBox(PanelIntro, QRect(25, 25, 576, 464));
    PaintBoxIntro->OnPaint = [this] { PaintBoxIntroPaint(); };

    Timer1 = new TTimer(this);
    Timer1->SetInterval(LayoutTimerInterval);
    Timer1->SetEnabled(true);
    Timer1->OnTimer = [this] { Timer1Timer(); };
}

// Radio items of one group: checking one unchecks the others.
void TForm1::addRadioItems(QMenu *menu, std::initializer_list<QAction *> items, QAction *checked)
{
    auto *group = new QActionGroup(this);
    for (QAction *item : items) {
        item->setCheckable(true);
        group->addAction(item);
        menu->addAction(item);
    }
    // Checking an action from code does not emit triggered, so the handler does not run here: the
    // default style is set by FormCreate.
    checked->setChecked(true);
}

void TForm1::buildMenu()
{
    // A null handler makes an item with nothing connected. Captions are read as UTF-8 because one
    // of them has an accent.
    auto action = [this](const char *caption, void (TForm1::*handler)()) {
        auto *item = new QAction(QString::fromUtf8(caption), this);
        if (handler)
            connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return item;
    };
    QMenuBar *bar = menuBar();

    QMenu *game = bar->addMenu(QStringLiteral("&Jeu"));
    Jeu1 = game->menuAction();
    NouvellePartie1 = action("&Nouvelle Partie", &TForm1::NouvellePartie1Click);
    Quitter1 = action("&Quitter", &TForm1::Quitter1Click);
    game->addAction(NouvellePartie1);
    game->addSeparator();
    game->addAction(Quitter1);

    QMenu *options = bar->addMenu(QStringLiteral("&Options"));
    Options1 = options->menuAction();
    QMenu *style = options->addMenu(QStringLiteral("Style"));
    Style1 = style->menuAction();
    N8bits1 = action("8 bits des années 80", &TForm1::N8bits1Click);
    Toons1 = action("Toons", &TForm1::Toons1Click);
    addRadioItems(style, {N8bits1, Toons1}, Toons1);

    QMenu *players = options->addMenu(QStringLiteral("Joueurs"));
    Joueurs1 = players->menuAction();
    N1Joueur1 = action("1 Joueur", &TForm1::N1Joueur1Click);
    N2Joueurs1 = action("2 Joueurs", &TForm1::N2Joueurs1Click);
    addRadioItems(players, {N1Joueur1, N2Joueurs1}, N1Joueur1);

    // The check mark of "Son" is the sound switch itself.
    Son1 = action("Son", nullptr);
    Son1->setCheckable(true);
    Son1->setChecked(true);
    options->addAction(Son1);
    options->addSeparator();
    ResetdesScores1 = action("Reset des Scores", &TForm1::ResetdesScores1Click);
    options->addAction(ResetdesScores1);
}

// Allocates the game's objects before anything loads into them, and gives both bitmaps their size
// before they are drawn on. Every object made here is released in FormDestroy.
void TForm1::FormCreate()
{
    Randomize();
    // The window sees every key before the control that has the focus.
    qApp->installEventFilter(this);

    // The second player's labels start hidden, in agreement with the checked item "1 Joueur".
    for (QWidget *label : {static_cast<QWidget *>(LblJ2), static_cast<QWidget *>(LblV2),
                           static_cast<QWidget *>(lblPoints2), static_cast<QWidget *>(LblVies2)})
        label->hide();
    StartLives = {3, 3};

    Serpent = new TSerpent;
    DemoSerpent = new TSerpent;
    PlayBitmap = new TBitmap;
    SnakeSheet = new TBitmap;
    TerrainSheet = new TBitmap;
    RetroSheet = new TBitmap;
    Instructions = new QStringList;
    PageLines = new QStringList;

    // A data file that fails to load is reported first; start-up then goes
    // on with an empty picture, text or table in its place, so the window
    // opens and the player can still quit normally.
    auto step = [](auto &&load) {
        // Each load has its own try, so one bad file does not keep the next from loading. Only
        // EPlatformError is handled; any other exception leaves the constructor.
        try {
            load();
        } catch (const EPlatformError &error) {
            ReportEscapedError(error);
        }
    };
    step([this] { SnakeSheet->LoadFromFile(AppDirFile(QStringLiteral("toon_s.bmp")), SnakeSheetSize); });
    step([this] { TerrainSheet->LoadFromFile(AppDirFile(QStringLiteral("toon_t.bmp")), TerrainSheetSize); });
    step([this] { RetroSheet->LoadFromFile(AppDirFile(QStringLiteral("8bits.bmp")), RetroSheetSize); });
    step([this] { *Instructions = LoadTextLines(AppDirFile(QStringLiteral("instructions.txt"))); });
    PlayBitmap->SetSize(592, 400);
    // The box uses this bitmap as its canvas without owning it, so FormDestroy must take it back
    // before deleting it.
    PaintBoxJeu->ShowBitmap(PlayBitmap);
    IntroBitmap = new TBitmap;
    // The same size as PaintBoxIntro; it has to be set before DrawIntroBackground.
    IntroBitmap->SetSize(576, 464);
    SetStyle(StyleToons);
    step([this] { DrawIntroBackground(); });
    // Leftovers of interrupted saves go before the scores are read.
    step([this] { RemoveStaleScoreSaves(); });
    step([this] { LoadScores(); });
    IntroTicks = -1;
    step([this] { SetMode(0); });
}

void TForm1::FormDestroy()
{
    // A second call does nothing, so calling this ahead of the destructor is harmless.
    if (destroyed_)
        return;
    destroyed_ = true;
    qApp->removeEventFilter(this);
    Timer1->SetEnabled(false);
    // The box must let go of PlayBitmap while the bitmap still exists.
    PaintBoxJeu->ShowBitmap(nullptr);
    delete SnakeSheet;
    delete TerrainSheet;
    delete RetroSheet;
    delete Serpent;
    delete DemoSerpent;
    delete PlayBitmap;
    delete IntroBitmap;
    delete Instructions;
    delete PageLines;
    SnakeSheet = TerrainSheet = RetroSheet = PlayBitmap = IntroBitmap = nullptr;
    Serpent = DemoSerpent = nullptr;
    Instructions = PageLines = nullptr;
}

void TForm1::Quitter1Click()
{
    // Goes through closeEvent, so the menu and the window's close button end the game in the same
    // way.
    close();
}

void TForm1::FormCloseQuery(bool &CanClose)
{
    Timer1->SetEnabled(false);
    CanClose = true;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    // No tick runs once the window has closed, even if a countdown still
    // running switches the timer on again before the program ends.
    closed_ = canClose;
    // The close may arrive while a blocking sequence is pumping events; the changed game number
    // makes that sequence stop at its next pump.
    if (canClose)
        AbandonGame();
    event->setAccepted(canClose);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // The icon is decoded once the window has been painted, off the way
    // to the first picture.
    if (iconDue_ && event->type() == QEvent::Paint && watched == centralWidget()) {
        // Cleared first, so that later paints queue nothing more. The filter runs before the
        // widget receives its paint, hence the queued call, which is dropped if the window is gone
        // by then.
        iconDue_ = false;
        QMetaObject::invokeMethod(
            this, [this] { setWindowIcon(QIcon(AppDirFile(QStringLiteral("nagix.png")))); }, Qt::QueuedConnection);
    }
    // Qt delivers a key press to the native window first and then to the focused widget; accepting
    // only the former handles each press once.
    if (event->type() == QEvent::KeyPress && watched->isWindowType() && watched == static_cast<QObject *>(windowHandle())) {
        const int key = VirtualKeyFromQt(static_cast<QKeyEvent *>(event)->key());
        // Zero means that the key has no virtual key code, and the game is not told of it.
        if (key != 0)
            FormKeyDown(key);
    }
    // The press is not swallowed: the focused control and the menus still receive it.
    return QMainWindow::eventFilter(watched, event);
}
