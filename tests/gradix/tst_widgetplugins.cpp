/*
 * Loads widget plug-ins as shared libraries and checks what the host relies on: the metadata, the
 * root object and the casts by name. A data table gives the library name, the interface and the Qt
 * base class, and one test body runs once per row. The body reads the metadata before it creates
 * the instance, and deletes that instance near the end to see another one made.
 */
#include <QDir>
#include <QJsonObject>
#include <QPluginLoader>
#include <QTest>
#include <QWidget>

#include "ifoldra.h"
#include "igradix.h"
#include "iiconara.h"
#include "iiconara2.h"
#include "testutils.h"

// The four widget plug-ins as the program's host meets them: a library in
// the Lib folder, its metadata, one root object and the casts by name.
class tst_WidgetPlugins : public QObject
{
    Q_OBJECT

private slots:
    void loadsAndBinds_data();
    void loadsAndBinds();
};

void tst_WidgetPlugins::loadsAndBinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("interfaceName");
    QTest::addColumn<QString>("widgetClass");

    QTest::newRow("Gradix") << "Gradix" << "IGradix" << "QFrame";
    QTest::newRow("Iconara") << "Iconara" << "IIconara" << "QListWidget";
    QTest::newRow("Iconara2") << "Iconara2" << "IIconara2" << "QTableWidget";
    QTest::newRow("Foldra") << "Foldra" << "IFoldra" << "QTreeView";
}

void tst_WidgetPlugins::loadsAndBinds()
{
    QFETCH(QString, name);
    QFETCH(QString, interfaceName);
    QFETCH(QString, widgetClass);

    TestUtils::registerResources();
    const QString path = QDir(TestUtils::pluginFolder()).absoluteFilePath("lib" + name + ".so");
    QPluginLoader loader(path);
    const QJsonObject meta = loader.metaData();
    QCOMPARE(meta.value("IID").toString(), "com.kelo." + name);
    QCOMPARE(meta.value("className").toString(), name);
    QCOMPARE(meta.value("MetaData").toObject(), QJsonObject());

    QObject *root = loader.instance();
    QVERIFY2(root, qPrintable(loader.errorString()));
    QCOMPARE(root->parent(), nullptr);
    QVERIFY(root->inherits(qPrintable(widgetClass)));
    QCOMPARE(root->qt_metacast(qPrintable(name)), static_cast<void *>(root));
    // The interface may lie at another address than the QObject, so the result stays a void
    // pointer until it is cast to exactly the interface asked for.
    void *byName = root->qt_metacast(qPrintable(interfaceName));
    QVERIFY(byName);
    QCOMPARE(root->qt_metacast(qPrintable("com.kelo." + interfaceName)), byName);
    QCOMPARE(root->qt_metacast("com.kelo.INothing"), nullptr);

    // object() of the interface is the widget itself.
    QObject *object = nullptr;
    if (name == "Gradix")
        object = static_cast<IGradix *>(byName)->object();
    else if (name == "Iconara")
        object = static_cast<IIconara *>(byName)->object();
    else if (name == "Iconara2")
        object = static_cast<IIconara2 *>(byName)->object();
    else
        object = static_cast<IFoldra *>(byName)->object();
    QCOMPARE(object, root);

    // One root object per process, made again once it is gone.
    QPluginLoader again(path);
    QCOMPARE(again.instance(), root);
    // Both loaders share the library's one instance, so root dangles from here on. The library
    // notices the deletion, and the next instance() call makes a new object, which the test has to
    // delete too.
    delete root;
    QObject *fresh = again.instance();
    QVERIFY(fresh);
    QVERIFY(fresh->qt_metacast(qPrintable(name)));
    delete fresh;
}

QTEST_MAIN(tst_WidgetPlugins)
#include "tst_widgetplugins.moc"
