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

INSTANTIATE_TEST_SUITE_P(Styles, CountdownOnScreen,
                         ::testing::Values(BlinkCase{"ToonsPlayer1", &MainWindow::onToonsStyle, 1},
                                           BlinkCase{"EightBitsPlayer1", &MainWindow::on8BitsStyle, 1},
                                           BlinkCase{"ToonsPlayer2", &MainWindow::onToonsStyle, 2},
                                           BlinkCase{"EightBitsPlayer2", &MainWindow::on8BitsStyle, 2}),
                         [](const auto &info) { return std::string(info.param.name); });
} // namespace
