/*
 * Replaces each point where the viewer would wait for a user by fields the test sets beforehand
 * and reads afterwards. The overrides return at once, so no dialog runs an event loop here.
 */
#include "scriptedviewer.h"

#include "iimagefile.h"
#include "objectparametersdialog.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

ScriptedViewer *ScriptedViewer::inWindow(QWidget *window, IImageFile *file)
{
    // Created before the window is shown, because Qt does not show a child added to a visible
    // parent by itself.
    auto *viewer = new ScriptedViewer(window);
    viewer->setGeometry(0, 0, 800, 540);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return nullptr;
    viewer->setImageFile(file);
    return viewer;
}

QString ScriptedViewer::chooseSaveFile(const QString &, const QString &)
{
    return savePath;
}

void ScriptedViewer::showMessage(bool success, const QString &text)
{
    messages.append((success ? QStringLiteral("ok: ") : QStringLiteral("failed: ")) + text);
}

bool ScriptedViewer::runIsothermDialog()
{
    ++isothermDialogs;
    offeredIsotherm = isotherm();
    return false;
}

bool ScriptedViewer::runParametersDialog(ObjectParametersDialog &dialog)
{
    // Reset comes first, or it would wipe out the texts typed below.
    if (reset)
        dialog.resetValues();
    if (!emissivity.isEmpty())
        dialog.emissivityField()->setText(emissivity);
    if (!reflected.isEmpty())
        dialog.reflectedField()->setText(reflected);
    // Tested for null, not empty: an empty but non-null text clears the field. The field itself
    // may be absent from the dialog.
    if (dialog.ambientField() && !ambient.isNull())
        dialog.ambientField()->setText(ambient);
    const struct { QLineEdit *field; const QString &text; } conditions[] = {
        {dialog.indoorField(), indoor}, {dialog.indoorHumidityField(), indoorHumidity}, {dialog.outdoorField(), outdoor}};
    for (const auto &c : conditions) {
        if (c.field && !c.text.isNull())
            c.field->setText(c.text);
    }
    // The message is read after acceptValues(), which decides whether the values are taken.
    const bool ok = dialog.acceptValues();
    refusal = dialog.message();
    return ok;
}

bool ScriptedViewer::runReportDialog(SurveyReportDialog &dialog)
{
    return reportAnswer ? reportAnswer(dialog) : false;
}
