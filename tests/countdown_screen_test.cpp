#include "support/GameDriver.h"

#include <QCoreApplication>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {
// Whether the window, as the screen shows it now, has any pixel of the
// label's caption inside the label's place.
bool CaptionOnScreen(MainWindow &window, const Label &label)
{
    const QImage onScreen = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QRect place(label.mapTo(&window, QPoint(0, 0)), label.size());
    const QRgb ink = ToQColor(label.FontColor()).rgb();
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x)
            if (onScreen.pixel(x, y) == ink)
                return true;
    return false;
}

struct BlinkCase {
    const char *name;
    void (MainWindow::*chooseStyle)();
    int player; // whose level starts: 1 or 2
};

void PrintTo(const BlinkCase &blink, std::ostream *out)
{
    *out << blink.name;
}

class CountdownOnScreen : public WindowGameTest, public ::testing::WithParamInterface<BlinkCase> {};

// The countdown waits twice per text with the events pumped just before:
// the player whose level starts sees their name go out and come back three
// times, so the screen must show each change before the wait that follows
// it, not after the countdown.
TEST_P(CountdownOnScreen, ThePlayersNameGoesOutAndComesBackThreeTimes)
{
    const BlinkCase &c = GetParam();
    MainWindow &f = Open(StartRow({{10, 'S'}, {30, 'P'}}), c.player);
    (f.*c.chooseStyle)();
    system.onPump = [] { QCoreApplication::processEvents(); }; // as the desktop pumps
    const Label &name = *f.nameLabel[c.player - 1];
    std::vector<std::string> seen;
    const auto watchTheName = [&](int) { seen.push_back(CaptionOnScreen(f, name) ? "shown" : "hidden"); };

    if (c.player == 1) {
        system.onSleep = watchTheName;
        StartNewGame();
    } else {
        StartNewGame();
        system.onSleep = watchTheName;
        RunOutOfTime(); // no food eaten, so no count-up: the turn passes
    }
    system.onSleep = nullptr;

    ASSERT_EQ(f.game.CurrentPlayer, c.player - 1);
    const std::vector<std::string> blinks = {"hidden", "shown", "hidden", "shown", "hidden", "shown"};
    EXPECT_EQ(seen, blinks);
    QCoreApplication::processEvents();
    EXPECT_TRUE(CaptionOnScreen(f, name)) << "the name stays on once the level runs";
}

// The score panel's labels are sized to their captions only when the panel
// first shows, as a new game shows it: each caption the player sees then
// is in its place, as wide and as tall as its text, and on the screen.
class ScorePanelOnScreen : public WindowGameTest {};

TEST_F(ScorePanelOnScreen, ANewGameShowsEveryCaptionOfThePanelInItsPlace)
{
    MainWindow &f = Open(StartRow({{10, 'S'}, {30, 'P'}}), 1);
    ASSERT_FALSE(f.scorePanel->isVisible()) << "hidden on the intro";
    StartNewGame();
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.scorePanel->isVisible());
    struct Place {
        Label *label;
        bool rightAligned; // a number keeps its right edge
        int x;             // left edge, or right edge when right-aligned
        int top;
    };
    const Place places[] = {
        {f.nameLabel[0], false, 16, 8},   {f.livesCaption[0], false, 200, 8}, {f.timeCaption, false, 285, 8},
        {f.pointsLabel[0], true, 105, 29}, {f.livesLabel[0], true, 228, 29},  {f.timeLabel, true, 340, 29},
    };
    for (const Place &place : places) {
        const Label &label = *place.label;
        SCOPED_TRACE(label.Caption().toStdString());
        const QSize text = label.fontMetrics()
                               .boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::AlignTop, label.Caption())
                               .size();
        EXPECT_EQ(label.size(), text);
        EXPECT_EQ(label.y(), place.top);
        EXPECT_EQ(place.rightAligned ? label.geometry().right() + 1 : label.x(), place.x);
        EXPECT_TRUE(CaptionOnScreen(f, label));
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, CountdownOnScreen,
                         ::testing::Values(BlinkCase{"ToonsPlayer1", &MainWindow::onToonsStyle, 1},
                                           BlinkCase{"EightBitsPlayer1", &MainWindow::on8BitsStyle, 1},
                                           BlinkCase{"ToonsPlayer2", &MainWindow::onToonsStyle, 2},
                                           BlinkCase{"EightBitsPlayer2", &MainWindow::on8BitsStyle, 2}),
                         [](const auto &info) { return std::string(info.param.name); });
} // namespace
