#include "platform/Bitmap.h"

#include "platform/Errors.h"
#include "platform/FileName.h"
#include "platform/SharedFont.h"
#include "platform/Font.h"
#include "platform/TextFile.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <utility>
#include <cstdlib>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
constexpr QImage::Format PictureFormat = QImage::Format_RGB32;

constexpr QRgb Opaque = 0xFF000000u;
// Tile sheets are a few kilobytes; no valid one comes near this.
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

// The picture of an uncompressed 24-bit BMP file whose pixels all lie in
// it, as every tile sheet is, read straight into the format it is drawn in;
// a null picture for any other kind of file, left to Qt's reader. Qt's reader
// takes some forty instructions a pixel for what this does in a few.
QImage readTrueColourBmp(const QByteArray &bytes)
{
    constexpr qsizetype InfoHeaderSize = 40;
    if (bytes.size() < 14 + InfoHeaderSize || littleEndian(bytes, 14, 4) < InfoHeaderSize ||
        littleEndian(bytes, 28, 2) != 24 || littleEndian(bytes, 30, 4) != 0)
        return {};
    const qint64 width = static_cast<qint32>(littleEndian(bytes, 18, 4));
    const qint64 height = static_cast<qint32>(littleEndian(bytes, 22, 4));
    const qint64 rows = std::abs(height);
    if (width <= 0 || rows == 0 || width * rows * 4 > qint64(MaxPictureMegabytes) * 1024 * 1024)
        return {};
    const qint64 rowBytes = (24 * width + 31) / 32 * 4;
    const qint64 pixelOffset = littleEndian(bytes, 10, 4);
    if (pixelOffset + rowBytes * rows > bytes.size())
        return {};
    QImage picture(static_cast<int>(width), static_cast<int>(rows), PictureFormat);
    const auto *file = reinterpret_cast<const uchar *>(bytes.constData());
    for (qint64 row = 0; row < rows; ++row) {
        // Rows are stored bottom-up unless the height is negative.
        const uchar *from = file + pixelOffset + rowBytes * (height > 0 ? rows - 1 - row : row);
        auto *to = reinterpret_cast<QRgb *>(picture.scanLine(static_cast<int>(row)));
        for (qint64 x = 0; x < width; ++x, from += 3)
            to[x] = qRgb(from[2], from[1], from[0]);
    }
    return picture;
}

QRgb toRgb(Color color)
{
    return ToQColor(color).rgb();
}

// to[x] = from[x] | Opaque for x < count, four pixels at a time where the
// processor allows: a style switch copies close to two thousand tiles.
void copyOpaque(QRgb *to, const QRgb *from, int count)
{
    QRgb *const end = to + count;
#ifdef __SSE2__
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(Opaque));
    for (; end - to >= 4; to += 4, from += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to), _mm_or_si128(pixels, alpha));
    }
#endif
    for (; to < end; ++to, ++from)
        *to = *from | Opaque;
}

void fillRow(QRgb *to, int count, QRgb pixel)
{
    int x = 0;
#ifdef __SSE2__
    const __m128i pixels = _mm_set1_epi32(static_cast<int>(pixel));
    for (; x + 4 <= count; x += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + x), pixels);
#endif
    for (; x < count; ++x)
        to[x] = pixel;
}

// One row of an opaque copy: to[x] takes from[start + x]; the pixels left
// of `first` or from `end` on lie outside the source and come out black.
void copyRow(QRgb *to, const QRgb *from, int start, int width, int first, int end)
{
    fillRow(to, first, qRgb(0, 0, 0));
    copyOpaque(to + first, from + start + first, end - first);
    fillRow(to + end, width - end, qRgb(0, 0, 0));
}
} // namespace

Canvas::Canvas(QImage &target) : target_(target) {}

void Canvas::SetFont(const QString &name, int height, bool bold)
{
    font_ = &SharedFont(name, height, bold);
}

const QFont &Canvas::Font() const
{
    return font_ ? *font_ : SharedFont(QStringLiteral("Tahoma"), 13, false);
}

void Canvas::changed(const QRect &area)
{
    ++version_;
    // A step changes a handful of cells far apart (head, neck, tail): each
    // goes to the screen on its own. Past a few dozen pieces, as in a redraw
    // of the whole field, one rectangle is cheaper to keep and to send.
    constexpr std::size_t MostPieces = 32;
    changedBounds_ |= area;
    if (!manyChanges_) {
        manyChanges_ = changedPieces_.size() == MostPieces;
        if (manyChanges_)
            changedPieces_.clear();
        else
            changedPieces_.push_back(area);
    }
    if (OnChange)
        OnChange(area);
}

QRegion Canvas::TakeChangedArea()
{
    QRegion area;
    if (manyChanges_)
        area = changedBounds_;
    // Top to bottom, left to right, each piece mostly joins the region at
    // its end, which costs a region next to nothing.
    std::sort(changedPieces_.begin(), changedPieces_.end(), [](const QRect &a, const QRect &b) {
        return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
    });
    for (const QRect &piece : changedPieces_)
        area += piece;
    changedPieces_.clear();
    changedBounds_ = QRect();
    manyChanges_ = false;
    return area;
}

void Canvas::Replaced()
{
    changed(target_.rect());
}

void Canvas::FillRect(const QRect &rect)
{
    const QRect area = rect.intersected(target_.rect());
    if (area.isEmpty())
        return;
    const QRgb pixel = toRgb(BrushColor);
    uchar *bits = target_.bits();
    const qsizetype pitch = target_.bytesPerLine();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(bits + y * pitch) + area.left();
        fillRow(line, area.width(), pixel);
    }
    changed(area);
}

// Clipped once per rectangle, then copied row by row; the source's rows are
// read in place when it is a 32-bit picture, as every tile sheet is.
void Canvas::CopyRect(const QRect &dest, const QImage &source, const QRect &sourceRect)
{
    const QRect area = dest.intersected(target_.rect());
    if (area.isEmpty())
        return;
    const QPoint offset = sourceRect.topLeft() - dest.topLeft();
    const bool direct = source.format() == PictureFormat || source.format() == QImage::Format_ARGB32;
    const QImage converted = direct || source.isNull() ? QImage() : source.convertToFormat(PictureFormat);
    const QImage &rows = direct ? source : converted;
    // Columns of the area whose source pixels lie inside the source picture.
    const int start = area.left() + offset.x();
    const int first = std::clamp(-start, 0, area.width());
    const int end = std::clamp(source.width() - start, first, area.width());

    // The intro's background alone is a thousand tiles: nothing is asked of
    // either picture inside the loop.
    const int width = area.width();
    const int sourceHeight = source.height();
    const bool wholeRows = first == 0 && end == width;
    const uchar *from = rows.constBits();
    const qsizetype fromPitch = rows.bytesPerLine();
    const qsizetype pitch = target_.bytesPerLine();
    uchar *to = target_.bits() + area.top() * pitch + area.left() * qsizetype(sizeof(QRgb));
    for (int sy = area.top() + offset.y(); sy <= area.bottom() + offset.y(); ++sy, to += pitch) {
        auto *row = reinterpret_cast<QRgb *>(to);
        if (sy < 0 || sy >= sourceHeight)
            fillRow(row, width, qRgb(0, 0, 0));
        else if (wholeRows)
            copyOpaque(row, reinterpret_cast<const QRgb *>(from + sy * fromPitch) + start, width);
        else
            copyRow(row, reinterpret_cast<const QRgb *>(from + sy * fromPitch), start, width, first, end);
    }
    changed(area);
}

void Canvas::Draw(int x, int y, const QImage &picture)
{
    if (x == 0 && y == 0 && picture.constBits() == target_.constBits())
        return;
    // Copied row by row: Qt's painter would hand a picture this tall to its
    // thread pool.
    CopyRect(QRect(QPoint(x, y), picture.size()), picture, picture.rect());
}

void Canvas::CopySpans(const QPoint &to, const QImage &source, const std::vector<RowSpan> &spans)
{
    if (source.depth() != 32)
        return;
    const QRect picture = target_.rect();
    const QRect from = source.rect();
    uchar *bits = target_.bits();
    const qsizetype pitch = target_.bytesPerLine();
    if (picture.contains(from.translated(to))) {
        // All inside: no span needs clipping, and what changed is at most
        // the source's rectangle.
        const uchar *sourceBits = source.constBits();
        const qsizetype sourcePitch = source.bytesPerLine();
        const int width = from.width();
        const int height = from.height();
        bool any = false;
        for (const RowSpan &span : spans) {
            if (unsigned(span.y) >= unsigned(height) || span.left < 0 || span.width <= 0 || span.width > width - span.left)
                continue;
            const auto *row = reinterpret_cast<const QRgb *>(sourceBits + span.y * sourcePitch) + span.left;
            std::copy_n(row, span.width, reinterpret_cast<QRgb *>(bits + (to.y() + span.y) * pitch) + to.x() + span.left);
            any = true;
        }
        if (any)
            changed(from.translated(to));
        return;
    }
    QRect copied;
    for (const RowSpan &span : spans) {
        const QRect inSource = QRect(span.left, span.y, span.width, 1).intersected(from);
        const QRect area = inSource.translated(to).intersected(picture);
        if (area.isEmpty())
            continue;
        const auto *row = reinterpret_cast<const QRgb *>(source.constScanLine(area.top() - to.y()));
        std::copy_n(row + (area.left() - to.x()), area.width(), reinterpret_cast<QRgb *>(bits + area.top() * pitch) + area.left());
        copied |= area;
    }
    if (!copied.isEmpty())
        changed(copied);
}

void Canvas::TextOut(int x, int y, const QString &text)
{
    if (target_.isNull())
        return; // no picture to write on (a hidden box keeps none)
    const QFont &font = Font();
    const QFontMetrics metrics(font);
    const QRect box(x, y, metrics.horizontalAdvance(text), metrics.height());
    {
        QPainter painter(&target_);
        painter.fillRect(box, ToQColor(BrushColor));
        painter.setFont(font);
        painter.setPen(ToQColor(FontColor));
        painter.drawText(x, y + metrics.ascent(), text);
    }
    // Glyphs may reach a little past their advance.
    const QRect inked = metrics.boundingRect(text).translated(x, y + metrics.ascent()).adjusted(-1, -1, 1, 1);
    changed((box | inked).intersected(target_.rect()));
}

int Canvas::TextWidth(const QString &text) const
{
    return QFontMetrics(Font()).horizontalAdvance(text);
}

int Canvas::TextHeight() const
{
    return QFontMetrics(Font()).height();
}

Bitmap::Bitmap() : canvas_(image_) {}

void Bitmap::LoadFromFile(const QString &path, QSize minimum)
{
    QByteArray bytes = ReadDataFile(path, MaxPictureFileBytes);
    if (!bmpPixelsLieInFile(bytes))
        throw PlatformError("L'image " + ShownFileName(path).toStdString()
                             + " n'est pas valide : le fichier est abîmé, ses pixels n'y sont pas tous.");
    QImage loaded = readTrueColourBmp(bytes);
    if (loaded.isNull()) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "BMP");
        reader.setAllocationLimit(MaxPictureMegabytes);
        loaded = reader.read();
    }
    if (loaded.isNull())
        throw PlatformError("L'image " + ShownFileName(path).toStdString() + " n'est pas une image BMP valide.");
    if (loaded.width() < minimum.width() || loaded.height() < minimum.height())
        throw PlatformError("L'image " + ShownFileName(path).toStdString() + " est trop petite : "
                             + std::to_string(loaded.width()) + " x " + std::to_string(loaded.height())
                             + " pixels, ses tuiles en demandent " + std::to_string(minimum.width()) + " x "
                             + std::to_string(minimum.height()) + ".");
    image_ = loaded.convertToFormat(PictureFormat);
    canvas_.Replaced();
}

void Bitmap::SetSize(int width, int height)
{
    QImage sized(width, height, PictureFormat);
    sized.fill(Qt::white);
    // A new bitmap has no picture to keep.
    if (!image_.isNull()) {
        QPainter painter(&sized);
        painter.drawImage(0, 0, image_);
    }
    image_ = sized;
    canvas_.Replaced();
}

void Bitmap::Free()
{
    if (image_.isNull())
        return;
    image_ = QImage();
    canvas_.Replaced();
}
