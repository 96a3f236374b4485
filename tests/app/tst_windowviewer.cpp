// Drive the mouse through the window, so that moves carry the pressed button.
#define QTEST_QPA_MOUSE_HANDLING

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "iimageviewer.h"
#include "photogen.h"
#include "selmodel.h"
#include "shapestore.h"
#include "testutils.h"
#include "testwidget.h"

// The real viewer plug-in inside the real window: what the table shows, what
// the viewer holds and what the store keeps must agree after every step.
class tst_WindowViewer : public QObject
{
    Q_OBJECT

private:
    struct Seen
    {
        QString name;
        QString kind;
        bool operator==(const Seen &o) const { return name == o.name && kind == o.kind; }
    };
    using Listing = QVector<Seen>;

    QTemporaryDir photos;
    QString photoPath;
    QString configHome;

    // The pixels of after that differ from before.
    static QVector<QRgb> changed(const QImage &before, const QImage &after)
    {
        QVector<QRgb> pixels;
        for (int y = 0; y < qMin(before.height(), after.height()); ++y) {
            for (int x = 0; x < qMin(before.width(), after.width()); ++x) {
                if (before.pixel(x, y) != after.pixel(x, y))
                    pixels.append(after.pixel(x, y));
            }
        }
        return pixels;
    }

    static QTableView *table(TestWidget &w) { return w.findChild<QTableView *>(QStringLiteral("tblImageSels")); }

    static void drag(TestWidget &w, const QPoint &from, const QPoint &to)
    {
        QTest::mousePress(w.viewerWidget, Qt::LeftButton, {}, w.viewerPoint(from));
        QTest::mouseMove(w.viewerWidget, w.viewerPoint((from + to) / 2));
        QTest::mouseMove(w.viewerWidget, w.viewerPoint(to));
        QTest::mouseRelease(w.viewerWidget, Qt::LeftButton, {}, w.viewerPoint(to));
    }

    static Listing tableRows(TestWidget &w)
    {
        Listing rows;
        for (int row = 0; row < w.selModel->rowCount(); ++row)
            rows.append({w.selModel->index(row, 0).data().toString(), w.selModel->index(row, 1).data().toString()});
        return rows;
    }

    static Listing viewerShapes(TestWidget &w)
    {
        Listing shapes;
        for (QObject *s : w.viewer->shapes())
            shapes.append({s->property("name").toString(), SelModel::shapeKind(s)});
        return shapes;
    }

    QVector<KeptShape> kept() const
    {
        return ShapeStore().shapes(ShapeStore::keyOfFile(photoPath));
    }

    Listing keptShapes() const
    {
        Listing shapes;
        for (const KeptShape &k : kept())
            shapes.append({k.name, ShapeGeometry::kindName(k.kind)});
        return shapes;
    }

    void open(TestWidget &w)
    {
        QMetaObject::invokeMethod(w.iconaraWidget, "itemDoubleClicked",
                                  Q_ARG(QListWidgetItem *, w.iconaraWidget->item(0)));
        QVERIFY(w.viewer->imageFile());
    }

    // The window shown with the first photo open and three dots drawn on it.
    void threeDots(TestWidget &w)
    {
        w.resize(1400, 1000);
        show(w);
        w.openFolder(photos.path(), true);
        QVERIFY(w.waitForListing());
        w.stopThumbnailThread();
        open(w);
        w.actRemoveAll->trigger();   // whatever an earlier case kept
        QTRY_VERIFY(w.viewerWidget->isVisible());
        w.actDot->trigger();
        for (const QPoint &p : {QPoint(30, 30), QPoint(60, 60), QPoint(90, 90)})
            QTest::mouseClick(w.viewerWidget, Qt::LeftButton, {}, w.viewerPoint(p));
        QCOMPARE(w.selModel->rowCount(), 3);
    }

    // Table, viewer and store list the same shapes in the same order.
    void agree(TestWidget &w, const QStringList &names)
    {
        const Listing rows = tableRows(w);
        QStringList shown;
        for (const Seen &s : rows)
            shown.append(s.name);
        QCOMPARE(shown, names);
        QCOMPARE(viewerShapes(w), rows);
        QCOMPARE(keptShapes(), rows);
    }

    // Shown and active, so that keys reach the window's shortcuts.
    static void show(TestWidget &w)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        QTRY_VERIFY(w.isActiveWindow());
    }

    // A click on a row leaves the focus in the table.
    static void clickRow(TestWidget &w, int row)
    {
        QTableView *t = table(w);
        const QRect cell = t->visualRect(w.selModel->index(row, 0));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_VERIFY(t->hasFocus());
    }

private slots:
    void initTestCase()
    {
        TestUtils::useOwnDataHome();
        configHome = TestUtils::useOwnConfigHome();
        QVERIFY(photos.isValid());
        PhotoGen::PhotoSpec recipe;
        const QStringList written = PhotoGen::writeSeries(photos.path(), recipe, 1, 1,
                                                          QDateTime::currentDateTime().addDays(-1), 60, false);
        QCOMPARE(written.size(), 1);
        photoPath = written.first();
    }

    void drawMoveUndoRemoveAllReopen()
    {
        Sandbox sandbox(QStringLiteral(PYRELLE_VIEWER_TEST_LIB_DIR));
        TestWidget w;
        QVERIFY(w.viewerWidget);
        w.resize(1400, 1000);
        show(w);
        w.openFolder(photos.path(), true);
        QVERIFY(w.waitForListing());
        w.stopThumbnailThread();
        open(w);
        QTRY_VERIFY(w.viewerWidget->isVisible());

        w.actRectangle->trigger();
        drag(w, QPoint(40, 40), QPoint(90, 80));
        w.actLine->trigger();
        drag(w, QPoint(150, 30), QPoint(250, 120));
        w.actCircle->trigger();
        drag(w, QPoint(200, 180), QPoint(220, 190));
        agree(w, {"S1", "S2", "S3"});
        QCOMPARE(tableRows(w).at(0).kind, QStringLiteral("Rectangle"));
        const QVector<KeptShape> drawn = kept();
        QCOMPARE(drawn.at(0).start, QPoint(40, 40));

        // The oldest shape moved: its row stays first, with its name.
        w.actSelect->trigger();
        drag(w, QPoint(40, 60), QPoint(50, 65));
        agree(w, {"S1", "S2", "S3"});
        QCOMPARE(table(w)->currentIndex().row(), 0);
        QCOMPARE(kept().at(0).start, QPoint(50, 45));

        // Undo and Redo from the table, where a click on a row leaves the focus.
        clickRow(w, 0);
        QTest::keySequence(table(w), QKeySequence::keyBindings(QKeySequence::Undo).first());
        agree(w, {"S1", "S2", "S3"});
        QCOMPARE(kept(), drawn);
        QTest::keySequence(table(w), QKeySequence::keyBindings(QKeySequence::Redo).first());
        agree(w, {"S1", "S2", "S3"});
        QCOMPARE(kept().at(0).start, QPoint(50, 45));
        const QVector<KeptShape> moved = kept();

        // Remove All and its undo, from the viewer's keys.
        w.actRemoveAll->trigger();
        QCOMPARE(w.selModel->rowCount(), 0);
        QVERIFY(w.viewer->shapes().isEmpty());
        QVERIFY(kept().isEmpty());
        w.viewerWidget->setFocus();
        QTest::keySequence(w.viewerWidget, QKeySequence::keyBindings(QKeySequence::Undo).first());
        agree(w, {"S1", "S2", "S3"});
        QCOMPARE(kept(), moved);

        // Opened again, the photo brings its shapes back under their names.
        open(w);
        agree(w, {"S1", "S2", "S3"});
        QCOMPARE(kept(), moved);
        // New shapes go on after them.
        w.actRectangle->trigger();
        drag(w, QPoint(10, 200), QPoint(30, 220));
        agree(w, {"S1", "S2", "S3", "S4"});
    }

    // Delete in the table removes the shape of the clicked row; Escape in
    // the table or in the viewer lets go of the selection on both sides.
    void keysInTheShapeTable()
    {
        Sandbox sandbox(QStringLiteral(PYRELLE_VIEWER_TEST_LIB_DIR));
        TestWidget w;
        threeDots(w);
        if (QTest::currentTestFailed())
            return;
        const QStringList names{tableRows(w).at(0).name, tableRows(w).at(1).name, tableRows(w).at(2).name};

        clickRow(w, 1);
        QTest::keyClick(table(w), Qt::Key_Delete);
        agree(w, {names.at(0), names.at(2)});

        // Escape in the table: no row, no shape selected in the viewer.
        clickRow(w, 0);
        QVERIFY(table(w)->currentIndex().isValid());
        QTest::keyClick(table(w), Qt::Key_Escape);
        QVERIFY(!table(w)->selectionModel()->hasSelection());
        QTest::keyClick(table(w), Qt::Key_Delete);
        QCOMPARE(w.viewer->shapes().size(), 2);

        // Escape in the viewer: the table's row goes too.
        clickRow(w, 1);
        QVERIFY(table(w)->selectionModel()->hasSelection());
        w.viewerWidget->setFocus();
        QTest::keyClick(w.viewerWidget, Qt::Key_Escape);
        QVERIFY(!table(w)->selectionModel()->hasSelection());
        QTest::keyClick(w.viewerWidget, Qt::Key_Delete);
        QCOMPARE(w.viewer->shapes().size(), 2);
        agree(w, {names.at(0), names.at(2)});
    }

    // Changing the photo's parameters or the reference measures several
    // shapes again; the table's row, which Delete acts on, stays the one
    // the user chose rather than the last shape measured.
    void selectionStaysWhenShapesAreMeasuredAgain()
    {
        Sandbox sandbox(QStringLiteral(PYRELLE_VIEWER_TEST_LIB_DIR));
        TestWidget w;
        threeDots(w);
        if (QTest::currentTestFailed())
            return;
        const QStringList names{tableRows(w).at(0).name, tableRows(w).at(1).name, tableRows(w).at(2).name};

        // The reference moves from the first shape to the second: both are measured again.
        QAction *reference = w.viewerAction(QStringLiteral("Reference"));
        QVERIFY(reference);
        clickRow(w, 0);
        reference->trigger();
        clickRow(w, 1);
        reference->trigger();
        QCOMPARE(table(w)->currentIndex().row(), 1);

        // The photo's emissivity through its dialog: every shape is measured again.
        QAction *parameters = w.viewerAction(QStringLiteral("Object Parameters…"));
        QVERIFY(parameters);
        clickRow(w, 0);
        bool answered = false;
        QTimer::singleShot(0, [&answered] {
            QWidget *dialog = QApplication::activeModalWidget();
            const QList<QLineEdit *> fields = dialog ? dialog->findChildren<QLineEdit *>() : QList<QLineEdit *>();
            if (fields.isEmpty())
                return;
            fields.first()->setText(QStringLiteral("0.50"));   // the emissivity
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                if (button->text().remove(QLatin1Char('&')) == QLatin1String("OK"))
                    button->click();
            }
            answered = true;
        });
        const QString before = w.selModel->index(0, 2).data().toString();
        parameters->trigger();
        QVERIFY(answered);
        QVERIFY(w.selModel->index(0, 2).data().toString() != before);   // the highs read ε 0.50
        QCOMPARE(table(w)->currentIndex().row(), 0);
        QTest::keyClick(table(w), Qt::Key_Delete);
        agree(w, {names.at(1), names.at(2)});
    }
    void plateFollowsTheViewersPalette()
    {
        Sandbox sandbox(QStringLiteral(PYRELLE_VIEWER_TEST_LIB_DIR));
        TestWidget w;
        threeDots(w);
        if (QTest::currentTestFailed())
            return;
        QAction *grey = w.viewerAction(QStringLiteral("Grey"));
        QAction *camera = w.viewerAction(QStringLiteral("Camera"));
        QVERIFY(grey && camera);
        // The camera's own photo starts in its own colours.
        QVERIFY(camera->isChecked());
        QTRY_VERIFY(w.gradixWidget->isVisible());
        const QImage plateBefore = w.gradixWidget->grab().toImage();
        const QImage pictureBefore = w.viewer->snapshot().toImage();
        const QString highBefore = w.selModel->index(0, 2).data().toString();

        grey->trigger();
        // The bar and the picture change to greys, together; the figures stay.
        const QVector<QRgb> plate = changed(plateBefore, w.gradixWidget->grab().toImage());
        QVERIFY2(plate.size() > 500, qPrintable(QString::number(plate.size())));
        for (QRgb c : plate)
            QVERIFY(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c));
        const QImage picture = w.viewer->snapshot().toImage();
        const QPoint middle(picture.height() / 2, picture.height() / 2);
        const QRgb c = picture.pixel(middle);
        QVERIFY(c != pictureBefore.pixel(middle));
        QVERIFY(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c));
        QCOMPARE(w.selModel->index(0, 2).data().toString(), highBefore);

        camera->trigger();
        QCOMPARE(w.gradixWidget->grab().toImage(), plateBefore);
        QFile::remove(configHome + QStringLiteral("/pyrelle/viewer.json"));
    }
};

QTEST_MAIN(tst_WindowViewer)
#include "tst_windowviewer.moc"
