#include "halloffame/ScoresLocation.h"

#include "platform/AppDir.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <unistd.h>

namespace {
const QString ScoresFileName = QStringLiteral("scores.txt");

QString withTrailingSlash(QString dir)
{
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

[[noreturn]] void seedError(const char *what, const QString &path, const QString &reason)
{
    throw PlatformError(QStringLiteral("%1 %2. %3").arg(QString::fromLatin1(what), path, reason).toStdString());
}

// The player's copy starts as the table shipped with the game. It appears in
// one step, so an interrupted first run never leaves half a table.
void seedPlayerScores(const QString &shipped, const QString &playerDir)
{
    if (!QDir().mkpath(playerDir))
        seedError("Cannot create folder", playerDir, QStringLiteral("The scores cannot be kept there."));
    QFile source(shipped);
    if (!source.open(QIODevice::ReadOnly))
        seedError("Cannot open file", shipped, source.errorString());
    const QByteArray table = source.readAll();
    const QString copy = playerDir + ScoresFileName;
    QSaveFile target(copy);
    if (!target.open(QIODevice::WriteOnly))
        seedError("Cannot create file", copy, target.errorString());
    if (target.write(table) != table.size() || !target.commit())
        seedError("Cannot write file", copy, target.errorString());
}
} // namespace

QString PlayerDataDir(const QString &xdgDataHome, const QString &home)
{
    const QString dataHome = QDir::isAbsolutePath(xdgDataHome)
                                 ? xdgDataHome
                                 : withTrailingSlash(home) + QStringLiteral(".local/share");
    return withTrailingSlash(dataHome) + QStringLiteral("nagix/");
}

QString ScoresFileFor(const QString &gameDir, bool gameDirWritable, const QString &playerDir)
{
    if (gameDirWritable)
        return gameDir + ScoresFileName;
    if (!QFile::exists(playerDir + ScoresFileName))
        seedPlayerScores(gameDir + ScoresFileName, playerDir);
    return playerDir + ScoresFileName;
}

bool FolderIsWritable(const QString &dir)
{
    return ::access(QFile::encodeName(dir).constData(), W_OK) == 0;
}

QString ScoresFile()
{
    const QString gameDir = AppDir();
    return ScoresFileFor(gameDir, FolderIsWritable(gameDir),
                         PlayerDataDir(qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath()));
}
