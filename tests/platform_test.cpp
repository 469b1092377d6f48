#include "platform/AppDir.h"
#include "app/Application.h"
#include "platform/Bitmap.h"
#include "platform/Convert.h"
#include "platform/Errors.h"
#include "platform/FileName.h"
#include "platform/Font.h"
#include "platform/Keyboard.h"
#include "platform/System.h"
#include "platform/TextFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

namespace {
// Qt cannot name a folder whose name is not UTF-8 to remove it.
class RemovedAtTheEnd {
public:
    explicit RemovedAtTheEnd(std::filesystem::path path) : path_(std::move(path)) {}
    // Runs on every way out of a test, a failed ASSERT included. The error code overload is used
    // because an exception thrown from a destructor would end the program. Declare the guard after
    // the QTemporaryDir that holds the folder: it is then destroyed first, and Qt finds only names
    // it can remove.
    ~RemovedAtTheEnd()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the folder at the end of its own scope while the first guard's test
    // still used it.
    RemovedAtTheEnd(const RemovedAtTheEnd &) = delete;
    RemovedAtTheEnd &operator=(const RemovedAtTheEnd &) = delete;

private:
    // Kept as a filesystem path, which on Linux holds the bytes of the name as given, with no
    // conversion to text.
    std::filesystem::path path_;
};

// Opening with WriteOnly empties an existing file, so one name can serve a whole table of cases.
// No text mode is set, so line breaks reach the disk as given. The file is flushed and closed when
// the function returns, before the caller reads it, and it lasts only as long as the folder passed
// in.
QString writeBytes(const QTemporaryDir &dir, const char *name, const QByteArray &bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Catches PlatformError alone, so an exception of another type still fails the test. When nothing
// is thrown, the fixed answer holds neither a path nor a quoted value, and the caller's search in
// it fails as it should.
std::string messageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const PlatformError &error) {
        return error.what();
    }
    return "no error";
}
} // namespace

struct LineBreakCase {
    const char *what;
    QByteArray bytes;
    QStringList lines;
};

// Level, intro, instruction and score files come from any editor.
TEST(TextFiles, AcceptEveryKindOfLineBreakAndNeverInventALastEmptyLine)
{
    // CR LF counts as one break, while CR or LF alone counts as one too. In the case of empty
    // lines kept, the first CR LF ends "a", the second ends an empty line, the lone LF ends
    // another, and the last CR LF ends "b" without adding a fifth line. An empty file gives no
    // line at all, not one empty line.
    const LineBreakCase cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"no final break", "a\r\nb", {"a", "b"}},
        {"empty lines kept", "a\r\n\r\n\nb\r\n", {"a", "", "", "b"}},
        {"mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"empty file", "", {}},
    };
    QTemporaryDir dir;
    for (const LineBreakCase &c : cases)
        EXPECT_EQ(LoadTextLines(writeBytes(dir, "t.txt", c.bytes)), c.lines) << c.what;
}

TEST(TextFiles, KeepFrenchAccentsInWindows1252BothWays)
{
    QTemporaryDir dir;
    // The literal is cut after \xE9 because a hexadecimal escape takes every hex digit that
    // follows, and the "e" of "es" is one. Byte 80 is the euro sign in Windows-1252 but a control
    // character in Latin-1, so this line tells the two encodings apart.
    const QString path = writeBytes(dir, "fr.txt", "8 bits des ann\xE9" "es 80\r\nPr\xEAt ?\r\n\x80\r\n");
    const QStringList lines = LoadTextLines(path);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("8 bits des années 80"));
    EXPECT_EQ(lines[1], QStringLiteral("Prêt ?"));
    EXPECT_EQ(lines[2], QStringLiteral("€"));

    // Encoding ends every line with CR LF, the last one included, which gives back exactly the
    // bytes that were read.
    EXPECT_EQ(EncodeTextLines(lines), QByteArray("8 bits des ann\xE9" "es 80\r\nPr\xEAt ?\r\n\x80\r\n"));
}

TEST(TextFiles, ErrorsNameTheFullPathInFrench)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("nowhere.txt"));
    const std::string message = messageOf([&] { LoadTextLines(missing); });
    EXPECT_NE(message.find(missing.toStdString()), std::string::npos) << message;
    EXPECT_NE(message.find("introuvable"), std::string::npos) << "said in French: " << message;
}

// The value is compared only when the text is valid; the zeros of the refused texts mean nothing.
struct IntegerCase {
    const char *text;
    bool valid;
    int32_t value;
};

// The cause a message gives is the one the system gave: naming a folder
// whose name is not UTF-8 must not change it on the way.
TEST(TextFiles, AMissingFileInAFolderNamedInLatin1IsSaidMissing)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The folder name is put together as bytes, since E9 followed by "r" is not valid UTF-8 and
    // would not survive an ordinary trip through QString.
    const QByteArray folder = QFile::encodeName(root.path()) + "/h\xE9ros";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const RemovedAtTheEnd removed(folder.toStdString());
    // The first path lacks only the file, the second its folder as well. The system reports both
    // as not found, and the message must say so for both.
    for (const QString &path : {FileNameFromBytes(folder + "/L1.txt"), FileNameFromBytes(folder + "/absent/L1.txt")}) {
        std::string message;
        try {
            ReadDataFile(path, MaxTextFileBytes);
        } catch (const PlatformError &error) {
            message = error.what();
        }
        // The message carries the odd byte as four readable characters: a backslash, x, E and 9.
        EXPECT_NE(message.find("h\\xE9ros/"), std::string::npos) << message;
        EXPECT_NE(message.find(" : fichier ou dossier introuvable."), std::string::npos) << message;
    }
}

TEST(IntegerConversion, AcceptsOnlyWholeIntegerTexts)
{
    // Both $ and 0x introduce hexadecimal, and a sign may come before the prefix: "-$10" is -16.
    // Spaces are allowed in front but not behind. The limits are those of 32 bits: 2147483647
    // passes, and one more is an error rather than a wrapped value.
    const IntegerCase cases[] = {
        {"0", true, 0},
        {"50000", true, 50000},
        {"-42", true, -42},
        {"+7", true, 7},
        {"   12", true, 12},
        {"$1F", true, 31},
        {"0x10", true, 16},
        {"-$10", true, -16},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"12 ", false, 0},
        {"1 2", false, 0},
        {"12a", false, 0},
        {"abc", false, 0},
        {"$", false, 0},
        {"1.5", false, 0},
        {"=100", false, 0},
    };
    for (const IntegerCase &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        if (c.valid) {
            EXPECT_EQ(StrToInt(text), c.value) << c.text;
        } else {
            const std::string message = messageOf([&] { StrToInt(text); });
            // The refused text is quoted as it was given, spaces included, so an empty text leaves
            // two spaces between the quotation marks.
            EXPECT_NE(message.find("« " + std::string(c.text) + " »"), std::string::npos) << c.text << ": " << message;
        }
    }
}

// The game finds its files beside its executable, wherever it is started.
TEST(AppDirectory, IsTheExecutablesOwnFolderWithATrailingSlash)
{
    const QString dir = AppDir();
    EXPECT_TRUE(dir.endsWith(QLatin1Char('/')));
    // Compared in canonical form, so that a symbolic link in either path or the trailing slash
    // makes no difference.
    EXPECT_EQ(QFileInfo(dir).canonicalFilePath(), QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath());
    SetAppDirForTests(QStringLiteral("/tmp/fixture"));
    EXPECT_EQ(AppDir(), QStringLiteral("/tmp/fixture/"));
    // A null string drops the replacement. Without this step, later tests in the same process
    // would look for their files in the fixture folder.
    SetAppDirForTests(QString());
    EXPECT_EQ(AppDir(), dir);
}

// A file name is bytes: any of them, UTF-8 or not, comes back the same
// from the text the game carries, and reads in messages.
TEST(FileNames, AnyBytesComeBackTheSameAndReadInMessages)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        QString shown;
    };
    // Each byte that is not part of valid UTF-8 is shown on its own as \xHH. The cut sequence is
    // the first two of the euro sign's three bytes. C0 AF would be a slash written in two bytes,
    // ED B3 A9 would be the surrogate U+DCE9, and F4 90 80 80 would be U+110000, so a strict
    // decoder refuses all three.
    const Case cases[] = {
        {"UTF-8", "/home/zoé/jeux €/😀", QString::fromUtf8("/home/zoé/jeux €/😀")},
        {"Latin-1", "/home/zo\xE9/jeux", QStringLiteral("/home/zo\\xE9/jeux")},
        {"a cut sequence", "/a\xE2\x82", QStringLiteral("/a\\xE2\\x82")},
        {"an overlong slash", "/a\xC0\xAF" "b", QStringLiteral("/a\\xC0\\xAFb")},
        {"an encoded surrogate", "/\xED\xB3\xA9", QStringLiteral("/\\xED\\xB3\\xA9")},
        {"past U+10FFFF", "/\xF4\x90\x80\x80", QStringLiteral("/\\xF4\\x90\\x80\\x80")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = FileNameFromBytes(c.bytes);
        EXPECT_EQ(FileNameBytes(name), c.bytes);
        EXPECT_EQ(ShownFileName(name), c.shown);
        // The escaping must also work on a name set inside a sentence, leaving the words around it
        // alone.
        EXPECT_EQ(ShownFileName("Le fichier " + name + " manque."), "Le fichier " + c.shown + " manque.");
    }
}

// The game installed in a folder whose name is not UTF-8 (made on a Latin-1
// system, say) finds its files there, and names that folder when one is
// missing.
TEST(FileNames, AGameFolderNamedInLatin1FindsItsDataFiles)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QByteArray gameDir = QFile::encodeName(root.path()) + "/jeux/h\xE9ros/";
    const RemovedAtTheEnd removed(gameDir.toStdString());
    // Mkdir makes one level at a time, so the parent comes first. The seven bytes cut off are the
    // slash, the five bytes of the folder name and the final slash, which leaves the path ending
    // in "/jeux".
    ASSERT_EQ(::mkdir(gameDir.left(gameDir.size() - 7).constData(), 0700), 0);
    ASSERT_EQ(::mkdir(gameDir.constData(), 0700), 0);
    const auto copy = [&](const QString &from, const QByteArray &name) {
        const QByteArray bytes = [&] {
            QFile file(from);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        ASSERT_FALSE(bytes.isEmpty()) << from.toStdString();
        const QByteArray to = gameDir + name;
        // Written with system calls because the target name is raw bytes. The execute permission
        // is needed for the probe, and the descriptor is closed before any run because Linux
        // refuses to start a program that is still open for writing. O_EXCL makes a second copy to
        // the same name an error.
        const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL, 0755);
        ASSERT_GE(fd, 0) << to.toStdString();
        ASSERT_EQ(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
        ::close(fd);
    };
    copy(QStringLiteral(NAGIX_DATA_FOLDER_PROBE), "probe");
    copy(QStringLiteral(NAGIX_DATA_DIR "/L1.txt"), "L1.txt");
    // Started through a link of a plain name; the kernel still reports
    // the program's own path to it.
    const QString link = root.filePath(QStringLiteral("probe"));
    ASSERT_EQ(::symlink((gameDir + "probe").constData(), QFile::encodeName(link).constData()), 0);
    // Waits without a time limit, then returns the exit code with what the probe printed. It is
    // called twice, with the folder's contents changed in between.
    const auto run = [&] {
        QProcess probe;
        probe.start(link, {});
        EXPECT_TRUE(probe.waitForFinished(-1));
        return std::pair(probe.exitCode(), QString::fromUtf8(probe.readAllStandardOutput()));
    };

    // This run must come before toon_s.bmp is copied: the missing sheet is what makes the probe
    // exit with 1 and print the path it looked for.
    const auto [missingCode, missing] = run();
    EXPECT_EQ(missingCode, 1);
    EXPECT_TRUE(missing.contains(QFile::decodeName(QFile::encodeName(root.path())) + "/jeux/h\\xE9ros/toon_s.bmp"))
        << missing.toStdString();

    copy(QStringLiteral(NAGIX_DATA_DIR "/toon_s.bmp"), "toon_s.bmp");
    const auto [code, output] = run();
    EXPECT_EQ(code, 0) << output.toStdString();
}

TEST(Bitmaps, LoadingAMissingOrInvalidFileNamesIt)
{
    QTemporaryDir dir;
    Bitmap bitmap;
    const QString missing = dir.filePath(QStringLiteral("toon_s.bmp"));
    EXPECT_NE(messageOf([&] { bitmap.LoadFromFile(missing); }).find(missing.toStdString()), std::string::npos);
    // The file begins with the two letters of a bitmap but has no valid header after them, so it
    // must be refused for its contents, not for being absent.
    const QString broken = writeBytes(dir, "8bits.bmp", "BM this is not a picture");
    EXPECT_NE(messageOf([&] { bitmap.LoadFromFile(broken); }).find(broken.toStdString()), std::string::npos);
}

// Sheets of 24-bit pixels are read without Qt's reader: they must come out
// pixel for pixel as Qt reads them, rows stored either way up, rows padded
// or not, the shipped sheets included.
TEST(Bitmaps, TrueColourSheetsLoadAsQtReadsThem)
{
    QTemporaryDir dir;
    // Each colour channel depends on the position in its own way, so swapped channels, shifted
    // rows or a wrong row length show up as differences. Pixel (36, 4), for instance, is (252, 52,
    // 40).
    const auto bmp = [](int width, int height) {
        QImage picture(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                picture.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x + y) % 256));
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "BMP");
        return bytes;
    };
    // The same picture with its rows stored top-down: a negative height.
    const auto topDown = [](const QByteArray &bytes, int width, int height) {
        // Rows are rounded up to a multiple of four bytes. At 37 pixels, 888 + 31 divided by 32
        // gives 28, so 112 bytes: 111 of colour and one of padding. At 64 pixels the row is 192
        // bytes and needs no padding.
        const int rowBytes = (24 * width + 31) / 32 * 4;
        // The pixels follow a file header of 14 bytes and a picture header of 40.
        const int pixels = 54;
        QByteArray flipped = bytes;
        for (int row = 0; row < height; ++row)
            flipped.replace(pixels + row * rowBytes, rowBytes, bytes.mid(pixels + (height - 1 - row) * rowBytes, rowBytes));
        // The height is stored at byte 22, lowest byte first. For a height of 5 the negative value
        // is FFFFFFFB, written as FB FF FF FF.
        const quint32 negative = static_cast<quint32>(-height);
        for (int i = 0; i < 4; ++i)
            flipped[22 + i] = static_cast<char>((negative >> (8 * i)) & 0xFF);
        return flipped;
    };
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    std::vector<Case> cases = {
        {"rows a multiple of four bytes", bmp(64, 80)},
        {"padded rows", bmp(37, 5)},
        {"top-down", topDown(bmp(37, 5), 37, 5)},
    };
    for (const char *sheet : {"toon_s.bmp", "toon_t.bmp", "8bits.bmp"}) {
        QFile file(QStringLiteral(NAGIX_DATA_DIR "/") + QString::fromLatin1(sheet));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << sheet;
        cases.push_back({sheet, file.readAll()});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Makes sure that the case really holds 24-bit pixels, since another depth would not test
        // what is meant here. The length is given because the second byte is zero and would
        // otherwise end the text.
        ASSERT_EQ(c.bytes.mid(28, 2), QByteArray("\x18\x00", 2)) << "24 bits a pixel";
        // Converted to the format the loader is expected to give, because QImage treats pictures
        // of different formats as unequal.
        QImage expected = QImage::fromData(c.bytes, "BMP").convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(expected.isNull());
        Bitmap bitmap;
        bitmap.LoadFromFile(writeBytes(dir, "sheet.bmp", c.bytes));
        EXPECT_EQ(bitmap.Image().format(), QImage::Format_RGB32);
        EXPECT_TRUE(bitmap.Image() == expected);
    }
}

// A damaged sheet would load as a success with black rows: a file cut
// short, pixels said to lie past its end or inside its headers, or a
// picture smaller than its tiles need, is an error naming the file, and the
// picture keeps what it held.
TEST(Bitmaps, DamagedOrTooSmallSheetsAreErrorsNamingThem)
{
    QTemporaryDir dir;
    const auto bmp = [](int width, int height) {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(qRgb(10, 200, 30));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "BMP");
        return bytes;
    };
    // Rewrites the four bytes at 10 that say where the pixels start, lowest byte first. The bytes
    // come in by value, so the good sheet stays intact for the other cases.
    const auto withPixelOffset = [](QByteArray bytes, quint32 offset) {
        for (int i = 0; i < 4; ++i)
            bytes[10 + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
        return bytes;
    };
    const QByteArray good = bmp(64, 80);
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    // A row of 64 pixels takes 192 bytes, which is the 64 * 3 cut off in the first case. An offset
    // equal to the file size leaves no pixel to read, and 20 falls before the headers end at 54.
    // The last two are valid pictures, refused only for being under the 64 x 80 asked for.
    const Case cases[] = {
        {"cut short by a row", good.left(good.size() - 64 * 3)},
        {"cut short by a byte", good.left(good.size() - 1)},
        {"pixels past the end", withPixelOffset(good, static_cast<quint32>(good.size()))},
        {"pixels inside the headers", withPixelOffset(good, 20)},
        {"a 1 x 1 picture", bmp(1, 1)},
        {"one column short", bmp(63, 80)},
    };
    // One object serves all the cases, so each failed load is also checked for leaving the good
    // picture in place.
    Bitmap sheet;
    const QString goodPath = writeBytes(dir, "good.bmp", good);
    sheet.LoadFromFile(goodPath, QSize(64, 80));
    ASSERT_EQ(sheet.Image().size(), QSize(64, 80));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = writeBytes(dir, "8bits.bmp", c.bytes);
        const std::string message = messageOf([&] { sheet.LoadFromFile(path, QSize(64, 80)); });
        EXPECT_NE(message.find(path.toStdString()), std::string::npos) << message;
        EXPECT_EQ(sheet.Image().size(), QSize(64, 80)) << "the picture keeps what it held";
        EXPECT_EQ(sheet.Image().pixel(0, 79), qRgb(10, 200, 30));
    }
    sheet.LoadFromFile(writeBytes(dir, "larger.bmp", bmp(70, 90)), QSize(64, 80));
    EXPECT_EQ(sheet.Image().size(), QSize(70, 90)) << "a larger picture is fine";
}

// A tile copied from outside a small sheet comes out black and nothing is
// written outside the picture.
TEST(Bitmaps, CopyOutsideTheSourceGivesBlackAndStaysInsideTheTarget)
{
    QImage source(16, 16, QImage::Format_RGB32);
    source.fill(qRgb(200, 10, 10));
    Bitmap target;
    target.SetSize(32, 32);
    target.canvas().BrushColor = clWhite;
    target.canvas().FillRect(QRect(0, 0, 32, 32));
    // Target pixel (x, y) takes source pixel (x + 8, y - 8), so only the lower left quarter of the
    // tile lies inside the source. The target was painted white first, so black there can only
    // come from the copy.
    target.canvas().CopyRect(QRect(0, 0, 16, 16), source, QRect(8, -8, 16, 16));
    EXPECT_EQ(target.Image().pixel(0, 0), qRgb(0, 0, 0));          // source row -8
    EXPECT_EQ(target.Image().pixel(0, 8), qRgb(200, 10, 10));      // source (8, 0)
    EXPECT_EQ(target.Image().pixel(8, 8), qRgb(0, 0, 0));          // source column 16
    // This tile runs to column and row 39 of a target that ends at 31. The part that fits is still
    // drawn: (31, 31) takes source (7, 7).
    target.canvas().CopyRect(QRect(24, 24, 16, 16), source, QRect(0, 0, 16, 16));
    EXPECT_EQ(target.Image().pixel(31, 31), qRgb(200, 10, 10));
    EXPECT_EQ(target.Image().size(), QSize(32, 32));
}

TEST(Fonts, MissingWindowsFamiliesFallBackToAFixedFontOfTheSameHeight)
{
    // A positive height is that of the whole cell, so the font may come out a little smaller, here
    // 14 to 16 pixels. A negative one, as in -19 below, is the pixel size itself and is met
    // exactly.
    const QFont cell = MakeFont(QStringLiteral("Lucida Console"), 16, true);
    EXPECT_TRUE(QFontInfo(cell).fixedPitch());
    EXPECT_TRUE(cell.bold());
    EXPECT_LE(QFontMetrics(cell).height(), 16);
    EXPECT_GE(QFontMetrics(cell).height(), 14);
    const QFont panel = MakeFont(QStringLiteral("Terminal"), -19, true);
    EXPECT_EQ(panel.pixelSize(), 19);
    EXPECT_TRUE(QFontInfo(panel).fixedPitch());
}

// A cell height asked for gets the largest pixel size whose cell fits it,
// whether the sizes are tried on the font itself or on a font of the same
// face made before at another size (as the panel's font is).
TEST(Fonts, TheLargestSizeWhoseCellFitsIsChosenWithOrWithoutAFontOfTheSameFace)
{
    const QFont panel = MakeFont(QStringLiteral("Terminal"), -19, true);
    const QFont regular = MakeFont(QStringLiteral("Terminal"), -19, false);
    for (int height = 6; height <= 30; ++height) {
        for (const QFont *sameFace : {static_cast<const QFont *>(nullptr), &panel, &regular}) {
            for (const bool bold : {true, false}) {
                SCOPED_TRACE(testing::Message() << height << " pixels, bold " << bold << ", face "
                                                << (sameFace ? sameFace->bold() ? "bold" : "regular" : "none"));
                // The earlier font is handed over only when its weight matches the one asked for;
                // otherwise the call is made without one.
                const QFont font = MakeFont(QStringLiteral("Lucida Console"), height, bold,
                                            sameFace && sameFace->bold() == bold ? sameFace : nullptr);
                EXPECT_EQ(font.bold(), bold);
                EXPECT_LE(QFontMetrics(font).height(), height);
                QFont larger = font;
                larger.setPixelSize(font.pixelSize() + 1);
                // One pixel more must overflow the cell, which proves that no larger size was
                // passed over. A font whose pixel size already equals the height is not put to
                // this check.
                if (font.pixelSize() < height) {
                    EXPECT_GT(QFontMetrics(larger).height(), height) << "size " << font.pixelSize();
                }
            }
        }
    }
}

// Qt only reports key events; the game asks "is Escape down now" and drops
// turn keys that were waiting when a turn was taken.
TEST(Keyboard, KeyStateFollowsPressAndReleaseAndIgnoresAutoRepeatReleases)
{
    Keyboard keyboard;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The last argument marks the release as auto-repeat, which Qt sends while the key is still
    // held.
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    keyboard.FilterKeyEvent(&press);
    EXPECT_TRUE(keyboard.KeyStateDown(VK_ESCAPE));
    keyboard.FilterKeyEvent(&repeatRelease);
    EXPECT_TRUE(keyboard.KeyStateDown(VK_ESCAPE)) << "held down while it repeats";
    keyboard.FilterKeyEvent(&release);
    EXPECT_FALSE(keyboard.KeyStateDown(VK_ESCAPE));
    EXPECT_FALSE(keyboard.KeyStateDown(VK_LEFT));
}

TEST(Keyboard, TurnKeysStampedBeforeAFlushAreDropped)
{
    Keyboard keyboard;
    // Read before the flush is marked, so the flush is never earlier than this time: a stamp 5 ms
    // before it is older than the flush, and one 1000 ms after it is newer.
    const uint32_t now = MonotonicMilliseconds();
    // Returns what the filter answers: true means the key is dropped, false that it goes on to the
    // game. The stamp is set by hand because an event built in code has none.
    auto arrowAt = [&keyboard](Qt::Key key, unsigned long stamp) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        event.setTimestamp(stamp);
        return keyboard.FilterKeyEvent(&event);
    };
    keyboard.MarkKeyFlush();
    EXPECT_TRUE(arrowAt(Qt::Key_Left, now - 5)) << "waiting before the flush";
    EXPECT_FALSE(arrowAt(Qt::Key_Left, now + 1000)) << "pressed after the flush";
    EXPECT_FALSE(arrowAt(Qt::Key_Escape, now - 5)) << "only turn keys are dropped";
    EXPECT_FALSE(arrowAt(Qt::Key_Up, 0)) << "no stamp: never dropped";
    EXPECT_FALSE(arrowAt(Qt::Key_Up, now - 60000)) << "a stamp from another clock is not trusted";
}
