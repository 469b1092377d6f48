// Where the hall of fame is kept, and the folder shared with other copies.

#include "halloffame/ScoreTable.h"
#include "halloffame/ScoresStore.h"
#include "platform/AppDir.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "support/CoreFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const PlatformError &error) {
        return QString::fromStdString(error.what());
    }
    return QString();
}

const QByteArray ShippedTable = "Nagix=50000\r\nNagix=40000\r\n";

// Runs `test` in a child process as AnotherUser when the tests run as root
// (who may write anywhere), with `folder` and everything in it given to that
// user; the child's exit status, 0 for success.
int AsAnotherPlayer(const QString &folder, const std::function<int()> &test)
{
    constexpr uid_t Player = AnotherUser;
    GiveToAnotherUser(folder);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setresgid(Player, Player, Player) != 0 || ::setresuid(Player, Player, Player) != 0))
            ::_exit(100);
        ::_exit(test());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

// A game folder holding the shipped table, and a player's data folder that
// does not exist yet.
class ScoresLocation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(gameDir));
        writeBytes(gameDir + "scores.txt", ShippedTable);
        ASSERT_TRUE(QDir().mkpath(home));
    }

    QTemporaryDir root;
    const QString gameDir = root.path() + "/game/lib/nagix/";
    const QString home = root.path() + "/home";
    const QString playerDir = root.path() + "/home/.local/share/nagix/";
};
} // namespace

TEST(PlayerDataFolder, FollowsXdgDataHomeAndFallsBackToLocalShare)
{
    struct Case {
        const char *xdgDataHome;
        const char *home;
        const char *expected;
    };
    const Case cases[] = {
        {"/data/ann", "/home/ann", "/data/ann/nagix/"},
        {"/data/ann/", "/home/ann", "/data/ann/nagix/"},
        {"", "/home/ann", "/home/ann/.local/share/nagix/"},
        {"", "/home/ann/", "/home/ann/.local/share/nagix/"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        {"data/ann", "/home/ann", "/home/ann/.local/share/nagix/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + c.xdgDataHome + " HOME=" + c.home);
        EXPECT_EQ(PlayerDataDir(c.xdgDataHome, c.home).toStdString(), c.expected);
    }
}

// Root may write into /usr/lib/nagix, but a game installed for everyone must
// not keep root's scores there; any other game folder keeps them when the
// player can really write in it, whoever it seems to belong to.
TEST_F(ScoresLocation, TheTableStaysBesideTheGameOnlyWhereThePlayerCanReallyWrite)
{
    struct Case {
        const char *folder;
        bool systemWide;
    };
    const Case places[] = {
        {"/usr/lib/nagix/", true},       {"/usr/local/lib/nagix/", true}, {"/usr/lib/nagix", true},
        {"/opt/nagix/", true},           {"/usr/../home/ann/nagix/", false}, {"/home/ann/.local/lib/nagix/", false},
        {"/work/nagix/build/bin/", false}, {"/usrx/nagix/", false},
    };
    for (const Case &c : places)
        EXPECT_EQ(IsSystemWidePlace(c.folder), c.systemWide) << c.folder;

    ScoresStore own;
    own.Open(gameDir, QString(), home);
    EXPECT_EQ(own.FilePath(), gameDir + "scores.txt") << "a build or an install in the player's own folders";

    ASSERT_EQ(::chmod(QFile::encodeName(gameDir).constData(), 01777), 0);
    ScoresStore everyones;
    everyones.Open(gameDir, QString(), home);
    EXPECT_EQ(everyones.FilePath(), playerDir + "scores.txt") << "a folder everyone writes into is nobody's own";
    ASSERT_EQ(::chmod(QFile::encodeName(gameDir).constData(), 0755), 0);
    EXPECT_FALSE(QFileInfo::exists(playerDir + "scores.txt")) << "made by the first change, not at start-up";

    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(gameDir).constData(), 65534, 65534), 0);
        ScoresStore anothers;
        anothers.Open(gameDir, QString(), home);
        EXPECT_EQ(anothers.FilePath(), playerDir + "scores.txt") << "another user's folder";
    }
}

// A game folder of the player's own that cannot be written (read-only
// media, "chmod -w"): the table goes to the player's data folder, started
// from the table beside the game, and the first record makes it there.
TEST_F(ScoresLocation, AReadOnlyGameFolderOfThePlayersSendsTheTableToTheirDataFolder)
{
    const int status = AsAnotherPlayer(root.path(), [&] {
        if (::chmod(QFile::encodeName(gameDir).constData(), 0555) != 0)
            return 10;
        ScoresStore store;
        store.Open(gameDir, QString(), home);
        if (store.FilePath() != playerDir + "scores.txt")
            return 11;
        if (store.Read().lines != QStringList{"Nagix=50000", "Nagix=40000"})
            return 12;
        const auto saved = store.TryChange([](QStringList table) { return table << "Ann=1"; });
        if (!saved.saved || readBytes(playerDir + "scores.txt") != ShippedTable + "Ann=1\r\n")
            return 13;
        return readBytes(gameDir + "scores.txt") == ShippedTable ? 0 : 14;
    });
    EXPECT_EQ(status, 0);
}

// Start-up never waits for another copy that holds the folder (stopped in
// a debugger, or by Ctrl+Z); what that copy's killed saves left is cleared
// by a later start.
TEST_F(ScoresLocation, StartUpNeverWaitsForAnotherCopy)
{
    writeBytes(gameDir + ".nagix-save-Killed12", "half");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        PlayerFolder folder(gameDir);
        const std::optional<PlayerFolder::Hold> hold = folder.TryHold();
        (void)!::write(ready[1], hold ? "y" : "n", 1);
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    ScoresStore store;
    store.Open(gameDir, QString(), home); // returns although the folder is held
    EXPECT_EQ(store.Read().lines, (QStringList{"Nagix=50000", "Nagix=40000"}));
    EXPECT_FALSE(store.TryChange([](const QStringList &table) { return table; }).saved) << "the folder is busy";
    store.LeaveLine();
    EXPECT_TRUE(QFileInfo::exists(gameDir + ".nagix-save-Killed12"));
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    ScoresStore next;
    next.Open(gameDir, QString(), home);
    EXPECT_FALSE(QFileInfo::exists(gameDir + ".nagix-save-Killed12")) << "cleared by the next start";
}

// Run with another user's home (sudo -E, su -m): nothing is made in it, one
// message says so and what the game does, and the shipped table shows.
TEST_F(ScoresLocation, NothingIsMadeInAFolderOfAnotherUser)
{
    if (!GiveToAnotherUser(home))
        GTEST_SKIP() << "only root can give a folder to another user";
    ASSERT_EQ(::chmod(QFile::encodeName(gameDir).constData(), 01777), 0); // not the player's own
    ScoresStore store;
    const QString opening = errorOf([&] { store.Open(gameDir, QString(), home); });
    EXPECT_TRUE(opening.contains(home + "/")) << opening.toStdString();
    EXPECT_TRUE(opening.contains("appartient à un autre utilisateur")) << opening.toStdString();
    EXPECT_TRUE(opening.contains("livré avec le jeu est affiché")) << "says what the game does next";
    EXPECT_EQ(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
        << "nothing made in the other user's home";
    EXPECT_EQ(store.Read().lines, (QStringList{"Nagix=50000", "Nagix=40000"}));
    const QString change = errorOf([&] { (void)store.TryChange([](const QStringList &t) { return t; }); });
    EXPECT_TRUE(change.contains("ne peut pas être gardé")) << change.toStdString();
}

// A player's folder that cannot be made is said once, by name; the shipped
// table still shows, and a change says that it cannot be kept.
TEST_F(ScoresLocation, AFolderThatCannotBeMadeIsSaidOnceAndTheShippedTableShows)
{
    ASSERT_EQ(::chmod(QFile::encodeName(gameDir).constData(), 01777), 0);
    writeBytes(root.path() + "/blocked", "a file where a folder should be");
    const QString blockedDir = root.path() + "/blocked/";
    ScoresStore store;
    const QString opening = errorOf([&] { store.Open(gameDir, root.path() + "/blocked", home); });
    EXPECT_TRUE(opening.contains(blockedDir)) << opening.toStdString();
    EXPECT_TRUE(opening.contains("livré avec le jeu est affiché")) << "says what the game does next";

    EXPECT_EQ(store.Read().lines, (QStringList{"Nagix=50000", "Nagix=40000"}));
    const QString change = errorOf([&] { (void)store.TryChange([](const QStringList &t) { return t; }); });
    EXPECT_TRUE(change.contains("ne peut pas être gardé")) << change.toStdString();
    EXPECT_TRUE(change.contains(blockedDir)) << change.toStdString();
}

// The shipped table is read with the guards of every data file: a FIFO
// never blocks, a link to /dev/zero or a huge file is refused; the first
// change then starts from the default table.
TEST_F(ScoresLocation, TheFirstCopyReadsTheShippedTableWithTheUsualGuards)
{
    ASSERT_EQ(::chmod(QFile::encodeName(gameDir).constData(), 01777), 0);
    struct Case {
        const char *what;
        std::function<void(const QString &)> make;
    };
    const Case cases[] = {
        {"a FIFO", [](const QString &path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }},
        {"a link to /dev/zero", [](const QString &path) { ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(path).constData()), 0); }},
        {"a 50 MB file",
         [](const QString &path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(50 * 1024 * 1024));
         }},
        {"no file", [](const QString &) {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString shipped = gameDir + "scores.txt";
        QFile::remove(shipped);
        QFile::remove(playerDir + "scores.txt");
        c.make(shipped);
        auto change = std::async(std::launch::async, [&] {
            ScoresStore store;
            store.Open(gameDir, QString(), home);
            return store.TryChange([](const QStringList &table) { return table; });
        });
        if (change.wait_for(10s) != std::future_status::ready) {
            const int writer = ::open(QFile::encodeName(shipped).constData(), O_WRONLY | O_NONBLOCK);
            ::close(writer);
            FAIL() << "the change waited on the shipped table";
        }
        EXPECT_TRUE(change.get().saved.has_value());
        EXPECT_EQ(LoadTextLines(playerDir + "scores.txt"), DefaultScoreLines());
    }
    QFile::remove(gameDir + "scores.txt");
}

// The folder is held through byte-range locks on a lock file opened for
// reading and writing, the only kind NFS and CIFS carry out: another
// process's lock on that file, as such a server would see it, makes the
// folder busy.
TEST_F(ScoresLocation, TheFolderIsHeldByAByteRangeLockOnItsLockFile)
{
    ScoresStore store;
    store.Open(gameDir, QString(), home);
    const QString lockFile = gameDir + ".nagix-lock";
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(lockFile).constData(), &info), 0) << "made beside the table";
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0;
        lock.l_len = 1;
        const bool locked = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0;
        (void)!::write(ready[1], locked ? "y" : "n", 1);
        char byte = 0;
        (void)!::read(go[0], &byte, 1);
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    EXPECT_FALSE(store.TryChange([](const QStringList &table) { return table; }).saved) << "busy while the byte is locked";
    store.LeaveLine();
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    ::waitpid(other, nullptr, 0);
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        ::close(fd);
    EXPECT_TRUE(store.TryChange([](const QStringList &table) { return table; }).saved) << "free once it is released";

}

// A lock file in the game's own folder that cannot serve: the table is
// never moved elsewhere without a word. One message names the lock file
// and says what the game does; the game folder's table shows, and a
// change says it cannot be kept.
TEST_F(ScoresLocation, ALockFileThatCannotServeIsSaidAndTheTableStaysWhereItIs)
{
    const QString lock = gameDir + ".nagix-lock";
    const QByteArray lockPath = QFile::encodeName(lock);
    struct Case {
        const char *what;
        std::function<bool()> make; // false: the case means nothing for this user
        const char *said;
    };
    const Case cases[] = {
        {"a link", [&] { return ::symlink("/etc/passwd", lockPath.constData()) == 0; }, "lien symbolique"},
        {"a FIFO", [&] { return ::mkfifo(lockPath.constData(), 0600) == 0; }, "tube nommé"},
        {"a folder", [&] { return ::mkdir(lockPath.constData(), 0700) == 0; }, "dossier"},
        {"another user's file",
         [&] {
             writeBytes(lock, {});
             return ::geteuid() == 0 && ::chown(lockPath.constData(), AnotherUser, AnotherUser) == 0;
         },
         "un autre utilisateur"},
        // Root opens a file of mode 000 all the same: it serves then.
        {"mode 000",
         [&] {
             writeBytes(lock, {});
             return ::geteuid() != 0 && ::chmod(lockPath.constData(), 0) == 0;
         },
         "permission refusée"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(lockPath.constData());
        if (!c.make())
            continue;
        ScoresStore store;
        const QString opening = errorOf([&] { store.Open(gameDir, QString(), home); });
        EXPECT_TRUE(opening.contains(lock)) << opening.toStdString();
        EXPECT_TRUE(opening.contains(QString::fromUtf8(c.said))) << opening.toStdString();
        EXPECT_TRUE(opening.contains("ne pourront pas être gardés")) << "says what the game does";
        EXPECT_EQ(store.FilePath(), gameDir + "scores.txt") << "the table shown is the game folder's";
        EXPECT_FALSE(QFileInfo::exists(playerDir)) << "no other table is started";
        const QString change = errorOf([&] { (void)store.TryChange([](const QStringList &t) { return t; }); });
        EXPECT_TRUE(change.contains(lock)) << change.toStdString();
    }
    std::filesystem::remove_all(lockPath.constData());
}

// Every folder on the way to the table is opened from the one before it
// without following a link: a link planted in the middle of the way (in a
// home that another user could write into, or restored from elsewhere)
// sends nothing elsewhere; one message names it.
TEST_F(ScoresLocation, ALinkOnTheWayToTheDataFolderIsNotFollowed)
{
    ASSERT_EQ(::chmod(QFile::encodeName(gameDir).constData(), 01777), 0); // not the player's own
    const QString target = root.path() + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(home + "/.local").constData()), 0);
    ScoresStore store;
    const QString opening = errorOf([&] { store.Open(gameDir, QString(), home); });
    EXPECT_TRUE(opening.contains(home + "/.local/")) << opening.toStdString();
    EXPECT_TRUE(opening.contains("pas un vrai dossier")) << opening.toStdString();
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
        << "nothing made through the link";
}

// A folder on the way that everyone may write into, or that another user
// owns, is not trusted: what is inside could be swapped at any time.
TEST_F(ScoresLocation, AFolderOnTheWayThatOthersCouldChangeIsRefused)
{
    ASSERT_EQ(::chmod(QFile::encodeName(gameDir).constData(), 01777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0777), 0);
    ScoresStore store;
    const QString opening = errorOf([&] { store.Open(gameDir, QString(), home); });
    EXPECT_TRUE(opening.contains(home + "/")) << opening.toStdString();
    EXPECT_TRUE(opening.contains("ouvert à l'écriture de tous")) << opening.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home + "/.local")) << "nothing made there";
}

// HOME unset (a service manager, env -i): the account's own home from the
// password database, not "/".
TEST_F(ScoresLocation, WithoutHomeTheAccountsOwnHomeIsUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can try it as an account whose home is known and harmless";
    ASSERT_EQ(::chmod(QFile::encodeName(gameDir).constData(), 01777), 0);
    SetAppDirForTests(gameDir);
    const int status = AsAnotherPlayer(root.path(), [] {
        ::unsetenv("HOME");
        ::unsetenv("XDG_DATA_HOME");
        const passwd *account = ::getpwuid(::geteuid());
        if (!account || !account->pw_dir)
            return 10;
        const QString wanted = QString::fromLocal8Bit(account->pw_dir) + "/.local/share/nagix/";
        ScoresStore store;
        const QString opening = errorOf([&] { store.Open(); });
        if (!QFileInfo::exists(wanted) && !opening.contains(wanted))
            return 11; // neither there nor named
        return opening.contains("/.local/share/nagix/") && !opening.contains(wanted) ? 12 : 0;
    });
    SetAppDirForTests(QString());
    EXPECT_EQ(status, 0);
}
