#include "app/Application.h"

#include <gtest/gtest.h>

// The window's tests on a desktop of four screens side by side: a
// television of 1920 x 1080 (the first), a laptop of 1280 x 800, a small
// screen of 640 x 480 that the window does not fit and a television of
// 3840 x 2160.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" NAGIX_SCREENS_FILE);
    Application application(argc, argv);
    SetApplicationTitle(QStringLiteral("Nagix"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
