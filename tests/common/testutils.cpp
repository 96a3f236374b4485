#include "testutils.h"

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

} // namespace TestUtils
