#include "testutils.h"

#include "imagefiledata.h"

#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <QtGlobal>

namespace TestUtils {

QString pluginFolder()
{
    return QStringLiteral(PYRELLE_PLUGIN_DIR);
}

QObject *loadPlugin(const QString &name)
{
    QPluginLoader loader(QDir(pluginFolder()).absoluteFilePath(QStringLiteral("lib%1.so").arg(name)));
    QObject *instance = loader.instance();
    if (!instance)
        qWarning("%s", qPrintable(loader.errorString()));
    return instance;
}

void registerResources()
{
    // The bundle is linked into every test as an object library, so it is
    // registered by its static initialiser; this only checks that it is there.
    Q_ASSERT(QFile::exists(QStringLiteral(":/image/arrow-2.png")));
}

bool fuzzyCompare(const QImage &a, const QImage &b, int tolerance)
{
    if (a.size() != b.size())
        return false;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            if (qAbs(qRed(p[col]) - qRed(q[col])) > tolerance
                || qAbs(qGreen(p[col]) - qGreen(q[col])) > tolerance
                || qAbs(qBlue(p[col]) - qBlue(q[col])) > tolerance
                || qAbs(qAlpha(p[col]) - qAlpha(q[col])) > tolerance)
                return false;
        }
    }
    return true;
}

QString writeSizedFile(const QString &dir)
{
    const QString path = dir + QStringLiteral("/IR_0042.bmp");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(230995, '\0'));
    return path;
}

void fillRecord(ImageFileData &d, int modelCode)
{
    d.modelCode = modelCode;
    d.width = 320;
    d.height = 240;
    d.emissivity = 95;
    d.highTemp = 500;
    d.lowTemp = -150;
    d.centerTemp = 215;
    d.celsius = {10.0, 20.0, 30.0};
    d.fahrenheit = {50.0, 68.0, 86.0};
    d.unitText = QStringLiteral("℃");
}

} // namespace TestUtils
