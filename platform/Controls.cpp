/*
 * Puts labels, a panel, a paint box and a timer on top of Qt's own classes. Drawing on a paint
 * box's canvas gathers a changed area: Repaint runs OnPaint and sends that area to the screen at
 * once, while showing the box leaves the handler to its next paint event. The label and the timer
 * apply their stored settings afresh when one changes.
 */
#include "platform/Controls.h"

#include <QPaintEvent>
#include <QPainter>

TLabel::TLabel(QWidget *parent, const QString &caption, Anchor anchor, int x, int top)
    : QLabel(parent), anchor_(anchor), x_(x), top_(top)
{
    setAlignment(anchor == Anchor::Right ? Qt::AlignRight | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
    SetFontColor(clBlack);
    SetCaption(caption);
}

void TLabel::SetCaption(const QString &caption)
{
    setText(caption);
    place();
}

void TLabel::SetFontColor(TColor color)
{
    fontColor_ = color;
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, ToQColor(color));
    setPalette(colors);
}

void TLabel::place()
{
    adjustSize();
    // The width is right only after adjustSize: anchored right at 200, a 60-pixel caption starts
    // at 140.
    const int left = anchor_ == Anchor::Right ? x_ - width() : x_;
    move(left, top_);
}

TPanel::TPanel(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

TPaintBox::TPaintBox(QWidget *parent, const QRect &bounds)
    : QWidget(parent), picture_(bounds.size(), QImage::Format_RGB32), canvas_(picture_)
{
    setGeometry(bounds);
    picture_.fill(Qt::black);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // update only queues a paint event, so several drawings in a row can share one.
    canvas_.OnChange = [this](const QRect &area) { update(area); };
}

void TPaintBox::ShowBitmap(TBitmap *bitmap)
{
    shown_ = bitmap;
    picture_ = bitmap ? QImage() : QImage(size(), QImage::Format_RGB32);
    if (!bitmap)
        picture_.fill(Qt::black);
    canvas_.Replaced();
}

void TPaintBox::Repaint()
{
    if (!isVisible())
        return;
    // Cleared first, so the paint event that follows does not run OnPaint a second time.
    handlerDue_ = false;
    if (OnPaint)
        OnPaint();
    // Only the changed part goes to the screen: the rest is there already.
    const QRect changed = Canvas().TakeChangedRect();
    if (!changed.isEmpty())
        repaint(changed);
}

void TPaintBox::showEvent(QShowEvent *event)
{
    handlerDue_ = true;
    QWidget::showEvent(event);
}

void TPaintBox::paintEvent(QPaintEvent *event)
{
    if (handlerDue_) {
        handlerDue_ = false;
        if (OnPaint)
            OnPaint();
        // The handler may draw beyond the area this event covers; that part needs a paint event of
        // its own.
        const QRect changed = Canvas().TakeChangedRect();
        if (!event->rect().contains(changed))
            update(changed);
    }
    const QRect area = event->rect();
    QPainter painter(this);
    painter.drawImage(area.topLeft(), Picture(), area);
}

TTimer::TTimer(QObject *parent) : QObject(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        if (enabled_ && OnTimer)
            OnTimer();
    });
}

void TTimer::SetInterval(int milliseconds)
{
    // Setting the same interval again must not restart the running countdown.
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    update();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    update();
}

void TTimer::update()
{
    timer_.stop();
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
}
