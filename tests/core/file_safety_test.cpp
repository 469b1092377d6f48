// Reading and saving the game's files when they are not what they should
// be: special files, huge files, links, read-only folders, files of another
// owner, and what a killed save leaves behind.

#include "platform/Errors.h"
#include "platform/PlayerFolder.h"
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
#include <iostream>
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

// While one lives, the folder is read-only; it is writable again on every
// path out of the test, so that the temporary folder can be removed.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString &folder) : path(folder.toLocal8Bit()) { ::chmod(path.constData(), 0555); }
    ~ReadOnlyFolder() { ::chmod(path.constData(), 0755); }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

private:
    QByteArray path;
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

// ---- The player's folder: saving, links, leftovers ----

class SavingScores : public ::testing::Test {
protected:
    QString Path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Every name in the folder but the lock file, which is always there.
    QStringList Files() const
    {
        QStringList names = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        names.removeAll(QStringLiteral(".nagix-lock"));
        return names;
    }
    void Link(const char *target, const char *name) const
    {
        ASSERT_EQ(::symlink(target, Path(name).toLocal8Bit().constData()), 0) << name;
    }

    QTemporaryDir dir;
    QTemporaryDir elsewhere; // a folder of somebody else's files
    const QByteArray saved = "Alice=900\r\nBob=800\r\n";
};

// The player's own link to another file of the folder is followed: the
// link stays and its target gets the new table.
TEST_F(SavingScores, ThePlayersOwnLinkWithinTheFolderIsFollowed)
{
    writeBytes(Path("scores-2026.txt"), "Old=1\r\n");
    Link("scores-2026.txt", "scores.txt");

    PlayerFolder(dir.path()).Replace("scores.txt", saved);
    EXPECT_EQ(readBytes(Path("scores-2026.txt")), saved);
    EXPECT_TRUE(QFileInfo(Path("scores.txt")).isSymLink()) << "the link is kept";
    EXPECT_EQ(Files(), (QStringList{"scores-2026.txt", "scores.txt"})) << "no temporary file is left";
}

// A link that leaves the folder, or that someone else planted, is refused by
// name and nothing is written anywhere: a record must never replace
// /etc/motd or another file of the player's.
TEST_F(SavingScores, ALinkThatLeavesTheFolderOrThatSomeoneElsePlantedIsRefused)
{
    const QString outside = writeBytes(elsewhere.filePath("motd"), "Welcome\n");
    QDir().mkdir(Path("sub"));
    writeBytes(Path("sub/scores.txt"), "Old=1\r\n");
    writeBytes(Path("todo.txt"), "my list\n");
    struct Case {
        const char *what;
        std::string target;
        bool plantedByAnother;
        const char *said;
    };
    const Case cases[] = {
        {"to a file of another folder", outside.toStdString(), false, "hors du dossier"},
        {"to a file not there yet, elsewhere", elsewhere.filePath("new").toStdString(), false, "hors du dossier"},
        {"into a sub-folder", "sub/scores.txt", false, "hors du dossier"},
        {"up and back in", "../" + QFileInfo(dir.path()).fileName().toStdString() + "/todo.txt", false,
         "hors du dossier"},
        {"planted by another user", "todo.txt", true, "posé par un autre utilisateur"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.plantedByAnother && ::geteuid() != 0) {
            std::cout << "skipped: only root can plant a link of another user\n";
            continue;
        }
        QFile::remove(Path("scores.txt"));
        Link(c.target.c_str(), "scores.txt");
        if (c.plantedByAnother) {
            ASSERT_EQ(::lchown(Path("scores.txt").toLocal8Bit().constData(), WithoutRootPowers::Nobody,
                               WithoutRootPowers::Nobody),
                      0);
        }
        const std::string message = messageOf([&] { PlayerFolder(dir.path()).Replace("scores.txt", saved); });
        EXPECT_TRUE(contains(message, Path("scores.txt"))) << message;
        EXPECT_NE(message.find(c.said), std::string::npos) << message;
        const std::string reading = messageOf([&] { PlayerFolder(dir.path()).Read("scores.txt", 1000); });
        EXPECT_NE(reading.find(c.said), std::string::npos) << "reading is refused as well: " << reading;
    }
    EXPECT_EQ(readBytes(outside), "Welcome\n");
    EXPECT_FALSE(QFileInfo::exists(elsewhere.filePath("new")));
    EXPECT_EQ(readBytes(Path("sub/scores.txt")), "Old=1\r\n");
    EXPECT_EQ(readBytes(Path("todo.txt")), "my list\n");
    EXPECT_EQ(Files(), (QStringList{"scores.txt", "sub", "todo.txt"})) << "no temporary file is left";
}

// The folder itself must be a real folder of the player's that not everyone
// may write into: a data folder linked to /etc, or a shared folder, is
// refused whole.
TEST_F(SavingScores, OnlyAFolderOfThePlayersOwnIsUsed)
{
    QDir().mkdir(Path("shared"));
    ASSERT_EQ(::chmod(Path("shared").toLocal8Bit().constData(), 01777), 0);
    Link(elsewhere.path().toLocal8Bit().constData(), "linked");
    const char *refused[] = {"shared", "linked"};
    for (const char *folder : refused) {
        SCOPED_TRACE(folder);
        const std::string message = messageOf([&] { PlayerFolder folder_(Path(folder)); });
        EXPECT_TRUE(contains(message, Path(folder))) << message;
        EXPECT_NE(message.find("Nagix n'y lit et n'y écrit rien"), std::string::npos) << message;
    }
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    if (::geteuid() == 0) {
        QDir().mkdir(Path("theirs"));
        ASSERT_EQ(::chown(Path("theirs").toLocal8Bit().constData(), WithoutRootPowers::Nobody, WithoutRootPowers::Nobody), 0);
        EXPECT_NE(messageOf([&] { PlayerFolder theirs(Path("theirs")); }).find("n'appartient pas"), std::string::npos);
    }
}

// What is not a regular file of the player's is never saved over: a link to
// a device stays a link to the device, a folder stays a folder, a file of
// another user stays theirs.
TEST_F(SavingScores, NothingButARegularFileOfThePlayersIsSavedOver)
{
    // A device node of the test's own (a copy of /dev/null where the system
    // allows making one, else a FIFO): a faulty save must never replace a
    // device the system uses.
    const QString device = Path("device-node");
    const bool madeDevice = ::mknod(device.toLocal8Bit().constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (!madeDevice) {
        ASSERT_EQ(::mkfifo(device.toLocal8Bit().constData(), 0600), 0);
    }
    Link("device-node", "device.txt");
    QDir().mkdir(Path("folder.txt"));
    ASSERT_EQ(::mkfifo(Path("fifo.txt").toLocal8Bit().constData(), 0600), 0);
    for (const char *name : {"device.txt", "folder.txt", "fifo.txt"}) {
        SCOPED_TRACE(name);
        const std::string message = messageOf([&] { PlayerFolder(dir.path()).Replace(name, saved); });
        EXPECT_NE(message.find("n'est pas un fichier ordinaire"), std::string::npos) << message;
    }
    EXPECT_TRUE(madeDevice ? S_ISCHR(statOf(device).st_mode) : S_ISFIFO(statOf(device).st_mode));
    EXPECT_TRUE(QFileInfo(Path("device.txt")).isSymLink());
    EXPECT_TRUE(QFileInfo(Path("folder.txt")).isDir());
    EXPECT_TRUE(S_ISFIFO(statOf(Path("fifo.txt")).st_mode));
    EXPECT_EQ(Files(), (QStringList{"device-node", "device.txt", "fifo.txt", "folder.txt"}))
        << "no temporary file is left";

    if (::geteuid() == 0) {
        const QString theirs = writeBytes(Path("theirs.txt"), "Old=1\r\n");
        ASSERT_EQ(::chown(theirs.toLocal8Bit().constData(), WithoutRootPowers::Nobody, WithoutRootPowers::Nobody), 0);
        const std::string message = messageOf([&] { PlayerFolder(dir.path()).Replace("theirs.txt", saved); });
        EXPECT_NE(message.find("appartient à un autre utilisateur"), std::string::npos) << message;
        EXPECT_EQ(readBytes(theirs), "Old=1\r\n");
        EXPECT_EQ(statOf(theirs).st_uid, WithoutRootPowers::Nobody);
    }
}

// A save replaces the file in one step and keeps its mode.
TEST_F(SavingScores, TheFileIsReplacedInOneStepKeepingItsMode)
{
    const QString path = writeBytes(Path("scores.txt"), "Old=1\r\n");
    ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), 0604), 0);
    const struct stat before = statOf(path);

    PlayerFolder(dir.path()).Replace("scores.txt", saved);
    const struct stat after = statOf(path);
    EXPECT_EQ(readBytes(path), saved);
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced in one step by a new file";
    EXPECT_EQ(after.st_mode & 07777, 0604u);
}

// A folder that became read-only after the game opened it is named as the
// cause, in French.
TEST_F(SavingScores, TheErrorNamesTheRealCause)
{
    ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0755), 0);
    const QString file = writeBytes(Path("scores.txt"), "Old=1\r\n");
    const PlayerFolder folder(dir.path());
    std::string message;
    {
        const ReadOnlyFolder readOnly(dir.path());
        const WithoutRootPowers player;
        ASSERT_FALSE(canCreateIn(dir.path())) << "this system lets the folder be written; the case proves nothing";
        message = messageOf([&] { folder.Replace("scores.txt", saved); });
    }
    EXPECT_TRUE(contains(message, file)) << message;
    EXPECT_TRUE(contains(message, QStringLiteral("on ne peut pas écrire dans le dossier ") + dir.path() + "/"))
        << message;
    EXPECT_NE(message.find("permission refusée"), std::string::npos) << message;
    EXPECT_EQ(readBytes(file), "Old=1\r\n");
}

// A save killed half-way leaves its temporary file; the clean-up removes
// exactly such files, in the folder itself and never through a link:
// nothing a person named, nothing beside a linked file.
TEST_F(SavingScores, TheCleanUpRemovesOnlyWhatAKilledSaveLeaves)
{
    QDir().mkdir(elsewhere.filePath("x"));
    writeBytes(elsewhere.filePath("db"), "data");
    writeBytes(elsewhere.filePath("db.sqlite"), "data");
    writeBytes(elsewhere.filePath(".nagix-save-AbCd1234"), "theirs");
    Link(elsewhere.filePath("db").toLocal8Bit().constData(), "scores.txt");
    const QString scores = Path("scores.txt");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed while writing: the signal comes from the file size limit.
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{4, 4};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            PlayerFolder(dir.path()).Replace("scores-own.txt", QByteArray(10000, 'x'));
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not killed";
    const QStringList leftovers = QDir(dir.path()).entryList({QStringLiteral(".nagix-save-*")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(leftovers.size(), 1) << "the killed save leaves its temporary file";
    EXPECT_TRUE(PlayerFolder::IsSaveLeftoverName(leftovers.value(0)));

    const char *notOurs[] = {"scores.txt.backup", "scores.txt.Ab3dE9", ".nagix-save-short", ".nagix-save-AbCd12345",
                             ".nagix-save-AbCd-234"};
    for (const char *name : notOurs)
        writeBytes(Path(name), "kept");
    QDir().mkdir(Path(".nagix-save-Folder12"));
    Link("scores.txt.backup", ".nagix-save-Link1234");

    PlayerFolder folder(dir.path());
    folder.RemoveLeftoverSaves(folder.TryHold().value());
    EXPECT_EQ(Files(), (QStringList{".nagix-save-AbCd-234", ".nagix-save-AbCd12345", ".nagix-save-Folder12",
                                    ".nagix-save-Link1234", ".nagix-save-short", "scores.txt", "scores.txt.Ab3dE9",
                                    "scores.txt.backup"}));
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{".nagix-save-AbCd1234", "db", "db.sqlite", "x"}))
        << "nothing beside a linked file is touched";
}

// One copy holds the folder while it saves; another copy starting then
// neither waits for it nor sweeps away the file being written: the clean-up
// is left to a later start.
TEST_F(SavingScores, ASaveUnderWayInAnotherCopyIsNeverSweptAway)
{
    writeBytes(Path("scores.txt"), "Old=1\r\n");
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PlayerFolder folder(dir.path());
        const std::optional<PlayerFolder::Hold> hold = folder.TryHold();
        // Half-way through a save: its temporary file is there.
        writeBytes(Path(".nagix-save-Inflight"), "half");
        (void)!::write(ready[1], hold ? "y" : "n", 1);
        char byte = 0;
        (void)!::read(go[0], &byte, 1);
        const bool renamed = ::rename(Path(".nagix-save-Inflight").toLocal8Bit().constData(),
                                      Path("scores.txt").toLocal8Bit().constData()) == 0;
        ::_exit(renamed ? 0 : 1);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    {
        PlayerFolder folder(dir.path());
        EXPECT_FALSE(folder.TryHold()) << "the other copy holds the folder";
        folder.LeaveLine();
    }
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        ::close(fd);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other copy's save was broken";
    EXPECT_EQ(readBytes(Path("scores.txt")), "half");
}

// Copies that wait are served in the order they came, however many wait:
// a copy that comes back for another save goes behind every copy already
// waiting, so none waits longer than the saves ahead of it. (Each opening
// of the folder is a copy: the locks belong to the opening.)
TEST_F(SavingScores, CopiesThatWaitAreServedInTheOrderTheyCame)
{
    PlayerFolder holder(dir.path()), first(dir.path()), second(dir.path()), third(dir.path()), eager(dir.path());
    // Takes the folder and lets it go at once, as a save does.
    const auto saves = [](PlayerFolder &copy) { return copy.TryHold().has_value(); };
    {
        const std::optional<PlayerFolder::Hold> held = holder.TryHold();
        ASSERT_TRUE(held);
        for (PlayerFolder *copy : {&first, &second, &third})
            EXPECT_FALSE(saves(*copy)) << "busy: the copy takes its place in line";
    }
    EXPECT_FALSE(saves(eager)) << "three copies came before it";
    EXPECT_FALSE(saves(second)) << "the first one comes first";
    EXPECT_TRUE(saves(first));
    EXPECT_FALSE(saves(first)) << "back for another save: behind the others";
    EXPECT_FALSE(saves(third));
    EXPECT_TRUE(saves(second));
    EXPECT_TRUE(saves(third));
    EXPECT_FALSE(saves(first)) << "the eager copy came before its second turn";
    EXPECT_TRUE(saves(eager));
    EXPECT_TRUE(saves(first));
}
