#pragma once

#include "platform/PlayerFolder.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The file "scores.txt" that keeps the hall of fame, wherever it lives
// (see ScoresLocation), shared safely by every copy of the game that runs.
//
// A change is made to the file's current table, not to what this copy read
// at start-up, while holding the folder: a record made in another copy
// since then is kept, and two changes never cross.
class ScoresStore {
public:
    // Prepares the folder that keeps the table: makes it when missing,
    // clears what killed saves left there, and the first time copies the
    // table shipped beside the game into it. Raises PlatformError (once) when
    // something fails; the store still reads the shipped table then.
    void Open(const QString &gameDir, const QString &keptFolder);
    // The same for the running game.
    void Open();
    bool IsOpen() const { return opened_; }

    // The lines of the current table: the player's, or the shipped one
    // while the player has none.
    QStringList Read() const;
    // Hands the current table to `change` and saves what it returns, in one
    // step, holding the folder throughout; returns the saved lines. When
    // nothing can be saved, raises PlatformError and nothing changes.
    QStringList Change(const std::function<QStringList(const QStringList &current)> &change);

    // The full path of the file that keeps the table.
    QString FilePath() const;

private:
    bool keepsItsOwnCopy() const;

    bool opened_ = false;
    QString shipped_;
    QString keptFolder_;
    std::unique_ptr<PlayerFolder> folder_;
    // Why no table can be kept, when the folder could not be opened.
    QString problem_;
};
