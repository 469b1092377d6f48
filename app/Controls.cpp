#include "app/Controls.h"

#include "app/Accessible.h"

#include <QFontInfo>
#include <QPaintEvent>
#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>
#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

Label::Label(QWidget *parent, const QString &caption, const QFont &font, Anchor anchor, int x, int top)
    : QWidget(parent), caption_(caption), anchor_(anchor), x_(x), top_(top)
{
    laidOut_.setTextFormat(Qt::PlainText);
    laidOut_.setText(caption);
    // The label has its font before it first measures its caption: measured
    // in the default font first, it would load that font and measure twice.
    setFont(font);
}

void Label::PlaceIfDue()
{
    if (placeDue_)
        place();
}

void Label::showEvent(QShowEvent *event)
{
    PlaceIfDue();
    QWidget::showEvent(event);
}

void Label::SetCaption(const QString &caption)
{
    if (changeCaption(caption))
        changed();
}

QRegion Label::SetCaptionForRepaint(const QString &caption)
{
    const QRect before = geometry();
    if (!changeCaption(caption))
        return {};
    changed_ = true;
    return QRegion(before) + geometry();
}

bool Label::changeCaption(const QString &caption)
{
    if (caption == caption_)
        return false;
    caption_ = caption;
    laidOut_.setText(caption);
    ink_.reset();
    if (!keepsItsSize(caption))
        place();
    AnnounceCaption(*this);
    return true;
}

void Label::SetFontColor(Color color)
{
    fontColor_ = color;
    changed();
}

void Label::SetZoom(const Zoom &zoom)
{
    zoom_ = zoom;
    if (!placeDue_)
        place();
    changed();
}

namespace {
bool isNumber(const QString &text)
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() || c == u'-'; });
}
} // namespace

// In a fixed-pitch font every digit and the minus sign are one cell wide:
// a number as long as the one measured last takes the same room.
bool Label::keepsItsSize(const QString &caption) const
{
    return caption.size() == measured_.size() && isNumber(caption) && isNumber(measured_) &&
           QFontInfo(font()).fixedPitch();
}

void Label::place()
{
    placeDue_ = false;
    measured_ = caption_;
    const QSize size = fontMetrics().boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::AlignTop, caption_).size();
    const int left = anchor_ == Anchor::Right ? x_ - size.width() : x_;
    setGeometry(zoom_.Place(QRect(left, top_, size.width(), size.height())));
}

void Label::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        ink_.reset();
        if (isVisible())
            place();
        else
            placeDue_ = true;
        changed();
    }
    QWidget::changeEvent(event);
}

// A label is also repainted where a neighbour's repaint overlaps its box:
// the clock's label overlaps the bottom of "TEMPS" by a row or two, where
// that caption has no pixel. A paint the label asked for itself draws.
bool Label::inkMeets(const QRegion &area)
{
    if (std::exchange(changed_, false))
        return true;
    if (!ink_) {
        const QFontMetrics metrics = fontMetrics();
        ink_ = metrics.tightBoundingRect(caption_).translated(0, metrics.ascent()).adjusted(-1, -1, 1, 1);
    }
    return area.intersects(*ink_);
}

void Label::paintEvent(QPaintEvent *event)
{
    const bool meets = zoom_.IsIdentity() ? inkMeets(event->region()) : inkMeets(QRegion(zoom_.ToGame(event->rect())));
    if (!meets)
        return;
    // The label is as wide as its caption: the text starts at its left edge
    // whatever its anchor. The caption is shaped when it changes, not at
    // every paint.
    QPainter painter(this);
    if (!zoom_.IsIdentity())
        painter.scale(zoom_.factor, zoom_.factor);
    painter.setPen(ToQColor(fontColor_));
    painter.drawStaticText(0, 0, laidOut_);
}

void Label::changed()
{
    changed_ = true;
    update();
}

namespace {
// In pixels: 128 KB of the window's 32-bit picture.
constexpr qint64 LargestPieceSent = 32 * 1024;

bool hasLargePiece(const QRegion &area)
{
    return std::any_of(area.begin(), area.end(),
                       [](const QRect &piece) { return qint64(piece.width()) * piece.height() > LargestPieceSent; });
}
} // namespace

void ShowChangedArea(QWidget &widget, const QRegion &area, bool now)
{
    if (area.isEmpty())
        return;
    if (hasLargePiece(area)) {
        // Qt leaves a widget that paints all its area (the client area, the
        // intro box) out of a paint of its parent: each widget is asked.
        QWidget *window = widget.window();
        for (QWidget *child : window->findChildren<QWidget *>()) {
            if (child->isVisible())
                child->update();
        }
        now ? window->repaint() : window->update();
    } else {
        now ? widget.repaint(area) : widget.update(area);
    }
}

Panel::Panel(QWidget *parent, const QRect &bounds) : QWidget(parent), bounds_(bounds)
{
    setAutoFillBackground(false);
    setGeometry(bounds);
}

void Panel::SetZoom(const Zoom &zoom)
{
    setGeometry(zoom.Place(bounds_));
}

// Its labels hidden for now are placed too, as they will show. A label
// declares no meta-object of its own, so Qt's casts would take any widget
// for one: the type is asked of C++.
void Panel::showEvent(QShowEvent *event)
{
    for (QObject *child : children()) {
        if (auto *label = dynamic_cast<Label *>(child))
            label->PlaceIfDue();
    }
    QWidget::showEvent(event);
}

PaintBox::PaintBox(QWidget *parent, const QRect &bounds)
    : QWidget(parent), bounds_(bounds), canvas_(picture_)
{
    setGeometry(bounds);
    // Not marked opaque, though it is: Qt leaves an opaque child out of a
    // repaint of its parent, and a game step repaints the playfield and the
    // clock together through their parent.
    canvas_.OnChange = [this](const QRect &area) {
        // What the paint handler draws is shown by the paint that ran it,
        // and what is drawn together by one paint at its end.
        if (!updatesHeld_)
            ShowChangedArea(*this, zoom_.IsIdentity() ? area : zoom_.ToScreen(area), false);
    };
}

void PaintBox::SetZoom(const Zoom &zoom)
{
    zoom_ = zoom;
    setGeometry(zoom.Place(bounds_));
    applyOpaque();
    update();
}

void PaintBox::MarkOpaque()
{
    opaque_ = true;
    applyOpaque();
}

// Scaled smoothly by a fraction, the picture's last row and column only
// partly cover theirs: the background under them must be drawn.
void PaintBox::applyOpaque()
{
    setAttribute(Qt::WA_OpaquePaintEvent, opaque_ && zoom_.IsIdentity());
}

void PaintBox::ShowBitmap(Bitmap *bitmap)
{
    shown_ = bitmap;
    picture_ = QImage();
    canvas_.Replaced();
}

const QImage &PaintBox::ownPicture() const
{
    if (picture_.isNull() && isVisible()) {
        picture_ = QImage(bounds_.size(), QImage::Format_RGB32);
        picture_.fill(Qt::black);
        canvas_.Replaced(); // nothing drawn before shows on it
    }
    return picture_;
}

Canvas &PaintBox::ownCanvas()
{
    ownPicture();
    return canvas_;
}

void PaintBox::Repaint()
{
    ShowChangedArea(*this, PrepareRepaint(), true);
}

void PaintBox::DrawTogether(const std::function<void()> &draw)
{
    if (updatesHeld_) {
        draw();
        return;
    }
    // Whatever `draw` throws, what it drew goes to the screen.
    struct Together {
        PaintBox &box;
        explicit Together(PaintBox &box) : box(box) { box.updatesHeld_ = true; }
        ~Together()
        {
            box.updatesHeld_ = false;
            ShowChangedArea(box, box.takeChanges(), false);
        }
    } together(*this);
    draw();
}

QRegion PaintBox::PrepareRepaint()
{
    return isVisible() ? runPaintHandler() : QRegion();
}

// Only the changed part goes to the screen: the rest is there already.
QRegion PaintBox::runPaintHandler()
{
    handlerDue_ = false;
    if (OnPaint) {
        const QScopedValueRollback held(updatesHeld_, true);
        OnPaint();
    }
    return takeChanges();
}

QRegion PaintBox::takeChanges()
{
    QRegion changed = canvas().TakeChangedArea();
    if (!zoom_.IsIdentity())
        changed = zoom_.ToScreen(changed);
    return changed;
}

void PaintBox::showEvent(QShowEvent *event)
{
    handlerDue_ = true;
    QWidget::showEvent(event);
}

// The picture goes with the box: a game does not keep the intro's picture
// while it plays. A window minimised stays visible and keeps it.
void PaintBox::hideEvent(QHideEvent *event)
{
    if (!shown_ && !event->spontaneous() && !picture_.isNull()) {
        picture_ = QImage();
        canvas_.Replaced();
    }
    QWidget::hideEvent(event);
}

void PaintBox::paintEvent(QPaintEvent *event)
{
    if (handlerDue_) {
        ShowChangedArea(*this, runPaintHandler() - event->region(), false);
    }
    QPainter painter(this);
    if (!zoom_.IsIdentity()) {
        paintScaled(painter, event->region());
        return;
    }
    if (copyStraight(painter, event->region()))
        return;
    for (const QRect &area : event->region()) {
        // Qt's painter hands a copy of 96 rows or more to its thread pool,
        // waking two threads for a column of a few cells: the picture goes
        // in bands lower than that.
        constexpr int BandRows = 64;
        for (int top = area.top(); top <= area.bottom(); top += BandRows) {
            const QRect band(area.left(), top, area.width(), std::min(BandRows, area.bottom() + 1 - top));
            painter.drawImage(band.topLeft(), Picture(), band);
        }
    }
}

// Where the window's own picture is drawn on at one pixel per game pixel,
// in a 32-bit format, the rows are copied into it as they are. Qt's painter
// would clip each copy to the whole region of the paint, span by span: an 8
// bits intro step paints a dozen lines of text.
bool PaintBox::copyStraight(QPainter &painter, const QRegion &area)
{
    QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    QBackingStore *store = backingStore();
    if (!device || !store || device != store->paintDevice() || device->devType() != QInternal::Image)
        return false;
    auto &target = *static_cast<QImage *>(device);
    const QImage::Format format = target.format();
    const bool opaqueCopyIsExact = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
                                   || format == QImage::Format_ARGB32_Premultiplied;
    // The window's picture holds the whole window, this box where it lies.
    const QPoint offset = mapTo(window(), QPoint(0, 0));
    const QImage &picture = Picture();
    if (!opaqueCopyIsExact || picture.format() != QImage::Format_RGB32 || target.devicePixelRatio() != 1.0
        || painter.deviceTransform() != QTransform::fromTranslate(offset.x(), offset.y()))
        return false;
    // The system clip is what this paint covers on the target, parents'
    // edges and siblings above the box taken off.
    QRegion onTarget = engine->systemClip();
    if (onTarget.isEmpty())
        onTarget = area.translated(offset);
    const QRect inPicture = picture.rect().translated(offset) & target.rect();
    if (!inPicture.contains(onTarget.boundingRect()))
        onTarget &= inPicture;
    uchar *bits = target.bits();
    const qsizetype pitch = target.bytesPerLine();
    for (const QRect &rect : onTarget) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const auto *from = reinterpret_cast<const QRgb *>(picture.constScanLine(y - offset.y())) + (rect.left() - offset.x());
            std::copy_n(from, rect.width(), reinterpret_cast<QRgb *>(bits + y * pitch) + rect.left());
        }
    }
    return true;
}

// Each part to paint is drawn from the game pixels it shows, scaled: whole
// pixels repeat as blocks; filtered scaling reads one pixel around each
// part too, so that parts painted at different times meet without a seam
// (the paint's own clip keeps the drawing inside the part).
void PaintBox::paintScaled(QPainter &painter, const QRegion &area)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom_.smooth);
    painter.scale(zoom_.factor, zoom_.factor);
    const QRect picture = Picture().rect();
    const int margin = zoom_.smooth ? 1 : 0;
    for (const QRect &part : area) {
        const QRect source = zoom_.ToGame(part).adjusted(-margin, -margin, margin, margin) & picture;
        painter.drawImage(source.topLeft(), Picture(), source);
    }
}

GameTimer::GameTimer(QObject *parent) : QObject(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        if (enabled_ && OnTimer)
            OnTimer();
    });
}

void GameTimer::SetInterval(int milliseconds)
{
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    update();
}

void GameTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    update();
}

void GameTimer::update()
{
    timer_.stop();
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
}
