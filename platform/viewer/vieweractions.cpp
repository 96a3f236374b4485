/*
 * Builds the viewer's actions once, with their texts, shortcuts and checkable states, and puts
 * them together into context menus on request. The constructor makes each action through one
 * helper that also registers it with the viewer, and gathers the views and the palettes into two
 * submenus with a group each. createMenu() then fills a fresh menu from menuOrder(), putting the
 * entries for a shape or a note first. Since the menus share the same action objects, a checked or
 * disabled state shows alike in all of them.
 */
#include "vieweractions.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QWidget>

#include "colourpalette.h"

namespace {

// The viewer is the action's parent and so owns it; the pointers kept in ViewerActions must not be
// used once the viewer is gone.
QAction *makeAction(QWidget *viewer, const QString &text, const QList<QKeySequence> &keys = {},
                    bool checkable = false)
{
    auto *action = new QAction(text, viewer);
    action->setShortcuts(keys);
    // Only while the viewer has the focus: the window's own keys stay its own.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setCheckable(checkable);
    // A shortcut works only for an action added to a widget: this makes the keys work while no
    // menu is open, and ties the shortcut context to the viewer.
    viewer->addAction(action);
    return action;
}

} // namespace

ViewerActions::ViewerActions(QWidget *viewer)
    : QObject(viewer)
{
    // The texts belong to the viewer's translation context.
    // Ctrl+= as well: on many keyboards "+" is a shifted "=".
    QList<QKeySequence> zoomInKeys = QKeySequence::keyBindings(QKeySequence::ZoomIn);
    // The platform's own bindings may already hold Ctrl+=, which is then not listed a second time.
    if (!zoomInKeys.contains(QKeySequence(Qt::CTRL + Qt::Key_Equal)))
        zoomInKeys.append(QKeySequence(Qt::CTRL + Qt::Key_Equal));
    zoomIn = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Zoom In"), zoomInKeys);
    zoomOut = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Zoom Out"),
                         QKeySequence::keyBindings(QKeySequence::ZoomOut));
    fitToWindow = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Fit to Window"),
                             {QKeySequence(Qt::CTRL + Qt::Key_0)});
    actualPixels = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Actual Pixels"),
                              {QKeySequence(Qt::CTRL + Qt::Key_1)});
    undo = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Undo"),
                      QKeySequence::keyBindings(QKeySequence::Undo));
    redo = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Redo"),
                      QKeySequence::keyBindings(QKeySequence::Redo));
    // The empty key list is only there to reach the checkable argument. Checkable actions made
    // this way belong to no group, so each toggles independently of the others.
    hotColdSpots = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Hot and Cold Spots"), {}, true);
    isotherm = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Isotherm…"));
    dewPointAlarm = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Dew Point"), {}, true);
    mouldAlarm = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Mould Risk"), {}, true);
    insulationAlarm = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Insulation"), {}, true);
    alarmLimits = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Alarm Limits…"));
    lineProfile = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Line Profile"), {}, true);
    histogram = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Histogram"), {}, true);
    findings = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Findings"), {}, true);
    objectParameters = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Object Parameters…"));
    shapeParameters = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Shape Parameters…"));
    reference = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Reference"), {}, true);
    measureReflected = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Measure Reflected Temperature"));
    // Not a child of the viewer, so that the viewer's menus are only the ones it opens.
    m_viewMenu.reset(new QMenu(QCoreApplication::translate("ImageViewer", "View")));
    QMenu *viewMenu = m_viewMenu.get();
    // The menu owns its menu action, so this pointer is valid only as long as m_viewMenu keeps the
    // menu. Adding the action to another menu brings the whole submenu along.
    view = viewMenu->menuAction();
    view->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // An action group is exclusive by default, so checking one view unchecks the one before.
    viewGroup = new QActionGroup(this);
    // QT_TRANSLATE_NOOP only marks the texts for the translation tools; the loop below looks them
    // up. Their order fixes the indices of views, so 0 is Thermal and 4 is Edges, and a text added
    // here needs the loop's count and the array to grow with it.
    const char *const viewTexts[] = {QT_TRANSLATE_NOOP("ImageViewer", "Thermal"),
                                     QT_TRANSLATE_NOOP("ImageViewer", "Visual"),
                                     QT_TRANSLATE_NOOP("ImageViewer", "Blend"),
                                     QT_TRANSLATE_NOOP("ImageViewer", "Picture in Picture"),
                                     QT_TRANSLATE_NOOP("ImageViewer", "Edges")};
    for (int i = 0; i < 5; ++i) {
        views[i] = makeAction(viewer, QCoreApplication::translate("ImageViewer", viewTexts[i]), {}, true);
        viewGroup->addAction(views[i]);
        viewMenu->addAction(views[i]);
    }
    views[0]->setChecked(true);
    viewMenu->addSeparator();
    // No standard key fits a blend: the brackets are free in the viewer.
    moreThermal = makeAction(viewer, QCoreApplication::translate("ImageViewer", "More Thermal"),
                             {QKeySequence(Qt::Key_BracketRight)});
    lessThermal = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Less Thermal"),
                             {QKeySequence(Qt::Key_BracketLeft)});
    // Checkable but outside viewGroup, so that switching it on leaves the chosen view checked.
    alignVisual = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Align Visual…"), {}, true);
    resetAlignment = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Reset Alignment"));
    for (QAction *action : {moreThermal, lessThermal, alignVisual, resetAlignment})
        viewMenu->addAction(action);
    details = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Details"), {}, true);
    copyPicture = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Copy Picture"),
                             QKeySequence::keyBindings(QKeySequence::Copy));
    exportTemperatures = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Export Temperatures (CSV)…"));
    exportMeasurements = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Export Measurements (CSV)…"));
    inspectionReport = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Inspection Report…"));
    removeShape = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Remove Shape"),
                             QKeySequence::keyBindings(QKeySequence::Delete));
    note = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Note"), {}, true);
    editNote = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Edit Note…"));
    m_paletteMenu.reset(new QMenu(QCoreApplication::translate("ImageViewer", "Palette")));
    palette = m_paletteMenu->menuAction();
    palette->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    palettes = new QActionGroup(this);
    // Makes one palette entry and carries its choice as an int in the action's data, so that the
    // choice can be read back from the action itself. The text arrives as a variable, which the
    // translation tools cannot see, hence the marking at each call.
    const auto addPalette = [&](const char *text, ColourPalette::Choice choice) {
        QAction *action = makeAction(viewer, QCoreApplication::translate("ImageViewer", text), {}, true);
        action->setData(int(choice));
        palettes->addAction(action);
        m_paletteMenu->addAction(action);
        return action;
    };
    paletteCamera = addPalette(QT_TRANSLATE_NOOP("ImageViewer", "Camera"), ColourPalette::Camera);
    paletteIron = addPalette(QT_TRANSLATE_NOOP("ImageViewer", "Iron"), ColourPalette::Iron);
    paletteGrey = addPalette(QT_TRANSLATE_NOOP("ImageViewer", "Grey"), ColourPalette::Grey);
    paletteRainbow = addPalette(QT_TRANSLATE_NOOP("ImageViewer", "Rainbow"), ColourPalette::Rainbow);
    paletteCamera->setChecked(true);
    // Tags the actions whose keys act on shapes, so that code handling keys can recognise them by
    // the property instead of by pointer.
    for (QAction *action : {undo, redo, removeShape})
        action->setProperty(shapeKeysProperty(), true);
    // Both start disabled; createMenu() adds them all the same, so they appear greyed until
    // something enables them.
    undo->setEnabled(false);
    redo->setEnabled(false);
}

// Defined here, where QMenu is a complete type, as deleting the two parentless menus requires.
ViewerActions::~ViewerActions() = default;

// A nullptr stands for a separator, which createMenu() relies on; any other user of the list has
// to check for it. The palette and view entries are the submenus' own actions, so the single
// palettes and views are not listed.
QList<QAction *> ViewerActions::menuOrder() const
{
    return {zoomIn, zoomOut, fitToWindow, actualPixels, palette, nullptr, undo, redo, note, nullptr,
            hotColdSpots, isotherm, dewPointAlarm, mouldAlarm, insulationAlarm, alarmLimits, lineProfile, histogram, view,
            findings, details, objectParameters, nullptr,
            copyPicture, exportTemperatures, exportMeasurements, inspectionReport};
}

// The new menu belongs to parent, and the actions stay the viewer's: deleting the menu leaves them
// intact for the next one. With neither flag set, the menu holds only the general entries.
QMenu *ViewerActions::createMenu(QWidget *parent, bool onShape, bool onNote) const
{
    auto *menu = new QMenu(parent);
    if (onNote) {
        menu->addAction(editNote);
        menu->addAction(removeShape);
        menu->addSeparator();
    }
    if (onShape) {
        menu->addAction(removeShape);
        menu->addAction(shapeParameters);
        menu->addAction(reference);
        menu->addAction(measureReflected);
        menu->addSeparator();
    }
    for (QAction *action : menuOrder()) {
        if (action)
            menu->addAction(action);
        else
            menu->addSeparator();
    }
    return menu;
}
