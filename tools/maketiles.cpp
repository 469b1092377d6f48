// maketiles — paints Nagix's tile sheets.
//
//   QT_QPA_PLATFORM=offscreen maketiles <output-dir> [--preview <file.png>]
//
// Writes toon_s.bmp and toon_s2.bmp (the two snakes and the foods), toon_t.bmp
// (hedges and sand) and 8bits.bmp (the retro look, one row per level) into
// <output-dir>. With --preview it also lays out a small sample playfield in
// both looks, zoomed 3x, so the art can be checked by eye.
//
// Every tile is 16x16 and is blitted opaquely, so each one carries its own
// piece of sand. The snake is a tube 12 px wide centred in its cell; all body
// pieces, heads and tails meet it at the cell edges with identical shading, so
// any piece joins any other. Hedges are built from a corner mask: the hedge
// outline always crosses a cell edge on its half line, so the edge and corner
// tiles join into one continuous outline.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QDir>
#include <QTextStream>

#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

namespace {

constexpr int kTile = 16;   // tile size in pixels
constexpr int kPitch = 17;  // toon sheets leave one unused column after each tile
constexpr QRgb kSheetGap = 0x202020;

// ---------------------------------------------------------------------------
// Colours

struct SnakeLook {
    QRgb outline, shade, body, shine, spot, spotShine;
};
constexpr SnakeLook kGreenSnake{0x1c4510, 0x3d8a27, 0x62bb3a, 0xb2ea82, 0x2e6b1d, 0x4f9a32};
constexpr SnakeLook kBlueSnake{0x15255e, 0x2d55b3, 0x4b86e4, 0xa6ccff, 0xf0b52e, 0xffe28a};

constexpr QRgb kSand = 0xeed9a2;
constexpr QRgb kSandDark = 0xe0c890;
constexpr QRgb kSandLight = 0xf4e4b8;

constexpr QRgb kEyeWhite = 0xffffff;
constexpr QRgb kEyeRim = 0x14200e;
constexpr QRgb kPupil = 0x101010;
constexpr QRgb kTongue = 0xe0303a;

constexpr QRgb kHedgeBase = 0x2b6426;
constexpr QRgb kLeafShadow = 0x1d4a1b;
constexpr QRgb kLeaf = 0x3d8a33;
constexpr QRgb kLeafLight = 0x5cac46;
constexpr QRgb kLeafGlint = 0x8fd468;
constexpr QRgb kHedgeOutline = 0x123210;
constexpr QColor kHedgeFoot{0, 30, 0, 70};       // darker band along the hedge's lower side
constexpr QColor kHedgeShadow{90, 60, 10, 60};   // the hedge's shadow on the sand
constexpr QColor kFoodShadow{110, 80, 20, 70};

// Hedge geometry: outer corners are well rounded, inner corners only slightly.
// Both radii stay below 6 so the outline is straight for the last 2 px before
// any cell edge, which keeps the shadow bands continuous between tiles.
constexpr double kOuterRound = 6.0;
constexpr double kInnerRound = 3.0;
constexpr double kHedgeOutlineWidth = 1.3;
constexpr QPointF kShadowOffset{1.0, 2.0};

// The snake tube.
constexpr double kTubeTop = 2.0;
constexpr double kTubeBottom = 14.0;
constexpr double kTubeWidth = kTubeBottom - kTubeTop;
constexpr double kSnakeOutlineWidth = 1.2;

QColor rgb(QRgb c) { return QColor::fromRgb(c); }

// ---------------------------------------------------------------------------
// Small painting helpers

QImage blankTile(QRgb fill = 0)
{
    QImage image(kTile, kTile, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// The drawing functions below work in cell coordinates 0..16; the painter is
// always antialiased.
void paintOn(QImage& image, const std::function<void(QPainter&)>& draw)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
}

void disc(QPainter& p, QPointF centre, double radius, QColor colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
}

// Strokes the border of a shape on its inside only. Parts of a shape that
// continue into the neighbouring cell are drawn past the cell edge, so no
// outline appears where two tiles meet.
void outlineInside(QPainter& p, const QPainterPath& shape, QColor colour, double width)
{
    p.save();
    p.setClipPath(shape, Qt::IntersectClip);
    p.setPen(QPen(colour, 2 * width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    p.restore();
}

// Turns a drawing about the cell centre: rotation in degrees (clockwise on
// screen), optionally mirrored first.
QTransform turn(double degrees, bool mirrorX = false, bool mirrorY = false)
{
    QTransform t;
    t.translate(kTile / 2.0, kTile / 2.0);
    t.rotate(degrees);
    t.scale(mirrorX ? -1 : 1, mirrorY ? -1 : 1);
    t.translate(-kTile / 2.0, -kTile / 2.0);
    return t;
}

// A cheap repeatable hash for the sand grain.
int grain(int x, int y)
{
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return int((h ^ (h >> 16)) % 7) - 3;
}

// ---------------------------------------------------------------------------
// Sand

// The sand under everything. Grain varies per pixel and the flecks stay away
// from the edges, so the tile repeats without seams.
QImage sandTile()
{
    QImage image = blankTile();
    const QColor base = rgb(kSand);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const int d = grain(x, y);
            image.setPixel(x, y, qRgb(base.red() + d, base.green() + d, base.blue() + d));
        }
    paintOn(image, [](QPainter& p) {
        struct Fleck { double x, y, r; QRgb c; };
        constexpr Fleck flecks[] = {
            {3.5, 3.0, 0.7, kSandDark},  {11.5, 5.5, 0.6, kSandLight}, {6.0, 11.5, 0.8, kSandDark},
            {13.0, 12.5, 0.6, kSandDark}, {2.5, 9.0, 0.5, kSandLight}, {9.0, 8.5, 0.45, kSandDark},
        };
        for (const Fleck& s : flecks)
            disc(p, {s.x, s.y}, s.r, rgb(s.c));
    });
    return image;
}

const QImage& sand()
{
    static const QImage image = sandTile();
    return image;
}

// A fresh tile with sand on it, ready to paint over.
QImage onSand(const std::function<void(QPainter&)>& draw, const QTransform& t = {})
{
    QImage image = sand().copy();
    paintOn(image, [&](QPainter& p) {
        p.setTransform(t);
        draw(p);
    });
    return image;
}

// ---------------------------------------------------------------------------
// Snake

// Shading across the tube: dark flanks, a shine along the spine. It is
// symmetric, so the tube looks the same whichever way a piece is turned.
QGradientStops tubeStops(const SnakeLook& s, double from, double to)
{
    const std::pair<double, QRgb> profile[] = {
        {0.0, s.shade}, {0.28, s.body}, {0.46, s.shine}, {0.54, s.shine}, {0.72, s.body}, {1.0, s.shade},
    };
    QGradientStops stops;
    for (const auto& [t, c] : profile)
        stops.append({from + t * (to - from), rgb(c)});
    return stops;
}

QBrush straightTubeBrush(const SnakeLook& s)
{
    QLinearGradient g(0, kTubeTop, 0, kTubeBottom);
    g.setStops(tubeStops(s, 0, 1));
    return g;
}

void paintTube(QPainter& p, const QPainterPath& shape, const QBrush& brush)
{
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPath(shape);
}

// A spot on the snake's back, long side along the body.
void backSpot(QPainter& p, const SnakeLook& s, QPointF at, double degrees, double scale = 1.0)
{
    p.save();
    p.translate(at);
    p.rotate(degrees);
    p.scale(scale, scale);
    QPainterPath diamond;
    diamond.moveTo(-3.2, 0);
    diamond.quadTo(0, -3.0, 3.2, 0);
    diamond.quadTo(0, 3.0, -3.2, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(s.spot));
    p.drawPath(diamond);
    p.setBrush(rgb(s.spotShine));
    p.drawEllipse(QPointF(-0.4, -0.5), 1.2, 0.6);
    p.restore();
}

// Body running left to right.
void drawStraight(QPainter& p, const SnakeLook& s)
{
    QPainterPath tube;
    tube.addRect(QRectF(-4, kTubeTop, kTile + 8, kTubeWidth));
    paintTube(p, tube, straightTubeBrush(s));
    backSpot(p, s, {8, 8}, 0);
    outlineInside(p, tube, rgb(s.outline), kSnakeOutlineWidth);
}

// Body bending from the right edge to the lower edge: a quarter ring about the
// cell's lower-right corner, shaded by radius exactly as the straight tube is
// shaded across.
void drawCorner(QPainter& p, const SnakeLook& s)
{
    const QPointF pivot(kTile, kTile);
    const double inner = kTile - kTubeBottom, outer = kTile - kTubeTop;
    QPainterPath ring;
    ring.addEllipse(pivot, outer, outer);
    QPainterPath hole;
    hole.addEllipse(pivot, inner, inner);
    ring = ring.subtracted(hole);

    QRadialGradient g(pivot, outer);
    g.setStops(tubeStops(s, inner / outer, 1.0));
    paintTube(p, ring, g);
    const double mid = (inner + outer) / 2 / std::sqrt(2.0);
    backSpot(p, s, pivot - QPointF(mid, mid), -45);
    outlineInside(p, ring, rgb(s.outline), kSnakeOutlineWidth);
}

// Tail tip joined to the body on the right, tapering to a point on the left.
void drawTail(QPainter& p, const SnakeLook& s)
{
    QPainterPath tail;
    tail.moveTo(kTile + 4, kTubeTop);
    tail.lineTo(13, kTubeTop);
    tail.cubicTo(7, kTubeTop, 4.5, 6.0, 1.5, 8);
    tail.cubicTo(4.5, 10.0, 7, kTubeBottom, 13, kTubeBottom);
    tail.lineTo(kTile + 4, kTubeBottom);
    tail.closeSubpath();
    paintTube(p, tail, straightTubeBrush(s));
    backSpot(p, s, {10.5, 8}, 0, 0.7);
    outlineInside(p, tail, rgb(s.outline), kSnakeOutlineWidth);
}

void drawEye(QPainter& p, QPointF at)
{
    disc(p, at, 2.6, rgb(kEyeRim));
    disc(p, at, 2.05, rgb(kEyeWhite));
    disc(p, at + QPointF(1.0, 0), 0.95, rgb(kPupil));
}

// Head that has just moved right: the neck joins the body on the left, the
// head widens past the body and ends in a round snout.
void drawHead(QPainter& p, const SnakeLook& s)
{
    QPainterPath tongue;
    tongue.moveTo(13, 8);
    tongue.lineTo(15, 8);
    tongue.lineTo(15.8, 7.0);
    tongue.moveTo(15, 8);
    tongue.lineTo(15.8, 9.0);
    p.setPen(QPen(rgb(kTongue), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tongue);

    QPainterPath neck;
    neck.addRect(QRectF(-4, kTubeTop, 10, kTubeWidth));
    QPainterPath skull;
    skull.moveTo(3.0, 2.2);
    skull.cubicTo(5.0, 0.2, 9.5, 0.2, 12.2, 2.4);
    skull.cubicTo(15.6, 4.8, 15.6, 11.2, 12.2, 13.6);
    skull.cubicTo(9.5, 15.8, 5.0, 15.8, 3.0, 13.8);
    skull.closeSubpath();
    const QPainterPath head = neck.united(skull).simplified();
    paintTube(p, head, straightTubeBrush(s));
    outlineInside(p, head, rgb(s.outline), kSnakeOutlineWidth);

    disc(p, {13.4, 6.8}, 0.5, rgb(s.outline));
    disc(p, {13.4, 9.2}, 0.5, rgb(s.outline));
    drawEye(p, {8.6, 4.4});
    drawEye(p, {8.6, 11.6});
}

// The sides of a cell through which the snake passes.
enum Side { Left = 1, Right = 2, Up = 4, Down = 8 };

// How each snake cell code is drawn from the four basic pieces, and on which
// sides it joins the rest of the snake.
struct SnakePiece {
    void (*draw)(QPainter&, const SnakeLook&);
    double degrees;
    bool mirrorX, mirrorY;
    int joins;
};
const std::array<SnakePiece, 14> kSnakePieces{{
    {drawHead, 0, true, false, Right},          // 0 moved left
    {drawHead, 0, false, false, Left},          // 1 moved right
    {drawHead, 90, false, false, Up},           // 2 moved down
    {drawHead, -90, false, false, Down},        // 3 moved up
    {drawTail, 0, false, false, Right},         // 4 joined on the right
    {drawTail, 0, true, false, Left},           // 5 joined on the left
    {drawTail, -90, false, false, Up},          // 6 joined above
    {drawTail, 90, false, false, Down},         // 7 joined below
    {drawStraight, 0, false, false, Left | Right},  // 8
    {drawStraight, 90, false, false, Up | Down},    // 9
    {drawCorner, 0, false, false, Right | Down},    // 10
    {drawCorner, 0, true, false, Left | Down},      // 11
    {drawCorner, 0, false, true, Right | Up},       // 12
    {drawCorner, 180, false, false, Left | Up},     // 13
}};

// The tight inner curve of a corner is antialiased a little differently from a
// straight edge, so on every joined side the outermost pixel line is taken
// from the straight body. Then any two pieces meet without even a faint seam.
void matchJoinedEdges(QImage& tile, int joins, const QImage& across, const QImage& down)
{
    QPainter p(&tile);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (joins & Left) p.drawImage(0, 0, across, 0, 0, 1, kTile);
    if (joins & Right) p.drawImage(kTile - 1, 0, across, kTile - 1, 0, 1, kTile);
    if (joins & Up) p.drawImage(0, 0, down, 0, 0, kTile, 1);
    if (joins & Down) p.drawImage(0, kTile - 1, down, 0, kTile - 1, kTile, 1);
}

// ---------------------------------------------------------------------------
// Foods, one per level. Each sits on a soft shadow.

void foodShadow(QPainter& p, double width = 5.0)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kFoodShadow);
    p.drawEllipse(QPointF(8, 14.3), width, 1.5);
}

QBrush roundShine(QPointF centre, double radius, QRgb light, QRgb mid, QRgb dark)
{
    QRadialGradient g(centre, radius, centre - QPointF(radius * 0.35, radius * 0.4));
    g.setColorAt(0, rgb(light));
    g.setColorAt(0.45, rgb(mid));
    g.setColorAt(1, rgb(dark));
    return g;
}

void leaf(QPainter& p, QPointF at, double degrees, double length)
{
    p.save();
    p.translate(at);
    p.rotate(degrees);
    QPainterPath l;
    l.moveTo(0, 0);
    l.quadTo(length / 2, -length / 2.6, length, 0);
    l.quadTo(length / 2, length / 2.6, 0, 0);
    p.setPen(QPen(rgb(0x1d5a17), 0.7));
    p.setBrush(rgb(0x55b83a));
    p.drawPath(l);
    p.restore();
}

void drawApple(QPainter& p)
{
    foodShadow(p);
    QPainterPath apple;
    apple.moveTo(8, 5.2);
    apple.cubicTo(10.5, 3.2, 14.8, 4.2, 14.6, 8.8);
    apple.cubicTo(14.4, 12.6, 11.5, 15.0, 8, 13.8);
    apple.cubicTo(4.5, 15.0, 1.6, 12.6, 1.4, 8.8);
    apple.cubicTo(1.2, 4.2, 5.5, 3.2, 8, 5.2);
    p.setPen(QPen(rgb(0x5a0a0a), 0.9));
    p.setBrush(roundShine({8, 9}, 7, 0xff8a7a, 0xe02a22, 0x8e1010));
    p.drawPath(apple);
    p.setPen(QPen(rgb(0x5a3510), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 5.6), QPointF(8.7, 1.8));
    leaf(p, {8.9, 3.2}, -25, 5.0);
    disc(p, {5.0, 7.6}, 1.0, QColor(255, 255, 255, 200));
}

void drawCherries(QPainter& p)
{
    foodShadow(p, 5.5);
    p.setPen(QPen(rgb(0x3f6a16), 0.9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath stems;
    stems.moveTo(4.6, 9.5);
    stems.quadTo(6.0, 4.0, 10.2, 1.8);
    stems.moveTo(11.4, 10.4);
    stems.quadTo(10.2, 5.0, 10.2, 1.8);
    p.drawPath(stems);
    leaf(p, {10.2, 1.8}, 15, 4.5);
    for (const QPointF c : {QPointF(4.6, 11.2), QPointF(11.4, 11.8)}) {
        p.setPen(QPen(rgb(0x4a0612), 0.9));
        p.setBrush(roundShine(c, 3.2, 0xff7090, 0xc8102e, 0x6e0618));
        p.drawEllipse(c, 3.2, 3.0);
        disc(p, c + QPointF(-1.2, -1.1), 0.7, QColor(255, 255, 255, 210));
    }
}

void drawBanana(QPainter& p)
{
    foodShadow(p, 5.5);
    QPainterPath banana;
    banana.moveTo(1.6, 4.6);
    banana.cubicTo(1.6, 14.2, 12.6, 15.0, 14.8, 5.0);
    banana.cubicTo(11.6, 9.0, 6.0, 9.2, 3.8, 3.8);
    banana.closeSubpath();
    QLinearGradient g(0, 6, 0, 14);
    g.setColorAt(0, rgb(0xfff29a));
    g.setColorAt(0.5, rgb(0xf8d42c));
    g.setColorAt(1, rgb(0xc99410));
    p.setPen(QPen(rgb(0x6e4a06), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(banana);
    // the stalk and the dark tip
    p.setPen(QPen(rgb(0x5a3a0a), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14.4, 5.5), QPointF(15.1, 3.8));
    disc(p, {2.6, 4.3}, 1.0, rgb(0x4a300a));
    p.setPen(QPen(QColor(255, 255, 230, 180), 0.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath shine;
    shine.moveTo(4.0, 8.0);
    shine.quadTo(7.5, 11.4, 11.4, 9.6);
    p.drawPath(shine);
}

void drawMushroom(QPainter& p)
{
    foodShadow(p, 4.5);
    p.setPen(QPen(rgb(0x6b5a40), 0.9));
    QLinearGradient stalkShade(5, 0, 11, 0);
    stalkShade.setColorAt(0, rgb(0xfff8e6));
    stalkShade.setColorAt(1, rgb(0xd8c6a0));
    p.setBrush(stalkShade);
    p.drawRoundedRect(QRectF(5.4, 7.5, 5.2, 6.8), 2.0, 2.0);

    QPainterPath cap;
    cap.moveTo(1.3, 9.4);
    cap.cubicTo(1.0, 0.6, 15.0, 0.6, 14.7, 9.4);
    cap.quadTo(8, 11.0, 1.3, 9.4);
    p.setPen(QPen(rgb(0x5a0a0a), 0.9));
    p.setBrush(roundShine({8, 6}, 7.5, 0xff8a7a, 0xd8221c, 0x8a0e0e));
    p.drawPath(cap);
    struct Dot { double x, y, r; };
    constexpr Dot dots[] = {{5.0, 5.2, 1.3}, {9.6, 3.9, 1.1}, {11.9, 7.3, 1.2}, {7.2, 8.2, 0.9}, {3.2, 8.3, 0.7}};
    for (const Dot& d : dots)
        disc(p, {d.x, d.y}, d.r, rgb(0xfdf6ea));
}

void drawGrapes(QPainter& p)
{
    foodShadow(p, 4.0);
    p.setPen(QPen(rgb(0x3f6a16), 1.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 4.5), QPointF(8.8, 1.5));
    leaf(p, {8.6, 2.6}, -10, 5.0);
    constexpr QPointF berries[] = {
        {4.6, 5.9}, {8.0, 5.6}, {11.4, 5.9}, {6.3, 8.8}, {9.7, 8.8}, {4.8, 11.3}, {11.2, 11.3}, {8.0, 12.0},
    };
    for (const QPointF c : berries) {
        p.setPen(QPen(rgb(0x2a0c3e), 0.8));
        p.setBrush(roundShine(c, 2.2, 0xd59af0, 0x8a3bbd, 0x4a1470));
        p.drawEllipse(c, 2.2, 2.2);
        disc(p, c + QPointF(-0.7, -0.8), 0.45, QColor(255, 255, 255, 200));
    }
}

constexpr std::array<void (*)(QPainter&), 5> kFoods{drawApple, drawCherries, drawBanana, drawMushroom, drawGrapes};

// ---------------------------------------------------------------------------
// Hedges

enum Corner { UpperLeft = 1, UpperRight = 2, LowerRight = 4, LowerLeft = 8, AllCorners = 15 };

// Which corners of the cell touch hedge, for terrain codes 100..117.
constexpr std::array<int, 18> kTerrainMasks{
    LowerRight, LowerLeft, UpperRight, UpperLeft,                                  // outer corners
    AllCorners & ~LowerRight, AllCorners & ~LowerLeft,                             // inner corners
    AllCorners & ~UpperRight, AllCorners & ~UpperLeft,
    LowerLeft | LowerRight, UpperLeft | UpperRight, UpperRight | LowerRight, UpperLeft | LowerLeft,  // sides
    0,                                                                             // open sand
    AllCorners, AllCorners, AllCorners, AllCorners, AllCorners,                    // solid hedge
};
constexpr int kFloorTerrain = 12;
constexpr int kPlainHedge = 17;

// Copies a drawing made for the lower-right quadrant into another quadrant.
QTransform toQuadrant(int corner)
{
    const bool left = corner == UpperLeft || corner == LowerLeft;
    const bool upper = corner == UpperLeft || corner == UpperRight;
    return turn(0, left, upper);
}

// One quadrant of the cell, reaching well past the cell edges, with the corner
// at the cell centre rounded.
QPainterPath roundedQuadrant(int corner, double radius)
{
    const double c = kTile / 2.0, far = kTile + 8;
    QPainterPath q;
    q.moveTo(far, c);
    q.lineTo(c + radius, c);
    q.arcTo(QRectF(c, c, 2 * radius, 2 * radius), 90, 90);
    q.lineTo(c, far);
    q.lineTo(far, far);
    q.closeSubpath();
    return toQuadrant(corner).map(q);
}

// The part of the cell (and a margin around it) covered by hedge.
QPainterPath hedgeShape(int mask)
{
    const QRectF everything(-8, -8, kTile + 16, kTile + 16);
    QPainterPath shape;
    const int corners = std::popcount(unsigned(mask));
    if (corners == 1)
        return roundedQuadrant(mask, kOuterRound);
    if (corners == 3) {
        shape.addRect(everything);
        return shape.subtracted(roundedQuadrant(AllCorners & ~mask, kInnerRound));
    }
    // a side or the whole cell: union of square quadrants
    for (int corner : {UpperLeft, UpperRight, LowerRight, LowerLeft})
        if (mask & corner) {
            QPainterPath q;
            q.addRect(toQuadrant(corner).mapRect(QRectF(kTile / 2.0, kTile / 2.0, kTile, kTile)));
            shape = shape.united(q);
        }
    return shape.simplified();
}

// Hedge leaves: clumps of round leaves, each drawn at every wrap-around offset
// so the block tiles seamlessly over large areas.
QImage hedgeTexture()
{
    QImage image = blankTile(0xff000000 | kHedgeBase);
    paintOn(image, [](QPainter& p) {
        struct Clump { double x, y, r; };
        constexpr Clump clumps[] = {
            {2.0, 2.5, 3.4}, {9.5, 1.0, 3.2}, {14.5, 5.0, 3.0}, {6.0, 7.0, 3.5}, {12.0, 10.5, 3.3},
            {3.0, 12.5, 3.2}, {8.5, 14.0, 2.8}, {15.5, 14.5, 2.6}, {0.5, 7.5, 2.4},
        };
        for (const Clump& c : clumps)
            for (int dy = -kTile; dy <= kTile; dy += kTile)
                for (int dx = -kTile; dx <= kTile; dx += kTile) {
                    const QPointF at(c.x + dx, c.y + dy);
                    disc(p, at + QPointF(0.6, 0.9), c.r, rgb(kLeafShadow));
                    disc(p, at, c.r * 0.92, rgb(kLeaf));
                    disc(p, at - QPointF(0.8, 0.9), c.r * 0.5, rgb(kLeafLight));
                    disc(p, at - QPointF(1.3, 1.4), c.r * 0.18, rgb(kLeafGlint));
                }
    });
    return image;
}

const QImage& hedge()
{
    static const QImage image = hedgeTexture();
    return image;
}

// Rare decorations on solid hedge blocks.
void drawFlower(QPainter& p, QPointF at, double size, QRgb petals, QRgb heart)
{
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * std::numbers::pi / 5 - std::numbers::pi / 2;
        disc(p, at + QPointF(std::cos(a), std::sin(a)) * size, size * 0.8, rgb(petals));
    }
    disc(p, at, size * 0.6, rgb(heart));
}

void decoratePinkFlower(QPainter& p)
{
    drawFlower(p, {8, 8}, 2.4, 0xf48fb8, 0xffd23a);
}

void decorateBerries(QPainter& p)
{
    for (const QPointF c : {QPointF(6.5, 7.0), QPointF(9.5, 8.0), QPointF(7.2, 10.2)}) {
        disc(p, c + QPointF(0.3, 0.4), 1.6, rgb(0x3a0808));
        disc(p, c, 1.5, rgb(0xd8202a));
        disc(p, c - QPointF(0.5, 0.5), 0.45, rgb(0xffc0c0));
    }
}

void decorateStone(QPainter& p)
{
    p.setPen(QPen(rgb(0x3a3a40), 0.8));
    p.setBrush(roundShine({8, 9}, 5, 0xd8d8dc, 0x9c9ca4, 0x66666e));
    p.drawEllipse(QPointF(8, 9), 4.6, 3.4);
    disc(p, {5.6, 10.6}, 1.2, rgb(kLeafLight));
    disc(p, {7.0, 11.6}, 0.9, rgb(kLeaf));
}

void decorateDaisies(QPainter& p)
{
    drawFlower(p, {5.0, 5.5}, 1.6, 0xffffff, 0xf2b418);
    drawFlower(p, {11.0, 10.5}, 1.6, 0xffffff, 0xf2b418);
}

constexpr std::array<void (*)(QPainter&), 4> kHedgeDecorations{
    decoratePinkFlower, decorateBerries, decorateStone, decorateDaisies};

QImage terrainTile(int n)
{
    const QPainterPath shape = hedgeShape(kTerrainMasks[n]);
    return onSand([&](QPainter& p) {
        if (shape.isEmpty())
            return;
        p.setPen(Qt::NoPen);
        p.setBrush(kHedgeShadow);
        p.drawPath(shape.translated(kShadowOffset));
        p.drawPath(shape.translated(kShadowOffset / 2));

        p.save();
        p.setClipPath(shape);
        p.drawImage(0, 0, hedge());
        p.setBrush(kHedgeFoot);
        p.drawPath(shape.subtracted(shape.translated(0, -2.5)));
        p.restore();
        outlineInside(p, shape, rgb(kHedgeOutline), kHedgeOutlineWidth);

        if (n >= 13 && n <= 16)
            kHedgeDecorations[n - 13](p);
    });
}

// ---------------------------------------------------------------------------
// Retro look: 8x8 patterns drawn as 2x2 pixel blocks on black.

struct RetroLevel {
    QRgb brick, brickLight, mortar;
    QRgb snake, snakeLight, snakeDark;
    QRgb food, foodLight, stalk;
};
constexpr std::array<RetroLevel, 5> kRetroLevels{{
    {0x3050d0, 0x7090ff, 0x101860, 0x30c030, 0x90ff90, 0x107010, 0xe02020, 0xff9090, 0x40b020},
    {0xc02020, 0xff7060, 0x500808, 0xe0d020, 0xffff90, 0x806800, 0xd020d0, 0xff90ff, 0x30a020},
    {0x20a040, 0x70e080, 0x084018, 0x20c0e0, 0xa0f0ff, 0x086078, 0xf0e020, 0xffffa0, 0x806020},
    {0xa030c0, 0xe090ff, 0x400850, 0xf08020, 0xffc080, 0x904000, 0xe02020, 0xffffff, 0xe0d0b0},
    {0x909090, 0xd0d0d0, 0x383838, 0xf040a0, 0xffa0d0, 0x901050, 0x9040e0, 0xd0a0ff, 0x30b030},
}};

using Pattern = std::array<const char*, 8>;
// Letters: B brick, b brick light, m mortar, S snake, s snake light, d snake
// dark, F food, f food light, t stalk, w white, k black; '.' is background.
constexpr Pattern kRetroBrick{"bbbbbbbm", "BBBBBBBm", "BBBBBBBm", "mmmmmmmm",
                              "bbbmbbbb", "BBBmBBBB", "BBBmBBBB", "mmmmmmmm"};
constexpr Pattern kRetroBody{".dddddd.", "dSSSSSSd", "dSssSSSd", "dSsSSSSd",
                             "dSSSSdSd", "dSSSddSd", "dSSSSSSd", ".dddddd."};
constexpr Pattern kRetroHead{".dSSSSd.", "dSSSSSSd", "SwwSSwwS", "SwkSSkwS",
                             "SSSSSSSS", "SSdSSdSS", "dSSSSSSd", ".dddddd."};
constexpr std::array<Pattern, 5> kRetroFoods{{
    {"....t...", "...t.tt.", ".FFtFFF.", "FfFFFFFF", "FfFFFFFF", "FFFFFFFF", ".FFFFFF.", "..FF.FF."},  // apple
    {".....t..", "....tt..", "...t..t.", "..t...t.", ".FF..FF.", "FfFFFfFF", "FFFFFFFF", ".FF..FF."},  // cherries
    {"........", ".......t", "F.....Ft", "Ff...FF.", "fFFFFFF.", ".fFFFF..", "..FFF...", "........"},  // banana
    {"..FFFF..", ".FfFFfF.", "FFFFFFFF", "FfFFFFfF", "FFFFFFFF", "..tttt..", "..tttt..", ".tttttt."},  // mushroom
    {"....t...", "...t....", ".FfFfFf.", ".FFFFFF.", "..FfFf..", "..FFFF..", "...Ff...", "...FF..."},  // grapes
}};

QRgb retroColour(char c, const RetroLevel& l)
{
    switch (c) {
    case 'B': return l.brick;
    case 'b': return l.brickLight;
    case 'm': return l.mortar;
    case 'S': return l.snake;
    case 's': return l.snakeLight;
    case 'd': return l.snakeDark;
    case 'F': return l.food;
    case 'f': return l.foodLight;
    case 't': return l.stalk;
    case 'w': return 0xffffff;
    default: return 0x000000;
    }
}

void paintRetro(QImage& sheet, int x, int y, const Pattern& pattern, const RetroLevel& level)
{
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            const QRgb c = 0xff000000 | retroColour(pattern[row][col], level);
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    sheet.setPixel(x + 2 * col + dx, y + 2 * row + dy, c);
        }
}

// ---------------------------------------------------------------------------
// Sheets

QImage toonSheet(const std::vector<QImage>& tiles)
{
    QImage sheet(kPitch * int(tiles.size()) - 1, kTile, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(0xff000000 | kSheetGap);
    QPainter p(&sheet);
    for (std::size_t n = 0; n < tiles.size(); ++n)
        p.drawImage(kPitch * int(n), 0, tiles[n]);
    return sheet;
}

QImage snakeSheet(const SnakeLook& look)
{
    std::vector<QImage> tiles;
    for (const SnakePiece& piece : kSnakePieces)
        tiles.push_back(onSand([&](QPainter& p) { piece.draw(p, look); },
                               turn(piece.degrees, piece.mirrorX, piece.mirrorY)));
    const QImage across = tiles[8], down = tiles[9];
    for (std::size_t n = 0; n < kSnakePieces.size(); ++n)
        matchJoinedEdges(tiles[n], kSnakePieces[n].joins, across, down);
    for (auto food : kFoods)
        tiles.push_back(onSand(food));
    tiles.push_back(sand());
    return toonSheet(tiles);
}

QImage terrainSheet()
{
    std::vector<QImage> tiles;
    for (int n = 0; n < int(kTerrainMasks.size()); ++n)
        tiles.push_back(terrainTile(n));
    return toonSheet(tiles);
}

QImage retroSheet()
{
    QImage sheet(4 * kTile, 5 * kTile, QImage::Format_RGB32);
    for (int level = 0; level < 5; ++level) {
        const RetroLevel& l = kRetroLevels[level];
        const int y = level * kTile;
        paintRetro(sheet, 0, y, kRetroBrick, l);
        paintRetro(sheet, kTile, y, kRetroBody, l);
        paintRetro(sheet, 2 * kTile, y, kRetroHead, l);
        paintRetro(sheet, 3 * kTile, y, kRetroFoods[level], l);
    }
    return sheet;
}

// ---------------------------------------------------------------------------
// Preview: a sample playfield built from the finished sheets, the way the game
// reads them.

QImage toonTile(const QImage& sheet, int n) { return sheet.copy(kPitch * n, 0, kTile, kTile); }

struct Cell { int x, y; };

// Snake cell codes from a list of cells, tail first.
std::vector<int> snakeCodes(const std::vector<Cell>& cells)
{
    const auto side = [](Cell from, Cell to) {
        if (to.x < from.x) return Left;
        if (to.x > from.x) return Right;
        return to.y < from.y ? Up : Down;
    };
    std::vector<int> codes;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i + 1 == cells.size()) {
            const int moved = side(cells[i - 1], cells[i]);
            codes.push_back(moved == Left ? 0 : moved == Right ? 1 : moved == Down ? 2 : 3);
        } else if (i == 0) {
            const int joined = side(cells[0], cells[1]);
            codes.push_back(joined == Right ? 4 : joined == Left ? 5 : joined == Up ? 6 : 7);
        } else {
            const int sides = side(cells[i], cells[i - 1]) | side(cells[i], cells[i + 1]);
            switch (sides) {
            case Left | Right: codes.push_back(8); break;
            case Up | Down: codes.push_back(9); break;
            case Right | Down: codes.push_back(10); break;
            case Left | Down: codes.push_back(11); break;
            case Right | Up: codes.push_back(12); break;
            default: codes.push_back(13); break;
            }
        }
    }
    return codes;
}

QImage preview(const QImage& snake1, const QImage& snake2, const QImage& terrain, const QImage& retro)
{
    constexpr int W = 24, H = 14;
    // Hedge lies on the corners of cells: a frame two corners thick, a cross
    // and a round pillar.
    bool hedgeAt[H + 1][W + 1] = {};
    const auto fill = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                hedgeAt[y][x] = true;
    };
    fill(0, 0, W, 1);
    fill(0, H - 1, W, H);
    fill(0, 0, 1, H);
    fill(W - 1, 0, W, H);
    fill(17, 4, 18, 10);
    fill(15, 6, 20, 7);
    fill(12, 4, 13, 5);

    struct Snake { const QImage* sheet; std::vector<Cell> cells; };
    const std::vector<Snake> snakes{
        {&snake1, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {5, 4}, {5, 5}, {4, 5}, {3, 5}, {3, 6}, {3, 7}, {4, 7}, {5, 7}, {6, 7}}},
        {&snake2, {{10, 10}, {9, 10}, {8, 10}, {8, 9}, {8, 8}}},
        {&snake1, {{11, 11}, {11, 10}, {11, 9}, {12, 9}, {13, 9}, {13, 10}, {13, 11}}},
        {&snake2, {{5, 9}, {5, 10}, {4, 10}, {3, 10}, {2, 10}}},
    };
    const Cell foods[5] = {{8, 3}, {10, 6}, {15, 11}, {20, 3}, {21, 11}};

    // the raw sheets on top, then the field in the toon look, then in the retro look
    const int fieldW = W * kTile, fieldH = H * kTile;
    const int toonY = std::max(3 * kTile + 8, retro.height()) + 8;
    const int retroY = toonY + fieldH + 8;
    QImage out(std::max(fieldW, snake1.width() + 8 + retro.width()), retroY + fieldH, QImage::Format_RGB32);
    out.fill(0xff505050);
    QPainter p(&out);
    p.drawImage(0, 0, snake1);
    p.drawImage(0, kTile + 4, snake2);
    p.drawImage(0, 2 * kTile + 8, terrain);
    p.drawImage(snake1.width() + 8, 0, retro);

    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int mask = (hedgeAt[y][x] ? UpperLeft : 0) | (hedgeAt[y][x + 1] ? UpperRight : 0) |
                             (hedgeAt[y + 1][x + 1] ? LowerRight : 0) | (hedgeAt[y + 1][x] ? LowerLeft : 0);
            int n = kFloorTerrain;
            for (int i = 0; i < int(kTerrainMasks.size()); ++i)
                if (kTerrainMasks[i] == mask)
                    n = i;
            if (mask == AllCorners)
                n = (x * 7 + y * 13) % 11 == 0 ? 13 + (x + y) % 4 : kPlainHedge;
            p.drawImage(x * kTile, toonY + y * kTile, toonTile(terrain, n));
            p.fillRect(x * kTile, retroY + y * kTile, kTile, kTile, Qt::black);
            if (n != kFloorTerrain)
                p.drawImage(x * kTile, retroY + y * kTile, retro.copy(0, 0, kTile, kTile));
        }
    for (const Snake& s : snakes) {
        const std::vector<int> codes = snakeCodes(s.cells);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const Cell c = s.cells[i];
            p.drawImage(c.x * kTile, toonY + c.y * kTile, toonTile(*s.sheet, codes[i]));
            const int retroColumn = codes[i] < 4 ? 2 : 1;
            p.drawImage(c.x * kTile, retroY + c.y * kTile, retro.copy(retroColumn * kTile, 0, kTile, kTile));
        }
    }
    for (int i = 0; i < 5; ++i) {
        p.drawImage(foods[i].x * kTile, toonY + foods[i].y * kTile, toonTile(snake1, 14 + i));
        p.drawImage(foods[i].x * kTile, retroY + foods[i].y * kTile, retro.copy(3 * kTile, i * kTile, kTile, kTile));
    }
    p.end();
    return out.scaled(out.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

bool saveBmp(const QImage& image, const QString& path)
{
    const bool ok = image.convertToFormat(QImage::Format_RGB888).save(path, "BMP");
    if (!ok)
        QTextStream(stderr) << "maketiles: cannot write " << path << "\n";
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString previewPath;
    if (const int i = args.indexOf("--preview"); i >= 0 && i + 1 < args.size()) {
        previewPath = args.at(i + 1);
        args.remove(i, 2);
    }
    if (args.size() != 1) {
        QTextStream(stderr) << "usage: maketiles <output-dir> [--preview <file.png>]\n";
        return 2;
    }
    const QDir dir(args.first());
    if (!dir.mkpath(".")) {
        QTextStream(stderr) << "maketiles: cannot create " << dir.path() << "\n";
        return 1;
    }

    const QImage snake1 = snakeSheet(kGreenSnake);
    const QImage snake2 = snakeSheet(kBlueSnake);
    const QImage terrain = terrainSheet();
    const QImage retro = retroSheet();
    bool ok = saveBmp(snake1, dir.filePath("toon_s.bmp")) && saveBmp(snake2, dir.filePath("toon_s2.bmp")) &&
              saveBmp(terrain, dir.filePath("toon_t.bmp")) && saveBmp(retro, dir.filePath("8bits.bmp"));
    if (ok && !previewPath.isEmpty()) {
        ok = preview(snake1, snake2, terrain, retro).save(previewPath, "PNG");
        if (!ok)
            QTextStream(stderr) << "maketiles: cannot write " << previewPath << "\n";
    }
    return ok ? 0 : 1;
}
