#include "support/Fixture.h"
#include "support/GameDriver.h"

#include "app/QuitRequests.h"
#include "halloffame/ScoreTable.h"
#include "platform/AppDir.h"
#include "platform/TextFile.h"
#include "platform/SharedFont.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <unistd.h>

class Window : public WindowTest {};

TEST_F(Window, OpensOnTheHallOfFameWithItsFixedLayout)
{
    MainWindow &f = MakeWindow();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Nagix"));
    EXPECT_EQ(f.centralWidget()->size(), QSize(627, 499));
    EXPECT_EQ(f.windowColor(), Color(0x17D960));
    EXPECT_EQ(f.fieldView->geometry(), QRect(16, 72, 592, 400));
    EXPECT_EQ(f.scorePanel->geometry(), QRect(0, 0, 627, 49));
    EXPECT_EQ(f.introPanel->geometry(), QRect(0, 0, 627, 499));
    EXPECT_EQ(f.introView->geometry(), QRect(25, 25, 576, 464));
    EXPECT_TRUE(f.introPanel->isVisible());
    EXPECT_FALSE(f.scorePanel->isVisible());
    EXPECT_FALSE(f.fieldView->isVisible());
    EXPECT_EQ(f.game.Mode, 0);
    EXPECT_EQ(f.drawing.PageTitle, QStringLiteral("Hall of fames"));
    EXPECT_EQ(f.timer.Interval(), 100);
    EXPECT_TRUE(f.timer.Enabled());
    EXPECT_EQ(f.game.StartLives[0], 3);
    EXPECT_EQ(f.game.StartLives[1], 3);
    EXPECT_EQ(f.game.PlayerCount, 0);
    EXPECT_EQ(f.drawing.Style, StyleToons);
    EXPECT_TRUE(errors.empty());
}

// The window opens in the middle of its screen, placed there before it is
// first shown, whatever the window manager would do.
TEST_F(Window, OpensCentredOnItsScreen)
{
    window = std::make_unique<MainWindow>();
    MainWindow &f = *window;
    const QRect beforeShown = f.geometry();
    const QRect screen = f.screen()->availableGeometry();
    f.show();
    EXPECT_EQ(f.geometry(), beforeShown) << "placed before it was shown";
    EXPECT_EQ(f.centralWidget()->size(), QSize(627, 499));
    EXPECT_TRUE(screen.contains(f.geometry()));
    const QPoint offCentre = f.geometry().center() - screen.center();
    EXPECT_LE(std::abs(offCentre.x()), 1);
    EXPECT_LE(std::abs(offCentre.y()), 1);
}

struct LabelCase {
    Label *label;
    const char *caption;
    Color color;
    bool rightAligned;
    int x; // left edge, or right edge when right-aligned
    int top;
    bool visibleAtStart;
};

TEST_F(Window, ScorePanelLabelsSitAtTheirAnchorsWithTheirColours)
{
    MainWindow &f = MakeWindow();
    f.scorePanel->show();
    const LabelCase labels[] = {
        {f.nameLabel[0], "Joueur 1", clRed, false, 16, 8, true},
        {f.livesCaption[0], "Vies", clRed, false, 200, 8, true},
        {f.timeCaption, "TEMPS", clFuchsia, false, 285, 8, true},
        {f.livesCaption[1], "Vies", clBlue, false, 384, 8, false},
        {f.nameLabel[1], "Joueur 2", clBlue, false, 512, 8, false},
        {f.pointsLabel[0], "0", clBlack, true, 105, 29, true},
        {f.livesLabel[0], "0", clBlack, true, 228, 29, true},
        {f.timeLabel, "0", clBlack, true, 340, 29, true},
        {f.livesLabel[1], "0", clBlack, true, 412, 29, false},
        {f.pointsLabel[1], "0", clBlack, true, 601, 29, false},
    };
    for (const LabelCase &c : labels) {
        Label *label = c.label;
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(label->Caption(), QString::fromLatin1(c.caption));
        EXPECT_EQ(label->FontColor(), c.color);
        EXPECT_EQ(label->y(), c.top);
        EXPECT_EQ(c.rightAligned ? label->geometry().right() + 1 : label->x(), c.x);
        EXPECT_EQ(label->isVisible(), c.visibleAtStart);
        EXPECT_EQ(label->font().pixelSize(), 19);
        EXPECT_TRUE(label->font().bold());
        EXPECT_TRUE(QFontInfo(label->font()).fixedPitch());
    }
}

// The game's values reach the score panel; right-aligned values keep their
// right edge as they grow.
TEST_F(Window, TheScorePanelShowsThePlayersValues)
{
    MainWindow &f = MakeWindow();
    f.game.SetPoints(0, 1234);
    f.game.SetPoints(1, -5);
    f.game.SetLives(0, 3);
    f.game.SetLives(1, 5);
    f.game.SetTime(12345);
    EXPECT_EQ(f.pointsLabel[0]->Caption(), QStringLiteral("1234"));
    EXPECT_EQ(f.pointsLabel[1]->Caption(), QStringLiteral("-5"));
    EXPECT_EQ(f.livesLabel[0]->Caption(), QStringLiteral("3"));
    EXPECT_EQ(f.livesLabel[1]->Caption(), QStringLiteral("5"));
    EXPECT_EQ(f.timeLabel->Caption(), QStringLiteral("9999"));
    EXPECT_EQ(f.pointsLabel[0]->geometry().right() + 1, 105);
    EXPECT_EQ(f.pointsLabel[1]->geometry().right() + 1, 601);
}

TEST_F(Window, MenusCarryTheirCaptionsAndMarks)
{
    MainWindow &f = MakeWindow();
    const QList<QAction *> top = f.menuBar()->actions();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0]->text(), QStringLiteral("&Jeu"));
    EXPECT_EQ(top[1]->text(), QStringLiteral("&Options"));
    const QList<QAction *> game = top[0]->menu()->actions();
    ASSERT_EQ(game.size(), 3);
    EXPECT_EQ(game[0]->text(), QStringLiteral("&Nouvelle Partie"));
    EXPECT_TRUE(game[1]->isSeparator());
    EXPECT_EQ(game[2]->text(), QStringLiteral("&Quitter"));
    const QList<QAction *> options = top[1]->menu()->actions();
    ASSERT_EQ(options.size(), 5);
    EXPECT_EQ(options[0]->text(), QStringLiteral("Style"));
    EXPECT_EQ(options[1]->text(), QStringLiteral("Joueurs"));
    EXPECT_EQ(options[2]->text(), QStringLiteral("Son"));
    EXPECT_TRUE(options[3]->isSeparator());
    EXPECT_EQ(options[4]->text(), QStringLiteral("Reset des Scores"));
    const QList<QAction *> styles = options[0]->menu()->actions();
    EXPECT_EQ(styles[0]->text(), QStringLiteral("8 bits des années 80"));
    EXPECT_EQ(styles[1]->text(), QStringLiteral("Toons"));

    // Only "Toons", "1 Joueur" and "Son" carry a check mark at start.
    for (QAction *item : {f.toonsStyleAction, f.onePlayerAction, f.soundAction})
        EXPECT_TRUE(item->isChecked()) << item->text().toStdString();
    for (QAction *item : {f.retroStyleAction, f.twoPlayersAction})
        EXPECT_FALSE(item->isChecked()) << item->text().toStdString();
    for (QAction *item : {f.newGameAction, f.quitAction, f.retroStyleAction, f.toonsStyleAction, f.onePlayerAction, f.twoPlayersAction, f.soundAction,
                          f.resetScoresAction}) {
        EXPECT_TRUE(item->shortcut().isEmpty());
        EXPECT_TRUE(item->isEnabled());
    }
    // "Son" only toggles its own mark.
    f.soundAction->trigger();
    EXPECT_FALSE(f.soundAction->isChecked());
    f.soundAction->trigger();
    EXPECT_TRUE(f.soundAction->isChecked());
    // Player items are a radio group.
    f.twoPlayersAction->trigger();
    EXPECT_FALSE(f.onePlayerAction->isChecked());
    EXPECT_EQ(f.game.PlayerCount, 2);
    EXPECT_FALSE(f.nameLabel[1]->isHidden()) << "the second player's labels show";
}

TEST_F(Window, RefusesEveryChangeOfSize)
{
    MainWindow &f = MakeWindow();
    const QSize before = f.size();
    f.resize(before + QSize(100, 80));
    EXPECT_EQ(f.size(), before);
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    f.showMaximized();
    EXPECT_EQ(f.centralWidget()->size(), QSize(627, 499));
}

TEST_F(Window, SoundSwitchedOffPlaysNothing)
{
    MainWindow &f = MakeWindow();
    f.PlayEffect(QStringLiteral("eat"), SND_ASYNC);
    f.soundAction->setChecked(false);
    f.PlayEffect(QStringLiteral("power"), SND_SYNC);
    EXPECT_EQ(sound.played, std::vector<std::string>{"eat async"});
}

// Each start-up file missing in turn: the error box comes first, names the
// file in French and says what the game does without it; the window still
// opens on its intro with what could be loaded.
TEST_F(Window, AMissingStartUpFileIsReportedByNameAndTheWindowStillOpens)
{
    for (const char *name : {"toon_s.bmp", "toon_t.bmp", "8bits.bmp", "instructions.txt", "intro.txt"}) {
        FixtureDir own;
        SetAppDirForTests(own.Path());
        own.Remove(QString::fromLatin1(name));
        errors.clear();
        window = std::make_unique<MainWindow>();
        ASSERT_EQ(errors.size(), 1u) << name;
        EXPECT_TRUE(errors[0].contains(own.File(QString::fromLatin1(name)))) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Impossible d'ouvrir le fichier"))) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains(QStringLiteral("Nagix continue"))) << errors[0].toStdString();
        EXPECT_EQ(window->game.Mode, 0) << name;
        EXPECT_TRUE(window->timer.Enabled()) << name;
        window->close();
        window.reset();
    }
}

// A tile sheet smaller than its layout, or one that is not whole, is
// reported by name like a missing one, and start-up goes on the same way.
TEST_F(Window, ATileSheetTooSmallOrCutShortIsReportedByNameAndTheWindowStillOpens)
{
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::red);
    for (const char *name : {"toon_s.bmp", "toon_t.bmp", "8bits.bmp"}) {
        for (const bool cutShort : {false, true}) {
            SCOPED_TRACE(std::string(name) + (cutShort ? " cut short" : " of 1 x 1"));
            FixtureDir own;
            SetAppDirForTests(own.Path());
            const QString path = own.File(QString::fromLatin1(name));
            if (cutShort) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                file.resize(file.size() - 100);
            } else {
                dot.save(path, "BMP");
            }
            errors.clear();
            window = std::make_unique<MainWindow>();
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_TRUE(errors[0].contains(path)) << errors[0].toStdString();
            EXPECT_EQ(window->game.Mode, 0);
            EXPECT_TRUE(window->timer.Enabled());
            window->close();
            window.reset();
        }
    }
}

TEST_F(Window, AScoresFileWithABadNumberIsReportedWithItsLine)
{
    dir.WriteLines(QStringLiteral("scores.txt"), {QStringLiteral("Ann=10"), QStringLiteral("Bob=ten")});
    MakeWindow();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(dir.File(QStringLiteral("scores.txt"))));
    EXPECT_TRUE(errors[0].contains(QStringLiteral("« ten »")));
    EXPECT_EQ(window->game.hallOfFame[0].Points, 10);
}

TEST_F(Window, ClosingStopsTheTimerAndNoTickRunsAfterwards)
{
    MainWindow &f = MakeWindow();
    f.onNewGame();
    ASSERT_EQ(f.game.Mode, ModePlay);
    f.close();
    EXPECT_FALSE(f.timer.Enabled());
    Segment before;
    f.game.field.snake.Head(before);
    f.onTimer();
    Segment after;
    f.game.field.snake.Head(after);
    EXPECT_EQ(after.X, before.X);
    EXPECT_EQ(sound.Count("move async"), 0);
}

// Closing during the countdown: the countdown stops at its next pump, and
// the level's timer and ticks never start.
TEST_F(Window, ClosingDuringTheCountdownStartsNoTick)
{
    MainWindow &f = MakeWindow();
    int pumps = 0;
    system.onPump = [&] {
        if (++pumps == 2)
            f.close();
    };
    f.onNewGame();
    system.onPump = {};
    EXPECT_EQ(pumps, 2) << "no pump after the one that closed the window";
    EXPECT_EQ(system.Count("sleep 200"), 0) << "the countdown stopped there";
    EXPECT_FALSE(f.timer.Enabled());
    f.onTimer();
    EXPECT_EQ(sound.Count("move async"), 0);
}

TEST_F(Window, QuitAndF10CloseTheWindow)
{
    MainWindow &f = MakeWindow();
    f.onQuit();
    EXPECT_FALSE(f.isVisible());
    MakeWindow();
    window->keyDown(VK_F10);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->timer.Enabled());
}

// F10 while another copy holds the folder and a change waits: the window
// does not freeze in the key's handler (nothing sleeps or pumps there); it
// stays, tries again from the event loop for a few seconds, says once what
// could not be saved and closes. Nothing more is said as it goes.
TEST_F(Window, F10WhileAnotherCopyHoldsTheFolderClosesAfterABoundedWaitWithOneBox)
{
    dir.WriteLines("scores.txt", RepeatedLines(10, "Ann=1"));
    const StoppedCopy stopped(dir.Path());
    MainWindow &f = MakeWindow();
    f.onResetScores();
    ASSERT_TRUE(f.game.hallOfFame.HasPending());
    system.log.clear();
    f.keyDown(VK_F10);
    EXPECT_TRUE(f.isVisible()) << "the window waits for the folder";
    EXPECT_EQ(system.TotalSleep(), 0) << "not inside the key's handler";
    EXPECT_EQ(system.Count("pump"), 0);
    f.keyDown(VK_F10); // pressed again, impatient
    system.RunLaterCalls([&] { return !f.isVisible(); });
    EXPECT_FALSE(f.isVisible());
    EXPECT_LE(system.TotalLater(), 3100);
    window.reset();
    ASSERT_EQ(errors.size(), 1u) << "one box";
    EXPECT_TRUE(errors[0].contains("n'ont pas pu")) << errors[0].toStdString();
}

// A logout, kill or Ctrl+C (SIGTERM, SIGHUP, SIGINT), and the session
// manager's request to quit, end the game as F10 does: what waits is saved
// once the folder is free, then the window closes.
TEST_F(Window, ASignalOrTheSessionManagersQuitEndsTheGameAsF10Does)
{
    struct Case {
        const char *what;
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"SIGTERM", [] { ::kill(::getpid(), SIGTERM); }},
        {"SIGHUP", [] { ::kill(::getpid(), SIGHUP); }},
        {"SIGINT", [] { ::kill(::getpid(), SIGINT); }},
        {"the session manager", [] {
             QEvent quit(QEvent::Quit); // what Qt sends when the session ends
             QCoreApplication::sendEvent(qApp, &quit);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dir.WriteLines("scores.txt", RepeatedLines(10, "Ann=1"));
        StoppedCopy stopped(dir.Path());
        MainWindow &f = MakeWindow();
        const QuitRequests quitRequests([&f] { f.close(); }, [&f] { return f.isVisible(); });
        f.onResetScores();
        c.ask();
        for (int i = 0; i < 20 && !f.game.hallOfFame.HasPending(); ++i)
            QCoreApplication::processEvents();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(); // the signal is read from the event loop
        EXPECT_TRUE(f.isVisible()) << "waits for the folder";
        stopped.Release();
        system.RunLaterCalls([&] { return !f.isVisible(); });
        EXPECT_FALSE(f.isVisible()) << "ended";
        EXPECT_EQ(LoadTextLines(dir.File("scores.txt")), DefaultScoreLines()) << "saved first";
        EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
        window.reset();
    }
}

// No scores file yet is no error: the default table shows until the first
// record or reset makes the file.
TEST_F(Window, StartingWithoutAScoresFileShowsTheDefaultTableWithoutABox)
{
    dir.Remove(QStringLiteral("scores.txt"));
    MakeWindow();
    EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
    EXPECT_EQ(window->game.hallOfFame[0].Line, " 1. Nagix............50000");
    EXPECT_EQ(window->game.Mode, 0);
    EXPECT_TRUE(window->introPanel->isVisible());
}

// The playfield box shows the off-screen picture as it is.
TEST_F(Window, ThePlayfieldPaintCopiesTheBackBuffer)
{
    MakeWindow();
    window->ShowPlayfield();
    window->drawing.PlayBitmap.canvas().BrushColor = clAqua;
    window->drawing.PlayBitmap.canvas().FillRect(QRect(0, 0, 592, 400));
    window->PaintField();
    EXPECT_EQ(window->fieldView->Picture().pixel(300, 200), ToQColor(clAqua).rgb());
}

// The score panel's labels draw their captions themselves, as plain text; a
// player sees the same pixels and positions a Qt label gives.
TEST(ScorePanelLabel, DrawsItsCaptionWhereAndAsAQtLabelDoes)
{
    const QFont font = SharedFont(QStringLiteral("Terminal"), -19, true);
    for (const Label::Anchor anchor : {Label::Anchor::Left, Label::Anchor::Right}) {
        for (const char *text : {"7", "-5", "1234", "99999", "Joueur 1", "TEMPS", "a<b>c</b>&d"}) {
            const bool right = anchor == Label::Anchor::Right;
            const QString caption = QString::fromLatin1(text);
            QWidget ours, theirs;
            for (QWidget *panel : {&ours, &theirs}) {
                panel->resize(200, 60);
                panel->setAutoFillBackground(true);
                QPalette colors = panel->palette();
                colors.setColor(QPalette::Window, QColor(0x17, 0xD9, 0x60));
                panel->setPalette(colors);
            }
            auto *label = new Label(&ours, QStringLiteral("0"), font, anchor, right ? 150 : 10, 29);
            label->SetCaption(caption);
            label->SetFontColor(clRed);
            auto *qtLabel = new QLabel(&theirs);
            qtLabel->setTextFormat(Qt::PlainText);
            qtLabel->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
            QPalette textColor = qtLabel->palette();
            textColor.setColor(QPalette::WindowText, Qt::red);
            qtLabel->setPalette(textColor);
            qtLabel->setFont(font);
            qtLabel->setText(caption);
            qtLabel->adjustSize();
            qtLabel->move(right ? 150 - qtLabel->width() : 10, 29);

            EXPECT_EQ(label->geometry(), qtLabel->geometry()) << text;
            EXPECT_TRUE(ours.grab().toImage() == theirs.grab().toImage()) << text << (right ? " right" : " left");
        }
    }
}

// ---- Errors where Qt calls the game ----

namespace {
// Files may grow to `bytes` at most while it lives: a save fails on write,
// with no signal.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};
} // namespace

// What fails in a tick or a menu command is shown in the error box by the
// window itself, and the window is left as after any tick or command.
class WindowErrors : public WindowGameTest {};

TEST_F(WindowErrors, ASaveThatFailsAtTheGameOverIsShownAndTheClockStillShows)
{
    MainWindow &f = StartGame(StartRow({{10, 'S'}, {11, 'P'}, {30, 'P'}}));
    f.game.SetPoints(0, 99999);
    f.game.SetLives(0, 1);
    namesToGive = {"Alice"};
    {
        const FileSizeLimit limit(16);
        RunOutOfTime(); // the tick that ends the game, as the timer calls it
    }
    ASSERT_EQ(askedNames.size(), 1u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(dir.File(QStringLiteral("scores.txt")))) << errors[0].toStdString();
    EXPECT_EQ(f.game.Mode, 0) << "back on the intro";
    // The tick is over: a clock set now, with the intro's timer running, is
    // not held back for the end of a tick.
    ASSERT_TRUE(f.timer.Enabled());
    f.game.SetTime(1234);
    EXPECT_EQ(f.timeLabel->Caption(), QStringLiteral("1234"));
}

TEST_F(WindowErrors, AResetThatFailsFromTheMenuIsShownAndTheWindowGoesOn)
{
    MainWindow &f = Open(StartRow({{10, 'S'}, {30, 'P'}}));
    {
        const FileSizeLimit limit(16);
        f.resetScoresAction->trigger();
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(dir.File(QStringLiteral("scores.txt")))) << errors[0].toStdString();
    f.newGameAction->trigger();
    EXPECT_EQ(f.game.Mode, ModePlay) << "a new game starts from the menu";
}
