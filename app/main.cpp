/*
 * Runs the time zone fix before QApplication is built and applies the language before the window,
 * which its block destroys ahead of translators and application.
 */
#include <QApplication>
#include <QTranslator>

#include "startup.h"
#include "widget.h"

int main(int argc, char *argv[])
{
    Startup::fixLocalTimeZone();
    QApplication app(argc, argv);
    const QString language = readLanguage();

    QTranslator translator;
    QTranslator qtTranslator;
    Startup::applyLanguage(language, &translator, &qtTranslator);

    int code = 0;
    {
        Widget window;
        window.show();
        code = app.exec();
    }
    return code;
}
