#include "noteoutline.h"

#include "shapeoutline.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <cmath>

namespace {

const QColor Halo(20, 20, 20);

// Words to lines no wider than width; a word wider than that stands alone.
QStringList wrapped(const QString &text, const QFontMetricsF &metrics, qreal width)
{
    QStringList lines;
    QString line;
    for (const QString &word : text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines.append(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

QPointF unit(const QPointF &v)
{
    const qreal length = std::hypot(v.x(), v.y());
    return length > 1e-9 ? v / length : QPointF();
}

} // namespace

namespace NoteOutline {

Layout layout(const KeptNote &note, const QTransform &toView, const QFont &font, qreal lineWidth,
              const QRectF &area)
{
    Layout l;
    const QFontMetricsF metrics(font);
    const QPointF tip = toView.map(ShapeOutline::centreOf(note.tip));
    const QPointF tail = toView.map(ShapeOutline::centreOf(note.tail));
    // A note whose ends meet still points somewhere: up and to the right.
    QPointF away = unit(tail - tip);
    if (away.isNull())
        away = unit(QPointF(1, -1));

    const qreal headLength = qMax(4 * lineWidth, metrics.height() * 0.7);
    const QPointF foot = tip + away * headLength;
    const QPointF across(-away.y(), away.x());
    l.head << tip << foot + across * headLength * 0.45 << foot - across * headLength * 0.45;
    // The shaft ends inside the head, so that no corner of its cap shows past it.
    l.shaft = QLineF(tail, tip + away * headLength * 0.6);
    if (QLineF(tip, tail).length() < headLength)
        l.shaft = QLineF(foot, foot);

    // At most about a third of the picture wide, but never a column of single words.
    const qreal maxWidth = qMax(metrics.averageCharWidth() * 18, area.isEmpty() ? 0.0 : area.width() * 0.36);
    l.lines = wrapped(note.text, metrics, maxWidth);
    l.lineHeight = metrics.lineSpacing();
    l.ascent = metrics.ascent();
    l.padding = qMax<qreal>(2, metrics.height() * 0.2);
    qreal width = 0;
    for (const QString &line : qAsConst(l.lines))
        width = qMax(width, metrics.horizontalAdvance(line));
    const QSizeF size(width + 2 * l.padding, l.lines.size() * l.lineHeight + 2 * l.padding);
    // The box just beyond the tail, on the side away from the tip: the
    // arrow never runs through the text.
    const qreal toEdge = qMin(away.x() == 0 ? 1e9 : size.width() / 2 / qAbs(away.x()),
                              away.y() == 0 ? 1e9 : size.height() / 2 / qAbs(away.y()));
    const QPointF centre = tail + away * (toEdge + lineWidth + 2);
    l.textBox = QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
    if (!area.isEmpty()) {
        QRectF &b = l.textBox;
        b.moveLeft(qMax(area.left(), qMin(b.left(), area.right() - b.width())));
        b.moveTop(qMax(area.top(), qMin(b.top(), area.bottom() - b.height())));
    }
    return l;
}

QColor colourFor(const QColor &shapeColour)
{
    return shapeColour.isValid() && shapeColour.lightness() >= 90 ? shapeColour : QColor(Qt::white);
}

void paint(QPainter &painter, const Layout &l, const QFont &font, const QColor &colour, qreal lineWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const qreal halo = qMax<qreal>(1.5, lineWidth);
    // The arrow: its halo first, then the colour over it.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Halo, lineWidth + 2 * halo, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(l.shaft);
    painter.setBrush(Halo);
    painter.drawPolygon(l.head);
    painter.setPen(QPen(colour, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(l.shaft);
    painter.setBrush(colour);
    painter.setPen(QPen(colour, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolygon(l.head);

    // The text on a soft dark plate, each glyph ringed by the halo: the
    // ring is drawn as outlines and the text as text, so that a PDF keeps
    // the words once, searchable.
    QColor plate = Halo;
    plate.setAlpha(190);
    painter.setPen(Qt::NoPen);
    painter.setBrush(plate);
    painter.drawRoundedRect(l.textBox, l.padding, l.padding);
    painter.setFont(font);
    const qreal ring = qMax<qreal>(2, QFontMetricsF(font).height() * 0.16);
    for (int i = 0; i < l.lines.size(); ++i) {
        const QPointF at(l.textBox.left() + l.padding, l.textBox.top() + l.padding + i * l.lineHeight + l.ascent);
        QPainterPath glyphs;
        glyphs.addText(at, font, l.lines.at(i));
        painter.strokePath(glyphs, QPen(Halo, ring, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setPen(colour);
        painter.drawText(at, l.lines.at(i));
    }
    painter.restore();
}

bool hit(const Layout &l, const QPointF &pos)
{
    if (l.textBox.adjusted(-3, -3, 3, 3).contains(pos) || l.head.containsPoint(pos, Qt::OddEvenFill))
        return true;
    QPainterPath shaft;
    shaft.moveTo(l.shaft.p1());
    shaft.lineTo(l.shaft.p2());
    QPainterPathStroker stroker;
    stroker.setWidth(8);
    return stroker.createStroke(shaft).contains(pos);
}

} // namespace NoteOutline
