/*
 * Checks the built plug-in library through Qt's plug-in loading alone, without linking the
 * collection class. One test reads the metadata without creating the object. The other takes the
 * root object, reaches it through the interface and lists a small folder with it.
 */
#include "iimagefile.h"
#include "ipictora.h"
#include "testutils.h"

#include <QDir>
#include <QJsonObject>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QtTest>

// The built module as the program's plug-in host sees it.
class TstPictoraPlugin : public QObject
{
    Q_OBJECT

private slots:
    void metadata();
    void instance();
};

void TstPictoraPlugin::metadata()
{
    QPluginLoader loader(QDir(TestUtils::pluginFolder()).absoluteFilePath("libPictora.so"));
    const QJsonObject meta = loader.metaData();
    QCOMPARE(meta.value("IID").toString(), QStringLiteral("com.kelo.Pictora"));
    QCOMPARE(meta.value("className").toString(), QStringLiteral("Pictora"));
    // An empty object: the plug-in carries no JSON metadata of its own.
    QCOMPARE(meta.value("MetaData").toObject(), QJsonObject());
}

void TstPictoraPlugin::instance()
{
    QObject *root = TestUtils::loadPlugin("Pictora");
    QVERIFY(root);
    QCOMPARE(TestUtils::loadPlugin("Pictora"), root);   // one per process
    auto *pictora = qobject_cast<IPictora *>(root);
    QVERIFY(pictora);
    QCOMPARE(root->qt_metacast(IPictora_iid), static_cast<void *>(pictora));
    QVERIFY(pictora->files().isEmpty());

    QTemporaryDir dir;
    QFile f(dir.filePath("x.bmp"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(pictora->setFolder(dir.path(), true));
    IImageFile *photo = pictora->file(0);
    QVERIFY(photo);
    QCOMPARE(photo->object()->qt_metacast(IImageFile_iid), static_cast<void *>(photo));
    // The file is empty, so listing goes by name and only loading looks at the content.
    QVERIFY(!photo->load());
}

QTEST_GUILESS_MAIN(TstPictoraPlugin)
#include "tst_pictoraplugin.moc"
