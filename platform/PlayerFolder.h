#pragma once

#include "platform/Errors.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>

// A file that another program holds for now (a lease of a network share or
// a sync tool): the open fails at once; a later try may go through.
class FileBusy : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// The folder's lock file is there but cannot serve (a link, a FIFO, a
// folder, another user's file, a file the player may not open): copies
// could not take turns, so nothing is written in the folder.
class LockFileUnusable : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// A folder of the player's in which the game keeps a file it rewrites (the
// hall of fame), and everything the game does there.
//
// The way to the folder is walked from "/" one folder at a time, each opened
// from the one before without following a link, so no link planted on the
// way sends the game elsewhere. Every folder on the way belongs to root or
// to the player and is not open to everyone's writing (unless only owners
// may remove their entries, as in /tmp); the folder itself is the player's.
// It is held open from then on, so that a link or rename put in its place
// later changes nothing. Inside it, the game reads and writes only regular
// files of the player's: a link is followed only when the player made it
// and it leads to another name in the same folder, and a save goes through
// a temporary file of the game's own (".nagix-save-" and eight letters or
// digits), written and synced whole before it replaces the file in one step.
//
// Copies of the game take turns through the lock file ".nagix-lock", made
// once beside the files and never removed, locked by byte ranges of its own
// opening (not of the process), which network file systems (NFS, CIFS)
// carry out too. Byte 0 is the folder. A copy that waits keeps a place in
// line: the byte numbered by the moment it came (microseconds), so copies
// are served in the order they came and a copy that saves again and again
// cannot pass one that waits. After taking byte 0 the copy checks that the
// name still leads to the file it locked: a lock file removed or replaced
// meanwhile (a clean-up, a sync tool, a backup restored) is opened again,
// so two copies never hold two different files.
//
// Every error is a PlatformError in French naming the file or folder.
class PlayerFolder {
public:
    // Opens `folder` (trailing "/" or not) and its lock file. With `make`,
    // missing folders are made (mode 0700), each only inside a folder of
    // the player's: run with another user's home (sudo -E, su -m), nothing
    // is made there. A lock file that is there but cannot serve raises
    // LockFileUnusable; a folder in which it cannot be made (read-only,
    // not writable for the player) PlatformError.
    explicit PlayerFolder(const QString &folder, bool make = false);
    ~PlayerFolder();
    PlayerFolder(const PlayerFolder &) = delete;
    PlayerFolder &operator=(const PlayerFolder &) = delete;

    // The folder's path with a trailing "/".
    const QString &Path() const { return path_; }

    bool Exists(const QString &name) const;
    // What the name stands for now (device, inode, change time): a save
    // under that name changes it. Empty when nothing is there.
    std::string Mark(const QString &name) const;
    // The whole of a regular file of at most maxBytes bytes (never waits on
    // a FIFO or reads a device). A file that is there but that the game will
    // not or cannot read (not a regular file, too large, another user's, a
    // link it does not follow, no permission) raises FileRefused; a file
    // another program holds FileBusy; any other failure PlatformError.
    QByteArray Read(const QString &name, qint64 maxBytes) const;
    // Replaces the file in one step with `bytes`: either the old content or
    // the new one is there, never a part, and when writing fails the old
    // file stays where and as it was. An existing file keeps its mode. With
    // `putAside`, whatever has the name is first renamed to the first free
    // name of "<name>.damaged", "<name>.damaged-2", ..., whose full path is
    // returned, and the new file takes the name itself.
    QString Replace(const QString &name, const QByteArray &bytes, bool putAside = false) const;

    // Holds the folder for this PlayerFolder alone while it lives (it must
    // not outlive the PlayerFolder): every copy of the game changes the
    // folder's files only while holding it, so one copy's change never
    // crosses another's.
    class Hold {
    public:
        ~Hold();
        Hold(Hold &&other) noexcept;
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
        Hold &operator=(Hold &&) = delete;

    private:
        friend class PlayerFolder;
        explicit Hold(int fd) : fd_(fd) {}
        int fd_;
    };
    // The hold when this copy is first in line and the folder is free at
    // this moment; never waits. A copy that finds it busy keeps its place
    // in line until it holds the folder or calls LeaveLine.
    std::optional<Hold> TryHold();
    void LeaveLine();

    // Removes the temporary files that saves killed half-way left. Only
    // while holding the folder: no save of another copy is then under way.
    void RemoveLeftoverSaves(const Hold &) const;

    // The temporary name a save writes first; tests use it.
    static bool IsSaveLeftoverName(const QString &name);

private:
    void openLockFile();
    bool lockStillNamed() const;
    // The regular file that `name` stands for in this folder, links of the
    // player's within the folder followed; `exists` false when nothing is
    // there yet (a new file gets that name).
    std::string resolve(const QString &name, bool &exists) const;
    std::string putAside(const std::string &name) const;
    QString pathOf(const std::string &name) const;

    QString path_;
    int fd_ = -1;
    int lockFd_ = -1;
    off_t place_ = 0; // this copy's place in line, 0 when out of it
};
