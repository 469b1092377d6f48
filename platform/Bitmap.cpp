#include "platform/Bitmap.h"

#include "platform/Errors.h"
#include "platform/Font.h"
#include "platform/TextFile.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>

#include <cstdlib>

namespace {
constexpr QImage::Format PictureFormat = QImage::Format_RGB32;

// Tile sheets are a few kilobytes; no valid one comes near these.
constexpr qint64 MaxPictureFileBytes = 4 * 1024 * 1024;
constexpr int MaxPictureMegabytes = 16;

quint32 littleEndian(const QByteArray &bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Whether the pixels a BMP file's headers announce all lie in the file,
// after its headers: the picture reader would otherwise fill what is
// missing with black and call it a success.
bool bmpPixelsLieInFile(const QByteArray &bytes)
{
    constexpr qsizetype FileHeaderSize = 14;
    constexpr qsizetype CoreHeaderSize = 12; // the old OS/2 header
    if (bytes.size() < FileHeaderSize + CoreHeaderSize)
        return false;
    const qint64 pixelOffset = littleEndian(bytes, 10, 4);
    const qint64 headerSize = littleEndian(bytes, 14, 4);
    if (headerSize < CoreHeaderSize || FileHeaderSize + headerSize > bytes.size())
        return false;
    constexpr qsizetype InfoHeaderSize = 40;
    constexpr quint32 Uncompressed = 0;
    constexpr quint32 BitFields = 3;
    qint64 width = 0;
    qint64 height = 0;
    qint64 bitsPerPixel = 0;
    quint32 compression = Uncompressed;
    qint64 coloursUsed = 0;
    if (headerSize == CoreHeaderSize) {
        width = littleEndian(bytes, 18, 2);
        height = littleEndian(bytes, 20, 2);
        bitsPerPixel = littleEndian(bytes, 24, 2);
    } else {
        if (headerSize < InfoHeaderSize)
            return false;
        width = static_cast<qint32>(littleEndian(bytes, 18, 4));
        height = static_cast<qint32>(littleEndian(bytes, 22, 4));
        bitsPerPixel = littleEndian(bytes, 28, 2);
        compression = littleEndian(bytes, 30, 4);
        coloursUsed = littleEndian(bytes, 46, 4);
    }
    // The pixels follow the headers, the colour masks and the palette.
    qint64 firstPixel = FileHeaderSize + headerSize;
    if (compression == BitFields && headerSize == InfoHeaderSize)
        firstPixel += 12;
    if (bitsPerPixel >= 1 && bitsPerPixel <= 8) {
        const qint64 paletteSize = coloursUsed > 0 ? std::min(coloursUsed, qint64(1) << bitsPerPixel)
                                                   : qint64(1) << bitsPerPixel;
        firstPixel += paletteSize * (headerSize == CoreHeaderSize ? 3 : 4);
    }
    if (pixelOffset < firstPixel || pixelOffset >= bytes.size())
        return false;
    if (compression != Uncompressed && compression != BitFields)
        return true; // run-length coded: its length is known only by decoding
    const qint64 rowBytes = (bitsPerPixel * std::abs(width) + 31) / 32 * 4;
    if (rowBytes > bytes.size())
        return false;
    return pixelOffset + rowBytes * std::abs(height) <= bytes.size();
}

QRgb toRgb(TColor color)
{
    return ToQColor(color).rgb();
}
} // namespace

TCanvas::TCanvas(QImage &target) : target_(target)
{
    SetFont(QStringLiteral("Tahoma"), 13, false);
}

void TCanvas::SetFont(const QString &name, int height, bool bold)
{
    font_ = MakeFont(name, height, bold);
}

void TCanvas::changed()
{
    if (OnChange)
        OnChange();
}

void TCanvas::FillRect(const QRect &rect)
{
    const QRect area = rect.intersected(target_.rect());
    const QRgb pixel = toRgb(BrushColor);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(target_.scanLine(y));
        std::fill(line + area.left(), line + area.left() + area.width(), pixel);
    }
    changed();
}

void TCanvas::CopyRect(const QRect &dest, const QImage &source, const QRect &sourceRect)
{
    const QRect area = dest.intersected(target_.rect());
    const QPoint offset = sourceRect.topLeft() - dest.topLeft();
    const QRect available = source.rect();
    const bool fast = source.format() == PictureFormat || source.format() == QImage::Format_ARGB32;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(target_.scanLine(y));
        const int sy = y + offset.y();
        for (int x = area.left(); x <= area.right(); ++x) {
            const int sx = x + offset.x();
            QRgb pixel = qRgb(0, 0, 0);
            if (available.contains(sx, sy)) {
                pixel = fast ? reinterpret_cast<const QRgb *>(source.constScanLine(sy))[sx]
                             : source.pixel(sx, sy);
            }
            line[x] = pixel | 0xFF000000u;
        }
    }
    changed();
}

void TCanvas::Draw(int x, int y, const QImage &picture)
{
    {
        QPainter painter(&target_);
        painter.drawImage(x, y, picture);
    }
    changed();
}

void TCanvas::TextOut(int x, int y, const QString &text)
{
    {
        QPainter painter(&target_);
        const QFontMetrics metrics(font_);
        painter.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), ToQColor(BrushColor));
        painter.setFont(font_);
        painter.setPen(ToQColor(FontColor));
        painter.drawText(x, y + metrics.ascent(), text);
    }
    changed();
}

int TCanvas::TextWidth(const QString &text) const
{
    return QFontMetrics(font_).horizontalAdvance(text);
}

int TCanvas::TextHeight() const
{
    return QFontMetrics(font_).height();
}

TBitmap::TBitmap() : canvas_(image_) {}

void TBitmap::LoadFromFile(const QString &path, QSize minimum)
{
    QByteArray bytes = ReadDataFile(path, MaxPictureFileBytes);
    if (!bmpPixelsLieInFile(bytes))
        throw EPlatformError("Bitmap image is not valid: " + path.toStdString()
                             + ". The file is damaged: its pixels are not all in it.");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    reader.setAllocationLimit(MaxPictureMegabytes);
    QImage loaded = reader.read();
    if (loaded.isNull())
        throw EPlatformError("Bitmap image is not valid: " + path.toStdString());
    if (loaded.width() < minimum.width() || loaded.height() < minimum.height())
        throw EPlatformError("Bitmap image is too small: " + path.toStdString() + " is "
                             + std::to_string(loaded.width()) + " x " + std::to_string(loaded.height())
                             + " pixels, its tiles need " + std::to_string(minimum.width()) + " x "
                             + std::to_string(minimum.height()) + ".");
    image_ = loaded.convertToFormat(PictureFormat);
}

void TBitmap::SetSize(int width, int height)
{
    QImage sized(width, height, PictureFormat);
    sized.fill(Qt::white);
    QPainter painter(&sized);
    painter.drawImage(0, 0, image_);
    painter.end();
    image_ = sized;
}
