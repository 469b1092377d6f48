// What the scaled game sends the screen: at every scale fullscreen offers,
// what changed goes in pieces that Qt sends without a large copy, an intro
// page repaints the page and not the window, the screen ends whole, and no
// thread of Qt's pool is woken to paint.

#include "support/Fixture.h"
#include "support/GameDriver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPaintEvent>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// Qt copies each rectangle it sends other than the whole window into a
// buffer it keeps at the size of the largest: 128 KB at most.
constexpr long long LargestPieceSent = 32 * 1024;

// Each paint of the window, as the screen receives it: the union of its
// widgets' paint events, in the window's coordinates.
class SentPaints final : public QObject {
public:
    explicit SentPaints(QWidget &window) : window_(window) { qApp->installEventFilter(this); }
    ~SentPaints() override { qApp->removeEventFilter(this); }
    long long largestPiece = 0; // other than the whole window
    int wholeWindows = 0;
    bool menuPainted = false;
    void Close()
    {
        for (const QRect &piece : paint_) {
            if (piece == window_.rect())
                ++wholeWindows;
            else
                largestPiece = std::max(largestPiece, static_cast<long long>(piece.width()) * piece.height());
        }
        paint_ = QRegion();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest && watched == &window_)
            Close();
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->window() == &window_) {
                paint_ += static_cast<QPaintEvent *>(event)->region().translated(widget->mapTo(&window_, QPoint()));
                menuPainted = menuPainted || qobject_cast<QMenuBar *>(widget);
            }
        }
        return false;
    }

private:
    QWidget &window_;
    QRegion paint_;
};

// The wake-ups so far of each thread of Qt's pool, by thread: a thread is
// woken for each piece of work it is handed.
std::map<QString, long long> PooledThreadWakeUps()
{
    std::map<QString, long long> wakeUps;
    for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (!name.open(QIODevice::ReadOnly) || name.readAll().trimmed() != "Thread (pooled)")
            continue;
        QFile status(QStringLiteral("/proc/self/task/%1/status").arg(task));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                wakeUps[task] = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    return wakeUps;
}

struct ScreenCase {
    const char *name;
    const char *screen; // nullptr: the window, on the first screen
    double factor;
};

class ScaledPaints : public WindowGameTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // The window on the case's screen, in fullscreen there.
    MainWindow &OnItsScreen(MainWindow &f)
    {
        system.onPump = [] { QCoreApplication::processEvents(); };
        if (const char *name = GetParam().screen) {
            for (QScreen *screen : QGuiApplication::screens())
                if (screen->name() == QLatin1String(name))
                    f.move(screen->geometry().topLeft() + QPoint(50, 50));
            QCoreApplication::processEvents();
            f.enterFullScreen();
        }
        QCoreApplication::processEvents();
        EXPECT_NEAR(f.stage->CurrentZoom().factor, GetParam().factor, 0.03); // the menu bar takes some height
        return f;
    }
    MainWindow &OpenOnScreen() { return OnItsScreen(MakeWindow()); }
    void IntroSteps(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            system.now += 100;
            FireTimer();
            QCoreApplication::processEvents();
        }
    }
    QImage OnScreen() const
    {
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // What was sent is what a whole paint shows, to the pixel: a change
    // repaints every screen pixel its game pixels show on, and a part
    // painted on its own shows what the whole shows there.
    void ExpectTheScreenWhole()
    {
        const QImage sent = OnScreen();
        const QImage whole = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(sent.size(), whole.size());
        int differing = 0;
        for (int y = 0; y < sent.height(); ++y)
            for (int x = 0; x < sent.width(); ++x)
                differing += sent.pixel(x, y) != whole.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
};

// A page of the intro, in either style, and its demo snake's steps: no
// piece sent is large, the page goes without the window (its menu bar) and
// the screen shows the page whole.
TEST_P(ScaledPaints, AnIntroPageChangeSendsThePageInSmallPieces)
{
    for (const bool retro : {false, true}) {
        MainWindow &f = OpenOnScreen();
        if (retro)
            f.on8BitsStyle();
        IntroSteps(90);
        SentPaints sent(f);
        IntroSteps(20); // a page change among them
        sent.Close();
        EXPECT_LE(sent.largestPiece, LargestPieceSent) << (retro ? "8 bits" : "Toons");
        EXPECT_EQ(sent.wholeWindows, 0) << (retro ? "8 bits" : "Toons");
        EXPECT_FALSE(sent.menuPainted) << (retro ? "8 bits" : "Toons");
        EXPECT_EQ(f.game.Mode, 1);
        ExpectTheScreenWhole();
    }
}

// Game steps, scaled: small pieces, never the whole window, the screen whole.
TEST_P(ScaledPaints, GameStepsSendSmallPieces)
{
    OnItsScreen(StartGame(StartRow({{10, 'S'}})));
    Step();
    QCoreApplication::processEvents();
    SentPaints sent(*window);
    for (int i = 0; i < 8; ++i) {
        Step();
        QCoreApplication::processEvents();
    }
    sent.Close();
    EXPECT_LE(sent.largestPiece, LargestPieceSent);
    EXPECT_EQ(sent.wholeWindows, 0);
    ExpectTheScreenWhole();
}

// Painting the scaled game, the intro in both styles and a game, wakes no
// thread of Qt's pool: a television left on the intro keeps one core
// asleep.
TEST_P(ScaledPaints, NoThreadOfQtsPoolPaints)
{
    MainWindow &f = OpenOnScreen();
    const auto before = PooledThreadWakeUps(); // threads other tests of this program may have woken
    IntroSteps(120);
    f.on8BitsStyle();
    IntroSteps(120);
    f.onToonsStyle();
    f.onNewGame();
    for (int i = 0; i < 10; ++i) {
        system.now += 200;
        FireTimer();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(PooledThreadWakeUps(), before);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScaledPaints,
                         ::testing::Values(ScreenCase{"Window", nullptr, 1}, ScreenCase{"FullHdTwice", "Television", 2},
                                           ScreenCase{"UhdFourTimes", "Television4K", 4},
                                           ScreenCase{"LaptopSmooth", "Laptop", 781.0 / 499}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
