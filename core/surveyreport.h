#ifndef SURVEYREPORT_H
#define SURVEYREPORT_H

#include <QDate>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPair>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cmath>

#include "alarms.h"
#include "conditions.h"
#include "findingcriteria.h"
#include "keptphoto.h"
#include <functional>

#include "keptshape.h"
#include "picturepainter.h"
#include "reporttable.h"
#include "visualprint.h"

class QDir;
class QFontMetrics;
class QJsonObject;
class QPdfWriter;
class QPainter;
struct ImageFileData;

// Paints one PDF of many photos, A4: a first page with the title, the date,
// the number of photos and a table of contents, then for each photo a page
// (more when its shapes need them) with its information, its picture with
// shapes and colour scale, and its kept shapes with their temperatures.
// Page measures and fonts follow the one-photo report. Each photo is taken
// in as texts and a picture painter, so the decoded records can go as soon
// as a photo has been added.
class SurveyReport
{
public:
    // A kept shape as printed: its texts in the report's locale.
    struct ShapeRow
    {
        QString name;
        QString type;
        QString high;
        QString low;
        QString avg;
        QString pixels;
        QString emissivity;
        QString reflected;
        QString delta;
        QString className;
        QString comment;
        // The lowest f_Rsi, the risk and the share the alarms flag, under
        // the photo's conditions; empty without.
        QString building;
        // The atmosphere and IR window of its own parameters, where they differ from the photo's.
        QString atmosphere;
        double deltaK = 0.0;   // for ordering the findings
        int classIndex = -1;   // in the criteria table; > 0 is a finding
    };

    // Who signs the report, on its last page; empty fields are left out.
    struct Signature
    {
        QString name;
        QString qualification;   // or certificate number
        QString place;
        QDate date;              // invalid: the report's date
        QImage picture;          // drawn within 60 mm x 25 mm, proportions kept, at most 300 ppi

        // Without a name, qualification, place or picture there is no block.
        bool isEmpty() const;
        // Reads a signature picture (PNG or JPEG) at the size it is printed
        // at; false with the reason.
        bool loadPicture(const QString &path, QString *error);
        // The box the picture is printed in, in millimetres.
        static QSizeF pictureBox();
    };

    // The job the report is for, on page 1; empty fields are left out.
    struct JobDetails
    {
        QString company;
        QString inspector;
        QString customer;
        QString site;
        QString job;
        QImage logo;   // drawn within 40 mm x 20 mm, proportions kept, at most 300 ppi
        // The air of the inspected building, for every photo of the job.
        Conditions conditions;
        // The rest of the survey's conditions, printed on page 1 only.
        double outdoorHumidity = std::nan("");   // relative, percent
        QString wind;
        QString sun;        // in the last 12 hours
        QString weather;    // in the 24 hours before
        QString pressure;   // difference across the envelope
        Signature signature;

        // True when page 1 has a conditions block.
        bool hasConditions() const;

        bool isEmpty() const;
        // Reads a details file: a JSON object with any of "company",
        // "inspector", "customer", "site", "job" (texts), "logo" (a file
        // name, relative to the details file), "indoor", "outdoor" (°C),
        // "indoorHumidity" and "outdoorHumidity" (percent), "conditions"
        // (an object of the texts "wind", "sun", "weather", "pressure") and
        // "signature" (an object of the texts "name", "qualification",
        // "place", "date" as YYYY-MM-DD and "picture", a file name like
        // the logo's). False with the reason.
        bool load(const QString &path, QString *error);
        // Reads a logo picture (PNG or JPEG) at the size it is printed
        // at; false with the reason.
        bool loadLogo(const QString &path, QString *error);
        // The box the logo is printed in, in millimetres.
        static QSizeF logoBox();

    private:
        bool readConditionTexts(const QJsonObject &root, QString *error);
        // folder: where the details file is, which picture names are relative to.
        bool readSignature(const QJsonObject &root, const QDir &folder, QString *error);
    };

    struct Photo
    {
        QStringList info;   // the fourteen values of the photo information panel
        PicturePainter picture{nullptr};
        VisualPrint visual;   // drawn beside the picture; null: the picture alone
        QVector<ShapeRow> shapes;
        int unit = 0;
        // A radiometric photo's atmosphere and IR window as set by the user; empty when the file's.
        QString atmosphere;
    };

    // A photo entry from a decoded record shown in unit (0 Celsius, else
    // Fahrenheit) with its kept shapes; texts formatted with locale.
    static Photo photo(const QFileInfo &file, const ImageFileData *data, int unit,
                       const QVector<KeptShape> &shapes, const QLocale &locale = QLocale());
    // The same with the photo's parameters and ambient, each shape judged
    // by criteria; alarms drawn over the picture and each shape's share of
    // flagged pixels told, from alarmMask when the caller has found it
    // already (Alarms::mask of the same photo and choice).
    static Photo photo(const QFileInfo &file, const ImageFileData *data, int unit, const KeptPhoto &kept,
                       const FindingCriteria &criteria, const QLocale &locale = QLocale(),
                       const Alarms::Choice &alarms = Alarms::Choice(), const QByteArray &alarmMask = QByteArray());

    // The logo and the signature are kept at the resolution they are printed at.
    void setJobDetails(const JobDetails &details);

    // Takes a photo in; its picture is kept in 8-bit form until it is painted.
    void addPhoto(const Photo &photo);
    int photoCount() const { return photos.size(); }
    void setLocale(const QLocale &value) { locale = value; }

    // Asked before each page while writing; true stops the writing, which
    // then fails ("the writing was stopped"). Safe to answer from a flag
    // that a signal handler sets.
    void setStopRequest(const std::function<bool()> &stop) { stopRequest = stop; }

    // Paints every page on writer, which must be set to A4. False when the
    // painter could not start, a page could not be added or a stop was asked.
    bool write(QPdfWriter *writer);
    // Writes the report to path as a whole or not at all.
    bool write(const QString &path, QString *error = nullptr);

    // Measures of a page, in device pixels of its paintable area.
    struct Geometry
    {
        int width = 0;
        int height = 0;
        int lh = 0;            // font height
        int ls = 0;            // line spacing
        int rh = 0;            // one text row, 2·lh
        int margin = 0;        // W / 20
        int contentWidth = 0;
        int half = 0;          // x of the right-hand label column
        int label1 = 0;        // width of the first label columns
        int label2 = 0;        // width of the last label columns
        int bottom = 0;        // where rows end, a row above the page number's
        int dotsPerMm = 47;    // the page's resolution
    };

private:
    // The tables laid out and shared among the pages.
    struct Plan
    {
        ReportTable findings;
        QVector<ReportTable::Slice> findingPages;   // the first of them is page 1
        ReportTable contents;
        QVector<ReportTable::Slice> contentPages;
        QVector<ReportTable> shapeTables;           // one per photo
        QVector<QStringList> commentLines;          // one per photo, wrapped
        QVector<QVector<ReportTable::Slice>> photoPages;   // one per photo
        QVector<int> firstPage;   // page number of each photo's first page
        bool thumbnails = false;  // the contents show the visual photos
        int pages = 1;
        // Where the signature block's heading stands on the last photo
        // page; -1 when it takes a page of its own (or there is none).
        int signatureTop = -1;
    };

    Geometry geometry(int width, int height, const QFontMetrics &fm) const;
    Plan plan(QPainter &painter, const Geometry &g) const;
    void planPhotos(QPainter &painter, const Geometry &g, Plan &p) const;
    // The top of the first table on page 1, under the title block.
    int firstTableTop(QPainter &painter, const Geometry &g) const;
    void drawContents(QPainter &painter, const Geometry &g, const Plan &plan, int page) const;
    // The visual photos of the contents rows [first, first + count) drawn at top.
    void drawThumbnails(QPainter &painter, const Geometry &g, const Plan &plan, int first, int count, int top) const;
    // Where a photo's picture and its visual photo go on its first page (the
    // visual's empty without one); returns the height they take.
    int pictureBlock(const Geometry &g, const Photo &photo, QRectF *thermal, QRectF *visual) const;
    // The title, date, count, job details and conditions of page 1; returns
    // where the next block starts.
    int drawTitle(QPainter &painter, const Geometry &g, bool draw = true) const;
    // Labels and their values, wrapped within width from the margin, one
    // under the other from y, the labels as wide as their longest needs;
    // returns the y under them.
    int drawLabelled(QPainter &painter, const Geometry &g, const QVector<QPair<QString, QString>> &lines, int y,
                     int width, bool draw) const;
    // The page-1 block of the survey's conditions from top; returns the y under it.
    int drawConditions(QPainter &painter, const Geometry &g, int top, bool draw) const;
    // The signature block from top; returns the y under it.
    int drawSignature(QPainter &painter, const Geometry &g, int top, bool draw) const;
    // Where the last photo's last page ends its table and lines.
    int lastPhotoEnd(QPainter &painter, const Geometry &g, const Plan &plan) const;
    void drawFindings(QPainter &painter, const Geometry &g, const Plan &plan, int page) const;
    // Every shape of class "Watch" or above: photo index and shape index, worst first.
    QVector<QPair<int, int>> findings() const;
    void drawPhotoPage(QPainter &painter, const Geometry &g, const Plan &plan, int index, int page, int number) const;
    // Returns the y under what it drew.
    int drawShapeSlice(QPainter &painter, const Geometry &g, const Plan &plan, int index,
                       const ReportTable::Slice &slice, int top, bool draw = true) const;
    void drawRunningHead(QPainter &painter, const Geometry &g, const QString &name, int unit) const;
    void drawPageNumber(QPainter &painter, const Geometry &g, int page, int pages) const;

    bool stopAsked() const { return stopRequest && stopRequest(); }

    QVector<Photo> photos;
    JobDetails job;
    std::function<bool()> stopRequest;
    QDate date = QDate::currentDate();
    QLocale locale;
};

#endif // SURVEYREPORT_H
