// A program that reads data files beside its own executable the way the
// game does, wherever it is copied; it prints the error it met, if any.

#include "platform/AppDir.h"
#include "platform/Bitmap.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    try {
        LoadTextLines(AppDirFile(QStringLiteral("L1.txt")));
        Bitmap picture;
        picture.LoadFromFile(AppDirFile(QStringLiteral("toon_s.bmp")));
    } catch (const PlatformError &error) {
        std::printf("%s\n", error.what());
        return 1;
    }
    return 0;
}
