// The window's icon is the picture of "nagix.png", read from the file
// when the window system asks for it, never held by the game.

#include "app/GameIcon.h"

#include "platform/AppDir.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

class GameIconTest : public ::testing::Test {
protected:
    void SetUp() override { SetAppDirForTests(dir.path() + QLatin1Char('/')); }
    void TearDown() override { SetAppDirForTests(QString()); }

    // A 256 x 256 icon file of one colour with a different corner pixel.
    void WriteIcon(QColor colour) const
    {
        QImage picture(256, 256, QImage::Format_ARGB32);
        picture.fill(colour);
        picture.setPixel(0, 0, qRgba(1, 2, 3, 255));
        ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("nagix.png")), "PNG"));
    }
    static QImage Shown(const QIcon &icon, int side)
    {
        return icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
    }

    QTemporaryDir dir;
};

TEST_F(GameIconTest, ShowsTheFilesPictureAsItIsWhenAsked)
{
    WriteIcon(Qt::darkGreen);
    const QIcon icon = GameIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(256, 256)});
    const QImage shown = Shown(icon, 256);
    EXPECT_EQ(shown, QImage(dir.filePath(QStringLiteral("nagix.png"))).convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(Shown(icon, 48).size(), QSize(48, 48));
    EXPECT_EQ(QColor(Shown(icon, 48).pixel(24, 24)), QColor(Qt::darkGreen));

    // Nothing of the picture is kept: a new file shows at the next request.
    WriteIcon(Qt::yellow);
    EXPECT_EQ(QColor(Shown(icon, 256).pixel(128, 128)), QColor(Qt::yellow));
}

TEST_F(GameIconTest, NoIconWhenTheFileIsMissingOrDamaged)
{
    EXPECT_TRUE(GameIcon().isNull()) << "missing";
    QFile file(dir.filePath(QStringLiteral("nagix.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1a\n not a picture");
    file.close();
    EXPECT_TRUE(GameIcon().isNull()) << "damaged";
}

} // namespace
