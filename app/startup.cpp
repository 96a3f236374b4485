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

QList<QPair<QString, QString>> readOptionValues()
{
    QList<QPair<QString, QString>> values;
    QFile file(optionsPath());
    if (!file.open(QIODevice::ReadOnly))
        return values;

    QString element;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() != QLatin1String("options"))
                element = xml.name().toString();
        } else if (xml.isCharacters() && !xml.isWhitespace() && !element.isEmpty()) {
            values.append({element, xml.text().toString()});
            element.clear();
        }
    }
    return values;
}

} // namespace Startup

QString readLanguage()
{
    QString language;
    for (const auto &value : Startup::readOptionValues()) {
        if (value.first == QLatin1String("Language"))
            language = value.second;
    }
    return language;
}
