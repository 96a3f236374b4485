#ifndef DMMDATA_H
#define DMMDATA_H

#include <QObject>
#include <QString>

// One reading of the device. The link does not decode readings yet, so it
// never sends one; the type carries the display(const DmmData *) signal.
class DmmData : public QObject
{
    Q_OBJECT

public:
    explicit DmmData(QObject *parent = nullptr);

    double value = 0.0;
    QString unit;   // as the device names it, e.g. "°C"
};

Q_DECLARE_METATYPE(const DmmData *)

#endif // DMMDATA_H
