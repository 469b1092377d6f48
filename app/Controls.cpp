#include "app/Controls.h"

#include <QFontInfo>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

Label::Label(QWidget *parent, const QString &caption, Anchor anchor, int x, int top)
    : QWidget(parent), anchor_(anchor), x_(x), top_(top)
{
    caption_ = caption;
    place();
}

void Label::SetCaption(const QString &caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    if (!keepsItsSize(caption))
        place();
    update();
}

void Label::SetFontColor(Color color)
{
    fontColor_ = color;
    update();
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
    measured_ = caption_;
    const QSize size = fontMetrics().boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::AlignTop, caption_).size();
    const int left = anchor_ == Anchor::Right ? x_ - size.width() : x_;
    setGeometry(left, top_, size.width(), size.height());
}

void Label::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        place();
    QWidget::changeEvent(event);
}

void Label::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(ToQColor(fontColor_));
    const Qt::Alignment side = anchor_ == Anchor::Right ? Qt::AlignRight : Qt::AlignLeft;
    painter.drawText(rect(), int(side | Qt::AlignTop), caption_);
}

Panel::Panel(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

PaintBox::PaintBox(QWidget *parent, const QRect &bounds)
    : QWidget(parent), picture_(bounds.size(), QImage::Format_RGB32), canvas_(picture_)
{
    setGeometry(bounds);
    picture_.fill(Qt::black);
    setAttribute(Qt::WA_OpaquePaintEvent);
    canvas_.OnChange = [this](const QRect &area) { update(area); };
}

void PaintBox::ShowBitmap(Bitmap *bitmap)
{
    shown_ = bitmap;
    picture_ = bitmap ? QImage() : QImage(size(), QImage::Format_RGB32);
    if (!bitmap)
        picture_.fill(Qt::black);
    canvas_.Replaced();
}

void PaintBox::Repaint()
{
    if (!isVisible())
        return;
    handlerDue_ = false;
    if (OnPaint)
        OnPaint();
    // Only the changed part goes to the screen: the rest is there already.
    const QRegion changed = canvas().TakeChangedArea();
    if (!changed.isEmpty())
        repaint(changed);
}

void PaintBox::showEvent(QShowEvent *event)
{
    handlerDue_ = true;
    QWidget::showEvent(event);
}

void PaintBox::paintEvent(QPaintEvent *event)
{
    if (handlerDue_) {
        handlerDue_ = false;
        if (OnPaint)
            OnPaint();
        const QRegion notInThisPaint = canvas().TakeChangedArea() - event->region();
        if (!notInThisPaint.isEmpty())
            update(notInThisPaint);
    }
    QPainter painter(this);
    for (const QRect &area : event->region())
        painter.drawImage(area.topLeft(), Picture(), area);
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
