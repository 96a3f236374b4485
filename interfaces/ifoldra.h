#ifndef IFOLDRA_H
#define IFOLDRA_H

#include <QtPlugin>

class QObject;

// The folder tree. Its object emits dirChanged(QString dir) on a click.
class IFoldra
{
public:
    virtual QObject *object() = 0;
};

#define IFoldra_iid "com.kelo.IFoldra"
Q_DECLARE_INTERFACE(IFoldra, IFoldra_iid)

#endif // IFOLDRA_H
