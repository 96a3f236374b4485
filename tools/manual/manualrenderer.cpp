/*
 * Turns Markdown text into a styled A4 PDF with a banner, tidy page breaks and footers. render()
 * parses the text into a QTextDocument, has styleDocument() format it, lets keepHeadingsWithText()
 * add page breaks, and then paints the layout page by page. Styling comes before the breaks
 * because they depend on final heights. Painter coordinates and page sizes use mm, text formats
 * use fmm; confusing the two gives lengths wrong by a factor of 300 / 96, about 3.1.
 */
#include "manualrenderer.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QImage>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

const QColor ink(0x2b, 0x34, 0x40);
const QColor accent(0xb8, 0x22, 0x52);
const QColor rule(0xc9, 0xd1, 0xd9);
const QColor muted(0x5f, 0x6f, 0x80);
const QColor tableHead(0xec, 0xef, 0xf2);

const char *const family = "DejaVu Sans";
const qreal bodyPoints = 9.5;
const int resolution = 300;          // dots per inch of the PDF's device pixels
const qreal mm = resolution / 25.4;  // device pixels per millimetre
// Lengths in text formats (margins, padding, borders, image sizes) are in
// screen pixels, which the layout scales to the device's resolution.
const qreal fmm = 96 / 25.4;

// The banner of the first page: the left part of the About header with the
// logo in the same place as in the About dialog (154 x 25 at 347, 60).
QImage banner()
{
    const QImage header(QStringLiteral(":/image/plix_header.png"));
    const QImage logo(QStringLiteral(":/image/plix_logo.png"));
    if (header.isNull())
        return QImage();
    // The crop is a separate image in a format that QPainter can draw on, which indexed formats
    // are not.
    QImage image = header.copy(0, 0, 511, 90).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!logo.isNull())
        painter.drawImage(QRectF(347, 60, 154, 25), logo);
    return image;
}

// Puts the banner, as wide as the text, above the title in the first block.
void insertBanner(QTextDocument &doc, qreal textWidth)
{
    const QImage image = banner();
    if (image.isNull())
        return;
    const QUrl name(QStringLiteral("pyrelle:banner"));
    doc.addResource(QTextDocument::ImageResource, name, image);
    // Converts device pixels to text format units. A text width of 166 mm is about 1961 device
    // pixels and becomes about 627 units; the 511 x 90 banner is then about 110 units high.
    const qreal width = textWidth / mm * fmm;
    QTextImageFormat format;
    format.setName(name.toString());
    format.setWidth(width);
    format.setHeight(width * image.height() / image.width());
    // The image goes in front of the title, and insertBlock() then pushes the title into a second
    // block that inherits the heading format. The first block, now holding just the image, gets a
    // plain format below, so it no longer counts as a heading.
    QTextCursor cursor(doc.begin());
    cursor.insertImage(format);
    cursor.insertBlock();
    QTextBlockFormat space;
    space.setBottomMargin(4 * fmm);
    QTextCursor(doc.begin()).setBlockFormat(space);
}

void styleHeading(QTextBlock block, int level)
{
    const qreal points[] = {0, 22, 14.5, 11.5};
    const qreal before[] = {0, 0, 9, 5};
    const qreal after[] = {0, 5, 3, 2};
    // Entry 0 of the arrays is a filler, so that the level is the index. Levels 4 to 6 are styled
    // as level 3.
    level = qBound(1, level, 3);

    QTextCursor cursor(block);
    // Starting from the block's own format keeps its heading level, which isHeading() reads later.
    QTextBlockFormat blockFormat = block.blockFormat();
    blockFormat.setTopMargin(before[level] * fmm);
    blockFormat.setBottomMargin(after[level] * fmm);
    blockFormat.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
    cursor.setBlockFormat(blockFormat);

    QTextCharFormat format;
    format.setFontFamily(QString::fromLatin1(family));
    format.setFontPointSize(points[level]);
    format.setFontWeight(QFont::Bold);
    format.setForeground(level == 2 ? accent : ink);
    cursor.setBlockCharFormat(format);
    // The block's character format does not change text already in it, so the whole text is
    // selected and formatted as well.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.setCharFormat(format);
}

void styleBody(QTextBlock block)
{
    QTextCursor cursor(block);
    QTextBlockFormat format = block.blockFormat();
    format.setTopMargin(0);
    if (cursor.currentTable()) {
        format.setLineHeight(115, QTextBlockFormat::ProportionalHeight);
        format.setBottomMargin(0);
    } else {
        format.setLineHeight(128, QTextBlockFormat::ProportionalHeight);
        format.setBottomMargin(block.textList() ? 1.2 * fmm : 2.6 * fmm);
    }
    cursor.setBlockFormat(format);
}

// Inline images are icons of the bundle ("qrc:/image/..."), set to the
// height of a line of text, or screenshots beside the manual's source (a
// path relative to its folder), set in their own paragraph at most 85 mm
// wide.
void styleImages(QTextBlock block, const QString &pictureFolder)
{
    QTextDocument *doc = QTextCursor(block).document();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.charFormat().isImageFormat())
            continue;
        QTextImageFormat image = fragment.charFormat().toImageFormat();
        const QUrl url(image.name());
        if (url.scheme().isEmpty() && !url.path().isEmpty()) {
            const QImage picture(QDir(pictureFolder).filePath(url.path()));
            if (picture.isNull()) {
                qWarning("manual: no picture %s", qPrintable(image.name()));
                continue;
            }
            doc->addResource(QTextDocument::ImageResource, url, picture);
            // A picture 300 pixels wide gets 54 mm; one of 800 would get 144 mm and is held at 85.
            // The limit takes effect from about 473 pixels.
            const qreal width = qMin(85.0, picture.width() * 0.18) * fmm;
            image.setWidth(width);
            image.setHeight(width * picture.height() / picture.width());
        } else {
            const QImage icon(QLatin1Char(':') + url.path());
            if (url.scheme() != QLatin1String("qrc") || icon.isNull())
                qWarning("manual: no picture %s", qPrintable(image.name()));
            else
                doc->addResource(QTextDocument::ImageResource, url, icon);
            image.setWidth(14);
            image.setHeight(14);
            image.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        }
        QTextCursor cursor(block);
        cursor.setPosition(fragment.position());
        cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        cursor.setCharFormat(image);
    }
}

void styleTable(QTextTable *table)
{
    QTextTableFormat format = table->format();
    format.setBorder(1);
    format.setBorderBrush(rule);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellPadding(1.4 * fmm);
    format.setCellSpacing(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setTopMargin(1 * fmm);
    format.setBottomMargin(3 * fmm);
    table->setFormat(format);

    for (int column = 0; column < table->columns(); ++column) {
        QTextTableCell cell = table->cellAt(0, column);
        QTextCharFormat cellFormat = cell.format();
        cellFormat.setBackground(tableHead);
        cell.setFormat(cellFormat);
    }
}

void styleDocument(QTextDocument &doc, qreal textWidth, const QString &pictureFolder)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level > 0)
            styleHeading(block, level);
        else
            styleBody(block);
        styleImages(block, pictureFolder);
    }
    const QList<QTextFrame *> frames = doc.rootFrame()->childFrames();
    for (QTextFrame *frame : frames) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            styleTable(table);
    }
    // The banner goes in last. Had it been there during the loop, styleImages() would have taken
    // its name, which has a scheme other than qrc, for a missing icon and shrunk it to 14 x 14.
    insertBanner(doc, textWidth);
}

bool isHeading(const QTextBlock &block)
{
    return block.isValid() && block.blockFormat().headingLevel() > 0;
}

// Finds the first heading, or introduction of a table, that stands at the
// foot of a page apart from what follows it, and moves it (with the headings
// right above it) to the next page. Returns false when there is none.
bool moveFirstOrphan(QTextDocument &doc)
{
    const qreal pageHeight = doc.pageSize().height();
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    for (QTextBlock block = doc.begin().next(); block.isValid(); block = block.next()) {
        if (QTextCursor(block).currentTable())
            continue;
        const QTextBlock next = block.next();
        const bool beforeTable = next.isValid() && QTextCursor(next).currentTable();
        const QRectF rect = layout->blockBoundingRect(block);
        // The room wanted from the top of the block to the foot of the page; 0 means that the
        // block may stand anywhere.
        qreal need = 0;
        if (isHeading(block))
            need = beforeTable ? 55 * mm : 35 * mm;
        else if (beforeTable)
            need = rect.height() + 25 * mm;
        // The distance from the top of the block's page. With pages of 257 mm, a heading at 500 mm
        // is on the second page with 243 mm used; the 14 mm left are less than 35, so it moves. A
        // block within 1 mm of the page top stays, as another break would gain nothing.
        const qreal used = rect.top() - int(rect.top() / pageHeight) * pageHeight;
        if (need == 0 || pageHeight - used >= need || used < 1 * mm)
            continue;

        QTextBlock target = block;
        // Moves up over the headings directly above, so that none is left behind, but stops short
        // of the first block, which is kept for the banner.
        while (isHeading(target.previous()) && target.previous() != doc.begin())
            target = target.previous();
        QTextBlockFormat format = target.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(target).setBlockFormat(format);
        // The layout catches up with such changes lazily; lay it all out again.
        doc.markContentsDirty(0, doc.characterCount());
        return true;
    }
    return false;
}

void keepHeadingsWithText(QTextDocument &doc)
{
    // A break shifts whatever follows it, so the search starts afresh after each move. The limit
    // of 100 ends the loop even if moves keep producing new orphans.
    for (int i = 0; i < 100 && moveFirstOrphan(doc); ++i) {
    }
}

void drawFooter(QPainter &painter, const QRectF &area, int page, int pages)
{
    painter.save();
    painter.setPen(QPen(rule, 0.25 * mm));
    painter.drawLine(area.topLeft(), area.topRight());
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(7.5);
    painter.setFont(font);
    painter.setPen(muted);
    const QRectF text = area.adjusted(0, 1.5 * mm, 0, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Pyrelle \u2014 Software User Manual"));
    painter.drawText(text, Qt::AlignRight | Qt::AlignTop, QStringLiteral("%1 / %2").arg(page).arg(pages));
    painter.restore();
}

} // namespace

// On failure it returns false with the reason in *error, so error must not be null. QSaveFile
// writes to a temporary file, and a return before commit() leaves an existing PDF as it was.
bool ManualRenderer::render(const QString &markdown, const QString &pdfPath, QString *error,
                            const QString &pictureFolder)
{
    QSaveFile file(pdfPath);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }

    QPdfWriter writer(&file);
    writer.setResolution(resolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(22, 18, 22, 14), QPageLayout::Millimeter));
    writer.setTitle(QStringLiteral("Pyrelle Software User Manual"));
    writer.setCreator(QStringLiteral("Pyrelle"));

    const qreal footerHeight = 8 * mm;
    const QSizeF page(writer.width(), writer.height() - footerHeight);

    QTextDocument doc;
    // Makes the layout measure text at the PDF's resolution instead of the screen's.
    doc.documentLayout()->setPaintDevice(&writer);
    QFont body(QString::fromLatin1(family));
    body.setPointSizeF(bodyPoints);
    doc.setDefaultFont(body);
    doc.setDocumentMargin(0);
    doc.setIndentWidth(5 * fmm);
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    styleDocument(doc, page.width(), pictureFolder);
    // moveFirstOrphan() reads this page size, so it has to be set before the call below.
    doc.setPageSize(page);
    keepHeadingsWithText(doc);

    QPainter painter;
    if (!painter.begin(&writer)) {
        *error = QStringLiteral("the PDF writer could not start");
        return false;
    }
    const int pages = doc.pageCount();
    for (int i = 0; i < pages; ++i) {
        // QPdfWriter starts with its first page open; a call for page 1 would leave a blank sheet
        // in front.
        if (i > 0)
            writer.newPage();

        painter.save();
        // The layout is one tall strip, of which page i shows the part from i times the page
        // height. For the third page, i is 2 and the strip is shifted up by two page heights. The
        // clip is set after the shift, so it is in the strip's coordinates.
        const QRectF clip(0, i * page.height(), page.width(), page.height());
        painter.translate(0, -clip.top());
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        context.palette.setColor(QPalette::Text, ink);
        doc.documentLayout()->draw(&painter, context);
        // Undoes the shift and the clip, which would otherwise hide the footer below the text
        // area.
        painter.restore();

        drawFooter(painter, QRectF(0, page.height() + 3 * mm, page.width(), footerHeight - 3 * mm),
                   i + 1, pages);
    }
    // Ending the painter completes the PDF, so it has to come before commit() puts the file in
    // place.
    if (!painter.end()) {
        *error = QStringLiteral("the PDF writer failed");
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
