// Reading and saving the game's files when they are not what they should
// be: special files, huge files, links, read-only folders, files of another
// owner, and what a killed save leaves behind.

#include "platform/Errors.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <string>

using namespace std::chrono_literals;

namespace {
QString writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write fixture " + path.toStdString());
    file.write(bytes);
    return path;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The message of the error an action raises; "no error" if none. Refused
// files are marked, so that a test can tell them from missing ones.
std::string messageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const FileRefused &error) {
        return std::string("refused: ") + error.what();
    } catch (const PlatformError &error) {
        return error.what();
    }
    return "no error";
}

bool contains(const std::string &text, const QString &part)
{
    return text.find(part.toStdString()) != std::string::npos;
}

struct stat statOf(const QString &path)
{
    struct stat info {};
    ::stat(path.toLocal8Bit().constData(), &info);
    return info;
}

// While one lives, file permissions bind this thread as they bind a player,
// also when the tests run as root (whose filesystem powers go with its
// filesystem user id).
class WithoutRootPowers {
public:
    WithoutRootPowers()
    {
        if (::geteuid() == 0) {
            ::setfsgid(Nobody);
            ::setfsuid(Nobody);
        }
    }
    ~WithoutRootPowers()
    {
        if (::geteuid() == 0) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    static constexpr uid_t Nobody = 65534;
};

bool canCreateIn(const QString &folder)
{
    const QString probe = folder + QStringLiteral("/probe.bin");
    const int fd = ::open(probe.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.toLocal8Bit().constData());
    return true;
}

// Reads `path` on another thread; a read still waiting after two seconds
// is set free by opening the FIFO's other end, and counts as a hang.
std::string readWithoutHanging(const QString &path, bool &hung)
{
    auto reading = std::async(std::launch::async, [path] { return messageOf([&] { LoadTextLines(path); }); });
    hung = reading.wait_for(2s) != std::future_status::ready;
    if (hung) {
        const int writer = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    return reading.get();
}
} // namespace

// ---- Reading ----

// A data file that is a folder, a FIFO, a device or far too large is
// refused at once, naming it: start-up never blocks and never reads
// gigabytes.
TEST(ReadingDataFiles, OnlyRegularFilesOfAReasonableSizeAreRead)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("a-folder.txt"));
    QDir().mkdir(folder);
    const QString fifo = dir.filePath(QStringLiteral("fifo.txt"));
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString zeros = dir.filePath(QStringLiteral("zeros.txt"));
    ASSERT_EQ(::symlink("/dev/zero", zeros.toLocal8Bit().constData()), 0);
    const QString huge = writeBytes(dir.filePath(QStringLiteral("huge.txt")),
                                    QByteArray(MaxTextFileBytes + 1, 'P'));
    const QString largest = writeBytes(dir.filePath(QStringLiteral("largest.txt")), QByteArray(MaxTextFileBytes, 'P'));

    for (const QString &path : {folder, fifo, zeros, huge}) {
        SCOPED_TRACE(path.toStdString());
        bool hung = false;
        const std::string message = readWithoutHanging(path, hung);
        EXPECT_FALSE(hung) << "the read waited on a special file";
        EXPECT_TRUE(contains(message, path)) << message;
        EXPECT_EQ(message.rfind("refused: ", 0), 0u) << message;
    }
    EXPECT_EQ(LoadTextLines(largest).value(0).size(), MaxTextFileBytes) << "the limit itself is allowed";
    EXPECT_EQ(messageOf([&] { LoadTextLines(dir.filePath(QStringLiteral("missing.txt"))); }).rfind("refused", 0),
              std::string::npos)
        << "a missing file is not a refused one";
}

// ---- Saving ----

class SavingScores : public ::testing::Test {
protected:
    QString Path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name); }

    QTemporaryDir dir;
    const QStringList table = {QStringLiteral("Alice=900"), QStringLiteral("Bob=800")};
    const QByteArray saved = "Alice=900\r\nBob=800\r\n";
};

// A scores file reached through a link stays a link: the file it leads to
// gets the new table, in its own folder.
TEST_F(SavingScores, ThroughASymbolicLinkTheLinkStaysAndItsTargetIsReplaced)
{
    QDir().mkdir(Path("real"));
    const QString target = writeBytes(Path("real/scores.txt"), "Old=1\r\n");
    ASSERT_EQ(::symlink("real/scores.txt", Path("scores.txt").toLocal8Bit().constData()), 0);
    ASSERT_EQ(::symlink("scores.txt", Path("link-to-link.txt").toLocal8Bit().constData()), 0);

    SaveTextLines(Path("link-to-link.txt"), table);
    EXPECT_EQ(readBytes(target), saved);
    EXPECT_TRUE(QFileInfo(Path("scores.txt")).isSymLink()) << "the link is kept";
    EXPECT_TRUE(QFileInfo(Path("link-to-link.txt")).isSymLink()) << "the link is kept";
    EXPECT_EQ(QDir(Path("real")).entryList(QDir::Files | QDir::Hidden), QStringList{"scores.txt"})
        << "no temporary file is left beside the target";
}

// What is not a regular file is never saved over: a link to a device stays
// a link to the device, a folder stays a folder.
TEST_F(SavingScores, NothingButARegularFileIsSavedOver)
{
    // A device node of the test's own (a copy of /dev/null where the system
    // allows making one, else a FIFO): a faulty save must never replace a
    // device the system uses.
    const QString device = Path("device-node");
    const bool madeDevice = ::mknod(device.toLocal8Bit().constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (!madeDevice) {
        ASSERT_EQ(::mkfifo(device.toLocal8Bit().constData(), 0600), 0);
    }
    ASSERT_EQ(::symlink("device-node", Path("device.txt").toLocal8Bit().constData()), 0);
    QDir().mkdir(Path("folder.txt"));
    ASSERT_EQ(::mkfifo(Path("fifo.txt").toLocal8Bit().constData(), 0600), 0);
    for (const char *name : {"device.txt", "folder.txt", "fifo.txt"}) {
        SCOPED_TRACE(name);
        const std::string message = messageOf([&] { SaveTextLines(Path(name), table); });
        EXPECT_TRUE(contains(message, Path(name))) << message;
        EXPECT_NE(message.find("not a regular file"), std::string::npos) << message;
    }
    EXPECT_TRUE(madeDevice ? S_ISCHR(statOf(device).st_mode) : S_ISFIFO(statOf(device).st_mode));
    EXPECT_TRUE(QFileInfo(Path("device.txt")).isSymLink());
    EXPECT_TRUE(QFileInfo(Path("folder.txt")).isDir());
    EXPECT_TRUE(S_ISFIFO(statOf(Path("fifo.txt")).st_mode));
    EXPECT_EQ(Files(), (QStringList{"device-node", "device.txt", "fifo.txt", "folder.txt"}))
        << "no temporary file is left";
}

// A save keeps the file's mode, and its owner: a save by root leaves the
// player's file the player's.
TEST_F(SavingScores, TheFileKeepsItsOwnerAndMode)
{
    const QString path = writeBytes(Path("scores.txt"), "Old=1\r\n");
    ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), 0604), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(path.toLocal8Bit().constData(), WithoutRootPowers::Nobody, WithoutRootPowers::Nobody), 0);
    }
    const struct stat before = statOf(path);

    SaveTextLines(path, table);
    const struct stat after = statOf(path);
    EXPECT_EQ(readBytes(path), saved);
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced in one step by a new file";
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    if (root) {
        EXPECT_EQ(after.st_uid, WithoutRootPowers::Nobody);
    }
}

// A read-only folder is named as the cause, not the file; a read-only file
// is named as the cause and kept.
TEST_F(SavingScores, TheErrorNamesTheRealCause)
{
    ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0755), 0);
    QDir().mkdir(Path("locked"));
    const QString inLockedFolder = writeBytes(Path("locked/scores.txt"), "Old=1\r\n");
    const QString lockedFile = writeBytes(Path("scores.txt"), "Old=2\r\n");
    ASSERT_EQ(::chmod(inLockedFolder.toLocal8Bit().constData(), 0666), 0);
    ASSERT_EQ(::chmod(Path("locked").toLocal8Bit().constData(), 0555), 0);
    ASSERT_EQ(::chmod(lockedFile.toLocal8Bit().constData(), 0444), 0);

    std::string folderMessage, fileMessage;
    {
        const WithoutRootPowers player;
        if (canCreateIn(Path("locked"))) {
            FAIL() << "this system lets the folder be written; the case proves nothing";
        }
        folderMessage = messageOf([&] { SaveTextLines(inLockedFolder, table); });
        fileMessage = messageOf([&] { SaveTextLines(lockedFile, table); });
    }
    ::chmod(Path("locked").toLocal8Bit().constData(), 0755);

    EXPECT_TRUE(contains(folderMessage, inLockedFolder)) << folderMessage;
    EXPECT_TRUE(contains(folderMessage, QStringLiteral("the folder ") + Path("locked") + QStringLiteral(" is not writable")))
        << folderMessage;
    EXPECT_EQ(folderMessage.find("file is not writable"), std::string::npos) << folderMessage;
    EXPECT_EQ(readBytes(inLockedFolder), "Old=1\r\n");

    EXPECT_TRUE(contains(fileMessage, lockedFile)) << fileMessage;
    EXPECT_NE(fileMessage.find("the file is not writable"), std::string::npos) << fileMessage;
    EXPECT_EQ(readBytes(lockedFile), "Old=2\r\n");
}

// A save killed half-way leaves its temporary file: the next start removes
// such files, and only those: our pattern, regular files, written before
// the running program started.
TEST_F(SavingScores, StaleTemporaryFilesOfOurPatternAreRemovedAndNothingElse)
{
    const QString scores = writeBytes(Path("scores.txt"), "Old=1\r\n");
    const auto start = std::chrono::system_clock::now();
    const auto writtenAt = [](const QString &path, std::chrono::system_clock::time_point when) {
        const auto since = when.time_since_epoch();
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
        const timespec times[2] = {{seconds.count(), 0}, {seconds.count(), 0}};
        ::utimensat(AT_FDCWD, path.toLocal8Bit().constData(), times, AT_SYMLINK_NOFOLLOW);
    };
    struct Case {
        const char *name;
        bool old;
        bool removed;
    };
    const Case cases[] = {
        {"scores.txt.Ab3dE9", true, true},   // a killed save of an earlier run
        {"scores.txt.zzzzzz", true, true},
        {"scores.txt.Qx81Lm", false, false}, // a save of the running program
        {"scores.txt.bak", true, false},     // not our pattern
        {"scores.txt.Ab3dE9x", true, false},
        {"scores.txt.Ab-dE9", true, false},
        {"other.txt.Ab3dE9", true, false},
    };
    for (const Case &c : cases) {
        writeBytes(Path(c.name), "Stale=1\r\n");
        writtenAt(Path(c.name), c.old ? start - 1h : start + 1h);
    }
    QDir().mkdir(Path("scores.txt.Dir123"));
    writtenAt(Path("scores.txt.Dir123"), start - 1h);
    ASSERT_EQ(::symlink("scores.txt", Path("scores.txt.Lnk123").toLocal8Bit().constData()), 0);

    RemoveStaleSaveFiles(scores, start);
    for (const Case &c : cases)
        EXPECT_EQ(QFileInfo::exists(Path(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(QFileInfo(Path("scores.txt.Dir123")).isDir()) << "a folder is not ours";
    EXPECT_TRUE(QFileInfo(Path("scores.txt.Lnk123")).isSymLink()) << "a link is not ours";
    EXPECT_EQ(readBytes(scores), "Old=1\r\n");
}

// A save writes "<name>.XXXXXX" beside the file: what the clean-up removes
// is exactly what a killed save leaves.
TEST_F(SavingScores, AKilledSaveLeavesOnlyWhatTheCleanUpRemoves)
{
    const QString scores = writeBytes(Path("scores.txt"), "Old=1\r\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed while writing: the signal comes from the file size limit.
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{4, 4};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            SaveTextLines(scores, QStringList(1000, QStringLiteral("Someone=123456")));
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not killed";
    const QStringList leftovers = QDir(dir.path()).entryList({QStringLiteral("scores.txt.*")}, QDir::Files);
    ASSERT_EQ(leftovers.size(), 1) << "the killed save leaves its temporary file";
    EXPECT_EQ(readBytes(scores), "Old=1\r\n") << "the old table is whole";

    RemoveStaleSaveFiles(scores, std::chrono::system_clock::now() + 1s);
    EXPECT_EQ(Files(), QStringList{"scores.txt"});
}
