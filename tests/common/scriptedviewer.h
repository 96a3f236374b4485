#ifndef SCRIPTEDVIEWER_H
#define SCRIPTEDVIEWER_H

#include <QString>
#include <QStringList>

#include <functional>

#include "imageviewer.h"
#include "thermalstats.h"

class IImageFile;
class QWidget;

// The viewer with its dialogs and message boxes answered by the test: a
// save dialog gives savePath, message boxes are recorded, the isotherm
// dialog records what it offers and is cancelled, the parameters dialog has
// the test's texts typed in, and the report dialog is filled in by the test.
class ScriptedViewer : public ImageViewer
{
public:
    using ImageViewer::ImageViewer;

    // A viewer of 800 x 540 at the top left of window, which should be
    // larger (drags past the viewer's edge then stay inside it), shown and
    // exposed, with file on show; null when the window did not show.
    static ScriptedViewer *inWindow(QWidget *window, IImageFile *file);

    QString savePath;
    QStringList messages;     // "ok: text" or "failed: text"

    // How often the isotherm dialog was opened, and the thresholds it
    // offered the last time, in the unit shown.
    int isothermDialogs = 0;
    ThermalStats::Isotherm offeredIsotherm;

    // Texts typed into the parameters dialog's fields (an empty text leaves
    // a field as it is; a null ambient leaves the ambient field), "Reset to
    // the photo's values" first when reset; refusal is the dialog's message
    // when OK was refused.
    QString emissivity;
    QString reflected;
    QString ambient;
    // The photo's conditions, as ambient: a null text leaves the field.
    QString indoor;
    QString indoorHumidity;
    QString outdoor;
    bool reset = false;
    QString refusal;

    // Fills in the report dialog; the report is cancelled without it.
    std::function<bool(SurveyReportDialog &)> reportAnswer;

protected:
    QString chooseSaveFile(const QString &title, const QString &suggestedName) override;
    void showMessage(bool success, const QString &text) override;
    bool runIsothermDialog() override;
    bool runParametersDialog(ObjectParametersDialog &dialog) override;
    bool runReportDialog(SurveyReportDialog &dialog) override;
};

#endif // SCRIPTEDVIEWER_H
