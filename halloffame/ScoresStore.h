#pragma once

#include "platform/PlayerFolder.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The file "scores.txt" that keeps the hall of fame, and where it lives,
// shared safely by every copy of the game that runs.
//
// Where: decided once, at Open, and nowhere else. A game folder the player
// can really write in (./play.sh, an install into the player's own prefix)
// keeps its table beside the executable. Any other (under /usr or /opt,
// someone else's, one everyone may write into, one on read-only media)
// sends each player's table to their own data folder, $XDG_DATA_HOME/nagix/,
// started from the table shipped beside the game. A folder whose lock file
// is there but cannot serve is never swapped silently for another: its
// table shows, nothing can be saved, and Open says so.
//
// What: a change is made to the file's current table, not to what this copy
// read at start-up, while holding the folder, so a record made in another
// copy since then is kept and two changes never cross. The table a change
// starts from is also the one shown and the one a record is checked
// against: a file that cannot be read gives the table a first change starts
// from (the shipped one, or the default table), a file with damaged lines
// its readable entries. Such a file is never destroyed: the change that
// replaces it puts it aside first, under a free name.
class ScoresStore {
public:
    // Decides where the table is kept, makes the player's data folder when
    // it is missing, and clears what killed saves left there when no other
    // copy holds the folder (else the next start does). Never waits. Raises
    // PlatformError (once) when no table can be kept, saying which shows.
    void Open(const QString &gameDir, const QString &xdgDataHome, const QString &home);
    // The same for the running game and the player's environment (the
    // account's home from the password database when HOME is unset).
    void Open();
    bool IsOpen() const { return opened_; }

    // The current table: the lines a change starts from, and, when the file
    // cannot stay as it is (unreadable, damaged lines), why, naming it.
    struct Table {
        QStringList lines;
        QString fault;
    };
    // Raises FileBusy while another program holds the file, PlatformError
    // when no table can be kept and the one shown cannot be read.
    Table Read() const;

    struct Attempt {
        std::optional<QStringList> saved; // nothing when the folder or file was busy
        bool heldByAnotherProgram = false; // busy through a lease on the file, not a copy
        QString putAside;                  // what was put aside and where, for the player
    };
    // When this copy's turn has come and the folder is free at this moment,
    // hands the current table to `change` and saves what it returns, in one
    // step, holding the folder throughout. Never waits. Raises
    // PlatformError when nothing can be saved; the file is then as it was.
    Attempt TryChange(const std::function<QStringList(const QStringList &current)> &change);
    // Gives up the place in line a busy TryChange kept.
    void LeaveLine();

    // Changes whenever a copy saves the table.
    std::string Mark() const;
    // The full path of the file that keeps the table, and of its folder.
    QString FilePath() const;
    QString FolderPath() const;

private:
    QStringList startingTable() const;

    bool opened_ = false;
    QString shipped_;
    std::unique_ptr<PlayerFolder> folder_;
    // Without a folder: the table shown, and why none can be kept.
    QString shown_;
    QString problem_;
};

// The player's folder for Nagix's files, with a trailing "/":
// $XDG_DATA_HOME/nagix/, or ~/.local/share/nagix/ when that variable is
// unset, empty or not an absolute path (the XDG rule).
QString PlayerDataDir(const QString &xdgDataHome, const QString &home);

// Whether a folder lies where systems install programs for every user.
bool IsSystemWidePlace(const QString &folder);
