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

struct StyleCase {
    const char *name;
    void (MainWindow::*choose)();
};

void PrintTo(const StyleCase &style, std::ostream *out)
{
    *out << style.name;
}

class CountdownOnScreen : public WindowGameTest, public ::testing::WithParamInterface<StyleCase> {};

// The countdown waits twice per text with the events pumped just before:
// the player sees the name go out and come back three times, so the screen
// must show each change before the wait that follows it, not after the
// countdown.
TEST_P(CountdownOnScreen, ThePlayersNameGoesOutAndComesBackThreeTimes)
{
    MainWindow &f = Open(StartRow({{10, 'S'}, {30, 'P'}}));
    (f.*GetParam().choose)();
    system.onPump = [] { QCoreApplication::processEvents(); }; // as the desktop pumps
    std::vector<std::string> seen;
    system.onSleep = [&](int) { seen.push_back(CaptionOnScreen(f, *f.nameLabel[0]) ? "shown" : "hidden"); };

    StartNewGame();
    system.onSleep = nullptr;

    const std::vector<std::string> blinks = {"hidden", "shown", "hidden", "shown", "hidden", "shown"};
    EXPECT_EQ(seen, blinks);
    QCoreApplication::processEvents();
    EXPECT_TRUE(CaptionOnScreen(f, *f.nameLabel[0])) << "the name stays on once the level runs";
}

INSTANTIATE_TEST_SUITE_P(Styles, CountdownOnScreen,
                         ::testing::Values(StyleCase{"Toons", &MainWindow::onToonsStyle},
                                           StyleCase{"EightBits", &MainWindow::on8BitsStyle}),
                         [](const auto &info) { return std::string(info.param.name); });
} // namespace
