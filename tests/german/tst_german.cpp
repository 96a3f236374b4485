/*
 * Checks the German user interface from two sides: the message catalogue, and the texts that live
 * windows show. initTestCase() installs the compiled catalogues in the application and lets
 * lupdate rescan the sources into a scratch copy, whose messages stay in a member for
 * everyMessageIsTranslated(). The widget tests each build their own Sandbox and TestWidget, and
 * rely on the translators already being installed when the window is made. init() sets the German
 * locale before each test, since decimal commas come from the locale and not from a translator.
 * Dialogs are read inside a handler, and their texts compared once it has returned.
 */
#include <QAbstractButton>
#include <QBuffer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPdfWriter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include "dlgabout.h"
#include "dlgsettings.h"
#include "fakeimagefile.h"
#include "imagefiledata.h"
#include "selmodel.h"
#include "selparam.h"
#include "messageboxanswerer.h"
#include "testutils.h"
#include "testwidget.h"

// A shape as the viewer makes it: the class name is the kind.
class Rectangle : public QObject
{
    Q_OBJECT
};

namespace {

// The texts of a toolbar's actions in order, "|" for a separator; the spacers
// carry no text and are left out.
QStringList toolTexts(const QToolBar *bar)
{
    QStringList texts;
    for (QAction *action : bar->actions()) {
        // Separators are tested first: they normally have no text either, and would otherwise be
        // dropped like the spacers.
        if (action->isSeparator())
            texts.append(QStringLiteral("|"));
        else if (!action->text().isEmpty())
            texts.append(action->text());
    }
    return texts;
}

// One message of the catalogue: its context, its English source and the
// German text with lupdate's mark of its state.
struct CatalogueMessage
{
    // The name a text is looked up under together with its source, such as "SelModel".
    QString context;
    QString source;
    QString translation;
    QString kind;   // the translation's type: empty when finished

    // Both conditions count: lupdate marks a new text "unfinished", while an entry whose mark was
    // taken off by hand can still lack its German text.
    bool finished() const { return kind.isEmpty() && !translation.isEmpty(); }
};

// Reads a .ts file in one forward pass. A context's name is remembered when it is met and copied
// into the messages that follow it; a message is stored at its end tag, when its source and
// translation have been filled in. *error is written only on failure, so the caller passes an
// empty string and tests it afterwards. After an XML error the messages read so far are still
// returned.
QList<CatalogueMessage> readCatalogue(const QString &path, QString *error)
{
    QList<CatalogueMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    CatalogueMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            // Texts that lupdate keeps only as history are not shown.
            if (message.kind != QLatin1String("vanished") && message.kind != QLatin1String("obsolete"))
                messages.append(message);
        } else if (xml.isStartElement()) {
            // readElementText() stops on the end tag of the element it reads, so the next
            // readNext() goes on with whatever follows it.
            if (xml.name() == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (xml.name() == QLatin1String("message")) {
                // Starting from an empty message keeps the texts of the previous one out when an
                // element is missing; without a translation the entry then counts as unfinished.
                message = CatalogueMessage();
                message.context = context;
            } else if (xml.name() == QLatin1String("source")) {
                message.source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                // A finished translation has no type attribute, which gives an empty string here.
                message.kind = xml.attributes().value(QStringLiteral("type")).toString();
                // By default a child element would raise an error; the numerusform parts of a
                // plural text are joined into one string instead.
                message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        }
    }
    // atEnd() also turns true after a parse error, so the loop ends either way and only this check
    // tells a broken file from a complete one.
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
}

// translate() returns the source itself when no translator knows it, so a missing German text
// turns up in a comparison as English.
QString widgetText(const char *source)
{
    return QCoreApplication::translate("Widget", source);
}

} // namespace

class tst_German : public QObject
{
    Q_OBJECT

private:
    // installTranslator() keeps only the pointer, so both translators are members and live as long
    // as the test object; cleanupTestCase() takes them out of the application before that.
    QTranslator translator;
    QTranslator qtTranslator;
    bool qtLoaded = false;
    // Holds the working copy of the catalogue and is deleted with the test object, so the run
    // leaves nothing behind in the source tree.
    QTemporaryDir scratch;
    // Filled once by initTestCase() and only read afterwards.
    QList<CatalogueMessage> catalogue;

    // Gives the viewer as a QObject, so that a test can invoke its members by name as though the
    // viewer itself had something to report.
    static QObject *viewerObject(TestWidget &w) { return w.viewer->object(); }

private slots:
    // What start-up does when the options choose German, before any window.
    void initTestCase()
    {
        // Makes the pointer type known to the meta-object system under this name, which queued
        // calls need to copy such an argument.
        qRegisterMetaType<IImageFile *>("IImageFile*");
        // A failure in initTestCase() keeps the tests from running, which suits the catalogue that
        // the program's own texts come from.
        QVERIFY2(translator.load(QStringLiteral(PYRELLE_GER_QM)), PYRELLE_GER_QM);
        qApp->installTranslator(&translator);
        // As at start-up, the toolkit's catalogue is installed whatever its
        // load gives; only the test of the toolkit's buttons needs it.
        qtLoaded = qtTranslator.load(QStringLiteral(PYRELLE_QT_DE_QM));
        // The translator installed last is asked first, so a lookup goes to the toolkit's
        // catalogue and falls through to the program's when it finds nothing there.
        qApp->installTranslator(&qtTranslator);

        // The catalogue as lupdate leaves it after a fresh scan of the program's
        // sources and form: a text added without a German one shows up in it
        // as unfinished, even before anyone has refreshed the catalogue.
        const QString ts = scratch.filePath(QStringLiteral("GER.ts"));
        QVERIFY(QFile::copy(QStringLiteral(PYRELLE_GER_TS), ts));
        // QFile::copy() takes the permissions along, so the copy of a read-only file could not be
        // rewritten by lupdate.
        QFile::setPermissions(ts, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QProcess lupdate;
        // With its error output merged in, lupdate's complaints reach the failure message through
        // readAll().
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        lupdate.start(QStringLiteral(PYRELLE_LUPDATE),
                      {QStringLiteral("-no-obsolete"), QStringLiteral("-silent"), QStringLiteral("-extensions"),
                       QStringLiteral("cpp,h,ui"), QStringLiteral(PYRELLE_APP_SOURCE_DIR), QStringLiteral("-ts"), ts});
        // Gives lupdate two minutes; the result is also false when the program could not be
        // started.
        QVERIFY(lupdate.waitForFinished(120000));
        // exitCode() means something only after a normal exit, so a crash is ruled out first.
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
                 lupdate.readAll().constData());
        QString error;
        catalogue = readCatalogue(ts, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // Runs before each test function and each data row, so a default locale left by an earlier one
    // does not carry over.
    void init() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void cleanupTestCase()
    {
        qApp->removeTranslator(&qtTranslator);
        qApp->removeTranslator(&translator);
    }

    // A text of the program without a German one fails here; run
    // tools/update-translations.sh and translate what it reports.
    void everyMessageIsTranslated_data()
    {
        // One row for each context to check. A context without a row is not looked at, so a new
        // class with texts of its own needs one here.
        QTest::addColumn<QString>("context");
        QTest::newRow("Widget") << "Widget";
        QTest::newRow("SelModel") << "SelModel";
        QTest::newRow("DlgAbout") << "DlgAbout";
        QTest::newRow("DlgSettings") << "DlgSettings";
    }

    void everyMessageIsTranslated()
    {
        QFETCH(QString, context);
        // All open texts are gathered before the test fails, so one run names every one of the
        // context.
        QStringList unfinished;
        int count = 0;
        for (const CatalogueMessage &m : qAsConst(catalogue)) {
            if (m.context != context)
                continue;
            ++count;
            if (!m.finished())
                unfinished.append(m.source);
        }
        // A misspelt or vanished context would match no message and leave the list empty, which
        // would look like success.
        QVERIFY(count > 0);
        QVERIFY2(unfinished.isEmpty(), qPrintable(unfinished.join(QStringLiteral(" | "))));
    }

    void windowTitleAndTabs()
    {
        // Declared before the window, so it is there while the window is built and still there
        // while it is torn down.
        Sandbox sandbox;
        TestWidget w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Pyrelle v1.06"));
        auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        QCOMPARE(tabs->tabText(0), QStringLiteral("Fotos"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Betrachter"));
    }

    void toolbars_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("sources") << "toolBarGroup" << QStringList({"Wechseldatenträger", "Ordner"});
        QTest::newRow("viewer tools")
            << "toolBarImageViewer"
            << QStringList({"Auswählen", "Punkt", "Linie", "Rechteck", "Kreis", "Farbe", "Entfernen",
                            "Alle entfernen", "|", "Exportieren"});
        // The ampersand marks the keyboard mnemonic and is part of what text() returns.
        QTest::newRow("main") << "mainToolBar" << QStringList({"&Handbuch", "&Beenden"});
        QTest::newRow("lister mode") << "toolBarListerMode" << QStringList({"Liste", "Liste"});
    }

    void toolbars()
    {
        QFETCH(QString, bar);
        Sandbox sandbox;
        TestWidget w;
        // QTEST compares with the named column of the current row, so the expected list needs no
        // QFETCH.
        QTEST(toolTexts(w.findChild<QToolBar *>(bar)), "texts");
    }

    void formActions_data()
    {
        // Text and tooltip are checked apart because they can differ, as for the icon view. An
        // action without a tooltip of its own gives its text with the ampersand removed, so
        // "Optionen" goes with "&Optionen" in either case.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("icon view") << "actImageShowIcon" << "Liste" << "Symbole";
        QTest::newRow("options") << "actionOption" << "&Optionen" << "Optionen";
        QTest::newRow("connect") << "actionConnect" << "Verbinden" << "Verbinden";
        QTest::newRow("remove shape") << "actRemoveShape" << "Entfernen" << "Entfernen";
        QTest::newRow("view") << "actView" << "Anzeigen" << "Anzeigen";
        QTest::newRow("about") << "actionAbout" << "Über" << "Über";
    }

    void formActions()
    {
        QFETCH(QString, action);
        Sandbox sandbox;
        TestWidget w;
        auto *a = w.findChild<QAction *>(action);
        // An action renamed in the form ends the row here, before the pointer is used.
        QVERIFY(a);
        QTEST(a->text(), "text");
        QTEST(a->toolTip(), "toolTip");
    }

    void informationPanel()
    {
        Sandbox sandbox;
        QTemporaryDir dir;
        // Declared before the window, so the window is destroyed first and does not outlive the
        // photo it shows.
        FakeImageFile file(QFileInfo(TestUtils::writeSizedFile(dir.path())));
        TestUtils::fillRecord(file.record, 3);
        TestWidget w;
        w.show();
        // Within one thread the call is direct, so the panel can be read right after it without
        // waiting. The record has to be filled by then.
        QMetaObject::invokeMethod(viewerObject(w), "fileUpdated", Q_ARG(IImageFile *, &file));

        const QStringList headings = {
            w.findChild<QLabel *>(QStringLiteral("label"))->text(),
            w.findChild<QLabel *>(QStringLiteral("unitLabel"))->text(),
            w.findChild<QLabel *>(QStringLiteral("label_2"))->text(),
            w.findChild<QLabel *>(QStringLiteral("label_4"))->text(),
            w.findChild<QLabel *>(QStringLiteral("label_5"))->text()};
        QCOMPARE(headings, QStringList({"Einstellungen", "Einheit", "Fotoinformationen", "Bemerkungen",
                                        "Temperaturinformationen"}));
        auto *unit = w.findChild<QComboBox *>(QStringLiteral("cbUnit"));
        QCOMPARE(unit->itemText(0), QStringLiteral("Celsius ℃"));
        QCOMPARE(unit->itemText(1), QStringLiteral("Fahrenheit ℉"));

        auto *table = w.findChild<QTableWidget *>(QStringLiteral("tblImageInfo"));
        QStringList labels;
        QStringList values;
        for (int row = 0; row < table->rowCount(); ++row) {
            labels.append(table->item(row, 0)->text());
            values.append(table->item(row, 1)->text());
        }
        QCOMPARE(labels, QStringList({"Dateiname: ", "Modell: ", "Version: ", "ID: ", "Dateigröße: ",
                                      "Datum/Uhrzeit: ", "Emissionsgrad: ", "Bildgröße: ", "Auflösung: ",
                                      "Einheit: ", "Mittentemperatur: ", "Höchsttemperatur: ",
                                      "Tiefsttemperatur: ", "Durchschnittstemperatur: "}));
        // The indices are rows of the label list just compared: 4 is the file size, 6 the
        // emissivity, 10 the center and 12 the lowest temperature. A row added further up shifts
        // them. The values also show that the decimal comma is used.
        QCOMPARE(values.at(4), QStringLiteral("225,6 KB"));
        QCOMPARE(values.at(6), QStringLiteral("0,95"));
        QCOMPARE(values.at(10), QStringLiteral("21,5"));
        QCOMPARE(values.at(12), QStringLiteral("-15,0"));

        // Coordinates are padded to three digits and the temperature is rounded to one decimal:
        // (5, 42) and 23.456 become "X:005 Y:042" and "23,5".
        QMetaObject::invokeMethod(viewerObject(w), "cursorInfo", Q_ARG(QPoint, QPoint(5, 42)),
                                  Q_ARG(double, 23.456), Q_ARG(QString, QStringLiteral("℃")));
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("lblCursorInfo"))->text(),
                 QStringLiteral("X:005 Y:042   23,5℃"));
    }

    void shapeTable()
    {
        Sandbox sandbox;
        TestWidget w;
        QStringList headers;
        for (int c = 0; c < w.selModel->columnCount(); ++c)
            headers.append(w.selModel->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        QCOMPARE(headers, QStringList({"Name", "Typ", "Max.", "Min.", "Mittel"}));
        QStringList reportTitles;
        for (const ReportColumn &column : qAsConst(w.reportColumns))
            reportTitles.append(column.title);
        // The report's columns must bear the same titles in the same order as the table on screen.
        QCOMPARE(reportTitles, headers);

        Rectangle shape;
        // The values go in as lowest, highest and mean, while the table shows the highest first:
        // 36.64 becomes "36,6" and -3.25 becomes "-3,3". The final 4 appears in none of the cells.
        SelParam param{-3.25, 36.64, 12.0, 4};
        QMetaObject::invokeMethod(viewerObject(w), "shapeParamUpdate", Q_ARG(QObject *, &shape),
                                  Q_ARG(SelParam *, &param));
        QStringList cells;
        for (int c = 0; c < w.selModel->columnCount(); ++c)
            cells.append(w.selModel->index(0, c).data().toString());
        QCOMPARE(cells, QStringList({"S1", "Rechteck", "36,6", "-3,3", "12,0"}));
    }

    void settingsDialog()
    {
        // qt_de.qm only names the catalogues that hold the toolkit's texts
        // (qtbase_de.qm and others); it loads when they lie beside it.
        QVERIFY2(qtLoaded, "cannot load " PYRELLE_QT_DE_QM " with the catalogues it depends on");
        Sandbox sandbox;
        TestWidget w;
        QString title;
        QString group;
        QStringList items;
        QStringList buttons;
        MessageBoxAnswerer answerer;

        // The texts are only copied out here and compared later: QCOMPARE leaves its function with
        // a plain return on failure, which a lambda returning int does not allow.
        w.dialogHandler = [&](QDialog *dialog) {
            title = dialog->windowTitle();
            group = dialog->findChild<QGroupBox *>(QStringLiteral("groupBox"))->title();
            auto *box = dialog->findChild<QComboBox *>(QStringLiteral("cbbLanguage"));
            for (int i = 0; i < box->count(); ++i)
                items.append(box->itemText(i));
            auto *buttonBox = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            buttons = QStringList({buttonBox->button(QDialogButtonBox::Ok)->text(),
                                   buttonBox->button(QDialogButtonBox::Cancel)->text()});
            // Choosing another language brings up a message box, so the answerer has to be armed
            // before the index changes; a modal box without an answer would hold up the test.
            answerer.arm();
            // Index 1 is "Deutsch". A combo box signals only a real change, so the test relies on
            // another entry being current until now.
            box->setCurrentIndex(1);
            answerer.disarm();
            return int(QDialog::Rejected);
        };
        // trigger() returns after the handler has run. Were the dialog not to open, the strings
        // would stay empty and the first comparison would fail.
        w.findChild<QAction *>(QStringLiteral("actionOption"))->trigger();

        QCOMPARE(title, QStringLiteral("Optionen"));
        QCOMPARE(group, QStringLiteral("Sprache"));
        QCOMPARE(items, QStringList({"English", "Deutsch"}));
        // The toolkit's own buttons speak German through qt_de.qm.
        QCOMPARE(buttons, QStringList({"OK", "Abbrechen"}));
        QCOMPARE(answerer.text, QStringLiteral("Bitte starten Sie die Anwendung neu."));
        QCOMPARE(answerer.buttonTexts, QStringList({"OK"}));
    }

    void aboutDialog()
    {
        Sandbox sandbox;
        TestWidget w;
        QString title;
        QString version;
        QString notice;
        QString close;
        w.dialogHandler = [&](QDialog *dialog) {
            title = dialog->windowTitle();
            version = dialog->findChild<QLabel *>(QStringLiteral("lblVersion"))->text();
            // Searched for under the dialog: the main window has a label_2 too, with another text.
            notice = dialog->findChild<QLabel *>(QStringLiteral("label_2"))->text();
            close = dialog->findChild<QPushButton *>(QStringLiteral("btnClose"))->text();
            return int(QDialog::Accepted);
        };
        w.findChild<QAction *>(QStringLiteral("actionAbout"))->trigger();
        QCOMPARE(title, QStringLiteral("Über"));
        QCOMPARE(version, QStringLiteral("Version: 1.06"));
        QCOMPARE(notice, QStringLiteral("Copyright © Die Pyrelle-Entwickler. Alle Rechte vorbehalten."));
        QCOMPARE(close, QStringLiteral("&Schließen"));
    }

    void messages_data()
    {
        // These texts are looked up directly in the context "Widget", without bringing about the
        // failures and exports they report. The English source is the key and must match the
        // program's literal letter for letter.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("german");
        QTest::newRow("options file") << "Can not open file." << "Die Datei kann nicht geöffnet werden.";
        QTest::newRow("device") << "Failed to open device." << "Das Gerät konnte nicht geöffnet werden.";
        QTest::newRow("export failed") << "Data export failed." << "Datenexport fehlgeschlagen.";
        QTest::newRow("export done") << "Data export successful." << "Datenexport erfolgreich.";
        QTest::newRow("report heading") << "Photo information" << "Fotoinformationen";
        QTest::newRow("report remarks") << "Remarks" << "Bemerkungen";
        QTest::newRow("report unit") << "Unit" << "Einheit";
    }

    void messages()
    {
        QFETCH(QString, source);
        QTEST(widgetText(source.toUtf8().constData()), "german");
    }

    // The report gives its labels the room of two German measuring texts:
    // each German label must fit its column on the PDF page.
    void reportLabelsFitTheirColumns_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("column");
        // The measuring texts end in a space that the labels lack, so even "Emissionsgrad:" in the
        // first column leaves a gap of one space. The temperature labels are measured against the
        // longer second text.
        const QString l1 = QStringLiteral("Emissionsgrad: ");
        const QString l2 = QStringLiteral("Durchschnittliche Temperatur: ");
        QTest::newRow("model") << "Model:" << "Modell:" << l1;
        QTest::newRow("date") << "Date/Time:" << "Datum/Uhrzeit:" << l1;
        QTest::newRow("file name") << "File name:" << "Dateiname:" << l1;
        QTest::newRow("file size") << "File size:" << "Dateigröße:" << l1;
        QTest::newRow("dimensions") << "Dimensions:" << "Bildgröße:" << l1;
        QTest::newRow("resolution") << "Resolution:" << "Auflösung:" << l1;
        QTest::newRow("unit") << "Unit:" << "Einheit:" << l1;
        QTest::newRow("emissivity") << "Emissivity:" << "Emissionsgrad:" << l1;
        QTest::newRow("center") << "Center temperature:" << "Mittentemperatur:" << l2;
        QTest::newRow("average") << "Average temperature:" << "Durchschnittstemperatur:" << l2;
        QTest::newRow("high") << "High temperature:" << "Höchsttemperatur:" << l2;
        QTest::newRow("low") << "Low temperature:" << "Tiefsttemperatur:" << l2;
    }

    void reportLabelsFitTheirColumns()
    {
        QFETCH(QString, source);
        QFETCH(QString, column);
        const QString label = widgetText(source.toUtf8().constData());
        QTEST(label, "german");

        // Text widths depend on the device painted on, so they are measured with a painter on a
        // real A4 PDF page. The buffer takes the document in memory, and no file is made.
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QPdfWriter writer(&pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        const QFontMetrics metrics = painter.fontMetrics();
        const int room = metrics.horizontalAdvance(column);
        const int width = metrics.horizontalAdvance(label);
        painter.end();
        QVERIFY2(width <= room, qPrintable(QStringLiteral("%1 > %2").arg(width).arg(room)));
    }
};

// The .moc file is included below because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(tst_German)
#include "tst_german.moc"
