#include "app/Controls.h"

#include <QPaintEvent>
#include <QPainter>

Label::Label(QWidget *parent, const QString &caption, Anchor anchor, int x, int top)
    : QLabel(parent), anchor_(anchor), x_(x), top_(top)
{
    setAlignment(anchor == Anchor::Right ? Qt::AlignRight | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
    SetFontColor(clBlack);
    SetCaption(caption);
}

void Label::SetCaption(const QString &caption)
{
    setText(caption);
    place();
}

void Label::SetFontColor(Color color)
{
    fontColor_ = color;
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, ToQColor(color));
    setPalette(colors);
}

void Label::place()
{
    adjustSize();
    const int left = anchor_ == Anchor::Right ? x_ - width() : x_;
    move(left, top_);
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
    const QRect changed = canvas().TakeChangedRect();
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
        const QRect changed = canvas().TakeChangedRect();
        if (!event->rect().contains(changed))
            update(changed);
    }
    const QRect area = event->rect();
    QPainter painter(this);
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
