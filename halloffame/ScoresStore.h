#pragma once

#include "platform/PlayerFolder.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The file "scores.txt" that keeps the hall of fame, and where it lives,
// shared safely by every copy of the game that runs.
//
// A game folder the player can really write in (./play.sh, an install into
// the player's own prefix) keeps its table beside the executable. Any other
// (under /usr or /opt, someone else's, one everyone may write into, or one
// on read-only media) sends each player's table to their own data folder,
// $XDG_DATA_HOME/nagix/, started from the table shipped beside the game.
//
// A change is made to the file's current table, not to what this copy read
// at start-up, while holding the folder: a record made in another copy
// since then is kept, and two changes never cross.
class ScoresStore {
public:
    // Decides where the table is kept, makes the player's data folder when
    // it is missing, and clears what killed saves left there when no other
    // copy holds the folder (else the next start does). Never waits. Raises
    // PlatformError (once) when no table can be kept: the shipped one shows.
    void Open(const QString &gameDir, const QString &xdgDataHome, const QString &home);
    // The same for the running game and the player's environment.
    void Open();
    bool IsOpen() const { return opened_; }

    // The lines of the current table: the kept file's, or while there is
    // none the table a first change starts from (the shipped one, or the
    // default table where that is the kept file itself or cannot be read).
    // Raises PlatformError naming the file when it is there but cannot be
    // read.
    QStringList Read() const;
    // When the folder is free at this moment, hands the current table to
    // `change` and saves what it returns, in one step, holding the folder
    // throughout, and returns the saved lines; nothing when another copy
    // holds it. A kept file that cannot be read is first put aside as
    // "scores.txt.damaged" (the player is told where through ReportError),
    // and the change starts from the table a first change starts from.
    // Raises PlatformError when nothing can be saved; nothing changes then.
    std::optional<QStringList> TryChange(const std::function<QStringList(const QStringList &current)> &change);
    // Gives up the place in line a busy TryChange kept.
    void LeaveLine();

    // The full path of the file that keeps the table.
    QString FilePath() const;

private:
    QStringList startingTable() const;

    bool opened_ = false;
    QString shipped_;
    std::unique_ptr<PlayerFolder> folder_;
    // Why no table can be kept, when no folder could be opened.
    QString problem_;
};

// The player's folder for Nagix's files, with a trailing "/":
// $XDG_DATA_HOME/nagix/, or ~/.local/share/nagix/ when that variable is
// unset, empty or not an absolute path (the XDG rule).
QString PlayerDataDir(const QString &xdgDataHome, const QString &home);

// Whether a folder lies where systems install programs for every user.
bool IsSystemWidePlace(const QString &folder);
