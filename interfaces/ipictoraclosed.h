#ifndef IPICTORACLOSED_H
#define IPICTORACLOSED_H

#include <QList>
#include <QPair>
#include <QString>
#include <QtPlugin>

// The files of the collection's last listing that are thermal photos it
// cannot read: a maker's own closed format, whose temperatures need that
// maker's library. They are no photos of the listing, but the user is told
// of them. Found on the collection's object by its identifier.
class IPictoraClosed
{
public:
    // Each such file's path with its maker ("DJI"), newest first.
    virtual QList<QPair<QString, QString>> closedPhotos() const = 0;
};

#define IPictoraClosed_iid "com.kelo.IPictoraClosed"
Q_DECLARE_INTERFACE(IPictoraClosed, IPictoraClosed_iid)

#endif // IPICTORACLOSED_H
