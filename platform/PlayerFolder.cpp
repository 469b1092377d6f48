#include "platform/PlayerFolder.h"

#include "platform/FileDescriptor.h"
#include "platform/FileName.h"
#include "platform/SystemError.h"
#include "platform/TextFile.h"

#include <QDir>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

namespace {
const std::string LeftoverPrefix = ".nagix-save-";
constexpr std::size_t LeftoverSuffixLength = 8;
constexpr char LeftoverLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// A chain of links longer than this is not a player's deliberate link.
constexpr int MaxLinks = 8;
const char LockFileName[] = ".nagix-lock";
constexpr off_t FolderByte = 0; // held by the copy that changes the folder
const std::string AsideSuffix = ".damaged";

// Names are made readable here, at the last moment, so callers can quote them in their escaped
// form.
[[noreturn]] void fail(const QString &what)
{
    throw PlatformError(ShownFileName(what).toStdString());
}

// Differs from fail in the type thrown, which lets a caller tell a file it can do without from a
// failed operation.
[[noreturn]] void refuse(const QString &what)
{
    throw FileRefused(ShownFileName(what).toStdString());
}

QString because(int error)
{
    return QString::fromStdString(SystemErrorText(error));
}

std::string encoded(const QString &name)
{
    return FileNameBytes(name).toStdString();
}

// The name must be exactly the 12 characters of the prefix and 8 from the alphabet, 20 in all.
bool isLeftoverName(const std::string &name)
{
    if (name.size() != LeftoverPrefix.size() + LeftoverSuffixLength || name.rfind(LeftoverPrefix, 0) != 0)
        return false;
    // strchr also finds the terminating NUL of the alphabet, so that character is excluded first.
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(LeftoverPrefix.size()), name.end(),
                       [](char c) { return c != '\0' && std::strchr(LeftoverLetters, c) != nullptr; });
}

// A plain name in the folder itself: no "/", not "." or "..".
bool isNameInFolder(const std::string &name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QString causeOfCreateFailure(int error, const QString &folder)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return QStringLiteral("on ne peut pas écrire dans le dossier %1 (%2)").arg(folder, because(error));
    case ENOSPC:
    case EDQUOT: return QStringLiteral("le disque est plein (%1)").arg(because(error));
    default: return QStringLiteral("aucun fichier ne peut être créé dans le dossier %1 (%2)").arg(folder, because(error));
    }
}

// Why a folder on the way to the player's may not be used, or nothing.
// Only root and the player may have put it there, and only they may rename
// or remove what is inside, else the way could lead elsewhere tomorrow.
QString refusalOfFolder(const struct stat &info, bool last)
{
    const uid_t player = ::geteuid();
    if (last) {
        if (info.st_uid != player || (info.st_mode & S_IWOTH) != 0)
            return QStringLiteral("n'appartient pas au joueur ou tout le monde peut y écrire");
        return {};
    }
    if (info.st_uid != player && info.st_uid != 0)
        return QStringLiteral("appartient à un autre utilisateur");
    if ((info.st_mode & S_IWOTH) != 0 && (info.st_mode & S_ISVTX) == 0)
        return QStringLiteral("est ouvert à l'écriture de tous");
    return {};
}

// Opens the folder one step at a time from "/", never through a link, each
// step checked; missing steps made with `make`.
int openFolderWay(const QString &folder, bool make)
{
    const QString wanted = QDir::cleanPath(folder) + QLatin1Char('/');
    if (!wanted.startsWith(QLatin1Char('/')))
        fail(QStringLiteral("Le dossier %1 n'est pas donné depuis la racine : Nagix n'y lit et n'y écrit rien.").arg(wanted));
    const QStringList steps = wanted.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    FileDescriptor at(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    QString atPath = QStringLiteral("/");
    for (qsizetype i = 0; i <= steps.size(); ++i) {
        if (at.get() < 0)
            fail(QStringLiteral("Impossible d'ouvrir le dossier %1 : %2.").arg(atPath, because(errno)));
        struct stat info {};
        if (::fstat(at.get(), &info) != 0)
            fail(QStringLiteral("Impossible de lire le dossier %1 : %2.").arg(atPath, because(errno)));
        const bool last = i == steps.size();
        if (const QString refusal = refusalOfFolder(info, last); !refusal.isEmpty())
            fail(QStringLiteral("Le dossier %1 %2 : Nagix n'y lit et n'y écrit rien.").arg(atPath, refusal));
        if (last)
            return at.release();
        const std::string step = encoded(steps[i]);
        const QString next = atPath + steps[i] + QLatin1Char('/');
        int child = ::openat(at.get(), step.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0 && errno == ENOENT && make) {
            // Made only inside a folder of the player's own: never a folder
            // of root's in another user's home, nor one of theirs in root's.
            if (info.st_uid != ::geteuid())
                fail(QStringLiteral("Le dossier %1 appartient à un autre utilisateur : Nagix n'y crée pas le dossier %2.")
                         .arg(atPath, wanted));
            if (::mkdirat(at.get(), step.c_str(), 0700) != 0 && errno != EEXIST)
                fail(QStringLiteral("Impossible de créer le dossier %1 : %2.").arg(next, because(errno)));
            child = ::openat(at.get(), step.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (child < 0) {
            const int error = errno;
            if (error == ELOOP || error == ENOTDIR)
                fail(QStringLiteral("Le dossier %1 n'est pas un vrai dossier (un lien symbolique ou un fichier est à "
                                    "sa place) : Nagix n'y lit et n'y écrit rien.")
                         .arg(next));
            fail(QStringLiteral("Impossible d'ouvrir le dossier %1 : %2.").arg(next, because(error)));
        }
        at.reset(child);
        atPath = next;
    }
    return -1; // not reached: the last step returns
}

// What a lock file that is there is, when it is not the player's own
// regular file.
QString lockFileFault(const struct stat &info)
{
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("c'est un lien symbolique");
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("c'est un dossier");
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("c'est un tube nommé");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("ce n'est pas un fichier ordinaire");
    if (info.st_uid != ::geteuid())
        return QStringLiteral("il appartient à un autre utilisateur");
    return {};
}

// One byte range of the lock file, locked or unlocked for the file's own
// opening (an open-file-description lock): false when another opening
// holds part of it.
bool lockRange(int fd, off_t start, off_t length, short type, const QString &lockPath)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return true;
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error == EAGAIN || error == EACCES)
            return false;
        fail(QStringLiteral("Impossible de réserver le fichier %1 : %2.").arg(lockPath, because(error)));
    }
}

// Whether another opening locks any byte of the range.
bool rangeHeld(int fd, off_t start, off_t length)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    return ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

// A place in line later than every place taken before: the moment, in
// microseconds since 1970, which copies on other machines of a network
// share count alike.
off_t placeOfNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<off_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000 + 1;
}

// Removes the temporary file of a save that did not finish.
class Leftover {
public:
    Leftover(int folder, std::string name) : folder_(folder), name_(std::move(name)) {}
    ~Leftover()
    {
        if (!name_.empty())
            ::unlinkat(folder_, name_.c_str(), 0);
    }
    Leftover(const Leftover &) = delete;
    Leftover &operator=(const Leftover &) = delete;
    // Called once the file has its final name; the destructor then removes nothing.
    void keep() { name_.clear(); }

private:
    // Borrowed, not closed here: it must stay open until the destructor has run.
    int folder_;
    std::string name_;
};

// A new, empty temporary file of the game's own in the folder.
int createLeftover(int folder, std::string &name)
{
    static std::mt19937 draw{std::random_device{}()};
    std::uniform_int_distribution<int> letter(0, static_cast<int>(std::strlen(LeftoverLetters)) - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = LeftoverPrefix;
        for (std::size_t i = 0; i < LeftoverSuffixLength; ++i)
            name += LeftoverLetters[letter(draw)];
        // O_EXCL makes a name already taken fail with EEXIST, which alone leads to another draw.
        // Any other error goes back at once, with errno for the caller to read.
        const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// A write may take only part of the bytes, so it is repeated from where it stopped. On false,
// errno holds the cause.
bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write of zero bytes sets no errno; it is counted as a full disk so that the caller
            // does not report a stale error.
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Renames `from` to `to` unless `to` is taken; false with EEXIST then.
bool renameToFreeName(int folder, const std::string &from, const std::string &to)
{
    if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: looked at first, as near as it gets.
    struct stat taken {};
    if (::fstatat(folder, to.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(folder, from.c_str(), folder, to.c_str()) == 0;
}
} // namespace

PlayerFolder::PlayerFolder(const QString &folder, bool make)
    : path_(QDir::cleanPath(folder) + QLatin1Char('/'))
{
    if (path_ == QLatin1String("//"))
        path_ = QStringLiteral("/");
    fd_ = openFolderWay(folder, make);
    try {
        if (::faccessat(fd_, ".", W_OK, AT_EACCESS) != 0)
            fail(QStringLiteral("Impossible de créer le fichier %1 : %2.")
                     .arg(path_ + QLatin1String(LockFileName), causeOfCreateFailure(errno, path_)));
        openLockFile();
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

PlayerFolder::~PlayerFolder()
{
    if (lockFd_ >= 0)
        ::close(lockFd_);
    ::close(fd_);
}

void PlayerFolder::openLockFile()
{
    if (lockFd_ >= 0)
        ::close(std::exchange(lockFd_, -1));
    place_ = 0; // a place in line belongs to the opening it was taken on
    const QString lockPath = path_ + QLatin1String(LockFileName);
    const int fd = ::openat(fd_, LockFileName, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    const int error = errno;
    struct stat info {};
    const bool there = fd >= 0 ? ::fstat(fd, &info) == 0 : ::fstatat(fd_, LockFileName, &info, AT_SYMLINK_NOFOLLOW) == 0;
    QString fault = there ? lockFileFault(info) : QString();
    if (fd < 0 && !there)
        fail(QStringLiteral("Impossible de créer le fichier %1 : %2.").arg(lockPath, causeOfCreateFailure(error, path_)));
    if (fd < 0 && fault.isEmpty())
        fault = QStringLiteral("on ne peut pas l'ouvrir en lecture et en écriture (%1)").arg(because(error));
    if (!fault.isEmpty()) {
        if (fd >= 0)
            ::close(fd);
        throw LockFileUnusable(ShownFileName(QStringLiteral("Le fichier %1 ne peut pas servir de verrou aux copies de "
                                                            "Nagix : %2.")
                                                 .arg(lockPath, fault))
                                   .toStdString());
    }
    lockFd_ = fd;
}

bool PlayerFolder::lockStillNamed() const
{
    struct stat opened {}, named {};
    return ::fstat(lockFd_, &opened) == 0 && ::fstatat(fd_, LockFileName, &named, AT_SYMLINK_NOFOLLOW) == 0
        && sameFile(opened, named);
}

QString PlayerFolder::pathOf(const std::string &name) const
{
    return path_ + FileNameFromBytes(QByteArray::fromStdString(name));
}

// Follows links one name at a time and returns the name of the real file. A missing file is not an
// error: a link "a" to a missing "b" returns "b" with exists false, and Replace then creates "b".
std::string PlayerFolder::resolve(const QString &name, bool &exists) const
{
    std::string current = encoded(name);
    // Nine rounds allow eight links and the file at their end; a ninth link, or a loop of links,
    // falls through to the refusal below.
    for (int links = 0; links <= MaxLinks; ++links) {
        struct stat info {};
        if (::fstatat(fd_, current.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            const int error = errno;
            if (error == ENOENT) {
                exists = false;
                return current;
            }
            fail(QStringLiteral("Impossible de lire %1 : %2.").arg(pathOf(current), because(error)));
        }
        if (S_ISREG(info.st_mode)) {
            if (info.st_uid != ::geteuid())
                refuse(QStringLiteral("Le fichier %1 appartient à un autre utilisateur : Nagix ne l'utilise pas.")
                         .arg(pathOf(current)));
            exists = true;
            return current;
        }
        if (!S_ISLNK(info.st_mode))
            refuse(QStringLiteral("%1 n'est pas un fichier ordinaire : Nagix ne l'utilise pas.").arg(pathOf(current)));
        // Only the player's own link to another file of this folder.
        if (info.st_uid != ::geteuid())
            refuse(QStringLiteral("Le lien %1 a été posé par un autre utilisateur : Nagix ne le suit pas.")
                     .arg(pathOf(current)));
        // readlinkat adds no terminating NUL, so the string is built from the length it returns.
        std::vector<char> target(static_cast<std::size_t>(PATH_MAX) + 1);
        const ssize_t length = ::readlinkat(fd_, current.c_str(), target.data(), target.size() - 1);
        if (const int error = errno; length < 0)
            fail(QStringLiteral("Impossible de lire le lien %1 : %2.").arg(pathOf(current), because(error)));
        const std::string next(target.data(), static_cast<std::size_t>(length));
        // A target with any "/" is refused, even one that would lead back into this folder.
        if (!isNameInFolder(next))
            refuse(QStringLiteral("Le lien %1 mène hors du dossier %2 : Nagix ne le suit pas.")
                     .arg(pathOf(current), path_));
        current = next;
    }
    refuse(QStringLiteral("Le lien %1 mène à trop d'autres liens : Nagix ne le suit pas.").arg(path_ + name));
}

// Looks at the name itself: a link whose target is missing counts as existing, and a failed query
// counts as absent.
bool PlayerFolder::Exists(const QString &name) const
{
    struct stat info {};
    return ::fstatat(fd_, encoded(name).c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

std::string PlayerFolder::Mark(const QString &name) const
{
    struct stat info {};
    if (::fstatat(fd_, encoded(name).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    return std::to_string(info.st_dev) + ':' + std::to_string(info.st_ino) + ':' + std::to_string(info.st_ctim.tv_sec)
        + '.' + std::to_string(info.st_ctim.tv_nsec);
}

QByteArray PlayerFolder::Read(const QString &name, qint64 maxBytes) const
{
    bool exists = false;
    const std::string file = resolve(name, exists);
    const int fd = ::openat(fd_, file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        const QString message = QStringLiteral("Impossible d'ouvrir le fichier %1 : %2.").arg(pathOf(file), because(error));
        if (error == EWOULDBLOCK || error == EBUSY)
            throw FileBusy(ShownFileName(message).toStdString());
        if (error == EACCES || error == EPERM)
            refuse(message);
        fail(message);
    }
    const FileDescriptor opened(fd);
    return ReadOpenedFile(opened.get(), pathOf(file), maxBytes);
}

std::string PlayerFolder::putAside(const std::string &name) const
{
    // Never over an older copy put aside: each keeps what a player may want.
    for (int n = 1; n < 10000; ++n) {
        const std::string aside = name + AsideSuffix + (n == 1 ? std::string() : '-' + std::to_string(n));
        if (renameToFreeName(fd_, name, aside))
            return aside;
        if (errno != EEXIST && errno != ENOTEMPTY)
            break;
    }
    const int error = errno;
    fail(QStringLiteral("Impossible de mettre de côté %1 : %2.").arg(pathOf(name), because(error)));
}

QString PlayerFolder::Replace(const QString &name, const QByteArray &bytes, bool putAsideFirst) const
{
    bool exists = false;
    // What is put aside goes whole, link included; the new file takes the name itself.
    const std::string file = putAsideFirst ? encoded(name) : resolve(name, exists);
    const QString shown = pathOf(file);
    struct stat existing {};
    exists = !putAsideFirst && exists && ::fstatat(fd_, file.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;

    std::string leftoverName;
    const int fd = createLeftover(fd_, leftoverName);
    if (const int error = errno; fd < 0)
        fail(QStringLiteral("Impossible d'enregistrer %1 : %2. Le fichier reste tel qu'il était.")
                 .arg(shown, causeOfCreateFailure(error, path_)));
    FileDescriptor written(fd);
    Leftover leftover(fd_, leftoverName);
    if (exists)
        ::fchmod(written.get(), existing.st_mode & 07777);
    // The bytes reach the disk before the new file replaces the old one: a
    // full disk must fail here, with the old file still whole and in place.
    if (!writeAll(written.get(), bytes) || ::fsync(written.get()) != 0 || written.close() != 0) {
        const int error = errno;
        const bool diskFull = error == ENOSPC || error == EDQUOT || error == EFBIG;
        fail(QStringLiteral("Impossible d'écrire le fichier %1 : %2. Le fichier reste tel qu'il était.")
                 .arg(shown, diskFull ? QStringLiteral("le disque est plein (%1)").arg(because(error)) : because(error)));
    }
    std::string aside;
    if (putAsideFirst && Exists(name))
        aside = putAside(file);
    if (::renameat(fd_, leftoverName.c_str(), fd_, file.c_str()) != 0) {
        const int error = errno;
        if (!aside.empty())
            ::renameat(fd_, aside.c_str(), fd_, file.c_str()); // back where it was
        fail(QStringLiteral("Impossible d'enregistrer %1 : %2. Le fichier reste tel qu'il était.")
                 .arg(shown, causeOfCreateFailure(error, path_)));
    }
    leftover.keep();
    ::fsync(fd_); // the new name too survives a power cut
    return aside.empty() ? QString() : pathOf(aside);
}

PlayerFolder::Hold::~Hold()
{
    // A Hold that was moved from has -1 and unlocks nothing. The descriptor stays open, as it
    // belongs to the PlayerFolder.
    if (fd_ >= 0) {
        struct flock lock {};
        lock.l_type = F_UNLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = FolderByte;
        lock.l_len = 1;
        ::fcntl(fd_, F_OFD_SETLK, &lock);
    }
}

// Leaves the source empty, so the lock is given up once, by the last owner.
PlayerFolder::Hold::Hold(Hold &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

std::optional<PlayerFolder::Hold> PlayerFolder::TryHold()
{
    const QString lockPath = path_ + QLatin1String(LockFileName);
    // A lock file replaced under us is opened again, and the hold taken anew
    // on the file every other copy now opens.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (place_ == 0) {
            off_t place = placeOfNow();
            while (!lockRange(lockFd_, place, 1, F_WRLCK, lockPath))
                ++place; // another copy came in the same microsecond
            place_ = place;
        }
        // The lock belongs to this PlayerFolder's own opening of the lock
        // file: another PlayerFolder, in this process or another, finds it
        // busy.
        if (rangeHeld(lockFd_, FolderByte + 1, place_ - FolderByte - 1)
            || !lockRange(lockFd_, FolderByte, 1, F_WRLCK, lockPath))
            return std::nullopt;
        Hold hold(lockFd_);
        if (lockStillNamed()) {
            LeaveLine();
            return hold;
        }
        hold.fd_ = -1;
        openLockFile(); // drops every lock of the old opening
    }
    return std::nullopt;
}

void PlayerFolder::LeaveLine()
{
    if (place_ != 0)
        lockRange(lockFd_, place_, 1, F_UNLCK, path_ + QLatin1String(LockFileName));
    place_ = 0;
}

// The Hold is not used inside: asking for one makes the caller own the folder first, so that the
// temporary file of another copy's running save is not removed.
void PlayerFolder::RemoveLeftoverSaves(const Hold &) const
{
    // A separate opening, because fdopendir takes over the descriptor it gets and closedir closes
    // it; fd_ must remain usable.
    FileDescriptor listing(::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR *entries = listing.get() >= 0 ? ::fdopendir(listing.get()) : nullptr;
    if (!entries)
        return;
    listing.release(); // closed with the listing
    // Names are gathered first and removed afterwards, so the folder does not change while it is
    // being listed.
    std::vector<std::string> leftovers;
    while (const dirent *entry = ::readdir(entries)) {
        if (isLeftoverName(entry->d_name))
            leftovers.emplace_back(entry->d_name);
    }
    ::closedir(entries);
    for (const std::string &name : leftovers) {
        // The name alone is not enough: only the player's own regular files are removed, and links
        // or folders so named stay.
        struct stat info {};
        if (::fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
            && info.st_uid == ::geteuid())
            ::unlinkat(fd_, name.c_str(), 0);
    }
}

bool PlayerFolder::IsSaveLeftoverName(const QString &name)
{
    return isLeftoverName(encoded(name));
}
