/*
 * Settles which folder holds the score table. ScoresFolder() gathers the executable's folder and
 * the environment, the two predicates judge that folder, and ScoresFolderFor() makes the final
 * choice from plain arguments. Folders are built with a trailing slash, so file names can be
 * appended directly.
 */
#include "halloffame/ScoresLocation.h"

#include "platform/AppDir.h"
#include "platform/FileName.h"

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {
QString withTrailingSlash(QString dir)
{
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}
} // namespace

QString PlayerDataDir(const QString &xdgDataHome, const QString &home)
{
    const QString dataHome = QDir::isAbsolutePath(xdgDataHome)
                                 ? xdgDataHome
                                 : withTrailingSlash(home) + QStringLiteral(".local/share");
    return withTrailingSlash(dataHome) + QStringLiteral("nagix/");
}

bool IsSystemWidePlace(const QString &folder)
{
    // cleanPath() drops a trailing slash, so it is put back before the prefix test: "/usr" itself
    // then matches, while "/usrdata" does not.
    const QString path = withTrailingSlash(QDir::cleanPath(folder));
    return path.startsWith(QLatin1String("/usr/")) || path.startsWith(QLatin1String("/opt/"));
}

bool GameFolderIsPlayers(const QString &gameDir)
{
    // Writing permission alone would make root's game under /usr its own.
    struct stat info {};
    // A folder that cannot be examined counts as not the player's, which sends the table to the
    // data folder.
    if (::stat(FileNameBytes(gameDir).constData(), &info) != 0)
        return false;
    return info.st_uid == ::geteuid() && (info.st_mode & S_IWOTH) == 0 && !IsSystemWidePlace(gameDir);
}

QString ScoresFolderFor(const QString &gameDir, bool gameDirIsPlayers, const QString &playerDir)
{
    return gameDirIsPlayers ? gameDir : playerDir;
}

QString ScoresFolder()
{
    const QString gameDir = AppDir();
    const QByteArray home = qgetenv("HOME");
    return ScoresFolderFor(gameDir, GameFolderIsPlayers(gameDir),
                           PlayerDataDir(FileNameFromBytes(qgetenv("XDG_DATA_HOME")),
                                         home.isEmpty() ? QDir::homePath() : FileNameFromBytes(home)));
}
