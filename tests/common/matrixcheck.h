#ifndef MATRIXCHECK_H
#define MATRIXCHECK_H

#include <QByteArray>
#include <QList>
#include <QString>

#include <cmath>

#include "photogen.h"

// Checks every value of a temperature matrix against the temperature of the
// sample the generator put at that pixel: two decimals after a full stop,
// within half a hundredth. Returns the first mismatch, empty when all agree.
inline QString compareMatrix(const QByteArray &csv, const PhotoGen::PhotoSpec &recipe, bool fahrenheit)
{
    const QByteArray grid = PhotoGen::sceneGrid(recipe);
    if (!csv.endsWith('\n'))
        return QStringLiteral("no line feed at the end");
    const QList<QByteArray> lines = csv.left(csv.size() - 1).split('\n');
    if (lines.size() != PhotoGen::Height)
        return QStringLiteral("%1 lines").arg(lines.size());
    for (int y = 0; y < lines.size(); ++y) {
        const QList<QByteArray> fields = lines.at(y).split(',');
        if (fields.size() != PhotoGen::Width)
            return QStringLiteral("row %1 has %2 values").arg(y).arg(fields.size());
        for (int x = 0; x < fields.size(); ++x) {
            const QByteArray &field = fields.at(x);
            const int stop = field.indexOf('.');
            if (stop < 0 || field.size() - stop - 1 != 2)
                return QStringLiteral("(%1, %2) reads %3").arg(x).arg(y).arg(QString::fromLatin1(field));
            const double c = PhotoGen::celsiusOf(recipe, quint8(grid.at(y * PhotoGen::Width + x)));
            const double expected = fahrenheit ? c * 1.8 + 32 : c;
            bool ok = false;
            const double got = field.toDouble(&ok);
            if (!ok || std::fabs(got - expected) > 0.005 + 1e-9)
                return QStringLiteral("(%1, %2) reads %3, expected %4")
                    .arg(x).arg(y).arg(QString::fromLatin1(field)).arg(expected, 0, 'f', 4);
        }
    }
    return QString();
}

#endif // MATRIXCHECK_H
