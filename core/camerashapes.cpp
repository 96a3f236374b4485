/*
 * Converts each usable camera tool into one shape, checking its kind and parameter count before
 * reading its numbers, and falls back on these shapes for a photo with no stored record.
 */
#include "camerashapes.h"

#include <QPoint>
#include <QString>

namespace CameraShapes {

QVector<KeptShape> of(const QVector<CameraTool> &tools)
{
    const char *const prefixes[] = {"", "Sp", "Bx", "El", "Li"};
    int counts[5] = {};
    QVector<KeptShape> shapes;
    for (const CameraTool &tool : tools) {
        const QVector<int> &p = tool.params;
        const int needed[] = {0, 2, 4, 6, 4};
        // The kind is checked first because it indexes needed, as it does prefixes and counts
        // below.
        if (tool.kind < CameraTool::Spot || tool.kind > CameraTool::Line || p.size() < needed[tool.kind])
            continue;
        KeptShape shape;
        switch (tool.kind) {
        case CameraTool::Spot:
            shape.kind = ShapeKind::Dot;
            shape.start = shape.end = QPoint(p[0], p[1]);
            break;
        case CameraTool::Box:
            if (p[2] < 1 || p[3] < 1)
                continue;
            shape.kind = ShapeKind::Rectangle;
            shape.start = QPoint(p[0], p[1]);
            // The end pixel is inclusive: x 10 with width 5 ends at 14.
            shape.end = QPoint(p[0] + p[2] - 1, p[1] + p[3] - 1);
            break;
        case CameraTool::Ellipse: {
            shape.kind = ShapeKind::Circle;
            shape.start = QPoint(p[0], p[1]);
            const QPoint a(p[2], p[3]);
            const QPoint b(p[4], p[5]);
            const QPoint da = a - shape.start;
            const QPoint db = b - shape.start;
            // Squared lengths suffice for comparing, and 64 bits keep the products from
            // overflowing. Ends 30 and 20 pixels away give 900 and 400, so the second is taken.
            const qint64 la = qint64(da.x()) * da.x() + qint64(da.y()) * da.y();
            const qint64 lb = qint64(db.x()) * db.x() + qint64(db.y()) * db.y();
            shape.end = la <= lb ? a : b;
            break;
        }
        case CameraTool::Line:
            shape.kind = ShapeKind::Line;
            shape.start = QPoint(p[0], p[1]);
            shape.end = QPoint(p[2], p[3]);
            break;
        }
        // Labelled tools use up a number too, skipped ones do not: an unlabelled spot after a
        // labelled one is "Sp2".
        const int number = ++counts[tool.kind];
        shape.name = tool.label.isEmpty() ? QString::fromLatin1(prefixes[tool.kind]) + QString::number(number)
                                          : tool.label;
        shapes.append(shape);
    }
    return shapes;
}

QVector<KeptShape> shapesOf(const KeptPhoto &kept, const RadiometricData &photo)
{
    // A stored record with no shapes stays empty; the camera's tools do not come back.
    return kept.stored ? kept.shapes : of(photo.cameraTools);
}

} // namespace CameraShapes
