#include "vieweractions.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QWidget>

namespace {

QAction *makeAction(QWidget *viewer, const QString &text, const QList<QKeySequence> &keys = {},
                    bool checkable = false)
{
    auto *action = new QAction(text, viewer);
    action->setShortcuts(keys);
    // Only while the viewer has the focus: the window's own keys stay its own.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setCheckable(checkable);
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
    visualPicture = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Visual Picture"), {}, true);
    details = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Details"), {}, true);
    copyPicture = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Copy Picture"),
                             QKeySequence::keyBindings(QKeySequence::Copy));
    exportTemperatures = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Export Temperatures (CSV)…"));
    exportMeasurements = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Export Measurements (CSV)…"));
    inspectionReport = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Inspection Report…"));
    removeShape = makeAction(viewer, QCoreApplication::translate("ImageViewer", "Remove Shape"),
                             QKeySequence::keyBindings(QKeySequence::Delete));
    for (QAction *action : {undo, redo, removeShape})
        action->setProperty(shapeKeysProperty(), true);
    undo->setEnabled(false);
    redo->setEnabled(false);
}

QList<QAction *> ViewerActions::menuOrder() const
{
    return {zoomIn, zoomOut, fitToWindow, actualPixels, nullptr, undo, redo, nullptr,
            hotColdSpots, isotherm, dewPointAlarm, mouldAlarm, insulationAlarm, alarmLimits, lineProfile, histogram, visualPicture, findings, details, objectParameters, nullptr,
            copyPicture, exportTemperatures, exportMeasurements, inspectionReport};
}

QMenu *ViewerActions::createMenu(QWidget *parent, bool onShape) const
{
    auto *menu = new QMenu(parent);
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
