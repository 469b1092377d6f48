#include "platform/Bitmap.h"

#include "platform/Errors.h"
#include "platform/Font.h"

#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>

namespace {
constexpr QImage::Format PictureFormat = QImage::Format_RGB32;

QRgb toRgb(Color color)
{
    return ToQColor(color).rgb();
}
} // namespace

Canvas::Canvas(QImage &target) : target_(target)
{
    SetFont(QStringLiteral("Tahoma"), 13, false);
}

void Canvas::SetFont(const QString &name, int height, bool bold)
{
    font_ = MakeFont(name, height, bold);
}

void Canvas::changed()
{
    if (OnChange)
        OnChange();
}

void Canvas::FillRect(const QRect &rect)
{
    const QRect area = rect.intersected(target_.rect());
    const QRgb pixel = toRgb(BrushColor);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(target_.scanLine(y));
        std::fill(line + area.left(), line + area.left() + area.width(), pixel);
    }
    changed();
}

void Canvas::CopyRect(const QRect &dest, const QImage &source, const QRect &sourceRect)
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

void Canvas::Draw(int x, int y, const QImage &picture)
{
    {
        QPainter painter(&target_);
        painter.drawImage(x, y, picture);
    }
    changed();
}

void Canvas::TextOut(int x, int y, const QString &text)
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

int Canvas::TextWidth(const QString &text) const
{
    return QFontMetrics(font_).horizontalAdvance(text);
}

int Canvas::TextHeight() const
{
    return QFontMetrics(font_).height();
}

Bitmap::Bitmap() : canvas_(image_) {}

void Bitmap::LoadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError("Cannot open file " + path.toStdString() + ". " + file.errorString().toStdString());
    QImageReader reader(&file, "BMP");
    QImage loaded = reader.read();
    if (loaded.isNull())
        throw PlatformError("Bitmap image is not valid: " + path.toStdString());
    image_ = loaded.convertToFormat(PictureFormat);
}

void Bitmap::SetSize(int width, int height)
{
    QImage sized(width, height, PictureFormat);
    sized.fill(Qt::white);
    QPainter painter(&sized);
    painter.drawImage(0, 0, image_);
    painter.end();
    image_ = sized;
}
