#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A folder of the player's in which the game keeps a file it rewrites (the
// hall of fame), and everything the game does there.
//
// The folder is held open from the start, so that a link or rename put in
// its place later changes nothing; it must belong to the player and not be
// open to everyone's writing. Inside it, the game reads and writes only
// regular files of the player's: a link is followed only when the player
// made it and it leads to another name in the same folder, and a save goes
// through a temporary file of the game's own (".nagix-save-" and eight
// letters or digits) that replaces the file in one step.
//
// Copies of the game take turns through the lock file ".nagix-lock", made
// once beside the files and never removed. It is opened for reading and
// writing and locked by byte ranges of its own opening (not of the
// process), which is what network file systems (NFS, CIFS) carry out too;
// a folder in which that file cannot be made is one the player cannot
// really write in, and is refused.
//
// Every error is a PlatformError in French naming the file or folder.
class PlayerFolder {
public:
    // Opens `folder` (trailing "/" or not), refusing a link at its last step,
    // a folder of another user, one that everyone may write into and one in
    // which the lock file cannot be made.
    explicit PlayerFolder(const QString &folder);
    ~PlayerFolder();
    PlayerFolder(const PlayerFolder &) = delete;
    PlayerFolder &operator=(const PlayerFolder &) = delete;

    // The folder's path with a trailing "/".
    const QString &Path() const { return path_; }

    bool Exists(const QString &name) const;
    // The whole of a regular file of at most maxBytes bytes (never waits on
    // a FIFO or reads a device). A file that is there but that the game will
    // not or cannot read (not a regular file, too large, another user's, a
    // link it does not follow, no permission) raises FileRefused; any other
    // failure PlatformError.
    QByteArray Read(const QString &name, qint64 maxBytes) const;
    // Replaces the file in one step with `bytes`: either the old content or
    // the new one is there, never a part. An existing file keeps its mode.
    void Replace(const QString &name, const QByteArray &bytes) const;
    // Renames `name` itself (not what a link leads to) to `aside`, in place
    // of whatever had that name.
    void PutAside(const QString &name, const QString &aside) const;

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
    // The hold when the folder is free at this moment; never waits. A copy
    // that finds it busy keeps its place in line until it holds it or calls
    // LeaveLine: meanwhile no other copy can take the folder before it, so a
    // copy that saves again and again cannot starve one that waits.
    std::optional<Hold> TryHold();
    void LeaveLine();

    // Removes the temporary files that saves killed half-way left. Only
    // while holding the folder: no save of another copy is then under way.
    void RemoveLeftoverSaves(const Hold &) const;

    // The temporary name a save writes first; tests use it.
    static bool IsSaveLeftoverName(const QString &name);

private:
    // The regular file that `name` stands for in this folder, links of the
    // player's within the folder followed; an empty result when nothing is
    // there yet (a new file gets that name).
    std::string resolve(const QString &name, bool &exists) const;
    QString pathOf(const std::string &name) const;

    QString path_;
    int fd_ = -1;
    int lockFd_ = -1;
    bool inLine_ = false;
};

// Creates the folder and its missing parents (mode 0700 for the ones made),
// or raises PlatformError in French naming the folder and the cause. A
// folder is only ever made inside a folder of the running user's: run with
// another user's home (sudo -E, su -m), nothing is made there.
void MakePlayerFolder(const QString &folder);
