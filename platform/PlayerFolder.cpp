/*
 * Reads and replaces the player's files through a directory descriptor opened once, so later calls
 * stay in that same folder even if its path changes. The constructor checks the folder and opens
 * its lock file; Read and Replace then pass each name through resolve, which follows links only
 * within the folder. Replace writes a temporary file and renames it over the old one. TryHold does
 * not wait: a caller repeats it until it gets a Hold, which RemoveLeftoverSaves asks for.
 * MakePlayerFolder works on paths, and so can run before any PlayerFolder exists.
 */
#include "platform/PlayerFolder.h"

#include "platform/Errors.h"
#include "platform/FileDescriptor.h"
#include "platform/FileName.h"
#include "platform/SystemError.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>

#include <dirent.h>

#include <fcntl.h>
#include <sys/stat.h>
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
// Shared by createLeftover and isLeftoverName: a name made with another length or alphabet would
// no longer be recognised for removal.
constexpr std::size_t LeftoverSuffixLength = 8;
constexpr char LeftoverLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// A chain of links longer than this is not a player's deliberate link.
constexpr int MaxLinks = 8;
const char LockFileName[] = ".nagix-lock";
// Bytes of the lock file: a copy that waits holds its place in line at
// LineByte, the copy that changes the folder holds FolderByte.
constexpr off_t FolderByte = 0;
constexpr off_t LineByte = 1;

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
// One byte of the lock file, locked or unlocked for the file's own opening
// (an open-file-description lock): false when another opening holds it.
bool lockByte(int fd, off_t byte, short type, const QString &folder)
{
    // Zeroed as a whole because open-file-description locks require l_pid to be 0.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    for (;;) {
        // F_OFD_SETLK returns at once when the byte is taken, with EAGAIN or EACCES; that is an
        // ordinary answer here, not a failure.
        if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
            return true;
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error == EAGAIN || error == EACCES)
            return false;
        fail(QStringLiteral("Impossible de réserver le dossier %1 : %2.").arg(folder, because(error)));
    }
}
} // namespace

PlayerFolder::PlayerFolder(const QString &folder)
    : path_(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'))
{
    // The final slash is cut off because with it the system would follow a symbolic link in spite
    // of O_NOFOLLOW.
    fd_ = ::open(encoded(path_.chopped(1)).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) {
        // Saved first, since building the message may change errno.
        const int error = errno;
        if (error == ELOOP || error == ENOTDIR)
            fail(QStringLiteral("Le dossier %1 n'est pas un vrai dossier (un lien symbolique ou un fichier est à sa "
                                "place) : Nagix n'y lit et n'y écrit rien.")
                     .arg(path_));
        fail(QStringLiteral("Impossible d'ouvrir le dossier %1 : %2.").arg(path_, because(error)));
    }
    struct stat info {};
    // Asks about the descriptor, not the path, so the answer concerns the very folder that was
    // opened.
    if (::fstat(fd_, &info) != 0 || info.st_uid != ::geteuid() || (info.st_mode & S_IWOTH) != 0) {
        ::close(fd_);
        // Closed by hand before the throw: the destructor does not run for an object whose
        // constructor fails.
        fd_ = -1;
        fail(QStringLiteral("Le dossier %1 n'appartient pas au joueur ou tout le monde peut y écrire : Nagix n'y lit "
                            "et n'y écrit rien.")
                 .arg(path_));
    }
    // Opened for writing too, as a write lock requires it. There is no O_EXCL, because the copies
    // of the game must share one existing file.
    lockFd_ = ::openat(fd_, LockFileName, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (lockFd_ < 0) {
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        fail(QStringLiteral("Impossible de créer le fichier %1 : %2.")
                 .arg(path_ + QLatin1String(LockFileName), causeOfCreateFailure(error, path_)));
    }
    struct stat lockInfo {};
    if (::fstat(lockFd_, &lockInfo) != 0 || !S_ISREG(lockInfo.st_mode) || lockInfo.st_uid != ::geteuid()) {
        ::close(lockFd_);
        ::close(fd_);
        lockFd_ = fd_ = -1;
        fail(QStringLiteral("Le fichier %1 n'est pas un fichier ordinaire du joueur : Nagix n'écrit rien dans le "
                            "dossier %2.")
                 .arg(path_ + QLatin1String(LockFileName), path_));
    }
}

PlayerFolder::~PlayerFolder()
{
    // Closing the lock file also gives up locks held through this opening. A Hold keeps only the
    // descriptor's number, so it must not outlive its PlayerFolder.
    if (lockFd_ >= 0)
        ::close(lockFd_);
    if (fd_ >= 0)
        ::close(fd_);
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

QByteArray PlayerFolder::Read(const QString &name, qint64 maxBytes) const
{
    bool exists = false;
    const std::string file = resolve(name, exists);
    // resolve checked a name, not an open file, so the name may have changed since: O_NOFOLLOW
    // turns down a link, and O_NONBLOCK keeps a FIFO from blocking the open.
    const int fd = ::openat(fd_, file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        const QString message = QStringLiteral("Impossible d'ouvrir le fichier %1 : %2.").arg(pathOf(file), because(error));
        // A file without read permission is refused as one the game can do without. The rest,
        // including a missing file, is a plain PlatformError.
        if (error == EACCES || error == EPERM)
            refuse(message);
        fail(message);
    }
    const FileDescriptor opened(fd);
    return ReadOpenedFile(opened.get(), pathOf(file), maxBytes);
}

// Works on the resolved name, so a player's link stays a link and the file it leads to is
// replaced.
void PlayerFolder::Replace(const QString &name, const QByteArray &bytes) const
{
    bool exists = false;
    const std::string file = resolve(name, exists);
    const QString shown = pathOf(file);
    // Needed only for the old permissions; if they cannot be read, the save goes on as for a new
    // file.
    struct stat existing {};
    if (exists && ::fstatat(fd_, file.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0)
        exists = false;

    std::string leftoverName;
    const int fd = createLeftover(fd_, leftoverName);
    if (const int error = errno; fd < 0)
        fail(QStringLiteral("Impossible d'enregistrer %1 : %2.").arg(shown, causeOfCreateFailure(error, path_)));
    FileDescriptor written(fd);
    // From here on, every throw removes the temporary file. It is created after the descriptor, so
    // its destructor runs first and unlinks the file before it is closed.
    Leftover leftover(fd_, leftoverName);
    // The new file would otherwise get default permissions in place of the old file's; 07777
    // leaves out the file type bits.
    if (exists)
        ::fchmod(written.get(), existing.st_mode & 07777);
    // The bytes reach the disk before the new file replaces the old one: a
    // full disk must fail here, with the old file still whole.
    if (!writeAll(written.get(), bytes) || ::fsync(written.get()) != 0 || written.close() != 0) {
        // The steps stop at the first failure, so errno is that step's. If it was the close, the
        // descriptor is already marked as closed and is not closed twice.
        const int error = errno;
        const bool diskFull = error == ENOSPC || error == EDQUOT || error == EFBIG;
        fail(QStringLiteral("Impossible d'écrire le fichier %1 : %2. %3")
                 .arg(shown, diskFull ? QStringLiteral("le disque est plein (%1)").arg(because(error)) : because(error),
                      exists ? QStringLiteral("Il garde son contenu précédent.") : QStringLiteral("Rien n'a été écrit.")));
    }
    // Within one folder the rename replaces the old file in a single step: a reader finds the old
    // contents or the new, never a part.
    if (::renameat(fd_, leftoverName.c_str(), fd_, file.c_str()) != 0) {
        const int error = errno;
        fail(QStringLiteral("Impossible d'enregistrer %1 : %2.").arg(shown, causeOfCreateFailure(error, path_)));
    }
    leftover.keep();
    ::fsync(fd_); // the new name too survives a power cut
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

// Takes the place in line first, then the folder. If A holds the folder, B gets the line and waits
// there while C gets neither; when A ends, B is next and cannot be overtaken by C.
std::optional<PlayerFolder::Hold> PlayerFolder::TryHold()
{
    // The lock belongs to this PlayerFolder's own opening of the lock file:
    // another PlayerFolder, in this process or another, finds it busy.
    if (!inLine_ && !lockByte(lockFd_, LineByte, F_WRLCK, path_))
        return std::nullopt;
    // Remembered between calls, so a repeated call keeps its place and tries only for the folder.
    inLine_ = true;
    if (!lockByte(lockFd_, FolderByte, F_WRLCK, path_))
        return std::nullopt;
    // The line is left only once the folder is held, which lets the next copy move up.
    LeaveLine();
    return Hold(lockFd_);
}

// Also lets a copy that gives up waiting free its place; without one, it does nothing.
void PlayerFolder::LeaveLine()
{
    if (inLine_)
        lockByte(lockFd_, LineByte, F_UNLCK, path_);
    inLine_ = false;
}

// The first rename is enough when nothing has the aside name, or when a file replaces a file.
void PlayerFolder::PutAside(const QString &name, const QString &aside) const
{
    const std::string from = encoded(name);
    const std::string to = encoded(aside);
    if (::renameat(fd_, from.c_str(), fd_, to.c_str()) == 0)
        return;
    // A folder cannot take the place of a file, nor a file of a folder: the
    // older copy put aside goes first.
    if (::unlinkat(fd_, to.c_str(), 0) != 0)
        ::unlinkat(fd_, to.c_str(), AT_REMOVEDIR);
    // AT_REMOVEDIR removes only an empty folder. An older aside folder with contents therefore
    // stays, and this second rename reports the failure.
    if (::renameat(fd_, from.c_str(), fd_, to.c_str()) != 0) {
        const int error = errno;
        fail(QStringLiteral("Impossible de renommer %1 en %2 : %3.").arg(path_ + name, path_ + aside, because(error)));
    }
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

// Climbs from the wanted folder to the nearest existing one, then creates downwards. With only
// /home/p present, /home/p/a/b gathers a/b, then a, and makes them in reverse order.
void MakePlayerFolder(const QString &folder)
{
    const QString path = QDir::cleanPath(folder);
    std::vector<QString> missing;
    QString at = path;
    // After the loop this describes the existing folder where the climb stopped, whose owner is
    // then checked. At "/" the loop ends without filling it, so that case is tested by name.
    struct stat info {};
    for (; !at.isEmpty() && at != QLatin1String("/"); at = QFileInfo(at).path()) {
        if (::stat(encoded(at).c_str(), &info) == 0)
            break;
        missing.push_back(at);
    }
    if (missing.empty())
        return;
    // The first folder made goes into one of the player's own: never a
    // folder of root's in another user's home, nor one of theirs in root's.
    if (at.isEmpty() || at == QLatin1String("/") || info.st_uid != ::geteuid())
        fail(QStringLiteral("Le dossier %1 appartient à un autre utilisateur : Nagix n'y crée pas le dossier %2.")
                 .arg(at.endsWith(QLatin1Char('/')) ? at : at + QLatin1Char('/'), path + QLatin1Char('/')));
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is accepted because another copy may have made the folder in the meantime.
        if (::mkdir(encoded(*it).c_str(), 0700) != 0 && errno != EEXIST) {
            const int error = errno;
            fail(QStringLiteral("Impossible de créer le dossier %1 : %2.").arg(path + QLatin1Char('/'), because(error)));
        }
    }
}
