#ifndef DETAILSPANEL_H
#define DETAILSPANEL_H

#include <QPair>
#include <QString>
#include <QVector>
#include <QWidget>

struct ImageFileData;
class QTableWidget;

// Everything else the photo's file tells about how it was taken, in the
// viewer's panel strip: camera, serial number, lens, conditions, palette,
// position and the camera's own records, one row a fact the file holds.
class DetailsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit DetailsPanel(QWidget *parent = nullptr);

    // The rows for a photo, label and value, in the default locale;
    // temperatures in the unit shown (fahrenheit true: ℉). Facts the file
    // does not hold have no row; a photo without a radiometric part has none.
    static QVector<QPair<QString, QString>> rows(const ImageFileData *data, bool fahrenheit);

    void setPhoto(const ImageFileData *data, bool fahrenheit);
    QTableWidget *table() const { return m_table; }

private:
    QTableWidget *m_table;
};

#endif // DETAILSPANEL_H
