#include "halloffame/ScoresStore.h"

#include "halloffame/ScoreTable.h"
#include "platform/AppDir.h"
#include "platform/Errors.h"
#include "platform/FileName.h"
#include "platform/TextFile.h"

#include <QDir>

namespace {
const QString ScoresFileName = QStringLiteral("scores.txt");
const QString DamagedFileName = QStringLiteral("scores.txt.damaged");

QString withTrailingSlash(QString dir)
{
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

// The game's own folder when the player can really write in it (the
// folder's lock file can be made there), else nothing. Root's game under
// /usr is not root's own table: it is installed for everyone.
std::unique_ptr<PlayerFolder> gameFolderOfThePlayers(const QString &gameDir)
{
    if (IsSystemWidePlace(gameDir))
        return nullptr;
    try {
        return std::make_unique<PlayerFolder>(gameDir);
    } catch (const PlatformError &) {
        return nullptr;
    }
}
} // namespace

QString PlayerDataDir(const QString &xdgDataHome, const QString &home)
{
    const QString dataHome = QDir::isAbsolutePath(xdgDataHome) ? xdgDataHome
                                                               : withTrailingSlash(home) + QStringLiteral(".local/share");
    return withTrailingSlash(dataHome) + QStringLiteral("nagix/");
}

bool IsSystemWidePlace(const QString &folder)
{
    const QString path = withTrailingSlash(QDir::cleanPath(folder));
    return path.startsWith(QLatin1String("/usr/")) || path.startsWith(QLatin1String("/opt/"));
}

void ScoresStore::Open(const QString &gameDir, const QString &xdgDataHome, const QString &home)
{
    opened_ = true;
    shipped_ = withTrailingSlash(gameDir) + ScoresFileName;
    problem_.clear();
    folder_ = gameFolderOfThePlayers(withTrailingSlash(gameDir));
    if (!folder_) {
        const QString playerDir = PlayerDataDir(xdgDataHome, home);
        try {
            MakePlayerFolder(playerDir);
            folder_ = std::make_unique<PlayerFolder>(playerDir);
        } catch (const PlatformError &error) {
            problem_ = QString::fromStdString(error.what());
            throw PlatformError((problem_ + QStringLiteral(" Le tableau des scores livré avec le jeu est affiché ; les "
                                                          "nouveaux records ne pourront pas être gardés."))
                                    .toStdString());
        }
    }
    // Start-up never waits for another copy: what it left is cleared by a
    // later start.
    if (const std::optional<PlayerFolder::Hold> hold = folder_->TryHold())
        folder_->RemoveLeftoverSaves(*hold);
    else
        folder_->LeaveLine();
}

void ScoresStore::Open()
{
    const QByteArray home = qgetenv("HOME");
    Open(AppDir(), FileNameFromBytes(qgetenv("XDG_DATA_HOME")),
         home.isEmpty() ? QDir::homePath() : FileNameFromBytes(home));
}

QString ScoresStore::FilePath() const
{
    return folder_ ? folder_->Path() + ScoresFileName : shipped_;
}

QStringList ScoresStore::startingTable() const
{
    if (folder_ && FilePath() != shipped_) {
        try {
            // The shipped table passes the same checks as every data file.
            return LoadTextLines(shipped_);
        } catch (const PlatformError &) {
        }
    }
    return DefaultScoreLines();
}

QStringList ScoresStore::Read() const
{
    if (!folder_)
        return LoadTextLines(shipped_);
    if (!folder_->Exists(ScoresFileName))
        return startingTable();
    return SplitLines(DecodeWindows1252(folder_->Read(ScoresFileName, MaxTextFileBytes)));
}

std::optional<QStringList>
ScoresStore::TryChange(const std::function<QStringList(const QStringList &current)> &change)
{
    if (!folder_)
        throw PlatformError((QStringLiteral("Le tableau des scores ne peut pas être gardé. ") + problem_).toStdString());
    QString putAside;
    std::optional<PlayerFolder::Hold> hold = folder_->TryHold();
    if (!hold)
        return std::nullopt;
    QStringList current;
    try {
        current = Read();
    } catch (const FileRefused &error) {
        // Never destroyed: the unreadable file is kept for the player, one
        // copy, replacing the one an earlier time put aside.
        folder_->PutAside(ScoresFileName, DamagedFileName);
        putAside = QStringLiteral("%1 Il a été mis de côté sous le nom %2 ; un nouveau tableau des scores prend sa "
                                  "place.")
                       .arg(QString::fromStdString(error.what()), folder_->Path() + DamagedFileName);
        current = startingTable();
    }
    const QStringList saved = change(current);
    try {
        folder_->Replace(ScoresFileName, EncodeTextLines(saved));
    } catch (const PlatformError &error) {
        throw PlatformError(ShownFileName(QString::fromStdString(error.what()) + QLatin1Char(' ') + putAside).trimmed().toStdString());
    }
    hold.reset(); // the player reads the message with the folder free
    if (!putAside.isEmpty())
        ReportError(PlatformError(ShownFileName(putAside).toStdString()));
    return saved;
}

void ScoresStore::LeaveLine()
{
    if (folder_)
        folder_->LeaveLine();
}
