/*
 * Paints a program's toolbar icons, photo placeholder, logo, header band and program icon in code,
 * and hands them out as images paired with file names, plus an SVG text of the program icon. Most
 * drawing functions pass a lambda to paint(), which prepares a transparent canvas, runs the lambda
 * and converts the result. Small helpers such as stroke(), page(), arrow() and thermalScene()
 * supply the recurring shapes, and the shared colour constants keep the pictures alike. The
 * painted and the SVG program icon take their geometry from the constants in Mark. A
 * QGuiApplication must exist before the pictures with text are painted, because they use fonts.
 */
#include "artwork.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <functional>

namespace {

// The palette shared by every picture.
const QColor ink(0x2b, 0x34, 0x40);
const QColor steel(0x5f, 0x6f, 0x80);
const QColor mist(0xc9, 0xd1, 0xd9);
const QColor paper(0xf7, 0xf8, 0xfa);
const QColor blue(0x2f, 0x80, 0xc8);
const QColor green(0x2e, 0x9d, 0x57);
const QColor red(0xd7, 0x26, 0x3d);
const QColor amber(0xf2, 0xb1, 0x34);
const QColor amberDark(0xd9, 0x8e, 0x1c);

// The "ironbow" scale of a thermal picture, cold to hot.
const QVector<QColor> ironbow = {
    QColor(0x1c, 0x12, 0x4a), QColor(0x6a, 0x1b, 0x7a), QColor(0xc0, 0x23, 0x5a),
    QColor(0xf0, 0x6a, 0x25), QColor(0xff, 0xc4, 0x3d), QColor(0xff, 0xf3, 0xb0)};

QGradientStops ironbowStops(qreal alpha = 1.0)
{
    QGradientStops stops;
    for (int i = 0; i < ironbow.size(); ++i) {
        QColor c = ironbow.at(i);
        c.setAlphaF(alpha);
        stops.append({qreal(i) / (ironbow.size() - 1), c});
    }
    return stops;
}

QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised memory, so without the fill the undrawn parts would show
    // random pixels.
    image.fill(Qt::transparent);
    return image;
}

// Runs draw on a transparent canvas of w x h, antialiased.
QImage paint(int w, int h, const std::function<void(QPainter &)> &draw)
{
    QImage image = blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter lives for this one picture, so a drawing may leave a pen, brush or transform
    // behind without touching the next.
    draw(p);
    // Painting must be finished before the image is converted.
    p.end();
    // Painting uses premultiplied alpha; the result holds plain colour and alpha values.
    return image.convertToFormat(QImage::Format_ARGB32);
}

QPen stroke(const QColor &color, qreal width)
{
    // Round caps reach half the width past both end points, so a 2.5 wide line ending at x 31 runs
    // to 32.25 and is cut by the edge of a 32 pixel icon.
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QFont boldFont(qreal pixelSize)
{
    // Where this family is not installed, Qt substitutes another, and the letter shapes and widths
    // change with it.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // A size in pixels keeps the text independent of the screen's resolution. setPixelSize() takes
    // whole numbers, hence the rounding.
    font.setPixelSize(qRound(pixelSize));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A glyph path centred on center.
QPainterPath centredText(const QString &text, const QFont &font, const QPointF &center)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    // Centres the drawn outline rather than the font's line box, so a letter sits in the middle
    // whatever its ascent or side bearings.
    const QRectF r = path.boundingRect();
    return path.translated(center - r.center());
}

// Leaves the pen off and the brush in the disc's colour. Callers set a new brush for the symbol on
// top, and stopIcon() and letterIcon() rely on the missing pen to get a shape without an outline.
void disc(QPainter &p, const QColor &color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(2, 2, 28, 28));
}

// A thermal "photo": a warm blob on a cold ground, filling rect.
void thermalScene(QPainter &p, const QRectF &rect, const QPointF &hotSpot)
{
    // The caller's pen and brush come back at the end, so a scene can be put in the middle of
    // other drawing.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(ironbow.at(0));
    p.drawRect(rect);
    // The gradient reaches its coldest colour at 0.75 of the longer side. For a 32 unit square
    // that is 24, the value Mark::SceneReach repeats for the SVG, so the two must change together.
    QRadialGradient g(hotSpot, qMax(rect.width(), rect.height()) * 0.75);
    QGradientStops stops = ironbowStops();
    // A radial gradient starts at its centre, so the hot end has to move to position 0. Mirroring
    // the positions alone would leave them descending; reversing the list as well keeps them
    // ascending. The stop at 0.8, for example, becomes the second one, at 0.2.
    std::reverse(stops.begin(), stops.end());
    for (auto &s : stops)
        s.first = 1.0 - s.first;
    g.setStops(stops);
    p.setBrush(g);
    p.drawRect(rect);
    p.restore();
}

// A sheet of paper with a folded top right corner.
void page(QPainter &p, const QRectF &r)
{
    // The fold takes 30 percent of the width, 5.7 units on the 19 wide sheets of the export and
    // import icons.
    const qreal fold = r.width() * 0.3;
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(stroke(ink, 1.5));
    p.setBrush(paper);
    p.drawPath(sheet);
    // The flap is left open because the sheet's outline already draws its slanted edge; filling
    // closes the shape by itself.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(mist);
    p.drawPath(corner);
}

// Draws the shaft only as far as the base of the head, so its round end does not stick out past
// the tip. The two points must differ, since the direction is divided by their distance, and
// should lie further apart than the head's length of 2.2 widths.
void arrow(QPainter &p, const QPointF &from, const QPointF &to, const QColor &color, qreal width)
{
    const QLineF line(from, to);
    const qreal head = width * 2.2;
    QLineF back(to, from);
    // The line starts at the tip, so shortening it puts its far end at the middle of the head's
    // base. A width of 3 gives a head 6.6 long.
    back.setLength(head);
    p.setPen(stroke(color, width));
    p.drawLine(QLineF(from, back.p2()));
    const QPointF dir = (to - from) / line.length();
    const QPointF normal(-dir.y(), dir.x());
    QPolygonF tip;
    // The base extends 0.85 of the head's length to each side, so a width of 3 gives 5.61 either
    // way.
    tip << to << back.p2() + normal * head * 0.85 << back.p2() - normal * head * 0.85;
    p.setPen(stroke(color, 1));
    p.setBrush(color);
    p.drawPolygon(tip);
}

// Changes pen and brush, so callers draw the outline first and its handles afterwards.
void handle(QPainter &p, const QPointF &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawRect(QRectF(c.x() - 2.5, c.y() - 2.5, 5, 5));
}

// --- toolbar icons, 32 x 32 -------------------------------------------------

void plug(QPainter &p, qreal x, const QColor &body, bool prongs)
{
    // The prongs start 4 units left of the body and end at x. They are drawn first, so the body
    // covers their inner round ends.
    if (prongs) {
        p.setPen(stroke(ink, 2));
        p.drawLine(QPointF(x - 4, 12.5), QPointF(x, 12.5));
        p.drawLine(QPointF(x - 4, 19.5), QPointF(x, 19.5));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(x, 8, 9, 16), 2.5, 2.5);
    p.setPen(stroke(ink, 2.5));
    p.drawLine(QPointF(x + 9, 16), QPointF(31, 16));
}

void socket(QPainter &p, qreal right)
{
    p.setPen(stroke(ink, 2.5));
    // The cable runs one unit into the body, which is painted afterwards and hides the round end.
    p.drawLine(QPointF(1, 16), QPointF(right - 9, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(steel);
    p.drawRoundedRect(QRectF(right - 10, 7, 10, 18), 2.5, 2.5);
    p.setBrush(ink);
    // The two openings are centred at y 12.5 and 19.5, the heights of the prongs in plug().
    p.drawRect(QRectF(right - 4, 11, 4, 3));
    p.drawRect(QRectF(right - 4, 18, 4, 3));
}

QImage connectIcon()
{
    return paint(32, 32, [](QPainter &p) {
        socket(p, 15);
        // The plug's left edge meets the socket's right edge at 15. The prongs are left out
        // because they would be inside the socket.
        plug(p, 15, green, false);
    });
}

QImage disconnectIcon()
{
    return paint(32, 32, [](QPainter &p) {
        socket(p, 12);
        // The body starts at 20 and its prongs at 16, which leaves a gap after the socket's edge
        // at 12. The two amber sparks are drawn in that gap.
        plug(p, 20, red, true);
        p.setPen(stroke(amber, 1.6));
        p.drawLine(QPointF(14, 5), QPointF(15.5, 8.5));
        p.drawLine(QPointF(14, 27), QPointF(15.5, 23.5));
    });
}

QImage optionsIcon()
{
    return paint(32, 32, [](QPainter &p) {
        const QPointF c(16, 16);
        QPainterPath gear;
        gear.addEllipse(c, 10.5, 10.5);
        for (int i = 0; i < 8; ++i) {
            QTransform t;
            // The operations apply to the tooth in reverse: it is turned about the origin first
            // and then moved to the gear's centre. The other order would scatter the teeth.
            t.translate(c.x(), c.y());
            t.rotate(i * 45.0);
            QPainterPath tooth;
            // The tooth spans 7 to 15 units from the centre, so it overlaps the disc of radius
            // 10.5 and the union has no gaps.
            tooth.addRoundedRect(QRectF(-3, -15, 6, 8), 1.2, 1.2);
            gear = gear.united(t.map(tooth));
        }
        QPainterPath hole;
        hole.addEllipse(c, 4.5, 4.5);
        p.setPen(Qt::NoPen);
        p.setBrush(steel);
        // Cutting the hole out of the path keeps the centre transparent instead of painting it
        // over.
        p.drawPath(gear.subtracted(hole));
        p.setPen(stroke(ironbow.at(3), 2));
        p.setBrush(Qt::NoBrush);
        // The ring covers radii 6 to 8, between the hole at 4.5 and the rim at 10.5.
        p.drawEllipse(c, 7, 7);
    });
}

QImage exitIcon()
{
    return paint(32, 32, [](QPainter &p) {
        p.setPen(stroke(ink, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(4, 3, 14, 26));
        QPolygonF leaf;
        // The free edge of the leaf runs from 6.5 to 30 while the hinge side runs from 3 to 29,
        // which makes the door look swung open.
        leaf << QPointF(4, 3) << QPointF(12, 6.5) << QPointF(12, 30) << QPointF(4, 29);
        p.setPen(stroke(ink, 1.5));
        p.setBrush(steel);
        p.drawPolygon(leaf);
        arrow(p, QPointF(15, 16), QPointF(29.5, 16), red, 3);
    });
}

QImage playIcon()
{
    return paint(32, 32, [](QPainter &p) {
        disc(p, green);
        QPolygonF tri;
        // The corners average to x = (12.5 + 23 + 12.5) / 3 = 16, so the triangle's centre of
        // gravity is on the disc's centre although its bounding box lies further right.
        tri << QPointF(12.5, 9.5) << QPointF(23, 16) << QPointF(12.5, 22.5);
        p.setPen(stroke(Qt::white, 1.5));
        p.setBrush(Qt::white);
        p.drawPolygon(tri);
    });
}

QImage stopIcon()
{
    return paint(32, 32, [](QPainter &p) {
        disc(p, red);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(11, 11, 10, 10), 1.5, 1.5);
    });
}

QImage letterIcon(const QString &letter)
{
    return paint(32, 32, [letter](QPainter &p) {
        disc(p, blue);
        p.setBrush(Qt::white);
        // Filled as a path with no pen, so the letter gets the same antialiasing as the other
        // shapes.
        p.drawPath(centredText(letter, boldFont(21), QPointF(16, 16)));
    });
}

QImage exportIcon()
{
    return paint(32, 32, [](QPainter &p) {
        page(p, QRectF(3.5, 2.5, 19, 26));
        thermalScene(p, QRectF(7, 9, 11, 8), QPointF(10, 12));
        p.setPen(stroke(steel, 1.5));
        p.drawLine(QPointF(7, 21), QPointF(15, 21));
        p.drawLine(QPointF(7, 24.5), QPointF(13, 24.5));
        // The tip ends at 29.5, beyond the sheet's right edge at 22.5, so the arrow leaves the
        // page.
        arrow(p, QPointF(15.5, 23), QPointF(29.5, 23), red, 3);
    });
}

QImage importIcon()
{
    return paint(32, 32, [](QPainter &p) {
        page(p, QRectF(9.5, 2.5, 19, 26));
        p.setPen(stroke(steel, 1.5));
        p.drawLine(QPointF(19, 10), QPointF(25, 10));
        p.drawLine(QPointF(19, 14), QPointF(25, 14));
        // Here the tip stops at 21, inside a sheet that starts at 9.5. The head reaches up to
        // about y 16.4, so the text lines stay above it.
        arrow(p, QPointF(1.5, 22), QPointF(21, 22), blue, 3);
    });
}

QImage deleteIcon()
{
    return paint(32, 32, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(12, 2.5, 8, 4), 1.5, 1.5);
        p.drawRoundedRect(QRectF(5, 5.5, 22, 3.5), 1.5, 1.5);
        QPainterPath body;
        // The bin narrows from 18 units at the top to 14 at the bottom.
        body.moveTo(7, 10.5);
        body.lineTo(25, 10.5);
        body.lineTo(23, 29.5);
        body.lineTo(9, 29.5);
        body.closeSubpath();
        p.setBrush(red);
        p.drawPath(body);
        p.setPen(stroke(QColor(255, 255, 255, 200), 1.6));
        for (qreal x : {12.0, 16.0, 20.0})
            p.drawLine(QPointF(x, 14), QPointF(x, 26));
    });
}

QImage iconGridIcon()
{
    return paint(32, 32, [](QPainter &p) {
        // Hot spots as fractions of a tile, so each of the four scenes looks different.
        const QPointF hot[4] = {{0.3, 0.3}, {0.7, 0.4}, {0.4, 0.7}, {0.6, 0.6}};
        for (int i = 0; i < 4; ++i) {
            // The remainder gives the column and the whole division the row: tile 2 goes to x 3, y
            // 17.
            const QRectF r(3 + (i % 2) * 14, 3 + (i / 2) * 14, 12, 12);
            QPainterPath clip;
            clip.addRoundedRect(r, 2, 2);
            p.save();
            // thermalScene() fills a plain rectangle, so the clip is what rounds the corners. The
            // save and restore around it keep the clip from reaching the next tile.
            p.setClipPath(clip);
            // Tile 1 starts at (17, 3), so its hot spot is (17 + 8.4, 3 + 4.8) = (25.4, 7.8).
            thermalScene(p, r, r.topLeft() + QPointF(hot[i].x() * 12, hot[i].y() * 12));
            p.restore();
        }
    });
}

QImage tableIcon()
{
    return paint(32, 32, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(paper);
        p.drawRoundedRect(QRectF(2, 3, 28, 26), 2, 2);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(2, 3, 28, 6), 2, 2);
        // Squares off the lower corners of the header band, whose upper ones should stay round
        // like the table's.
        p.drawRect(QRectF(2, 6, 28, 3));
        for (int i = 0; i < 3; ++i) {
            const qreal y = 11 + i * 6;
            thermalScene(p, QRectF(5, y, 5, 4.5), QPointF(7, y + 2));
            p.setPen(stroke(steel, 1.5));
            // The middle line is shorter, so the rows look like text of different lengths.
            p.drawLine(QPointF(13, y + 2.2), QPointF(i == 1 ? 22 : 26, y + 2.2));
            p.setPen(Qt::NoPen);
        }
        // The outline comes last so that it covers the edges of the header band.
        p.setPen(stroke(ink, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(2, 3, 28, 26), 2, 2);
    });
}

QImage eyeIcon()
{
    return paint(32, 32, [](QPainter &p) {
        QPainterPath eye;
        eye.moveTo(2, 16);
        // A quadratic curve passes halfway towards its control point: with ends at y 16 and the
        // control at 1, the lid peaks at 8.5. The lower one reaches 23.5.
        eye.quadTo(16, 1, 30, 16);
        eye.quadTo(16, 31, 2, 16);
        p.setPen(stroke(ink, 2));
        p.setBrush(paper);
        p.drawPath(eye);
        QRadialGradient iris(QPointF(16, 16), 7);
        // Hot in the middle and cooler outwards. The gradient's radius of 7 is slightly larger
        // than the iris, so the last colour is not quite reached at the rim.
        iris.setStops({{0.0, ironbow.at(5)}, {0.45, ironbow.at(4)}, {1.0, ironbow.at(3)}});
        p.setPen(Qt::NoPen);
        p.setBrush(iris);
        p.drawEllipse(QPointF(16, 16), 6.5, 6.5);
        p.setBrush(ink);
        p.drawEllipse(QPointF(16, 16), 2.8, 2.8);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(17.8, 14.2), 1.2, 1.2);
    });
}

QImage sdCardIcon()
{
    return paint(32, 32, [](QPainter &p) {
        QPainterPath card;
        card.moveTo(7, 2);
        // The straight step from (21, 2) to (27, 8) is the card's cut corner; the other three are
        // rounded by 2 units.
        card.lineTo(21, 2);
        card.lineTo(27, 8);
        card.lineTo(27, 28);
        card.quadTo(27, 30, 25, 30);
        card.lineTo(7, 30);
        card.quadTo(5, 30, 5, 28);
        card.lineTo(5, 4);
        card.quadTo(5, 2, 7, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(card);
        p.setBrush(amber);
        for (int i = 0; i < 4; ++i)
            p.drawRoundedRect(QRectF(8 + i * 4, 4.5, 2.4, 6), 0.8, 0.8);
        p.setBrush(paper);
        p.drawRoundedRect(QRectF(8, 15, 16, 12), 1.5, 1.5);
        thermalScene(p, QRectF(10, 17.5, 12, 7), QPointF(16, 21));
    });
}

QImage folderIcon()
{
    return paint(32, 32, [](QPainter &p) {
        QPainterPath back;
        // Three layers painted back to front: the rear cover with its tab, a sheet of paper, and
        // the front cover. The front starts at y 12 and the paper at 10, so a strip of two units
        // of paper stays visible.
        back.moveTo(2, 7);
        back.quadTo(2, 5, 4, 5);
        back.lineTo(11, 5);
        back.lineTo(14, 8);
        back.lineTo(28, 8);
        back.quadTo(30, 8, 30, 10);
        back.lineTo(30, 26);
        back.lineTo(2, 26);
        back.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(amberDark);
        p.drawPath(back);
        p.setBrush(paper);
        p.drawRect(QRectF(5, 10, 22, 10));
        QPainterPath front;
        front.moveTo(2, 27);
        front.lineTo(4.5, 13);
        front.quadTo(5, 12, 6, 12);
        front.lineTo(30, 12);
        front.quadTo(31, 12, 30.8, 13);
        front.lineTo(28.5, 27);
        front.closeSubpath();
        p.setBrush(amber);
        p.drawPath(front);
    });
}

QImage cursorIcon()
{
    return paint(32, 32, [](QPainter &p) {
        QPolygonF arrowShape;
        // The first point is the pointer's tip; drawPolygon() joins the last point back to it.
        arrowShape << QPointF(8, 3) << QPointF(8, 25) << QPointF(13, 20.5) << QPointF(17, 29)
                   << QPointF(21, 27) << QPointF(17, 19) << QPointF(24, 18.5);
        p.setPen(stroke(ink, 1.8));
        p.setBrush(Qt::white);
        p.drawPolygon(arrowShape);
    });
}

QImage dotIcon()
{
    return paint(32, 32, [](QPainter &p) {
        p.setPen(stroke(ink, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(16, 16), 9, 9);
        // The four arms run across the ring, which has its edges at 7 and 25, and stop short of
        // the red dot.
        p.drawLine(QPointF(16, 2), QPointF(16, 9));
        p.drawLine(QPointF(16, 23), QPointF(16, 30));
        p.drawLine(QPointF(2, 16), QPointF(9, 16));
        p.drawLine(QPointF(23, 16), QPointF(30, 16));
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        p.drawEllipse(QPointF(16, 16), 3.5, 3.5);
    });
}

QImage lineIcon()
{
    return paint(32, 32, [](QPainter &p) {
        p.setPen(stroke(ink, 2.5));
        p.drawLine(QPointF(6, 26), QPointF(26, 6));
        handle(p, QPointF(6, 26));
        handle(p, QPointF(26, 6));
    });
}

QImage rectangleIcon()
{
    return paint(32, 32, [](QPainter &p) {
        p.setPen(stroke(ink, 2.5));
        p.setBrush(Qt::NoBrush);
        // Must come before the loop, because handle() switches the pen off and leaves a red brush.
        p.drawRect(QRectF(5, 8, 22, 16));
        for (const QPointF &c : {QPointF(5, 8), QPointF(27, 8), QPointF(5, 24), QPointF(27, 24)})
            handle(p, c);
    });
}

QImage circleIcon()
{
    return paint(32, 32, [](QPainter &p) {
        p.setPen(stroke(ink, 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(16, 16), 11, 11);
        handle(p, QPointF(16, 5));
        handle(p, QPointF(27, 16));
        handle(p, QPointF(16, 27));
        handle(p, QPointF(5, 16));
    });
}

QImage eraserIcon()
{
    return paint(32, 32, [](QPainter &p) {
        p.setPen(stroke(steel, 1.5));
        p.drawLine(QPointF(10, 29), QPointF(29, 29));
        // From here on the eraser is drawn around the origin and tilted as a whole. The ground
        // line above is drawn first because it has to stay level.
        p.translate(16, 15);
        p.rotate(-40);
        QPainterPath body;
        body.addRoundedRect(QRectF(-12, -6, 24, 12), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf2, 0x8c, 0xa0));
        p.drawPath(body);
        p.save();
        // Repaints the body through a clip to colour its left 10 of 24 units, which keeps the
        // outer corners rounded. The restore lifts the clip before the outline is drawn.
        p.setClipRect(QRectF(-12, -6, 10, 12));
        p.setBrush(paper);
        p.drawPath(body);
        p.restore();
        p.setPen(stroke(ink, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(body);
        // Marks the border between the two colours, at the clip's right edge.
        p.drawLine(QPointF(-2, -6), QPointF(-2, 6));
    });
}

QImage deleteAllIcon()
{
    return paint(32, 32, [](QPainter &p) {
        p.setPen(stroke(ink, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(3, 3, 15, 11));
        p.drawEllipse(QPointF(10, 21), 7, 7);
        p.drawLine(QPointF(21, 4), QPointF(29, 12));
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        // The badge overlaps the shapes behind it, so it is painted after them and its cross after
        // the badge.
        p.drawEllipse(QPointF(23, 23), 8, 8);
        p.setPen(stroke(Qt::white, 2.4));
        p.drawLine(QPointF(19.5, 19.5), QPointF(26.5, 26.5));
        p.drawLine(QPointF(26.5, 19.5), QPointF(19.5, 26.5));
    });
}

// The hot spot is in the same coordinates as r, not relative to the card. The picture is inset by
// 2 on three sides and 5 at the bottom, so a 20 x 21 card holds a 16 x 14 scene.
void photoCard(QPainter &p, const QRectF &r, const QPointF &hot)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(stroke(ink, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    thermalScene(p, r.adjusted(2, 2, -2, -5), hot);
}

QImage photosIcon()
{
    return paint(32, 32, [](QPainter &p) {
        p.save();
        p.translate(16, 16);
        // Only the rear card is tilted. The restore brings back the plain coordinates in which the
        // front card is placed over it.
        p.rotate(-12);
        photoCard(p, QRectF(-11, -12, 20, 21), QPointF(-3, -5));
        p.restore();
        photoCard(p, QRectF(9, 8, 21, 22), QPointF(17, 16));
    });
}

QImage viewerIcon()
{
    return paint(32, 32, [](QPainter &p) {
        const QRectF r(2, 5, 28, 22);
        QPainterPath frame;
        frame.addRoundedRect(r, 2.5, 2.5);
        p.save();
        p.setClipPath(frame);
        thermalScene(p, r, QPointF(18, 14));
        // The clip goes before the frame is stroked; otherwise the outer half of the line would be
        // cut away.
        p.restore();
        p.setPen(stroke(ink, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(frame);
        p.setPen(stroke(Qt::white, 1.5));
        p.drawEllipse(QPointF(18, 14), 3.5, 3.5);
        p.drawLine(QPointF(18, 7.5), QPointF(18, 9.5));
        p.drawLine(QPointF(18, 18.5), QPointF(18, 20.5));
        p.drawLine(QPointF(11.5, 14), QPointF(13.5, 14));
        p.drawLine(QPointF(22.5, 14), QPointF(24.5, 14));
    });
}

// The recolouring keeps exactly the black pixels, so this one is drawn
// without antialiasing and then forced to pure black or full transparency.
QImage paletteIcon()
{
    // Does not use paint(), since that switches antialiasing on.
    QImage image = blank(32, 32);
    QPainter p(&image);
    QPainterPath board;
    board.moveTo(16, 3);
    board.cubicTo(25, 3, 30, 8, 30, 14);
    board.cubicTo(30, 19, 26, 20, 23, 19.5);
    board.cubicTo(20, 19, 18.5, 21, 19.5, 24);
    board.cubicTo(20.5, 27, 19, 29, 15, 29);
    board.cubicTo(7, 29, 2, 23, 2, 16);
    board.cubicTo(2, 8, 8, 3, 16, 3);
    p.setPen(QPen(Qt::black, 2.2));
    // Only the outline is drawn, so the inside of the board stays transparent and the filled dots
    // stand apart in it.
    p.setBrush(Qt::NoBrush);
    p.drawPath(board);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const QPointF &c : {QPointF(9, 12), QPointF(15, 8.5), QPointF(22.5, 10), QPointF(9, 20.5)})
        p.drawEllipse(c, 2.6, 2.6);
    p.end();

    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        // The cast relies on a format with 32 bits per pixel in the layout of QRgb, which ARGB32
        // has.
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = qAlpha(line[x]) >= 128 ? qRgba(0, 0, 0, 255) : qRgba(0, 0, 0, 0);
    }
    return out;
}

// The handle of the colour-range plate: a left-pointing triangle, tip near
// the left edge at mid-height, base a little right of the middle. The plate
// keeps only its shape (the alpha) and fills it with its own colour.
QImage arrowHandle()
{
    return paint(32, 32, [](QPainter &p) {
        QPolygonF tri;
        tri << QPointF(2, 16) << QPointF(20, 5) << QPointF(20, 27);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(tri);
    });
}

// Placeholder of a photo whose thumbnail is not loaded yet.
QImage photoPlaceholder()
{
    return paint(128, 128, [](QPainter &p) {
        // The frame is centred on the 128 pixel canvas: 12 + 104 / 2 and 22 + 84 / 2 are both 64.
        const QRectF frame(12, 22, 104, 84);
        QPainterPath inner;
        inner.addRoundedRect(frame, 8, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xe4, 0xe7, 0xea));
        p.drawPath(inner);
        p.save();
        // Lets the hills follow the frame's rounded lower corners.
        p.setClipPath(inner);
        p.setBrush(QColor(0xb4, 0xbb, 0xc2));
        QPolygonF far;
        far << QPointF(12, 106) << QPointF(52, 58) << QPointF(78, 86) << QPointF(92, 72)
            << QPointF(116, 98) << QPointF(116, 106);
        p.drawPolygon(far);
        p.setBrush(QColor(0x95, 0x9e, 0xa8));
        QPolygonF near;
        // The nearer hill is darker and painted second, so it overlaps the far one.
        near << QPointF(12, 106) << QPointF(12, 92) << QPointF(40, 74) << QPointF(70, 106);
        p.drawPolygon(near);
        p.restore();
        p.setBrush(QColor(0xa8, 0xb0, 0xb8));
        p.drawEllipse(QPointF(88, 46), 9, 9);
        p.setPen(QPen(QColor(0x8a, 0x93, 0x9d), 6));
        p.setBrush(Qt::NoBrush);
        // Drawn last: half of the 6 unit line lies inside the frame and covers the cut edges of
        // the hills.
        p.drawRoundedRect(frame, 8, 8);
    });
}

// --- program icon, logo and header ---------------------------------------

// The mark's drawing on a grid of 32 units, shared by the painted icons and
// the scalable one.
namespace Mark {
constexpr qreal Inset = 1;             // of the rounded tile from the edge
constexpr qreal Corner = 7;            // the tile's corner radius
const QPointF Spot(13, 14);            // the hot spot, the reticle's centre
// Used by the SVG only. mark() gets the same reach from the factor in thermalScene().
constexpr qreal SceneReach = 24;       // of the scene's gradient: 0.75 of the edge
const QPointF Second(25, 25);          // a second, smaller warm spot
constexpr qreal SecondReach = 9;
// An index into ironbow, so reordering that list changes this spot's colour.
constexpr int SecondColour = 2;        // its ironbow colour
constexpr qreal Ring = 6;              // the reticle's ring radius
constexpr qreal ArmFrom = 3;           // the arms, from the centre
constexpr qreal ArmTo = 10;
constexpr qreal Stroke = 2.2;
} // namespace Mark

// The mark of the program: a reticle over a warm spot, in a rounded square
// whose edge is size units long.
void mark(QPainter &p, qreal size)
{
    // Turns grid units into pixels: a 16 pixel icon has u = 0.5, a 48 pixel one 1.5.
    const qreal u = size / 32.0;
    const QRectF r(0, 0, size, size);
    QPainterPath tile;
    tile.addRoundedRect(r.adjusted(Mark::Inset * u, Mark::Inset * u, -Mark::Inset * u, -Mark::Inset * u),
                        Mark::Corner * u, Mark::Corner * u);
    p.save();
    p.setClipPath(tile);
    thermalScene(p, r, Mark::Spot * u);
    QRadialGradient second(Mark::Second * u, Mark::SecondReach * u);
    QColor warm = ironbow.at(Mark::SecondColour);
    second.setColorAt(0, warm);
    // Fades to the same colour with no opacity, so the spot blends into the scene without a dark
    // rim.
    warm.setAlpha(0);
    second.setColorAt(1, warm);
    p.setPen(Qt::NoPen);
    p.setBrush(second);
    p.drawRect(r);
    // The reticle is drawn without the clip. Its longest arm ends 3 units from the edge, still
    // inside the tile, whose inset is 1.
    p.restore();

    const QPointF c = Mark::Spot * u;
    // Keeps the lines visible at small sizes: at 16 pixels the scaled width would be 1.1 and is
    // raised to 1.4, while at 32 it is the plain 2.2.
    p.setPen(stroke(Qt::white, qMax(1.4, Mark::Stroke * u)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, Mark::Ring * u, Mark::Ring * u);
    // Each arm crosses the ring: on the 32 unit grid the upper one runs from (13, 11) to (13, 4),
    // with the ring at y 8.
    for (const QPointF &dir : {QPointF(0, -1), QPointF(0, 1), QPointF(-1, 0), QPointF(1, 0)})
        p.drawLine(c + dir * Mark::ArmFrom * u, c + dir * Mark::ArmTo * u);
}

QImage appIcon(int size)
{
    return paint(size, size, [size](QPainter &p) { mark(p, size); });
}

QImage logo()
{
    return paint(308, 50, [](QPainter &p) {
        QFont font = boldFont(42);
        font.setLetterSpacing(QFont::PercentageSpacing, 104);
        QPainterPath text;
        // Laid out at the origin first, because its width has to be known before it can be aligned
        // to the right.
        text.addText(0, 0, font, QStringLiteral("Pyrelle"));
        const QRectF box = text.boundingRect();
        // Mark and name right-aligned together, since the dialog places the
        // logo at the right end of the header.
        text.translate(306 - box.right(), 25 - box.center().y());
        p.setPen(Qt::NoPen);
        p.setBrush(paper);
        p.drawPath(text);
        // Puts the 46 pixel mark 12 pixels left of the name. The name ends at x 306, so it may be
        // at most 248 wide before the mark leaves the canvas; check this when changing the text,
        // font or spacing.
        p.translate(text.boundingRect().left() - 12 - 46, 2);
        mark(p, 46);
    });
}

QColor ironbowAt(qreal t)
{
    // Values outside 0 to 1 take the end colours. An input of 0.5 becomes 2.5 and mixes colours 2
    // and 3 in equal parts.
    t = qBound(0.0, t, 1.0) * (ironbow.size() - 1);
    // An input of 1 becomes 5, which would make i + 1 run past the end. Capped at 4, it leaves f =
    // 1 and yields the last colour exactly.
    const int i = qMin(int(t), ironbow.size() - 2);
    const qreal f = t - i;
    const QColor a = ironbow.at(i);
    const QColor b = ironbow.at(i + 1);
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * f,
                            a.greenF() + (b.greenF() - a.greenF()) * f,
                            a.blueF() + (b.blueF() - a.blueF()) * f);
}

// A thermal picture of w x h: warm spots on a cool ground, coloured with
// the ironbow scale the way a camera colours its samples.
QImage heatField(int w, int h)
{
    struct Spot { qreal x, y, r, heat; };
    // Positions are in pixels and do not scale with w and h, so another size would crop the scene
    // or leave it empty at the sides.
    const Spot spots[] = {{70, 48, 34, 0.95}, {160, 22, 22, 0.55}, {225, 68, 30, 0.5},
                          {18, 12, 18, 0.35}, {120, 80, 16, 0.3}};
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // The ground varies gently between 0.03 and 0.13, which keeps it near the cold end
            // without looking flat.
            qreal t = 0.08 + 0.05 * qSin(x * 0.05) * qCos(y * 0.09);
            for (const Spot &s : spots) {
                const qreal d2 = (x - s.x) * (x - s.x) + (y - s.y) * (y - s.y);
                // A bell curve around each spot: full heat at its centre and about 61 percent at
                // distance r. The contributions add up, and at (70, 48) the sum goes just above 1,
                // where ironbowAt() caps it.
                t += s.heat * qExp(-d2 / (2 * s.r * s.r));
            }
            line[x] = ironbowAt(t).rgb();
        }
    }
    return image;
}

// Only the left 511 pixels show in the About dialog, with the logo at its
// bottom right (x 347..501, y 60..85); the rest continues the band quietly.
QImage header()
{
    return paint(5120, 90, [](QPainter &p) {
        const QColor top(0x1b, 0x21, 0x2c);
        QLinearGradient ground(0, 0, 0, 90);
        ground.setColorAt(0, top);
        ground.setColorAt(1, QColor(0x2b, 0x34, 0x40));
        p.fillRect(QRect(0, 0, 5120, 90), ground);

        // The thermal picture in the left part, fading out before the logo.
        const int sceneWidth = 330;
        // The scene is 86 pixels high because the colour scale takes the last 4 rows of the band.
        // The alpha channel is needed for the fade.
        QImage scene = heatField(sceneWidth, 86).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        {
            // The inner block ends this painter before the scene is drawn onto the band.
            QPainter s(&scene);
            // Keeps the scene's own colours and multiplies their opacity by that of the fill, so
            // the gradient acts as a mask.
            s.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            // Opaque up to x 150, half at 240 and gone at 330, which lets the band's ground show
            // through before the logo begins.
            QLinearGradient fade(150, 0, sceneWidth, 0);
            fade.setColorAt(0, QColor(0, 0, 0, 255));
            fade.setColorAt(1, QColor(0, 0, 0, 0));
            s.fillRect(scene.rect(), fade);
        }
        p.drawImage(0, 0, scene);

        // A reticle with its reading on the hottest spot.
        const QPointF c(70, 46);
        p.setPen(stroke(QColor(255, 255, 255, 235), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 8, 8);
        p.drawLine(c + QPointF(0, -16), c + QPointF(0, -4));
        p.drawLine(c + QPointF(0, 4), c + QPointF(0, 16));
        p.drawLine(c + QPointF(-16, 0), c + QPointF(-4, 0));
        p.drawLine(c + QPointF(4, 0), c + QPointF(16, 0));
        const QString reading = QStringLiteral("36.6 \u00b0C");
        const QFont font = boldFont(11);
        // The text bounds are relative to the start of the baseline, so moving the box by the same
        // point that drawText() uses places it around the text, with a margin of 4 and 2.
        const QRectF tag = QRectF(QFontMetricsF(font).boundingRect(reading)).adjusted(-4, -2, 4, 2);
        const QPointF at(c.x() + 14, c.y() - 12);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1b, 0x21, 0x2c, 190));
        // The translucent box goes under the text to keep it readable on the bright colours.
        p.drawRoundedRect(tag.translated(at), 3, 3);
        p.setFont(font);
        p.setPen(paper);
        p.drawText(at, reading);

        // The palette scale along the bottom edge, over the whole band.
        QLinearGradient scale(0, 0, 511, 0);
        scale.setStops(ironbowStops());
        p.fillRect(QRectF(0, 86, 511, 4), scale);
        // Continues with the colour the scale ends on, so no seam shows at x 511.
        p.fillRect(QRectF(511, 86, 5120 - 511, 4), ironbow.last());
    });
}

} // namespace

QVector<Artwork::Picture> Artwork::pictures()
{
    return {
        {QStringLiteral("connect.png"), connectIcon()},
        {QStringLiteral("disconnect.png"), disconnectIcon()},
        {QStringLiteral("options.png"), optionsIcon()},
        {QStringLiteral("exit.png"), exitIcon()},
        {QStringLiteral("play.png"), playIcon()},
        {QStringLiteral("stop.png"), stopIcon()},
        {QStringLiteral("help.png"), letterIcon(QStringLiteral("?"))},
        {QStringLiteral("about.png"), letterIcon(QStringLiteral("i"))},
        {QStringLiteral("export.png"), exportIcon()},
        {QStringLiteral("import.png"), importIcon()},
        {QStringLiteral("delete.png"), deleteIcon()},
        {QStringLiteral("icon.png"), iconGridIcon()},
        {QStringLiteral("list2.png"), tableIcon()},
        {QStringLiteral("VIEW.png"), eyeIcon()},
        {QStringLiteral("SDCard.png"), sdCardIcon()},
        {QStringLiteral("dir.png"), folderIcon()},
        {QStringLiteral("cursor.png"), cursorIcon()},
        {QStringLiteral("dot.png"), dotIcon()},
        {QStringLiteral("line.png"), lineIcon()},
        {QStringLiteral("rectangle.png"), rectangleIcon()},
        {QStringLiteral("circle.png"), circleIcon()},
        {QStringLiteral("eraser.png"), eraserIcon()},
        {QStringLiteral("deleteAll.png"), deleteAllIcon()},
        {QStringLiteral("list.png"), photosIcon()},
        {QStringLiteral("image.png"), viewerIcon()},
        {QStringLiteral("palette.png"), paletteIcon()},
        {QStringLiteral("arrow-2.png"), arrowHandle()},
        {QStringLiteral("image2.png"), photoPlaceholder()},
        {QStringLiteral("plix_logo.png"), logo()},
        {QStringLiteral("plix_header.png"), header()},
    };
}

QVector<QImage> Artwork::appIcons()
{
    // Each size is painted from the vector geometry rather than scaled from a larger one, which
    // lets mark() adjust its line width.
    return {appIcon(16), appIcon(32), appIcon(48), appIcon(256)};
}

QByteArray Artwork::scalableIcon()
{
    // The scene's gradient runs hot to cold outwards, as thermalScene paints it.
    QString stops;
    // Counts down from the hottest colour, so the offsets rise from 0 through 0.2 to 1 as SVG
    // gradients need.
    for (int i = ironbow.size() - 1; i >= 0; --i)
        stops += QStringLiteral("      <stop offset=\"%1\" stop-color=\"%2\"/>\n")
                     .arg(1.0 - qreal(i) / (ironbow.size() - 1))
                     .arg(ironbow.at(i).name());
    const QString warm = ironbow.at(Mark::SecondColour).name();
    const QPointF c = Mark::Spot;
    QString arms;
    for (const QPointF &dir : {QPointF(0, -1), QPointF(0, 1), QPointF(-1, 0), QPointF(1, 0)}) {
        // The arms use plain grid units, since the view box of 32 x 32 does the scaling that u
        // does in mark().
        const QPointF a = c + dir * Mark::ArmFrom;
        const QPointF b = c + dir * Mark::ArmTo;
        arms += QStringLiteral("    <line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"/>\n")
                    .arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y());
    }
    // The tile's edge after the inset on both sides: 32 - 2 = 30.
    const qreal side = 32 - 2 * Mark::Inset;
    // Each arg() fills the lowest marker still left, in all its places, so the calls below must
    // follow the numbering: %4 and %5 place both the scene and the ring, and %11 colours both
    // stops. Numbers are written with a decimal point in any locale, as SVG requires. Text
    // inserted early, such as the stops, must not contain a percent sign followed by a digit, or
    // later calls would replace it.
    const QString svg = QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 32 32\">\n"
        "  <defs>\n"
        "    <clipPath id=\"tile\">\n"
        "      <rect x=\"%1\" y=\"%1\" width=\"%2\" height=\"%2\" rx=\"%3\"/>\n"
        "    </clipPath>\n"
        "    <radialGradient id=\"scene\" gradientUnits=\"userSpaceOnUse\" cx=\"%4\" cy=\"%5\" r=\"%6\">\n"
        "%7"
        "    </radialGradient>\n"
        "    <radialGradient id=\"second\" gradientUnits=\"userSpaceOnUse\" cx=\"%8\" cy=\"%9\" r=\"%10\">\n"
        "      <stop offset=\"0\" stop-color=\"%11\"/>\n"
        "      <stop offset=\"1\" stop-color=\"%11\" stop-opacity=\"0\"/>\n"
        "    </radialGradient>\n"
        "  </defs>\n"
        "  <g clip-path=\"url(#tile)\">\n"
        "    <rect width=\"32\" height=\"32\" fill=\"url(#scene)\"/>\n"
        "    <rect width=\"32\" height=\"32\" fill=\"url(#second)\"/>\n"
        "  </g>\n"
        "  <g fill=\"none\" stroke=\"#ffffff\" stroke-width=\"%12\" stroke-linecap=\"round\">\n"
        "    <circle cx=\"%4\" cy=\"%5\" r=\"%13\"/>\n"
        "%14"
        "  </g>\n"
        "</svg>\n")
        .arg(Mark::Inset).arg(side).arg(Mark::Corner)
        .arg(c.x()).arg(c.y()).arg(Mark::SceneReach)
        .arg(stops)
        .arg(Mark::Second.x()).arg(Mark::Second.y()).arg(Mark::SecondReach)
        .arg(warm)
        .arg(Mark::Stroke).arg(Mark::Ring)
        .arg(arms);
    return svg.toUtf8();
}

// Yields pyrelle-48.png, pyrelle-128.png and pyrelle-256.png, with the size in the name taken from
// the same loop value that sets the image's size.
QVector<Artwork::Picture> Artwork::desktopIcons()
{
    QVector<Picture> icons;
    for (int size : {48, 128, 256})
        icons.append({QStringLiteral("pyrelle-%1.png").arg(size), appIcon(size)});
    return icons;
}
