#ifndef VIEWERACTIONS_H
#define VIEWERACTIONS_H

#include <QList>
#include <QObject>

#include <memory>

class QAction;
class QActionGroup;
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
    ~ViewerActions() override;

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
    // The "View" submenu's entry; its menu holds the views (checkable, one
    // at a time, in VisualComposer::View order), the blend's share keys and
    // the alignment by hand.
    QAction *view;
    QAction *views[5];
    QActionGroup *viewGroup;
    QAction *moreThermal;
    QAction *lessThermal;
    QAction *alignVisual;
    QAction *resetAlignment;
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
    // Checkable: the Note tool, which puts an arrow with a text on the photo.
    QAction *note;
    // Above the others while the menu is opened on a note.
    QAction *editNote;

    // The Palette submenu's entry, and its palettes, exactly one checked:
    // the photo's own colours or a standard palette, each with its
    // ColourPalette::Choice as data.
    QAction *palette;
    QActionGroup *palettes;
    QAction *paletteCamera;
    QAction *paletteIron;
    QAction *paletteGrey;
    QAction *paletteRainbow;

    // The menu's entries in order; null stands for a separator.
    QList<QAction *> menuOrder() const;
    // A new menu of the entries, owned by the caller; onShape puts the
    // shape's own entries first, onNote the note's.
    QMenu *createMenu(QWidget *parent, bool onShape = false, bool onNote = false) const;

    // The dynamic property that marks the actions on the shapes (Undo, Redo,
    // Remove Shape), whose keys the window's shape table takes up as well.
    static const char *shapeKeysProperty() { return "shapeKeys"; }

private:
    // Without a parent, so that it is no child menu of the viewer's; it
    // lives as long as the actions.
    std::unique_ptr<QMenu> m_paletteMenu;
    std::unique_ptr<QMenu> m_viewMenu;
};

#endif // VIEWERACTIONS_H
