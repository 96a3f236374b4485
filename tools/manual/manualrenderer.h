#ifndef MANUALRENDERER_H
#define MANUALRENDERER_H

#include <QString>

// Lays out the user manual, written in Markdown, on A4 pages of a PDF file:
// a banner on the first page, styled headings, tables and inline icons from
// the program's resource bundle ("qrc:/image/..."), screenshots from a
// folder beside the source, and a footer with the page number on every page.
namespace ManualRenderer {

// Writes the PDF atomically: on failure the previous file stays and error
// says why.
// Pictures with a relative path are read from pictureFolder.
bool render(const QString &markdown, const QString &pdfPath, QString *error,
            const QString &pictureFolder = QString());

} // namespace ManualRenderer

#endif // MANUALRENDERER_H
