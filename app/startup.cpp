/*
 * Derives the paths of the options file and the catalogues from one program folder, and applies
 * the language and time zone settings. The folder is the executable's unless an override is set,
 * so a change of override moves the paths built on it from the next call on.
 */
#include "startup.h"

#include "optionsfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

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
    // An empty override falls back to the executable's folder, which Qt can only tell once the
    // application object exists.
    const QString &folder = programFolderOverride();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void setProgramFolder(const QString &folder)
{
    programFolderOverride() = folder;
}

QString programFile(const QString &name)
{
    return QDir(programFolder()).absoluteFilePath(name);
}

QString installedMarker()
{
    return QStringLiteral("installed.txt");
}

bool optionsInUserFolder()
{
    // Root may write anywhere, so only the marker keeps an installed tree
    // clean for it.
    return !QFileInfo(programFolder()).isWritable() || QFileInfo::exists(programFile(installedMarker()));
}

QString userOptionsPath()
{
    return OptionsFile::userPath();
}

QString optionsPath()
{
    return optionsInUserFolder() ? userOptionsPath() : programFile(QStringLiteral("options.xml"));
}

QString optionsReadPath()
{
    // In a fresh installed tree the user's file does not exist yet, so the one beside the program
    // is read; once options are written, the user's copy takes over.
    const QString written = optionsPath();
    return QFileInfo::exists(written) ? written : programFile(QStringLiteral("options.xml"));
}

QList<QPair<QString, QString>> readOptionValues()
{
    return OptionsFile::values(optionsReadPath());
}

void applyLanguage(const QString &language, QTranslator *own, QTranslator *toolkit)
{
    if (language != QLatin1String("GER")) {
        // English needs a catalogue only for its plural forms: "1 pixel".
        if (own->load(programFile(QStringLiteral("ENG.qm"))))
            QCoreApplication::installTranslator(own);
        return;
    }
    // Reaches only QLocale objects default-constructed from here on; one created earlier, such as
    // a model's locale member, keeps its old number format.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    own->load(programFile(QStringLiteral("GER.qm")));
    QCoreApplication::installTranslator(own);
    toolkit->load(programFile(QStringLiteral("translations/qt_de.qm")));
    QCoreApplication::installTranslator(toolkit);
}

void fixLocalTimeZone()
{
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
}

} // namespace Startup

QString readLanguage()
{
    QString language;
    // The loop does not stop at a match, so the last of several Language elements wins.
    for (const auto &value : Startup::readOptionValues()) {
        if (value.first == QLatin1String("Language"))
            language = value.second;
    }
    return language;
}
