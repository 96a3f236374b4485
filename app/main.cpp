#include <QApplication>
#include <QLocale>
#include <QTranslator>

#include "startup.h"
#include "widget.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString language = readLanguage();

    QTranslator translator;
    QTranslator qtTranslator;
    if (language == QLatin1String("GER")) {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // A missing catalogue leaves the texts English; the locale still applies.
        translator.load(QStringLiteral("GER.qm"));
        app.installTranslator(&translator);
        qtTranslator.load(QStringLiteral("./translations/qt_de.qm"));
        app.installTranslator(&qtTranslator);
    }

    int code = 0;
    {
        Widget window;
        window.show();
        code = app.exec();
    }
    return code;
}
