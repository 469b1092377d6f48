/*
 * Makes the window icon from a picture file while keeping only its size in memory. GameIcon reads
 * the size from the header and hands it to an icon engine, which reads and decodes the file again
 * whenever a pixmap is requested.
 */
#include "app/GameIcon.h"

#include "platform/AppDir.h"
#include "platform/Bitmap.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

#include <QBuffer>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

namespace {
QString iconFile()
{
    return AppDirFile(QStringLiteral("nagix.png"));
}

// The file's bytes; empty when it cannot be read.
QByteArray iconBytes()
{
    try {
        return ReadDataFile(iconFile(), MaxPictureFileBytes);
    } catch (const PlatformError &) {
        return {};
    }
}

// The picture's size, read from the file's header alone.
QSize pictureSize(QByteArray bytes)
{
    // The buffer works on the by-value parameter, which outlives both it and the reader.
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "PNG");
    return reader.size();
}

class IconFromFile final : public QIconEngine {
public:
    explicit IconFromFile(QSize size) : size_(size) {}

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        QPixmap picture;
        // A file that can no longer be read or decoded gives a null pixmap. A picture of another
        // shape comes out smaller than requested on one side, as its proportions are kept.
        if (!picture.loadFromData(iconBytes(), "PNG") || picture.size() == size)
            return picture;
        return picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // Never larger than the file's picture: with a 64 x 64 file, a request for 256 x 256 gives
        // 64 x 64, and one for 32 x 48 gives 32 x 32.
        return size_.scaled(size.boundedTo(size_), Qt::KeepAspectRatio);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {size_}; }
    bool isNull() override { return size_.isEmpty(); }
    QIconEngine *clone() const override { return new IconFromFile(size_); } // the icon owns it
    QString key() const override { return QStringLiteral("IconFromFile"); }

private:
    QSize size_; // the file's, when the icon was made
};
} // namespace

QIcon GameIcon()
{
    const QSize size = pictureSize(iconBytes());
    // An unreadable file arrives here as empty bytes and so as an invalid size; the result is then
    // a null icon.
    if (!size.isValid() || size.isEmpty())
        return {};
    return QIcon(new IconFromFile(size)); // the icon owns its engine
}
