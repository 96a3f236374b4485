#include <QAction>
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "photogen.h"
#include "selmodel.h"
#include "testutils.h"
#include "testwidget.h"

// Pulls the listed card: the drive watcher reports it gone twice (as it does
// for a card and its partition), and the second listing deletes its photos.
class CardPuller : public QObject
{
    Q_OBJECT

public:
    explicit CardPuller(TestWidget &window) : w(window) {}

    bool pulled = false;

public slots:
    void pull()
    {
        if (pulled)
            return;
        pulled = true;
        QObject *disks = w.uDisk->object();
        QMetaObject::invokeMethod(disks, "setDrives", Q_ARG(QStringList, QStringList()));
        for (int report = 0; report < 2; ++report) {
            QMetaObject::invokeMethod(disks, "disksFresh", Q_ARG(int, 0));
            QVERIFY(w.waitForListing());
        }
        QVERIFY(!w.viewer->imageFile());
    }
    // Connected to the report dialog's photoDone: the card goes after its
    // first photo, as it would while the progress runs events.
    void pullAfterFirstPhoto(int done, int)
    {
        if (done == 1)
            pull();
    }

private:
    TestWidget &w;
};

// The window whose report file dialog runs code of the test while it is open.
class PullingWidget : public TestWidget
{
public:
    std::function<void()> whileChoosing;

protected:
    QString chooseExportFile(const QString &start) override
    {
        if (whileChoosing)
            whileChoosing();
        return TestWidget::chooseExportFile(start);
    }
};

// The card of the photo on show pulled while one of the viewer's dialogs is
// open: when the dialog closes, nothing of the photo is used, the user is
// told, and nothing is written.
class tst_CardPull : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir card;
    QTemporaryDir outputs;

    static void clickOk(QWidget *dialog)
    {
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text().remove(QLatin1Char('&')) == QLatin1String("OK"))
                button->click();
        }
    }

    // The card listed from the drive list, its newest photo open with a
    // selected dot on it.
    void openFromCard(TestWidget &w)
    {
        w.resize(1400, 1000);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QObject *disks = w.uDisk->object();
        QMetaObject::invokeMethod(disks, "setDrives", Q_ARG(QStringList, QStringList{card.path()}));
        QMetaObject::invokeMethod(disks, "disksFresh", Q_ARG(int, 1));
        QCOMPARE(w.driveList->count(), 1);
        QMetaObject::invokeMethod(w.driveList, "itemClicked", Q_ARG(QListWidgetItem *, w.driveList->item(0)));
        QVERIFY(w.waitForListing());
        w.stopThumbnailThread();
        QCOMPARE(w.iconaraWidget->count(), 3);
        QMetaObject::invokeMethod(w.iconaraWidget, "itemDoubleClicked",
                                  Q_ARG(QListWidgetItem *, w.iconaraWidget->item(0)));
        QVERIFY(w.viewer->imageFile());
        QTRY_VERIFY(w.viewerWidget->isVisible());
        w.actRemoveAll->trigger();
        w.actDot->trigger();
        QTest::mouseClick(w.viewerWidget, Qt::LeftButton, {}, w.viewerPoint(QPoint(40, 40)));
        QCOMPARE(w.selModel->rowCount(), 1);
        auto *table = w.findChild<QTableView *>(QStringLiteral("tblImageSels"));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(w.selModel->index(0, 0)).center());
    }

private slots:
    void initTestCase()
    {
        TestUtils::useOwnDataHome();
        QVERIFY(card.isValid());
        QVERIFY(outputs.isValid());
        const QStringList written = PhotoGen::writeSeries(card.path(), PhotoGen::PhotoSpec(), 3, 1,
                                                          QDateTime::currentDateTime().addDays(-1), 60, false);
        QCOMPARE(written.size(), 3);
    }

    void pulledWhileADialogIsOpen_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("pulledDuring");   // "dialog", "save dialog" or "progress"
        QTest::addColumn<QString>("output");         // the file the save dialog is given

        QTest::newRow("shape parameters") << "Shape Parameters…" << "dialog" << "";
        QTest::newRow("object parameters") << "Object Parameters…" << "dialog" << "";
        QTest::newRow("export temperatures") << "Export Temperatures (CSV)…" << "save dialog" << "t.csv";
        QTest::newRow("export measurements") << "Export Measurements (CSV)…" << "save dialog" << "m.csv";
        QTest::newRow("inspection report, its dialog") << "Inspection Report…" << "dialog" << "r1.pdf";
        QTest::newRow("inspection report, its save dialog") << "Inspection Report…" << "save dialog" << "r2.pdf";
        QTest::newRow("inspection report, its progress") << "Inspection Report…" << "progress" << "r3.pdf";
    }

    void pulledWhileADialogIsOpen()
    {
        QFETCH(QString, action);
        QFETCH(QString, pulledDuring);
        QFETCH(QString, output);
        const QString target = output.isEmpty() ? QString() : outputs.filePath(output);

        Sandbox sandbox(QStringLiteral(PYRELLE_VIEWER_TEST_LIB_DIR));
        TestWidget w;
        openFromCard(w);
        if (QTest::currentTestFailed())
            return;
        QAction *trigger = w.viewerAction(action);
        QVERIFY(trigger);
        QVERIFY(trigger->isEnabled());

        // Answers each modal window as it comes: the dialog, the save dialog,
        // and the message that follows; the card goes where the row says.
        CardPuller puller(w);
        QStringList messages;
        int dialogs = 0;
        QTimer answerer;
        answerer.setInterval(10);
        connect(&answerer, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                messages.append(box->text());
                box->button(QMessageBox::Ok)->click();
            } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
                ++dialogs;
                if (pulledDuring == QLatin1String("save dialog"))
                    puller.pull();
                files->selectFile(target);
                static_cast<QDialog *>(files)->accept();   // the dialog's own accept, protected there
            } else if (qobject_cast<QDialog *>(modal) && !modal->inherits("QProgressDialog")) {
                ++dialogs;
                if (pulledDuring == QLatin1String("dialog"))
                    puller.pull();
                else if (pulledDuring == QLatin1String("progress"))
                    connect(modal, SIGNAL(photoDone(int,int)), &puller, SLOT(pullAfterFirstPhoto(int,int)));
                clickOk(modal);
            }
        });
        answerer.start();
        trigger->trigger();
        answerer.stop();

        QVERIFY(puller.pulled);
        QVERIFY(dialogs >= 1);
        QVERIFY(!w.viewer->imageFile());
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(QLatin1String("the card was removed")), qPrintable(messages.first()));
        if (!target.isEmpty())
            QVERIFY(!QFileInfo::exists(target));
        // The window goes on: the photo list is empty and nothing is on show.
        QCOMPARE(w.iconaraWidget->count(), 0);
        QVERIFY(!w.currentFile);
    }

    // The window's own PDF report: the card pulled while its file is chosen.
    void pulledWhileTheReportIsNamed()
    {
        Sandbox sandbox(QStringLiteral(PYRELLE_VIEWER_TEST_LIB_DIR));
        PullingWidget w;
        openFromCard(w);
        if (QTest::currentTestFailed())
            return;
        CardPuller puller(w);
        w.whileChoosing = [&puller] { puller.pull(); };
        w.exportAnswer = outputs.filePath(QStringLiteral("report.pdf"));
        auto *exportAction = w.findChild<QAction *>(QStringLiteral("actionExport"));
        QVERIFY(exportAction);
        exportAction->trigger();

        QVERIFY(puller.pulled);
        QCOMPARE(w.messages.size(), 1);
        QVERIFY2(w.messages.first().contains(QLatin1String("the card was removed")), qPrintable(w.messages.first()));
        QVERIFY(!QFileInfo::exists(w.exportAnswer));
        QVERIFY(w.documents.isEmpty());
    }
};

QTEST_MAIN(tst_CardPull)
#include "tst_cardpull.moc"
