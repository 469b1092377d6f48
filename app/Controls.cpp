#include "app/Controls.h"

#include "app/Accessible.h"
#include "app/AreaScale.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintEvent>
#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {
// Qt's painter hands a copy of 96 rows or more to its thread pool, waking
// two threads or more for a column of a few cells: pictures go in bands
// lower than that.
constexpr int BandRows = 64;

template <typename Draw> void inBands(const QRect &area, Draw draw, int rows = BandRows)
{
    for (int top = area.top(); top <= area.bottom(); top += rows)
        draw(QRect(area.left(), top, area.width(), std::min(rows, area.bottom() + 1 - top)));
}
} // namespace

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

namespace {
// Qt's painter keeps glyphs drawn up to this many pixels high; a larger
// glyph it fills from its outline at every paint.
constexpr int LargestGlyphQtKeeps = 64;
// Game pixels of room around a glyph kept drawn: bold ink may reach past its
// cell.
constexpr int GlyphMargin = 2;

// Each character of a large caption, drawn once at its scale in its colour
// and kept (the clock's digits change at every step); kept for one scale
// at a time.
const QImage &drawnGlyph(const QFont &font, QColor color, double factor, QChar character)
{
    static QHash<QString, QImage> drawn;
    static double drawnFactor = 0;
    if (factor != drawnFactor) {
        drawn.clear();
        drawnFactor = factor;
    }
    const QString key = font.key() + QString::number(color.rgba()) + character;
    auto found = drawn.find(key);
    if (found != drawn.end())
        return *found;
    const QFontMetricsF metrics(font);
    const QSizeF cell(metrics.horizontalAdvance(character) + 2 * GlyphMargin, metrics.height() + 2 * GlyphMargin);
    QImage glyph((cell * factor).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.scale(factor, factor);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QPointF(GlyphMargin, GlyphMargin + metrics.ascent()), QString(character));
    return *drawn.insert(key, glyph);
}
} // namespace

void Label::paintEvent(QPaintEvent *event)
{
    const bool meets = zoom_.IsIdentity() ? inkMeets(event->region()) : inkMeets(QRegion(zoom_.ToGame(event->rect())));
    if (!meets)
        return;
    // The label is as wide as its caption: the text starts at its left edge
    // whatever its anchor. The caption is shaped when it changes, not at
    // every paint.
    QPainter painter(this);
    if (!zoom_.IsIdentity() && QFontInfo(font()).pixelSize() * zoom_.factor > LargestGlyphQtKeeps) {
        paintKeptGlyphs(painter);
        return;
    }
    if (!zoom_.IsIdentity())
        painter.scale(zoom_.factor, zoom_.factor);
    painter.setPen(ToQColor(fontColor_));
    painter.drawStaticText(0, 0, laidOut_);
}

// A caption too large for Qt's kept glyphs is put together from glyphs kept
// here, each at its place in the caption (its font is fixed-pitch, with
// whole-pixel advances).
void Label::paintKeptGlyphs(QPainter &painter)
{
    const QFontMetricsF metrics(font());
    const double factor = zoom_.factor;
    double x = 0; // game pixels
    for (const QChar character : caption_) {
        const QImage &glyph = drawnGlyph(font(), ToQColor(fontColor_), factor, character);
        const QPoint at(static_cast<int>(std::lround((x - GlyphMargin) * factor)),
                        static_cast<int>(std::lround(-GlyphMargin * factor)));
        inBands(glyph.rect(), [&](const QRect &band) { painter.drawImage(at + band.topLeft(), glyph, band); });
        x += metrics.horizontalAdvance(character);
    }
}

void Label::changed()
{
    changed_ = true;
    update();
}

namespace {
// In pixels: 128 KB of the window's 32-bit picture.
constexpr qint64 LargestPieceSent = 32 * 1024;

qint64 pixelsOf(const QRect &piece)
{
    return qint64(piece.width()) * piece.height();
}

bool hasLargePiece(const QRegion &area)
{
    return std::any_of(area.begin(), area.end(), [](const QRect &piece) { return pixelsOf(piece) > LargestPieceSent; });
}

qint64 pixelsOf(const QRegion &area)
{
    qint64 pixels = 0;
    for (const QRect &piece : area)
        pixels += pixelsOf(piece);
    return pixels;
}

// The area cut into regions whose pieces are each small enough to be sent
// as they are: large pieces go in bands of whole rows, and a band joins the
// first region where it stays a piece of its own (a region merges touching
// bands of the same width into one piece).
std::vector<QRegion> sendableParts(const QRegion &area)
{
    std::vector<QRegion> parts;
    auto add = [&parts](const QRect &band) {
        for (QRegion &part : parts) {
            const QRegion joined = part + band;
            if (!hasLargePiece(joined)) {
                part = joined;
                return;
            }
        }
        parts.emplace_back(band);
    };
    for (const QRect &piece : area) {
        const int rows = static_cast<int>(std::max<qint64>(1, LargestPieceSent / piece.width()));
        for (int top = piece.top(); top <= piece.bottom(); top += rows)
            add(QRect(piece.left(), top, piece.width(), std::min(rows, piece.bottom() + 1 - top)));
    }
    return parts;
}

void paintWholeWindow(QWidget &widget, bool now)
{
    // Qt leaves a widget that paints all its area (the client area, the
    // intro box) out of a paint of its parent: each widget is asked.
    QWidget *window = widget.window();
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (child->isVisible())
            child->update();
    }
    now ? window->repaint() : window->update();
}

// Each part is painted and sent on its own, so that no piece sent is large.
void paintInParts(QWidget &widget, const QRegion &area)
{
    for (const QRegion &part : sendableParts(area))
        widget.repaint(part);
}
} // namespace

void ShowChangedArea(QWidget &widget, const QRegion &area, bool now)
{
    if (area.isEmpty())
        return;
    if (!hasLargePiece(area)) {
        now ? widget.repaint(area) : widget.update(area);
        return;
    }
    // A change of most of the window is sent as the whole window, without a
    // copy, in one paint: it costs little more than what changed.
    const QWidget *window = widget.window();
    if (4 * pixelsOf(area & widget.rect()) >= 3 * qint64(window->width()) * window->height()) {
        paintWholeWindow(widget, now);
        return;
    }
    // No widget can be painted from inside a paint: asked there, the parts
    // are painted once the events waiting now have been handled.
    if (!now && PaintBox::Painting()) {
        QMetaObject::invokeMethod(
            &widget, [&widget, area] { paintInParts(widget, area); }, Qt::QueuedConnection);
        return;
    }
    paintInParts(widget, area);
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
            ShowChangedArea(*this, zoom_.IsIdentity() ? area : reached(area), false);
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

// Enlarged by a fraction, the area scale paints the whole box, the row and
// column it reaches past the picture included, at one device pixel a
// window pixel; on another device where it covers the box exactly. Only
// then is the box opaque. Scaled down, Qt's filtering may leave the edges
// partly covered, and the background under them must be drawn.
void PaintBox::applyOpaque()
{
    const double ratio = devicePixelRatioF();
    const QSize box = zoom_.Place(bounds_).size();
    const QSize onDevice(static_cast<int>(std::ceil(box.width() * ratio)), static_cast<int>(std::ceil(box.height() * ratio)));
    const bool covered = !zoom_.smooth
                         || (zoom_.factor >= 1
                             && (ratio == 1 || AreaScale::CoveredBy(bounds_.size(), zoom_.factor * ratio) == onDevice));
    setAttribute(Qt::WA_OpaquePaintEvent, opaque_ && covered);
}

// The screen pixels a change of game pixels reaches, with the row and
// column past the picture beside them where the area scale repeats its last
// ones there.
QRegion PaintBox::reached(const QRegion &game) const
{
    QRegion screen = zoom_.Reached(game);
    if (!zoom_.smooth || zoom_.factor < 1 || screen.isEmpty())
        return screen;
    const QSize covered = AreaScale::CoveredBy(bounds_.size(), zoom_.factor);
    const QRect bounds = screen.boundingRect();
    const bool right = bounds.right() + 1 >= covered.width();
    const bool below = bounds.bottom() + 1 >= covered.height();
    if (right)
        screen += QRect(covered.width(), bounds.top(), 1, bounds.height() + (below ? 1 : 0));
    if (below)
        screen += QRect(bounds.left(), covered.height(), bounds.width(), 1);
    return screen;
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
        changed = reached(changed) & rect();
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

namespace {
int paintsUnderWay = 0; // paint boxes painting, one inside another's paint included
}

bool PaintBox::Painting()
{
    return paintsUnderWay > 0;
}

void PaintBox::paintEvent(QPaintEvent *event)
{
    const QScopedValueRollback painting(paintsUnderWay, paintsUnderWay + 1);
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
    for (const QRect &area : event->region())
        inBands(area, [&](const QRect &band) { painter.drawImage(band.topLeft(), Picture(), band); });
}

// The window's own picture where this paint goes straight into it, as a
// plain 32-bit picture at one pixel per window pixel (the window's backing
// store, in a window or on the offscreen platform), with where the box lies
// there and what this paint covers of it; none for any other device (a
// high-density screen, a grab).
std::optional<PaintBox::Target> PaintBox::windowPicture(QPainter &painter, const QRegion &area, QSize shown) const
{
    QPaintEngine *engine = painter.paintEngine();
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    QBackingStore *store = backingStore();
    if (!device || !store || device != store->paintDevice() || device->devType() != QInternal::Image)
        return std::nullopt;
    auto &target = *static_cast<QImage *>(device);
    const QImage::Format format = target.format();
    const bool opaqueCopyIsExact = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
                                   || format == QImage::Format_ARGB32_Premultiplied;
    // The window's picture holds the whole window, this box where it lies.
    const QPoint offset = mapTo(window(), QPoint(0, 0));
    if (!opaqueCopyIsExact || Picture().format() != QImage::Format_RGB32 || target.devicePixelRatio() != 1.0
        || painter.deviceTransform() != QTransform::fromTranslate(offset.x(), offset.y()))
        return std::nullopt;
    // The system clip is what this paint covers on the target, parents'
    // edges and siblings above the box taken off.
    QRegion onTarget = engine->systemClip();
    if (onTarget.isEmpty())
        onTarget = area.translated(offset);
    const QRect inPicture = QRect(offset, shown) & target.rect();
    if (!inPicture.contains(onTarget.boundingRect()))
        onTarget &= inPicture;
    return Target{target, offset, onTarget};
}

// At one pixel per game pixel the rows are copied into the window's picture
// as they are. Qt's painter would clip each copy to the whole region of the
// paint, span by span: an 8 bits intro step paints a dozen lines of text.
bool PaintBox::copyStraight(QPainter &painter, const QRegion &area)
{
    const QImage &picture = Picture();
    const std::optional<Target> target = windowPicture(painter, area, picture.size());
    if (!target)
        return false;
    uchar *bits = target->image.bits();
    const qsizetype pitch = target->image.bytesPerLine();
    const QPoint offset = target->offset;
    for (const QRect &rect : target->covered) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const auto *from = reinterpret_cast<const QRgb *>(picture.constScanLine(y - offset.y())) + (rect.left() - offset.x());
            std::copy_n(from, rect.width(), reinterpret_cast<QRgb *>(bits + y * pitch) + rect.left());
        }
    }
    return true;
}

namespace {
// One row of blocks: the game pixels from `from`, starting `skip` screen
// pixels into the block of the first, each `scale` times, `width` in all.
// The common scales are known when compiled, so that a block's stores
// unroll.
template <int Scale> QRgb *blockRow(QRgb *to, const QRgb *from, int skip, int width, int scale)
{
    const int s = Scale > 0 ? Scale : scale;
    const int lead = std::min(s - skip, width);
    to = std::fill_n(to, lead, *from++);
    width -= lead;
    const int blocks = width / s;
    for (int block = 0; block < blocks; ++block) {
        const QRgb pixel = from[block];
        for (int i = 0; i < s; ++i)
            to[block * s + i] = pixel;
    }
    to += blocks * s;
    const int rest = width - blocks * s;
    return rest > 0 ? std::fill_n(to, rest, from[blocks]) : to;
}

using BlockRow = QRgb *(*)(QRgb *, const QRgb *, int, int, int);

BlockRow blockRowFor(int scale)
{
    switch (scale) {
    case 2: return blockRow<2>;
    case 3: return blockRow<3>;
    case 4: return blockRow<4>;
    default: return blockRow<0>;
    }
}
} // namespace

// At a whole number of screen pixels per game pixel each game pixel is
// written as its block into the window's picture: a row of blocks once, then
// copied down the block's rows. Qt's scaling would read the picture again
// for every screen pixel.
bool PaintBox::copyBlocks(QPainter &painter, const QRegion &area)
{
    const int scale = static_cast<int>(zoom_.factor);
    if (zoom_.smooth || scale != zoom_.factor || scale < 1)
        return false;
    const QImage &picture = Picture();
    const std::optional<Target> target = windowPicture(painter, area, picture.size() * scale);
    if (!target)
        return false;
    uchar *bits = target->image.bits();
    const qsizetype pitch = target->image.bytesPerLine();
    const QPoint offset = target->offset;
    const BlockRow writeRow = blockRowFor(scale);
    auto row = [&](int y) { return reinterpret_cast<QRgb *>(bits + y * pitch); };
    for (const QRect &rect : target->covered) {
        const int x = rect.left() - offset.x(); // in the shown picture
        for (int y = rect.top(); y <= rect.bottom();) {
            const int gameRow = (y - offset.y()) / scale;
            const int rows = std::min(rect.bottom() + 1, offset.y() + (gameRow + 1) * scale) - y;
            const auto *from = reinterpret_cast<const QRgb *>(picture.constScanLine(gameRow)) + x / scale;
            QRgb *first = row(y) + rect.left();
            writeRow(first, from, x % scale, rect.width(), scale);
            for (int below = 1; below < rows; ++below)
                std::copy_n(first, rect.width(), row(y + below) + rect.left());
            y += rows;
        }
    }
    return true;
}

// Each part to paint is drawn from the game pixels it shows, scaled: whole
// pixels repeat as blocks, a fraction larger than one averages them by area.
// Scaled down (a window larger than its screen), Qt's filtered scaling reads
// one pixel around each part too, so that parts painted at different times
// meet without a seam (a clip keeps the drawing inside the part). Each part
// goes in bands clipped to themselves, so that Qt's painter keeps to this
// thread.
void PaintBox::paintScaled(QPainter &painter, const QRegion &area)
{
    if (copyBlocks(painter, area) || scaleByArea(painter, area))
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom_.smooth);
    const QRect picture = Picture().rect();
    const int margin = zoom_.smooth ? 1 : 0;
    for (const QRect &part : area) {
        inBands(part, [&](const QRect &band) {
            painter.setClipRect(band);
            painter.save();
            painter.scale(zoom_.factor, zoom_.factor);
            const QRect source = zoom_.ToGame(band).adjusted(-margin, -margin, margin, margin) & picture;
            painter.drawImage(source.topLeft(), Picture(), source);
            painter.restore();
        });
    }
}

// The area scale for the picture and the zoom of now on a device of
// `ratio` pixels per window pixel, made again only when any changed.
const AreaScale &PaintBox::areaScale(double ratio) const
{
    const double factor = zoom_.factor * ratio;
    if (!areaScale_ || areaScale_->Picture() != Picture().size() || areaScale_->Factor() != factor)
        areaScale_.emplace(Picture().size(), factor);
    return *areaScale_;
}

namespace {
// The device pixels that a rectangle of window pixels covers, wholly or in
// part, on a device of `ratio` pixels per window pixel.
QRect onDevice(const QRect &area, double ratio)
{
    const QPoint topLeft(static_cast<int>(std::floor(area.left() * ratio)), static_cast<int>(std::floor(area.top() * ratio)));
    const QPoint end(static_cast<int>(std::ceil((area.right() + 1) * ratio)),
                     static_cast<int>(std::ceil((area.bottom() + 1) * ratio)));
    return QRect(topLeft, end - QPoint(1, 1));
}
} // namespace

// Enlarged by a fraction, each screen pixel is averaged from the game pixels
// it covers and written into the window's picture. On any other device (a
// grab, a high-density screen) each band is averaged into a picture of its
// own at the device's pixels, drawn as it is, so that the device shows the
// same pixels whichever part it is painted with. Bands keep under the rows
// Qt's painter hands to its thread pool.
bool PaintBox::scaleByArea(QPainter &painter, const QRegion &area)
{
    if (!zoom_.smooth || zoom_.factor < 1 || Picture().format() != QImage::Format_RGB32)
        return false;
    // Device pixels per window pixel: the screen's, or a grab's own.
    const QTransform toDevice = painter.deviceTransform();
    const double ratio = toDevice.m11();
    if (toDevice.type() > QTransform::TxScale || ratio != toDevice.m22() || zoom_.factor * ratio < 1)
        return false;
    const AreaScale &scale = areaScale(ratio);
    const QRect covered = scale.Covered();
    if (ratio == 1) {
        if (const std::optional<Target> target = windowPicture(painter, area, size())) {
            scale.Scale(Picture(), target->covered.translated(-target->offset), target->image.bits(),
                        target->image.bytesPerLine(), target->offset);
            return true;
        }
    }
    const int rows = std::max(1, static_cast<int>(BandRows / std::ceil(ratio)));
    for (const QRect &part : area) {
        inBands(part, [&](const QRect &band) {
            const QRect pixels = onDevice(band, ratio) & (ratio == 1 ? rect() : covered);
            if (pixels.isEmpty())
                return;
            QImage piece(pixels.size(), QImage::Format_RGB32);
            scale.Scale(Picture(), QRegion(pixels), piece.bits(), piece.bytesPerLine(), -pixels.topLeft());
            piece.setDevicePixelRatio(ratio);
            painter.drawImage(QPointF(pixels.topLeft()) / ratio, piece);
        }, rows);
    }
    return true;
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
