#include "app/Application.h"

#include <QFile>
#include <QTemporaryFile>

#include <gtest/gtest.h>

// The window's tests on a desktop of four screens side by side: a
// television of 1920 x 1080 (the first), a laptop of 1280 x 800, a small
// screen of 640 x 480 that the window does not fit and a television of
// 3840 x 2160.
int main(int argc, char **argv)
{
    // Qt reads the platform's options as Latin-1 and splits them at colons:
    // the desktop's description is handed over from a temporary file, whose
    // name is plain, and not from the source folder, whose name may not be.
    QTemporaryFile screens;
    QFile described(QStringLiteral(NAGIX_SCREENS_FILE));
    if (!described.open(QIODevice::ReadOnly) || !screens.open() || screens.write(described.readAll()) < 0
        || !screens.flush()) {
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
    Application application(argc, argv);
    SetApplicationTitle(QStringLiteral("Nagix"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
