#pragma once

#include "app/AreaScale.h"
#include "app/Zoom.h"
#include "platform/Bitmap.h"
#include "platform/Colors.h"

#include <QObject>
#include <QStaticText>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

// A label that sizes itself to its text. A right-aligned label keeps its
// right edge when the text changes, a left-aligned one its left edge.
// The clock's label changes at every step of the game, so a caption is
// plain text drawn by the label itself: no rich-text guess, no layout pass
// of the window, and a number keeps its measured size while it keeps its
// number of digits.
class Label : public QWidget {
public:
    enum class Anchor { Left, Right };
    Label(QWidget *parent, const QString &caption, const QFont &font, Anchor anchor, int x, int top);

    QString Caption() const { return caption_; }
    void SetCaption(const QString &caption);
    // Changes the caption without asking for a paint: the caller repaints
    // the area returned (in the parent's coordinates; empty when the
    // caption did not change), with whatever else it repaints.
    QRegion SetCaptionForRepaint(const QString &caption);
    void SetFontColor(Color color);
    Color FontColor() const { return fontColor_; }
    // Shown scaled: the anchor, the size and the text by `zoom`'s factor,
    // moved by its offset.
    void SetZoom(const Zoom &zoom);
    // A new label is sized to its caption when it is first shown, its panel
    // shown or its caption changed, whichever comes first: measuring loads
    // its font, and the score panel is hidden on the intro.
    void PlaceIfDue();

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool changeCaption(const QString &caption);
    bool keepsItsSize(const QString &caption) const;
    bool inkMeets(const QRegion &area);
    void paintKeptGlyphs(QPainter &painter);
    void changed();
    void place();

    QString caption_;
    QStaticText laidOut_; // the caption shaped once, drawn at every paint
    std::optional<QRect> ink_; // where the caption's pixels can be, once asked
    bool changed_ = true;      // the label asked for its next paint
    QString measured_; // the caption the label's size was worked out for
    bool placeDue_ = true; // not yet sized to its caption
    Anchor anchor_;
    int x_;   // left edge or right edge, by the anchor
    int top_;
    Color fontColor_ = clBlack;
    Zoom zoom_;
};

// Shows the change of `area` of `widget` on the screen: at once (`now`) or
// at the next paint. Qt sends the window's pixels to the X server along its
// connection, copying each rectangle it sends, except the whole window, into
// a buffer that it keeps for good at the size of the largest. A change with
// a rectangle larger than a few rows of a window is painted in parts, each
// sent on its own with no rectangle larger than that (an intro page, the
// scaled game's changes), or, when it is most of the window, by a paint of
// the whole window, which goes without that copy.
void ShowChangedArea(QWidget &widget, const QRegion &area, bool now);

// A panel without bevel or caption; it shows its parent's colour.
class Panel : public QWidget {
public:
    Panel(QWidget *parent, const QRect &bounds);
    // Placed and sized by `zoom`'s factor, moved by its offset.
    void SetZoom(const Zoom &zoom);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QRect bounds_; // in the game's pixels
};

// A paint box keeps a canvas of its own, the size of the box. The game draws
// into it either from its paint handler (run by Repaint and whenever the box
// is shown) or straight from anywhere else; the screen shows the canvas at
// the next update. The box keeps that picture only while it shows: hidden,
// it lets it go, draws nothing, and paints itself whole when it shows
// again. A box can instead show a bitmap of the game's: then that bitmap is
// its canvas, and no second picture is kept.
class PaintBox : public QWidget {
public:
    PaintBox(QWidget *parent, const QRect &bounds);

    std::function<void()> OnPaint;
    Canvas &canvas() { return shown_ ? shown_->canvas() : ownCanvas(); }
    const QImage &Picture() const { return shown_ ? shown_->Image() : ownPicture(); }
    // The box shows `bitmap` (null: a canvas of its own again). The bitmap
    // must stay alive while the box shows it.
    void ShowBitmap(Bitmap *bitmap);
    // Runs the paint handler into the canvas and shows at once what changed
    // since the last time; does nothing while the box is hidden.
    void Repaint();
    // Runs `draw` on the canvas and asks for one paint of all it changed,
    // rather than one for each rectangle drawn.
    void DrawTogether(const std::function<void()> &draw);
    // Runs the paint handler and returns what changed since the last time,
    // in the box's coordinates, for the caller to repaint; empty while the
    // box is hidden.
    QRegion PrepareRepaint();
    // Shown scaled by `zoom`'s factor and moved by its offset; the canvas
    // keeps the game's pixels.
    void SetZoom(const Zoom &zoom);
    // The box paints every pixel it covers, so Qt need not fill its
    // parent's background under each of its paints first. A box that its
    // parent repaints must not be marked: Qt leaves an opaque child out.
    void MarkOpaque();
    // Whether a paint box is in its paint event now.
    static bool Painting();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The box's own picture, black until drawn on; made when first needed
    // while the box shows (a box that shows a bitmap never needs one), and
    // null while it is hidden.
    const QImage &ownPicture() const;
    Canvas &ownCanvas();
    QRegion runPaintHandler();
    QRegion takeChanges();

    struct Target {
        QImage &image;   // the window's picture
        QPoint offset;   // where the box lies in it
        QRegion covered; // what this paint covers there
    };
    // `shown`: the picture's size on the screen.
    std::optional<Target> windowPicture(QPainter &painter, const QRegion &area, QSize shown) const;
    bool copyStraight(QPainter &painter, const QRegion &area);
    bool copyBlocks(QPainter &painter, const QRegion &area);
    void paintScaled(QPainter &painter, const QRegion &area);
    bool scaleByArea(QPainter &painter, const QRegion &area);
    const AreaScale &areaScale(double ratio) const;
    void applyOpaque();
    QRegion reached(const QRegion &game) const;

    QRect bounds_; // in the game's pixels, as the canvas
    Zoom zoom_;
    mutable QImage picture_;
    mutable Canvas canvas_; // its version goes up when the picture is made
    Bitmap *shown_ = nullptr;
    mutable std::optional<AreaScale> areaScale_; // the tables of the smooth zoom, made when first painted
    bool handlerDue_ = true;
    bool opaque_ = false;
    bool updatesHeld_ = false; // drawing in the handler or together: one paint shows it all
};

// The one timer of the game: a precise timer, so that an interval of 15 ms
// is kept on average without drift. A zero interval never fires.
class GameTimer : public QObject {
public:
    explicit GameTimer(QObject *parent = nullptr);

    std::function<void()> OnTimer;
    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

private:
    void update();

    QTimer timer_;
    int interval_ = 1000;
    bool enabled_ = false;
};
