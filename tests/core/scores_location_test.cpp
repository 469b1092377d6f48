// Where the hall of fame is kept, and the first copy of the shipped table
// into the player's own folder.

#include "halloffame/ScoresLocation.h"
#include "halloffame/ScoresStore.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <future>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

// A game folder holding the shipped table, and a player's data folder that
// does not exist yet.
class ScoresLocation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(gameDir));
        writeBytes(gameDir + "scores.txt", ShippedTable);
    }

    QTemporaryDir root;
    const QString gameDir = root.path() + "/game/lib/nagix/";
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
// not keep root's scores there: the place and the owner decide, not the
// permission to write.
TEST_F(ScoresLocation, OnlyAGameFolderOfThePlayersOwnOutsideTheSystemKeepsTheScores)
{
    EXPECT_TRUE(GameFolderIsPlayers(gameDir)) << "a build or an install in the player's own folders";
    EXPECT_FALSE(GameFolderIsPlayers(root.path() + "/missing/"));
    ASSERT_EQ(::chmod(QFile::encodeName(gameDir).constData(), 01777), 0);
    EXPECT_FALSE(GameFolderIsPlayers(gameDir)) << "a folder everyone writes into is nobody's own";
    ASSERT_EQ(::chmod(QFile::encodeName(gameDir).constData(), 0755), 0);
    if (::geteuid() == 0) {
        EXPECT_FALSE(GameFolderIsPlayers("/usr/lib/")) << "root's own, but installed for everyone";
        ASSERT_EQ(::chown(QFile::encodeName(gameDir).constData(), 65534, 65534), 0);
        EXPECT_FALSE(GameFolderIsPlayers(gameDir)) << "another user's folder";
    }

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
    EXPECT_EQ(ScoresFolderFor("/usr/lib/nagix/", false, "/home/ann/.local/share/nagix/"),
              "/home/ann/.local/share/nagix/");
    EXPECT_EQ(ScoresFolderFor(gameDir, true, playerDir), gameDir);
}

// The player's own copy starts as the shipped table and is never replaced
// by it afterwards; the shipped table is never written.
TEST_F(ScoresLocation, ThePlayersCopyStartsAsTheShippedTableOnce)
{
    ScoresStore store;
    store.Open(gameDir, playerDir);
    EXPECT_EQ(readBytes(playerDir + "scores.txt"), ShippedTable);
    EXPECT_EQ(store.FilePath(), playerDir + "scores.txt");

    store.Change([](const QStringList &) { return QStringList{"Ann=99999"}; });
    ScoresStore again;
    again.Open(gameDir, playerDir);
    EXPECT_EQ(again.Read(), QStringList{"Ann=99999"});
    EXPECT_EQ(readBytes(gameDir + "scores.txt"), ShippedTable) << "the shipped table is left as it was";
}

// A player's folder that cannot be made is said once, by name; the shipped
// table still shows, and a change says that it cannot be kept.
TEST_F(ScoresLocation, AFolderThatCannotBeMadeIsSaidOnceAndTheShippedTableShows)
{
    writeBytes(root.path() + "/blocked", "a file where a folder should be");
    const QString blockedDir = root.path() + "/blocked/nagix/";
    ScoresStore store;
    const QString opening = errorOf([&] { store.Open(gameDir, blockedDir); });
    EXPECT_TRUE(opening.contains(blockedDir)) << opening.toStdString();
    EXPECT_TRUE(opening.contains("Impossible de créer le dossier")) << opening.toStdString();
    EXPECT_TRUE(opening.contains("livré avec le jeu est affiché")) << "says what the game does next";

    EXPECT_EQ(store.Read(), (QStringList{"Nagix=50000", "Nagix=40000"}));
    const QString change = errorOf([&] { store.Change([](const QStringList &t) { return t; }); });
    EXPECT_TRUE(change.contains("ne peut pas être gardé")) << change.toStdString();
    EXPECT_TRUE(change.contains(blockedDir)) << change.toStdString();
}

// The shipped table is read with the guards of every data file: a FIFO
// never blocks start-up, a link to /dev/zero or a huge file is refused; no
// copy is made of any of them.
TEST_F(ScoresLocation, TheFirstCopyReadsTheShippedTableWithTheUsualGuards)
{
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
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString shipped = gameDir + "scores.txt";
        QFile::remove(shipped);
        c.make(shipped);
        auto opening = std::async(std::launch::async, [&] {
            ScoresStore store;
            return errorOf([&] { store.Open(gameDir, playerDir); });
        });
        if (opening.wait_for(2s) != std::future_status::ready) {
            const int writer = ::open(QFile::encodeName(shipped).constData(), O_WRONLY | O_NONBLOCK);
            ::close(writer);
            FAIL() << "start-up waited on the shipped table";
        }
        const QString message = opening.get();
        EXPECT_TRUE(message.contains(shipped)) << message.toStdString();
        EXPECT_TRUE(message.contains(playerDir)) << message.toStdString();
        EXPECT_FALSE(QFileInfo::exists(playerDir + "scores.txt")) << "no copy is made";
    }
}

// A full disk during the first copy commits nothing: the error names the
// folder, the shipped table shows, and the next start copies it.
TEST_F(ScoresLocation, AFirstCopyOnAFullDiskLeavesNothingAndIsTriedAgain)
{
    QString message;
    {
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit full = old;
        full.rlim_cur = 8;
        ::setrlimit(RLIMIT_FSIZE, &full);
        ScoresStore store;
        message = errorOf([&] { store.Open(gameDir, playerDir); });
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(store.Read(), (QStringList{"Nagix=50000", "Nagix=40000"})) << "the shipped table shows";
    }
    EXPECT_TRUE(message.contains(playerDir)) << message.toStdString();
    EXPECT_TRUE(message.contains("disque")) << message.toStdString();
    EXPECT_TRUE(message.contains("réessaiera")) << message.toStdString();
    EXPECT_EQ(QDir(playerDir).entryList(QDir::Files | QDir::Hidden), QStringList()) << "nothing half-written";

    ScoresStore next;
    next.Open(gameDir, playerDir);
    EXPECT_EQ(readBytes(playerDir + "scores.txt"), ShippedTable);
}
