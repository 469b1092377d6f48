/*
 * Finds the folder for the score table, reads the table with fall-backs, and replaces it under a
 * hold on the folder. Open has to run first: it either sets folder_ or throws and leaves it null,
 * and the other methods branch on that pointer. With a folder, Read and TryChange work on the file
 * in it. Without one, Read can still load the table named by shown_, while TryChange throws with
 * the reason kept in problem_. TryChange builds on Read, so the table shown and the table a change
 * starts from follow the same rules.
 */
#include "halloffame/ScoresStore.h"

#include "halloffame/ScoreTable.h"
#include "platform/AppDir.h"
#include "platform/Errors.h"
#include "platform/FileName.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace {
const QString ScoresFileName = QStringLiteral("scores.txt");

// Folder names here are joined to file names with a plain +, so they must end in "/". An empty
// name becomes "/", the root.
QString withTrailingSlash(QString dir)
{
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

// The running user's home: HOME, else the account's own from the password
// database, as the system's tools do (a service manager, env -i).
QString homeOfThePlayer()
{
    if (const QByteArray home = qgetenv("HOME"); !home.isEmpty())
        return FileNameFromBytes(home);
    // getpwuid returns storage that a later call may overwrite, so pw_dir is copied into a
    // QByteArray at once. An account without an entry or with an empty home falls through to Qt's
    // own answer.
    if (const passwd *account = ::getpwuid(::geteuid()); account && account->pw_dir && *account->pw_dir)
        return FileNameFromBytes(QByteArray(account->pw_dir));
    return QDir::homePath();
}

QString joined(const std::vector<std::string> &parts)
{
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i > 0 ? " ; " : "") + parts[i];
    return QString::fromStdString(text);
}
} // namespace

QString PlayerDataDir(const QString &xdgDataHome, const QString &home)
{
    // An empty string is not an absolute path, so this one test covers the unset, empty and
    // relative cases. A home of "/home/a" gives "/home/a/.local/share/nagix/".
    const QString dataHome = QDir::isAbsolutePath(xdgDataHome) ? xdgDataHome
                                                               : withTrailingSlash(home) + QStringLiteral(".local/share");
    return withTrailingSlash(dataHome) + QStringLiteral("nagix/");
}

bool IsSystemWidePlace(const QString &folder)
{
    // Cleaning resolves "..", so "/opt/../home/a" does not count as system-wide. The added slash
    // lets "/usr" itself match and keeps "/usrlocal" out.
    const QString path = withTrailingSlash(QDir::cleanPath(folder));
    return path.startsWith(QLatin1String("/usr/")) || path.startsWith(QLatin1String("/opt/"));
}

void ScoresStore::Open(const QString &gameDir, const QString &xdgDataHome, const QString &home)
{
    // Set before anything can throw, so IsOpen also holds after a failed Open, when Read still
    // serves the table in shown_.
    opened_ = true;
    shipped_ = withTrailingSlash(gameDir) + ScoresFileName;
    shown_ = shipped_;
    problem_.clear();
    folder_.reset();
    // The game's folder when the player can really write in it; root's game
    // under /usr is not root's own table: it is installed for everyone.
    const QString playerDir = PlayerDataDir(xdgDataHome, home);
    // The game's folder is tried first, then the player's. A lock file that cannot be used ends
    // the search at once, while another PlatformError on the game's folder moves on to the next.
    // The player's folder is never skipped and either opens or throws, so folder_ is set once the
    // loop ends.
    for (const QString &dir : {withTrailingSlash(gameDir), playerDir}) {
        if (dir != playerDir && IsSystemWidePlace(dir))
            continue;
        try {
            folder_ = std::make_unique<PlayerFolder>(dir, dir == playerDir);
            break;
        } catch (const LockFileUnusable &error) {
            // That folder's table stays the one shown: never another one
            // in its place without a word.
            problem_ = QString::fromStdString(error.what());
            if (QFileInfo::exists(dir + ScoresFileName))
                shown_ = dir + ScoresFileName;
            throw PlatformError((problem_ + QStringLiteral(" Le tableau des scores %1 est affiché ; les nouveaux "
                                                          "records ne pourront pas être gardés tant que ce fichier "
                                                          "n'aura pas été supprimé.")
                                                .arg(ShownFileName(shown_)))
                                    .toStdString());
        } catch (const PlatformError &error) {
            if (dir != playerDir)
                continue; // the player's own data folder then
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
    // A busy TryHold may keep a place in line. Start-up does not try again, so the place is given
    // up.
    folder_->LeaveLine();
}

void ScoresStore::Open()
{
    Open(AppDir(), FileNameFromBytes(qgetenv("XDG_DATA_HOME")), homeOfThePlayer());
}

QString ScoresStore::FilePath() const
{
    return folder_ ? folder_->Path() + ScoresFileName : shown_;
}

QString ScoresStore::FolderPath() const
{
    return QFileInfo(FilePath()).path() + QLatin1Char('/');
}

std::string ScoresStore::Mark() const
{
    return folder_ ? folder_->Mark(ScoresFileName) : std::string();
}

QStringList ScoresStore::startingTable() const
{
    // When the table lives beside the game, the shipped file is the very one found missing or
    // refused, so reading it again is pointless and the default lines serve.
    if (folder_ && FilePath() != shipped_) {
        try {
            // The shipped table passes the same checks as every data file.
            return LoadTextLines(shipped_);
        } catch (const PlatformError &) {
        }
    }
    return DefaultScoreLines();
}

ScoresStore::Table ScoresStore::Read() const
{
    Table table;
    if (!folder_) {
        table.lines = LoadTextLines(shown_);
    } else if (!folder_->Exists(ScoresFileName)) {
        // A missing file is no fault: the empty text tells TryChange that there is nothing to put
        // aside.
        return {startingTable(), {}};
    } else {
        try {
            table.lines = SplitLines(DecodeWindows1252(folder_->Read(ScoresFileName, MaxTextFileBytes)));
        } catch (const FileRefused &error) {
            return {startingTable(), QString::fromStdString(error.what())};
        }
    }
    // The scores parsed into scratch are dropped; only the list of damaged lines matters here. The
    // raw lines are returned even when some are damaged.
    std::array<Score, 11> scratch{};
    if (const std::vector<std::string> damaged = ReadTable(table.lines, scratch); !damaged.empty())
        table.fault = QStringLiteral("Le fichier %1 est abîmé : %2.").arg(ShownFileName(FilePath()), joined(damaged));
    return table;
}

ScoresStore::Attempt ScoresStore::TryChange(const std::function<QStringList(const QStringList &current)> &change)
{
    if (!folder_)
        throw PlatformError((QStringLiteral("Le tableau des scores ne peut pas être gardé. ") + problem_).toStdString());
    Attempt attempt;
    // The hold is a local that lasts until the return, so no other copy's change can fall between
    // the read and the replacement.
    std::optional<PlayerFolder::Hold> hold = folder_->TryHold();
    if (!hold)
        return attempt;
    Table current;
    try {
        current = Read();
    } catch (const FileBusy &) {
        // The change has not been called yet, so the caller can try again later with nothing half
        // done.
        attempt.heldByAnotherProgram = true;
        return attempt;
    }
    const QStringList saved = change(current.lines);
    const QString aside = folder_->Replace(ScoresFileName, EncodeTextLines(saved), !current.fault.isEmpty());
    // The two-argument form of arg fills both places in one pass, so a "%2" inside the fault's
    // file name is not taken for a place to fill.
    if (!aside.isEmpty())
        attempt.putAside = ShownFileName(QStringLiteral("%1 Il a été mis de côté sous le nom %2 ; le nouveau tableau "
                                                        "des scores a pris sa place.")
                                             .arg(current.fault, aside));
    // Set only after Replace has returned: a caller that finds saved filled knows that these lines
    // were written.
    attempt.saved = saved;
    return attempt;
}

void ScoresStore::LeaveLine()
{
    if (folder_)
        folder_->LeaveLine();
}
