// Draws the game's icon: a cartoon snake coiled round an apple, drawn at the
// size asked (256 pixels by default) rather than scaled, so that the small
// sizes of the desktop's menus stay sharp.
// Usage: QT_QPA_PLATFORM=offscreen makeicon <output.png> [size]
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    const int pixels = argc == 3 ? std::atoi(argv[2]) : 256;
    if (argc < 2 || argc > 3 || pixels < 16 || pixels > 1024) {
        std::fprintf(stderr, "usage: makeicon <output.png> [size, 16 to 1024]\n");
        return 2;
    }
    // The drawing below is laid out on a 256-pixel square.
    constexpr int size = 256;
    QImage icon(pixels, pixels, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(pixels / double(size), pixels / double(size));

    // Sand disc with a dark rim.
    p.setPen(QPen(QColor(0x7a, 0x4e, 0x1d), 8));
    p.setBrush(QColor(0xf2, 0xd7, 0x8c));
    p.drawEllipse(QRectF(8, 8, size - 16, size - 16));

    // The apple in the middle.
    p.setPen(QPen(QColor(0x80, 0x10, 0x10), 4));
    p.setBrush(QColor(0xe0, 0x2a, 0x2a));
    p.drawEllipse(QRectF(96, 104, 64, 60));
    p.setPen(QPen(QColor(0x5a, 0x3a, 0x10), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(128, 106), QPointF(134, 88));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3c, 0xb0, 0x3c));
    p.drawEllipse(QRectF(134, 84, 22, 12));

    // The snake's body: a thick ring, outlined.
    QPainterPath body;
    body.moveTo(70, 200);
    body.cubicTo(20, 150, 40, 60, 110, 50);
    body.cubicTo(180, 40, 230, 100, 205, 165);
    const QPen outline(QColor(0x1e, 0x5a, 0x1e), 40, Qt::SolidLine, Qt::RoundCap);
    const QPen skin(QColor(0x5c, 0xc8, 0x3c), 30, Qt::SolidLine, Qt::RoundCap);
    p.setBrush(Qt::NoBrush);
    p.setPen(outline);
    p.drawPath(body);
    p.setPen(skin);
    p.drawPath(body);
    // Belly stripe.
    p.setPen(QPen(QColor(0xc8, 0xf0, 0x78), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(body);

    // The head, at the end of the ring.
    p.setPen(QPen(QColor(0x1e, 0x5a, 0x1e), 5));
    p.setBrush(QColor(0x5c, 0xc8, 0x3c));
    p.drawEllipse(QRectF(172, 150, 62, 52));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(190, 158, 18, 20));
    p.drawEllipse(QRectF(210, 158, 18, 20));
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(196, 164, 8, 10));
    p.drawEllipse(QRectF(216, 164, 8, 10));
    // Forked tongue.
    p.setPen(QPen(QColor(0xd0, 0x10, 0x40), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(206, 200), QPointF(206, 222));
    p.drawLine(QPointF(206, 222), QPointF(198, 232));
    p.drawLine(QPointF(206, 222), QPointF(214, 232));
    p.end();
    return icon.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
