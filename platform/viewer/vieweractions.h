#ifndef VIEWERACTIONS_H
#define VIEWERACTIONS_H

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QWidget;

// The viewer's own commands: the entries of its context menu, in menu
// order, and the same on keys while the viewer has the focus.
class ViewerActions : public QObject
{
    Q_OBJECT

public:
    // The actions go onto viewer, so that their keys work in it alone.
    explicit ViewerActions(QWidget *viewer);

    QAction *zoomIn;
    QAction *zoomOut;
    QAction *fitToWindow;
    QAction *actualPixels;
    QAction *undo;
    QAction *redo;
    QAction *hotColdSpots;
    QAction *isotherm;
    // Checkable, any of them at once: the alarms of a building inspection.
    QAction *dewPointAlarm;
    QAction *mouldAlarm;
    QAction *insulationAlarm;
    QAction *alarmLimits;
    QAction *lineProfile;
    QAction *histogram;
    QAction *findings;
    QAction *objectParameters;
    // Checkable: the photo's embedded visual picture in place of the thermal one.
    QAction *visualPicture;
    QAction *details;
    QAction *copyPicture;
    QAction *exportTemperatures;
    QAction *exportMeasurements;
    QAction *inspectionReport;
    // Above the others while the menu is opened on a shape; on Delete.
    QAction *removeShape;
    QAction *shapeParameters;
    QAction *reference;
    // The selected shape, over a reflector, gives the photo's T_r.
    QAction *measureReflected;

    // The menu's entries in order; null stands for a separator.
    QList<QAction *> menuOrder() const;
    // A new menu of the entries, owned by the caller; onShape puts the
    // shape's own entries first.
    QMenu *createMenu(QWidget *parent, bool onShape = false) const;

    // The dynamic property that marks the actions on the shapes (Undo, Redo,
    // Remove Shape), whose keys the window's shape table takes up as well.
    static const char *shapeKeysProperty() { return "shapeKeys"; }
};

#endif // VIEWERACTIONS_H
