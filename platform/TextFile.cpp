#include "platform/TextFile.h"

#include "platform/Errors.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

namespace {
// Bytes 0x80 to 0x9F; every other byte has the same value in Windows-1252
// as in Unicode. 0 marks the five bytes that Windows-1252 leaves undefined,
// which decode to the same code point.
constexpr std::array<char16_t, 32> HighControlRange = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

const auto processStart = std::chrono::system_clock::now();

std::string fileError(const char *what, const QString &path)
{
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(what), path).toStdString();
}

std::string systemError(int error)
{
    return std::strerror(error);
}

// Closes a file descriptor on every path.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return fd_; }
    // Closes now, reporting the error a late write may only show here.
    int close()
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// Removes the temporary file of a save that did not finish.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile()
    {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    const std::string &path() const { return path_; }
    void keep() { path_.clear(); }

private:
    std::string path_;
};

constexpr int TemporarySuffixLength = 6;
constexpr char TemporaryLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool isTemporarySuffix(const std::string &suffix)
{
    if (suffix.size() != TemporarySuffixLength)
        return false;
    return std::all_of(suffix.begin(), suffix.end(),
                       [](char c) { return c != '\0' && std::strchr(TemporaryLetters, c) != nullptr; });
}

// Opens a new, empty file "<target>.XXXXXX" beside the target, created
// with the usual permissions (0666 less the umask).
int createTemporaryFile(const std::string &target, std::string &name)
{
    static std::mt19937 draw{std::random_device{}()};
    std::uniform_int_distribution<int> letter(0, static_cast<int>(std::strlen(TemporaryLetters)) - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + '.';
        for (int i = 0; i < TemporarySuffixLength; ++i)
            name += TemporaryLetters[letter(draw)];
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// The file a save must replace: symbolic links followed to their end, so
// that the link stays and its target gets the new content.
std::filesystem::path saveTarget(const QString &path)
{
    namespace fs = std::filesystem;
    fs::path target = path.toStdString();
    constexpr int MaxLinks = 40; // as the kernel allows
    for (int links = 0; links < MaxLinks; ++links) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(target, error)))
            return target;
        const fs::path next = fs::read_symlink(target, error);
        if (error)
            throw PlatformError(fileError("Cannot save", path) + ": " + error.message() + ".");
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    throw PlatformError(fileError("Cannot save", path) + ": too many symbolic links.");
}

std::string causeOfCreateFailure(int error, const std::string &folder)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return "the folder " + folder + " is not writable (" + systemError(error) + ").";
    case ENOSPC:
    case EDQUOT: return "the disk is full (" + systemError(error) + ").";
    default: return "no new file can be made in the folder " + folder + " (" + systemError(error) + ").";
    }
}

// Whether this user may write the file itself, tried as a save would
// (not by the process's real user id, as access() would judge it). Leaves
// errno set when not.
bool isWritable(const std::filesystem::path &file)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}
} // namespace

std::chrono::system_clock::time_point ProcessStartTime()
{
    return processStart;
}

QString DecodeWindows1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        char16_t unit = byte;
        if (byte >= 0x80 && byte <= 0x9F && HighControlRange[byte - 0x80] != 0)
            unit = HighControlRange[byte - 0x80];
        text.append(QChar(unit));
    }
    return text;
}

QByteArray EncodeWindows1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        char byte = '?';
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
            byte = static_cast<char>(unit);
        } else {
            for (std::size_t i = 0; i < HighControlRange.size(); ++i) {
                const char16_t mapped = HighControlRange[i] ? HighControlRange[i] : char16_t(0x80 + i);
                if (mapped == unit) {
                    byte = static_cast<char>(0x80 + i);
                    break;
                }
            }
        }
        bytes.append(byte);
    }
    return bytes;
}

QStringList SplitLines(const QString &text)
{
    QStringList lines;
    QString current;
    bool pending = false; // a line has started (possibly empty) and not ended
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            lines.append(current);
            current.clear();
            pending = false;
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            current.append(ch);
            pending = true;
        }
    }
    if (pending)
        lines.append(current);
    return lines;
}

QByteArray ReadDataFile(const QString &path, qint64 maxBytes)
{
    // Non-blocking: opening a FIFO must not wait for a writer.
    const FileDescriptor file(::open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0)
        throw PlatformError(fileError("Cannot open file", path) + ". " + systemError(errno));
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        throw PlatformError(fileError("Cannot read file", path) + ". " + systemError(errno));
    if (!S_ISREG(info.st_mode))
        throw FileRefused(fileError("Cannot read file", path) + ". It is not a regular file.");
    const std::string tooLarge = fileError("Cannot read file", path) + ". It is larger than "
                                 + std::to_string(maxBytes / 1024) + " KB, more than any valid file.";
    if (info.st_size > maxBytes)
        throw FileRefused(tooLarge);

    // The file may grow while it is read: never read past the limit.
    QByteArray bytes(static_cast<qsizetype>(info.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxBytes)
                throw FileRefused(tooLarge);
            bytes.resize(std::min<qsizetype>(filled * 2 + 1, maxBytes + 1));
        }
        const ssize_t got = ::read(file.get(), bytes.data() + filled, static_cast<size_t>(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw PlatformError(fileError("Cannot read file", path) + ". " + systemError(errno));
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > maxBytes)
        throw FileRefused(tooLarge);
    bytes.truncate(filled);
    return bytes;
}

QStringList LoadTextLines(const QString &path)
{
    return SplitLines(DecodeWindows1252(ReadDataFile(path, MaxTextFileBytes)));
}

void SaveTextLines(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes.append(EncodeWindows1252(line));
        bytes.append("\r\n");
    }

    const std::filesystem::path target = saveTarget(path);
    const std::string folder = target.parent_path().empty() ? std::string(".") : target.parent_path().string();
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        throw PlatformError(fileError("Cannot save", path) + ": it is not a regular file.");
    if (exists && !isWritable(target))
        throw PlatformError(fileError("Cannot save", path) + ": the file is not writable (" + systemError(errno) + ").");

    std::string temporaryName;
    const int fd = createTemporaryFile(target.string(), temporaryName);
    if (fd < 0)
        throw PlatformError(fileError("Cannot save", path) + ": " + causeOfCreateFailure(errno, folder));
    FileDescriptor file(fd);
    TemporaryFile temporary(temporaryName);
    if (exists) {
        // The file keeps its owner and mode, also when root saves a
        // player's file. Only root may give a file away; for anyone else
        // the file is already theirs or stays as the folder makes it.
        if (::fchown(file.get(), existing.st_uid, existing.st_gid) != 0 && errno != EPERM)
            throw PlatformError(fileError("Cannot save", path) + ": " + systemError(errno) + ".");
        ::fchmod(file.get(), existing.st_mode & 07777);
    }
    // The bytes reach the disk before the new file replaces the old one: a
    // full disk must fail here, with the old file still whole.
    if (!writeAll(file.get(), bytes) || ::fsync(file.get()) != 0 || file.close() != 0) {
        const int error = errno;
        const bool diskFull = error == ENOSPC || error == EDQUOT;
        throw PlatformError(fileError("Cannot write file", path) + ". "
                             + (diskFull ? "The disk is full (" + systemError(error) + ")." : systemError(error) + "."));
    }
    if (::rename(temporary.path().c_str(), target.c_str()) != 0)
        throw PlatformError(fileError("Cannot save", path) + ": " + causeOfCreateFailure(errno, folder));
    temporary.keep();
}

void RemoveStaleSaveFiles(const QString &path, std::chrono::system_clock::time_point before)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target = saveTarget(path);
    const std::string prefix = target.filename().string() + '.';
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0 || !isTemporarySuffix(name.substr(prefix.size())))
            continue;
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        const auto written = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
        if (written < before)
            ::unlink(it->path().c_str());
    }
}
