#pragma once

#include "platform/Colors.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

// Drawing onto a picture. Brush colour and font stay set between calls, as
// later drawing relies on what earlier drawing left (a text box leaves its
// brush for the cells drawn next).
class TCanvas {
public:
    explicit TCanvas(QImage &target);

    TColor BrushColor = clWhite;
    TColor FontColor = clBlack;
    void SetFont(const QString &name, int height, bool bold);
    const QFont &Font() const { return font_; }

    // Solid fill with the brush colour.
    void FillRect(const QRect &rect);
    // Opaque copy of sourceRect of source into dest (same size). Source
    // pixels outside the source picture come out black; nothing is written
    // outside this canvas.
    void CopyRect(const QRect &dest, const QImage &source, const QRect &sourceRect);
    void Draw(int x, int y, const QImage &picture);
    // Text on a solid box of the brush colour, its top-left corner at (x, y).
    void TextOut(int x, int y, const QString &text);
    int TextWidth(const QString &text) const;
    int TextHeight() const;

    // Called after every change, so a paint box can show it.
    std::function<void()> OnChange;

private:
    void changed();

    QImage &target_;
    QFont font_;
};

// A picture held in memory: loaded from a .bmp file or sized and drawn on.
class TBitmap {
public:
    TBitmap();
    TBitmap(const TBitmap &) = delete;
    TBitmap &operator=(const TBitmap &) = delete;

    // Raises EPlatformError naming the full path for a missing or invalid
    // file, one that is not decoded whole (truncated, or its pixels said to
    // lie elsewhere than they do), or a picture smaller than `minimum`. On
    // an error the picture keeps what it held.
    void LoadFromFile(const QString &path, QSize minimum = QSize());
    void SetSize(int width, int height);
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    const QImage &Image() const { return image_; }
    TCanvas &Canvas() { return canvas_; }

private:
    QImage image_;
    TCanvas canvas_;
};
