#ifndef GERMANLOCALE_H
#define GERMANLOCALE_H

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <clocale>
#include <cstdlib>
#include <cstring>

// Switches the C library and Qt to a German locale (decimal comma), so that
// tests can show that written numbers do not follow the locale. A machine
// without the compiled locale gets one built with localedef into folder.
// Returns false when no German locale can be had; the caller skips then.
inline bool useGermanLocale(const QString &folder)
{
    const char *name = "de_DE.UTF-8";
    if (!std::setlocale(LC_ALL, name)) {
        const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
        if (localedef.isEmpty())
            return false;
        QDir().mkpath(folder);
        QProcess::execute(localedef, {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                                      QStringLiteral("UTF-8"), folder + QStringLiteral("/de_DE.UTF-8")});
        qputenv("LOCPATH", QFile::encodeName(folder));
        if (!std::setlocale(LC_ALL, name))
            return false;
    }
    qputenv("LC_ALL", name);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    return std::strcmp(std::localeconv()->decimal_point, ",") == 0;
}

#endif // GERMANLOCALE_H
