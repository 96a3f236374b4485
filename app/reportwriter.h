#ifndef REPORTWRITER_H
#define REPORTWRITER_H

#include <climits>

#include <QFont>
#include <QImage>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTextOption>

#include "keptnote.h"
#include "keptshape.h"
#include "reportcolumn.h"
#include "reporttable.h"
#include "visualprint.h"

class QAbstractItemModel;
class QFontMetrics;
class QPainter;
class QPdfWriter;

// Paints the PDF report of one photo: page 1 with the photo information, the
// user's remarks and the viewed picture, then what of the remarks page 1 had
// no room for, then the shape table over as many pages as it needs. It reads
// only what it is given, so it runs without a window.
class ReportWriter
{
public:
    // Measures of a report page, in device pixels of the paintable area.
    struct Geometry
    {
        int width = 0;        // W
        int height = 0;       // H
        int lh = 0;           // font height
        int ls = 0;           // line spacing
        int rh = 0;           // one text row, 2·lh
        int margin = 0;       // m = W / 20
        int contentWidth = 0; // cw = W − 2·m
        int half = 0;         // x of the right-hand label column, cw / 2
        int label1 = 0;       // width of the first four label columns
        int label2 = 0;       // width of the last two label columns
    };

    // The fourteen values of the photo information panel, rows 0 to 13.
    void setInfo(const QStringList &texts) { info = texts; }
    void setRemarks(const QString &text) { remarks = text; }
    void setPicture(const QImage &image) { picture = image; }
    // The photo's visual photo, drawn beside the picture at its height with
    // the shapes outlined in colour and the notes where the page's width
    // leaves room.
    void setVisual(const VisualPrint &print, const QVector<KeptShape> &outlines, const QColor &colour,
                   const QVector<KeptNote> &notes = QVector<KeptNote>())
    {
        visual = print;
        visualShapes = outlines;
        shapeColour = colour;
        visualNotes = notes;
    }
    // Not owned; must outlive write().
    void setShapes(const QAbstractItemModel *model) { shapes = model; }
    void setColumns(const QList<ReportColumn> &list) { columns = list; }
    // The photo's unit: 0 Celsius, any other value Fahrenheit.
    void setUnit(int value) { unit = value; }
    void setLanguage(const QString &value) { language = value; }
    // Formats cells that the model gives as numbers or dates.
    void setLocale(const QLocale &value) { locale = value; }
    // A note under the table, such as the shapes whose object parameters
    // differ from the photo's ("S2: ε 0.80, T_r 25.0 ℃"), printed whole over
    // as many lines as it takes; empty for none.
    void setNote(const QString &text) { note = text; }

    // Paints every page on writer, which must be set to its page size.
    // False when the painter could not start or a page could not be added.
    bool write(QPdfWriter *writer);

    // The font the last write() drew with.
    QFont font() const { return reportFont; }

    static Geometry geometry(int width, int height, const QFontMetrics &fm);
    // base with the family the language asks for.
    static QFont fontFor(const QFont &base, const QString &language);
    // How the remarks are laid out: left and top, broken at words or, for
    // a word longer than the line, anywhere.
    static QTextOption remarksTextOption();
    // Height in device pixels of the remarks laid out at width on painter's
    // device, with its font, exactly as they are drawn.
    static int remarksHeight(QPainter &painter, const QString &text, int width);
    // Height of the remarks box: the text's whole lines and one more, at most
    // available, and always whole lines of lineSpacing.
    static int remarksBoxHeight(int textHeight, int lineSpacing, int available);
    static QString unitSign(int unit);
    // The viewer's shapes (class named by their kind, properties "start",
    // "end" and "name") as outlines; objects of another class are left out.
    static QVector<KeptShape> outlinesOf(const QList<QObject *> &shapes);

private:
    // Page 1 with shownRemarks, the remarks or the part of them that fits.
    void drawFirstPage(QPainter &painter, const Geometry &g, const QString &shownRemarks, int pages) const;
    // The height of the remarks box on page 1.
    int remarksBox(QPainter &painter, const Geometry &g) const;
    // Where the remarks start on the pages that carry what page 1 had no room for.
    static int remarksPageTop(const Geometry &g);
    void drawRemarksPage(QPainter &painter, const Geometry &g, const QStringList &lines, int page, int pages) const;
    // The shape table with the titles of columns, laid out on painter's page.
    ReportTable shapeTable(QPainter &painter, const Geometry &g) const;
    void drawTablePage(QPainter &painter, const Geometry &g, const ReportTable &table, const QStringList &noteLines,
                       const ReportTable::Slice &slice, int page, int pages) const;
    void drawPageNumber(QPainter &painter, const Geometry &g, int page, int pages) const;
    QString infoText(int row) const;
    QString cellText(int row, int column) const;

    QStringList info;
    QString remarks;
    QImage picture;
    VisualPrint visual;
    QVector<KeptShape> visualShapes;
    QVector<KeptNote> visualNotes;
    QColor shapeColour;
    const QAbstractItemModel *shapes = nullptr;
    QList<ReportColumn> columns;
    int unit = 0;
    QString language;
    QLocale locale;
    QString note;
    QFont reportFont;
};

#endif // REPORTWRITER_H
