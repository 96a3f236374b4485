#include "optionsfile.h"

#include <QFile>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace OptionsFile {

QString userPath()
{
    // Without a home there is no user's file: reading finds nothing and
    // writing warns, rather than landing in the file system's root.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config.isEmpty() ? QString() : config + QStringLiteral("/pyrelle/options.xml");
}

QList<QPair<QString, QString>> values(const QString &path)
{
    QList<QPair<QString, QString>> values;
    QFile file(path);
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

} // namespace OptionsFile
