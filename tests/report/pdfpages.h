#ifndef PDFPAGES_H
#define PDFPAGES_H

#include <QImage>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

// A written PDF read back with poppler-utils.
namespace PdfPages {

inline bool available()
{
    for (const char *tool : {"pdfinfo", "pdftotext", "pdftoppm"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return false;
    }
    return true;
}

inline QByteArray run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

// Number of pages, or -1 when the file is not a readable PDF.
inline int count(const QString &pdf)
{
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {pdf}));
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The text of one page (from 1), laid out as on the page.
inline QString text(const QString &pdf, int page)
{
    const QString n = QString::number(page);
    return QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), n,
                                                               QStringLiteral("-l"), n, pdf, QStringLiteral("-")}));
}

// The non-blank lines of a page, trimmed.
inline QStringList lines(const QString &pdf, int page)
{
    QStringList result;
    const QStringList all = text(pdf, page).split(QLatin1Char('\n'));
    for (const QString &line : all) {
        if (!line.trimmed().isEmpty())
            result.append(line.trimmed());
    }
    return result;
}

struct Word
{
    QString text;
    double x = 0; // left edge, points from the page's left
    double y = 0; // top edge, points from the page's top
    double right = 0; // right edge, points from the page's left
};

// The words of one page with their boxes.
inline QList<Word> words(const QString &pdf, int page)
{
    const QString n = QString::number(page);
    const QString html = QString::fromUtf8(run(QStringLiteral("pdftotext"),
        {QStringLiteral("-bbox"), QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")}));
    QList<Word> result;
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    auto it = word.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        result.append({m.captured(4), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble()});
    }
    return result;
}

// One page rendered at dpi dots per inch.
inline QImage render(const QString &pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString n = QString::number(page);
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                     QStringLiteral("-f"), n, QStringLiteral("-l"), n, QStringLiteral("-singlefile"),
                                     pdf, dir.filePath(QStringLiteral("page"))});
    return QImage(dir.filePath(QStringLiteral("page.png")));
}

// The part area (in pixels at dpi, from the sheet's top left) of one page rendered at dpi.
inline QImage renderArea(const QString &pdf, int page, int dpi, const QRect &area)
{
    QTemporaryDir dir;
    const QString n = QString::number(page);
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                     QStringLiteral("-f"), n, QStringLiteral("-l"), n,
                                     QStringLiteral("-x"), QString::number(area.x()),
                                     QStringLiteral("-y"), QString::number(area.y()),
                                     QStringLiteral("-W"), QString::number(area.width()),
                                     QStringLiteral("-H"), QString::number(area.height()), QStringLiteral("-singlefile"),
                                     pdf, dir.filePath(QStringLiteral("page"))});
    return QImage(dir.filePath(QStringLiteral("page.png")));
}

} // namespace PdfPages

#endif // PDFPAGES_H
