/*
 * Lists what a radiometric photo's file tells about the shot and shows it in a table of two
 * columns. The static method rows gathers the label and value pairs without touching a widget, and
 * setPhoto copies them into the table. A fact counts as missing when its text is blank, its number
 * is not finite or its flag is off, and then it gets no row.
 */
#include "detailspanel.h"

#include "figures.h"
#include "imagefiledata.h"
#include "thermalpicture.h"

#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString number(double value, int decimals)
{
    return QLocale().toString(value, 'f', decimals);
}

// Degrees with their hemisphere letter, as a map shows them: 47.376900° N.
QString coordinate(double degrees, const QString &positive, const QString &negative)
{
    // The sign moves into the letter: -33.5 with N and S becomes 33.500000° S, and 0 takes the
    // positive letter.
    return DetailsPanel::tr("%1° %2").arg(number(std::abs(degrees), 6), degrees < 0 ? negative : positive);
}

} // namespace

DetailsPanel::DetailsPanel(QWidget *parent)
    : QWidget(parent)
    , m_table(new QTableWidget(0, 2, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_table->setHorizontalHeaderLabels({tr("Detail"), tr("Value")});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_table);
}

QVector<QPair<QString, QString>> DetailsPanel::rows(const ImageFileData *data, bool fahrenheit)
{
    QVector<QPair<QString, QString>> out;
    // With no photo there are no rows either, so setPhoto with null empties the table.
    if (!data || !data->radiometric.isPresent())
        return out;
    const RadiometricData &r = data->radiometric;
    const CameraConstants &c = r.camera;
    // Drops blank values, so callers may pass an empty string for a missing fact.
    const auto add = [&out](const QString &label, const QString &value) {
        if (!value.trimmed().isEmpty())
            out.append({label, value});
    };
    const QString unit = fahrenheit ? QStringLiteral("℉") : QStringLiteral("℃");
    // A temperature that is not finite becomes an empty string, which add leaves out; the
    // temperature rows below need no check of their own.
    const auto degrees = [&](double celsius) {
        return std::isfinite(celsius) ? tr("%1 %2").arg(number(ThermalPicture::inUnit(celsius, fahrenheit), 1), unit)
                                      : QString();
    };

    // Trimming removes the space left over when the make or the model is missing.
    add(tr("Camera"), (r.cameraMake + QLatin1Char(' ') + r.cameraModel).trimmed());
    add(tr("Serial Number"), r.cameraSerial);
    add(tr("Lens"), r.lens);
    if (r.taken.isValid())
        add(tr("Taken"), QLocale().toString(r.taken, QLocale::ShortFormat));
    add(tr("Raw Image"), tr("%1 × %2").arg(data->width).arg(data->height));
    // Numbers put into a text with a unit are tested first: a NaN would still give a text that is
    // not blank, and add would keep it.
    if (std::isfinite(c.emissivity))
        add(tr("Emissivity"), Figures::parameter(Figures::Parameter::Emissivity, c.emissivity));
    if (std::isfinite(c.distanceM))
        add(tr("Object Distance"), tr("%1 m").arg(number(c.distanceM, 2)));
    add(tr("Reflected Temperature"), degrees(c.reflectedC));
    add(tr("Atmospheric Temperature"), degrees(c.atmosphericC));
    if (std::isfinite(c.humidity))
        add(tr("Relative Humidity"), tr("%1 %").arg(number(c.humidity, 0)));
    add(tr("Window Temperature"), degrees(c.windowC));
    if (std::isfinite(c.windowTransmission))
        add(tr("Window Transmission"), number(c.windowTransmission, 2));
    if (r.cameraPalette)
        add(tr("Palette"), r.paletteName.isEmpty() ? tr("the camera's") : r.paletteName);
    if (r.hasGps) {
        add(tr("GPS Position"), tr("%1, %2").arg(coordinate(r.latitude, tr("N"), tr("S")),
                                                 coordinate(r.longitude, tr("E"), tr("W"))));
        // Altitude is shown only together with a position, while the direction further down does
        // not depend on one.
        if (std::isfinite(r.altitude))
            add(tr("Altitude"), tr("%1 m").arg(number(r.altitude, 1)));
        add(tr("Position From"), r.gpsFromCamera ? tr("the camera's GPS record") : tr("the EXIF record"));
    }
    if (std::isfinite(r.direction))
        add(tr("Direction"), tr("%1° from true north").arg(number(r.direction, 1)));
    // A PNG file starts with these four bytes; any other content that is not empty is listed as
    // JPEG without a look at it.
    if (!r.visualPicture.isEmpty())
        add(tr("Visual Picture"), r.visualPicture.startsWith("\x89PNG") ? tr("PNG") : tr("JPEG"));
    if (r.pip.present)
        add(tr("Picture in Picture"), tr("%1 times as wide, moved %2, %3 pixels")
                                          .arg(number(r.pip.real2IR, 2)).arg(r.pip.offsetX).arg(r.pip.offsetY));
    if (!r.cameraTools.isEmpty())
        add(tr("Camera's Measurement Tools"), QLocale().toString(r.cameraTools.size()));
    return out;
}

void DetailsPanel::setPhoto(const ImageFileData *data, bool fahrenheit)
{
    const QVector<QPair<QString, QString>> list = rows(data, fahrenheit);
    // Shrinking the table deletes the items of the rows cut off, and setItem deletes the item it
    // replaces, so nothing is left from the photo before.
    m_table->setRowCount(list.size());
    for (int i = 0; i < list.size(); ++i) {
        m_table->setItem(i, 0, new QTableWidgetItem(list.at(i).first));
        m_table->setItem(i, 1, new QTableWidgetItem(list.at(i).second));
    }
    m_table->resizeColumnToContents(0);
}
