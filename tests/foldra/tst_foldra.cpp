/*
 * Checks a Foldra view over a temporary folder tree: a click in a row or Enter on the current one
 * must emit dirChanged with that folder's absolute path, while arrow keys and an invalid index
 * must emit nothing. init() builds a new view for each test and cleanup() deletes it, but the tree
 * on disk is shared. Tests that need the tree's rows call showSandbox() first, because the model
 * lists folders asynchronously, and then count signals with a QSignalSpy.
 */
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include "foldra.h"

class tst_Foldra : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void viewSettings();
    void hiddenFoldersAndFilesAreAbsent();
    void clickReportsTheFolder_data();
    void clickReportsTheFolder();
    void clickOnTheTopLevelReportsTheRoot();
    void keyboardMovesReportNothing();
    void enterReportsTheCurrentFolder_data();
    void enterReportsTheCurrentFolder();
    void sameFolderTwiceReportsTwice();
    void invalidIndexReportsNothing();

private:
    // The view rooted at the sandbox, with its folders listed.
    void showSandbox();
    void click(const QString &folder, int column);

    QTemporaryDir sandbox;
    Foldra *view = nullptr;
    QFileSystemModel *model = nullptr;
    // Set only by showSandbox() and tied to the current test's model, so it must not be used
    // before that call.
    QModelIndex root;
};

// Runs again for each test and data row on the same directory: mkpath() also succeeds when the
// folder exists, and opening the file for writing truncates it. The dot folder and the file are
// there to be filtered out.
void tst_Foldra::init()
{
    QVERIFY(sandbox.isValid());
    const QDir dir(sandbox.path());
    QVERIFY(dir.mkpath("alpha/inner"));
    QVERIFY(dir.mkpath("beta"));
    QVERIFY(dir.mkpath(".hidden"));
    QFile photo(dir.filePath("photo.bmp"));
    QVERIFY(photo.open(QIODevice::WriteOnly));

    view = new Foldra;
    view->resize(900, 400);
    model = qobject_cast<QFileSystemModel *>(view->model());
    QVERIFY(model);
}

void tst_Foldra::cleanup()
{
    delete view;
    view = nullptr;
}

void tst_Foldra::showSandbox()
{
    // The spy must exist before the index and root are set, as these can start the listing whose
    // signal is awaited.
    QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    root = model->index(sandbox.path());
    view->setRootIndex(root);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    // The model signals each directory it loads, parents included, so only the sandbox's own path
    // counts.
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(loaded.cbegin(), loaded.cend(), [this](const QList<QVariant> &args) {
                                 return args.first().toString() == sandbox.path();
                             }), 10000);
    QTRY_COMPARE(model->rowCount(root), 2);
}

// Clicks the viewport, whose coordinates visualRect() uses. The row must already be listed and
// visible, or the rectangle is invalid; that failure ends only this helper, not the calling test.
void tst_Foldra::click(const QString &folder, int column)
{
    const QModelIndex name = model->index(QDir(sandbox.path()).absoluteFilePath(folder));
    const QRect rect = view->visualRect(name.sibling(name.row(), column));
    QVERIFY(rect.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

void tst_Foldra::viewSettings()
{
    QCOMPARE(model->rootPath(), QString());
    // Without QDir::Files and QDir::Hidden in the filter, neither files nor dot folders are
    // listed.
    QCOMPARE(model->filter(), QDir::AllDirs | QDir::NoDotAndDotDot);
    QCOMPARE(model->columnCount(), 4);
    QVERIFY(view->isSortingEnabled());
    QCOMPARE(view->header()->sortIndicatorSection(), 0);
    QCOMPARE(view->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    QVERIFY(view->header()->isSortIndicatorShown());
    QVERIFY(view->header()->stretchLastSection());
    QCOMPARE(view->columnWidth(0), 200);
    for (int column = 0; column < 4; ++column)
        QVERIFY(!view->isColumnHidden(column));
}

void tst_Foldra::hiddenFoldersAndFilesAreAbsent()
{
    showSandbox();
    // A failed QVERIFY in showSandbox() returns only from there, so the caller has to stop itself.
    QVERIFY(!QTest::currentTestFailed());
    QStringList names;
    for (int row = 0; row < model->rowCount(root); ++row)
        names << model->index(row, 0, root).data().toString();
    names.sort();
    QCOMPARE(names, QStringList({"alpha", "beta"}));
}

void tst_Foldra::clickReportsTheFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("column");

    QTest::newRow("name of alpha") << "alpha" << 0;
    QTest::newRow("size of alpha") << "alpha" << 1;
    QTest::newRow("type of beta") << "beta" << 2;
    QTest::newRow("date of beta") << "beta" << 3;
}

void tst_Foldra::clickReportsTheFolder()
{
    QFETCH(QString, folder);
    QFETCH(int, column);

    showSandbox();
    QVERIFY(!QTest::currentTestFailed());
    QSignalSpy spy(view, &Foldra::dirChanged);
    QVERIFY(spy.isValid());
    click(folder, column);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toString(), QDir(sandbox.path()).absoluteFilePath(folder));
}

// Leaves the view at the model's top level, so showSandbox() is not called; the invalid parent
// confirms that the file system root is a top-level row.
void tst_Foldra::clickOnTheTopLevelReportsTheRoot()
{
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QTRY_VERIFY(model->rowCount() > 0);
    const QModelIndex top = model->index(QDir::rootPath());
    QCOMPARE(top.parent(), QModelIndex());

    QSignalSpy spy(view, &Foldra::dirChanged);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(top).center());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toString(), QDir::rootPath());
}

void tst_Foldra::keyboardMovesReportNothing()
{
    showSandbox();
    QVERIFY(!QTest::currentTestFailed());
    view->setFocus();
    const QModelIndex first = view->indexAt(QPoint(5, 5));
    QVERIFY(first.isValid());
    view->setCurrentIndex(first);
    QSignalSpy spy(view, &Foldra::dirChanged);
    QTest::keyClick(view, Qt::Key_Down);
    // Proves the key reached the view; otherwise a count of zero would pass even if the keys were
    // ignored.
    QVERIFY(view->currentIndex() != first);
    QTest::keyClick(view, Qt::Key_Up);
    QCOMPARE(view->currentIndex(), first);
    QCOMPARE(spy.count(), 0);
}

// Keyboard users list a folder with Enter, as others do with a click.
void tst_Foldra::enterReportsTheCurrentFolder_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("column");
    QTest::newRow("Return on the name") << int(Qt::Key_Return) << 0;
    QTest::newRow("Enter on the date") << int(Qt::Key_Enter) << 3;
}

void tst_Foldra::enterReportsTheCurrentFolder()
{
    QFETCH(int, key);
    QFETCH(int, column);
    showSandbox();
    QVERIFY(!QTest::currentTestFailed());
    view->setFocus();
    const QModelIndex beta = model->index(QDir(sandbox.path()).absoluteFilePath("beta"));
    // With the date column current, the signal must still carry the folder's path.
    view->setCurrentIndex(beta.sibling(beta.row(), column));
    QSignalSpy spy(view, &Foldra::dirChanged);
    QTest::keyClick(view, Qt::Key(key));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toString(), QDir(sandbox.path()).absoluteFilePath("beta"));

    // Without a current folder Enter reports nothing.
    view->setCurrentIndex(QModelIndex());
    QTest::keyClick(view, Qt::Key(key));
    // Still 1 from the first key press, as the spy is not cleared.
    QCOMPARE(spy.count(), 1);
}

void tst_Foldra::sameFolderTwiceReportsTwice()
{
    showSandbox();
    QVERIFY(!QTest::currentTestFailed());
    QSignalSpy spy(view, &Foldra::dirChanged);
    click("beta", 0);
    click("beta", 0);
    // The second click leaves the current folder unchanged, so reporting cannot depend on a change
    // of selection.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0), spy.at(1));
}

void tst_Foldra::invalidIndexReportsNothing()
{
    QSignalSpy spy(view, &Foldra::dirChanged);
    // invokeMethod() returns false when no such slot exists, so the zero count below cannot come
    // from a call that never happened.
    QVERIFY(QMetaObject::invokeMethod(view, "slotClicked", Q_ARG(QModelIndex, QModelIndex())));
    QCOMPARE(spy.count(), 0);
}

QTEST_MAIN(tst_Foldra)
#include "tst_foldra.moc"
