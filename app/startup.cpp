#include "startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

namespace {
QString &programFolderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

namespace Startup {

QString appTitle()
{
    return QStringLiteral("Pyrelle");
}

QString appVersion()
{
    return QStringLiteral("1.06");
}

QString programFolder()
{
    const QString &folder = programFolderOverride();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void setProgramFolder(const QString &folder)
{
    programFolderOverride() = folder;
}

QString optionsPath()
{
    return QDir(programFolder()).absoluteFilePath(QStringLiteral("options.xml"));
}

} // namespace Startup

QString readLanguage()
{
    QFile file(Startup::optionsPath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();

    QString language;
    QString element;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() != QLatin1String("options"))
                element = xml.name().toString();
        } else if (xml.isCharacters() && !xml.isWhitespace() && !element.isEmpty()) {
            if (element == QLatin1String("Language"))
                language = xml.text().toString();
            else
                element.clear();
        }
    }
    file.close();
    return language;
}
