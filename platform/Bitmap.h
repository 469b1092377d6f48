#pragma once

#include "platform/Colors.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// The game's pictures are a few kilobytes; no valid one comes near this.
inline constexpr qint64 MaxPictureFileBytes = 4 * 1024 * 1024;

// Columns [left, left + width) of row y of a picture.
struct RowSpan {
    int y = 0;
    int left = 0;
    int width = 0;
};

// Drawing onto a picture. Brush colour and font stay set between calls, as
// later drawing relies on what earlier drawing left (a text box leaves its
// brush for the cells drawn next).
class Canvas {
public:
    explicit Canvas(QImage &target);

    // The whole picture drawn on.
    QRect Rect() const { return target_.rect(); }

    Color BrushColor = clWhite;
    Color FontColor = clBlack;
    // Fonts are worked out once and shared; a canvas that never sets one
    // writes in the default font.
    void SetFont(const QString &name, int height, bool bold);
    const QFont &Font() const;

    // Solid fill with the brush colour.
    void FillRect(const QRect &rect);
    // Opaque copy of sourceRect of source into dest (same size). Source
    // pixels outside the source picture come out black; nothing is written
    // outside this canvas.
    void CopyRect(const QRect &dest, const QImage &source, const QRect &sourceRect);
    // Drawing a canvas's own picture onto it changes nothing.
    void Draw(int x, int y, const QImage &picture);
    // Copies the given stretches of rows of a 32-bit `source`, its top-left
    // corner at `to`: the pixels between the stretches keep what they show.
    void CopySpans(const QPoint &to, const QImage &source, const std::vector<RowSpan> &spans);
    // Text on a solid box of the brush colour, its top-left corner at (x, y).
    void TextOut(int x, int y, const QString &text);
    int TextWidth(const QString &text) const;
    int TextHeight() const;

    // Called after every change with the area changed, so a paint box can
    // show it.
    std::function<void(const QRect &)> OnChange;
    // Everything changed since the last call: the few cells of a game step
    // as they are, a larger change as its bounding rectangle.
    QRegion TakeChangedArea();
    // Goes up at every change: an equal version is an unchanged picture.
    uint64_t Version() const { return version_; }
    // The whole picture was replaced (loaded, resized).
    void Replaced();

private:
    void changed(const QRect &area);

    QImage &target_;
    const QFont *font_ = nullptr; // shared; null for the default font
    std::vector<QRect> changedPieces_;
    QRect changedBounds_;
    bool manyChanges_ = false; // too many pieces: the bounds stand for them
    uint64_t version_ = 0;
};

// A picture held in memory: loaded from a .bmp file or sized and drawn on.
class Bitmap {
public:
    Bitmap();
    Bitmap(const Bitmap &) = delete;
    Bitmap &operator=(const Bitmap &) = delete;

    // Raises PlatformError naming the full path for a missing or invalid
    // file, one that is not decoded whole (truncated, or its pixels said to
    // lie elsewhere than they do), or a picture smaller than `minimum`. On
    // an error the picture keeps what it held.
    void LoadFromFile(const QString &path, QSize minimum = QSize());
    void SetSize(int width, int height);
    // The picture goes: the bitmap is empty, and drawing on it draws
    // nothing, until it is sized or loaded again.
    void Free();
    bool IsEmpty() const { return image_.isNull(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    const QImage &Image() const { return image_; }
    Canvas &canvas() { return canvas_; }
    const Canvas &canvas() const { return canvas_; }

private:
    QImage image_;
    Canvas canvas_;
};
