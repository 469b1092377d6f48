#include "fuzz/FuzzGame.h"

#include "platform/AppDir.h"
#include "platform/Errors.h"
#include "support/CoreGame.h"

#include <QFile>
#include <QGuiApplication>

namespace {
// Qt wants the program's arguments to outlive the application object.
int argumentCount = 1;
char programName[] = "nagix_fuzz";
char *arguments[] = {programName, nullptr};
} // namespace

FuzzGame &FuzzGame::Get()
{
    static FuzzGame fuzzGame;
    return fuzzGame;
}

FuzzGame::FuzzGame()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Images and fonts need a GUI application; no widget is ever made.
    static QGuiApplication application(argumentCount, arguments);
    SetSystemForTests(&system_);
    SetAppDirForTests(dir_.Path());
    SetErrorReport([](const std::exception &) {});
    game_ = std::make_unique<Game>(screen_);
    OpenAsTheWindowDoes(*game_, screen_);
}

QString FuzzGame::WriteInput(const char *name, const uint8_t *data, size_t size)
{
    const QString path = dir_.File(QString::fromLatin1(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    return path;
}
