#include "imageviewer.h"

#include "visualalignment.h"
#include "surveyreportdialog.h"
#include "ipictora.h"

#include "alarmlimitsdialog.h"
#include "analysispanels.h"
#include "atomicwrite.h"
#include "figures.h"
#include "findings.h"
#include "detailspanel.h"
#include "findingspanel.h"
#include "histogramplot.h"
#include "objectcorrection.h"
#include "objectparametersdialog.h"
#include "isothermdialog.h"
#include "iimagefile.h"
#include "imagefiledata.h"
#include "measurementcsv.h"
#include "noticeplate.h"
#include "notedialog.h"
#include "outputcheck.h"
#include "overlays.h"
#include "picturepainter.h"
#include "profileplot.h"
#include "reflectedtemperature.h"
#include "regularfile.h"
#include "rounding.h"
#include "selparam.h"
#include "shape.h"
#include "shapekeeper.h"
#include "shapepainter.h"
#include "temperaturecsv.h"
#include "thermalpicture.h"
#include "vieweractions.h"
#include "visualaligner.h"
#include "visualpanel.h"
#include "visualviews.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QWheelEvent>

#include <cmath>

namespace {

const QColor Background(58, 58, 60);
// A BMP picture beyond this many pixels is not decoded: its header is bad.
constexpr qint64 MaxBmpPixels = 4096 * 4096;
// The viewer's settings file is a few lines; anything larger is not ours.
constexpr qint64 MaxSettingsBytes = 64 * 1024;
const char PaletteKey[] = "palette";

// The palette kept from the last session; Camera when none or an unknown one is kept.
ColourPalette::Choice keptPalette()
{
    QFile file(ImageViewer::settingsPath());
    ColourPalette::Choice choice = ColourPalette::Camera;
    if (file.open(QIODevice::ReadOnly) && file.size() <= MaxSettingsBytes) {
        const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
        ColourPalette::fromKey(o.value(QLatin1String(PaletteKey)).toString(), &choice);
    }
    return choice;
}

// What the alarms' pixels depend on besides the picture: the conditions,
// the photo's parameters and the shapes with parameters of their own.
KeptPhoto alarmBasis(KeptPhoto photo)
{
    QVector<KeptShape> own;
    for (const KeptShape &shape : qAsConst(photo.shapes)) {
        if (shape.ownParameters)
            own.append(shape);
    }
    photo.shapes = own;
    photo.stored = false;
    return photo;
}

} // namespace

ImageViewer::ImageViewer(QWidget *parent)
    : QFrame(parent), m_interaction(this)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);   // paintEvent covers every pixel
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(160, 120);

    m_actions = new ViewerActions(this);
    connect(m_actions->zoomIn, &QAction::triggered, this, &ImageViewer::zoomIn);
    connect(m_actions->zoomOut, &QAction::triggered, this, &ImageViewer::zoomOut);
    connect(m_actions->fitToWindow, &QAction::triggered, this, &ImageViewer::fitToWindow);
    connect(m_actions->actualPixels, &QAction::triggered, this, &ImageViewer::actualPixels);
    QUndoStack *undo = m_interaction.undoStack();
    connect(m_actions->undo, &QAction::triggered, this, [this, undo] { m_interaction.cancelDrag(); undo->undo(); });
    connect(m_actions->redo, &QAction::triggered, this, [this, undo] { m_interaction.cancelDrag(); undo->redo(); });
    connect(undo, &QUndoStack::canUndoChanged, m_actions->undo, &QAction::setEnabled);
    connect(undo, &QUndoStack::canRedoChanged, m_actions->redo, &QAction::setEnabled);
    connect(m_actions->hotColdSpots, &QAction::toggled, this, &ImageViewer::setHotColdSpots);
    connect(m_actions->isotherm, &QAction::triggered, this, &ImageViewer::editIsotherm);
    connect(m_actions->dewPointAlarm, &QAction::toggled, this, [this](bool on) { setAlarm(Alarms::DewPoint, on); });
    connect(m_actions->mouldAlarm, &QAction::toggled, this, [this](bool on) { setAlarm(Alarms::Mould, on); });
    connect(m_actions->insulationAlarm, &QAction::toggled, this, [this](bool on) { setAlarm(Alarms::Insulation, on); });
    connect(m_actions->alarmLimits, &QAction::triggered, this, &ImageViewer::editAlarmLimits);
    // A limits file that cannot be used is told of in the limits dialog.
    m_alarms.limits = Alarms::keptLimits(&m_alarmLimitsProblem);
    connect(m_actions->lineProfile, &QAction::toggled, this, &ImageViewer::setLineProfile);
    connect(m_actions->histogram, &QAction::toggled, this, &ImageViewer::setHistogram);
    connect(m_actions->copyPicture, &QAction::triggered, this, &ImageViewer::copyPicture);
    connect(m_actions->exportTemperatures, &QAction::triggered, this, &ImageViewer::exportTemperatures);
    connect(m_actions->exportMeasurements, &QAction::triggered, this, &ImageViewer::exportMeasurements);
    connect(m_actions->removeShape, &QAction::triggered, this, &ImageViewer::removeSelectedShape);
    connect(m_actions->findings, &QAction::toggled, this, &ImageViewer::setFindings);
    connect(m_actions->details, &QAction::toggled, this, &ImageViewer::setDetails);
    connect(m_actions->objectParameters, &QAction::triggered, this, &ImageViewer::editObjectParameters);
    connect(m_actions->inspectionReport, &QAction::triggered, this, &ImageViewer::inspectionReport);
    connect(m_actions->shapeParameters, &QAction::triggered, this, &ImageViewer::editShapeParameters);
    connect(m_actions->reference, &QAction::triggered, this, &ImageViewer::setReference);
    connect(m_actions->measureReflected, &QAction::triggered, this, &ImageViewer::measureReflectedTemperature);
    connect(m_actions->note, &QAction::toggled, this, &ImageViewer::setNoteTool);
    connect(m_actions->editNote, &QAction::triggered, this, &ImageViewer::editSelectedNote);
    m_paletteChoice = keptPalette();
    connect(m_actions->palettes, &QActionGroup::triggered, this,
            [this](QAction *a) { choosePalette(ColourPalette::Choice(a->data().toInt())); });

    // The panels share a strip under the picture; hidden, they take no room.
    m_panels = new AnalysisPanels(this);
    m_profile = m_panels->profile();
    m_histogram = m_panels->histogram();
    m_notice = new NoticePlate(this);
    connect(m_notice, &NoticePlate::actionTriggered, this, &ImageViewer::startAfresh);
    m_findings = m_panels->findings();
    connect(m_findings, &FindingsPanel::edited, this, &ImageViewer::findingEdited);

    m_views = new VisualViews(m_actions, this);
    m_aligner = new VisualAligner(this);
    m_visualPanel = new VisualPanel(this);
    connect(m_views, &VisualViews::changed, this, [this] {
        // Aligning needs the visual photo in sight.
        if (m_aligner->isActive() && m_views->view() == VisualComposer::Thermal)
            setAligning(false);
        m_scaledValid = false;
        m_visualPanel->setBlend(m_views->view() == VisualComposer::Blend, m_views->blendShare());
        update();
    });
    connect(m_visualPanel, &VisualPanel::shareChosen, m_views, &VisualViews::setBlendShare);
    connect(m_actions->alignVisual, &QAction::toggled, this, &ImageViewer::setAligning);
    connect(m_aligner, &VisualAligner::finished, this, [this] { setAligning(false); });
    connect(m_aligner, &VisualAligner::previewed, m_views, &VisualViews::setAlignment);
    connect(m_aligner, &VisualAligner::chosen, this, [this](const PictureInPicture &pip) { chooseAlignment(true, pip); });
    const auto reset = [this] { chooseAlignment(false, PictureInPicture()); };
    connect(m_actions->resetAlignment, &QAction::triggered, this, reset);
    connect(m_visualPanel, &VisualPanel::resetClicked, this, reset);
    updateArea();
}

ImageViewer::~ImageViewer() = default;

IImageFile *ImageViewer::imageFile() const
{
    return m_fileObject ? m_file : nullptr;
}

const ImageFileData *ImageViewer::fileData() const
{
    return m_fileObject ? m_file->data() : nullptr;
}

void ImageViewer::setImageFile(IImageFile *file)
{
    m_interaction.dropAll();
    if (m_fileObject)
        disconnect(m_fileObject, SIGNAL(updateUnit(int)), this, SLOT(slotFileUnitChanged(int)));
    m_file = file;
    m_fileObject = file ? file->object() : nullptr;
    if (m_fileObject)
        connect(m_fileObject, SIGNAL(updateUnit(int)), this, SLOT(slotFileUnitChanged(int)));
    m_minV = ThermalPicture::FullMin;
    m_maxV = ThermalPicture::FullMax;
    m_cursorPixel = QPoint(-1, -1);
    m_readoutPixel = QPoint(-1, -1);
    rebuildPicture();
    m_view.fit();
    updateArea();
    // What needs temperatures waits for a photo that has them.
    const bool picture = !m_picture.isNull();
    for (QAction *a : {m_actions->zoomIn, m_actions->zoomOut, m_actions->fitToWindow, m_actions->actualPixels,
                       m_actions->copyPicture})
        a->setEnabled(picture);
    for (QAction *a : {m_actions->hotColdSpots, m_actions->isotherm, m_actions->exportTemperatures,
                       m_actions->exportMeasurements, m_actions->objectParameters, m_actions->inspectionReport})
        a->setEnabled(m_thermal);
    m_actions->note->setEnabled(m_thermal);
    updatePalette();
    setAligning(false);
    m_views->setPhoto(fileData(), m_picture.size(), fileData() ? fileData()->radiometric.pip : PictureInPicture());
    for (QAction *a : {m_actions->dewPointAlarm, m_actions->mouldAlarm, m_actions->insulationAlarm})
        a->setEnabled(m_thermal);
    m_scaledValid = false;
    refreshPanels();
    // The details are the file's own: they change with the photo and the unit only.
    refreshDetails();
    update();
    emit fileUpdated(file);
    m_interaction.restore();
    // The alarms are judged by the photo's own conditions and shapes, known once restored.
    m_alarmMask.clear();
    rebuildAlarms();
    noteAlarmShares();
    m_actions->objectParameters->setEnabled(m_thermal && m_interaction.editable());
    followAlignment();
    updateNotice();
}

void ImageViewer::startAfresh()
{
    if (m_interaction.editable())
        return;
    if (m_interaction.startAfresh())
        m_actions->objectParameters->setEnabled(m_thermal);
    keepingProblem(m_interaction.keeper().problem());
    updateCursorShape(mapFromGlobal(QCursor::pos()));
}

void ImageViewer::followAlignment()
{
    const ImageFileData *data = fileData();
    const PictureInPicture pip = data ? VisualAlignment::inForce(data->radiometric.pip, m_interaction.keptPhoto())
                                      : PictureInPicture();
    m_views->setAlignment(pip);
    m_aligner->follow(VisualAlignment::explicitRecord(pip, m_picture.size(), m_views->visualSize()));
    const bool editable = m_views->hasVisual() && m_interaction.editable();
    m_actions->alignVisual->setEnabled(editable);
    m_actions->resetAlignment->setEnabled(editable && m_interaction.keptPhoto().ownAlignment);
}

void ImageViewer::chooseAlignment(bool own, const PictureInPicture &pip)
{
    KeptPhoto settings = m_interaction.keptPhoto();
    settings.ownAlignment = own;
    settings.alignment = own ? pip : PictureInPicture();
    // One undo step, kept with the photo's parameters; the viewer follows
    // through temperaturesChanged().
    m_interaction.setPhotoSettings(settings);
    followAlignment();
}

void ImageViewer::setAligning(bool on)
{
    on = on && m_views->hasVisual() && m_interaction.editable();
    if (on && !m_aligner->isActive()) {
        // The visual photo has to be seen to be aligned.
        if (m_views->view() == VisualComposer::Thermal)
            m_views->setView(VisualComposer::Blend);
        m_aligner->start(m_views->alignment(), m_picture.size(), m_views->visualSize());
    } else if (!on && m_aligner->isActive()) {
        m_aligner->stop();
        return;   // stop() comes back here through finished()
    }
    if (m_actions->alignVisual->isChecked() != on)
        m_actions->alignVisual->setChecked(on);
    m_visualPanel->setAligning(on);
    updateArea();
}

void ImageViewer::rebuildPicture()
{
    const ImageFileData *data = fileData();
    m_corrected.reset(data);
    m_isotherm.forget();
    m_alarmMask.clear();
    m_thermal = ThermalPicture::hasTemperatures(data);
    if (ThermalPicture::hasSamples(data)) {
        // The full range's picture is kept: the plate returns to it often.
        const ImageFileData coloured = colouredData();
        m_filePicture = ThermalPicture::render(&coloured, ThermalPicture::FullMin, ThermalPicture::FullMax);
        m_picture = m_minV == ThermalPicture::FullMin && m_maxV == ThermalPicture::FullMax
            ? m_filePicture : ThermalPicture::render(&coloured, m_minV, m_maxV);
        m_scaledValid = false;
        m_view.setPicture(m_picture.size());
        rebuildIsotherm();
        return;
    }
    m_filePicture = QImage();
    m_picture = QImage();
    m_scaledValid = false;
    if (!data)
        return;
    // Without samples the camera's own BMP picture is all there is to show.
    QFile file;
    if (RegularFile::open(file, m_file->fileInfo().absoluteFilePath())) {
        QImageReader reader(&file);
        const QSize size = reader.size();
        if (size.isValid() && qint64(size.width()) * size.height() <= MaxBmpPixels)
            m_picture = reader.read().convertToFormat(QImage::Format_RGB32);
    }
    m_view.setPicture(m_picture.size());
    rebuildIsotherm();
}

void ImageViewer::setTool(int tool)
{
    if (!m_interaction.setTool(tool))
        return;
    // The menu's Note entry shows whether the Note tool is on, however chosen.
    const QSignalBlocker quiet(m_actions->note);
    m_actions->note->setChecked(tool == ShapeInteraction::ToolNote);
    updateCursorShape(mapFromGlobal(QCursor::pos()));
}

void ImageViewer::setNoteTool(bool on)
{
    const int now = m_interaction.tool();
    if (on && now != ShapeInteraction::ToolNote) {
        m_toolBeforeNote = now;
        setTool(ShapeInteraction::ToolNote);
    } else if (!on && now == ShapeInteraction::ToolNote) {
        setTool(m_toolBeforeNote);
    }
}

void ImageViewer::editSelectedNote()
{
    const int index = m_interaction.selectedNote();
    if (index < 0)
        return;
    QString text = m_interaction.notes().at(index).text;
    const QPointer<QObject> shown = m_fileObject;
    if (askNoteText(&text) && shown == m_fileObject)
        m_interaction.setNoteText(index, text);
}

bool ImageViewer::askNoteText(QString *text)
{
    NoteDialog dialog(this);
    dialog.setText(*text);
    if (!runNoteDialog(dialog))
        return false;
    *text = dialog.text();
    return true;
}

bool ImageViewer::runNoteDialog(NoteDialog &dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

void ImageViewer::setRange(int minV, int maxV)
{
    minV = qBound(0, minV, 255);
    maxV = qBound(0, maxV, 255);
    if (maxV > minV)
        qSwap(minV, maxV);
    if (minV == m_minV && maxV == m_maxV)
        return;
    m_minV = minV;
    m_maxV = maxV;
    const ImageFileData *data = fileData();
    if (ThermalPicture::hasSamples(data)) {
        const bool full = m_minV == ThermalPicture::FullMin && m_maxV == ThermalPicture::FullMax;
        m_picture = QImage();   // unshare the re-map buffer, so that it is reused
        if (!full || m_filePicture.isNull()) {
            const ImageFileData coloured = colouredData();
            ThermalPicture::renderInto(m_remapped, &coloured, m_minV, m_maxV);
        }
        m_picture = full && !m_filePicture.isNull() ? m_filePicture : m_remapped;
        m_scaledValid = false;
        rebuildIsotherm();
        refreshPanels();
        update();
    }
}

QString ImageViewer::settingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/pyrelle/viewer.json");
}

ColourPalette::Choice ImageViewer::shownPalette() const
{
    return ColourPalette::effective(fileData(), m_paletteChoice);
}

ImageFileData ImageViewer::colouredData() const
{
    const ImageFileData *data = fileData();
    return data ? ColourPalette::recoloured(*data, m_paletteChoice) : ImageFileData();
}

void ImageViewer::choosePalette(ColourPalette::Choice choice)
{
    m_paletteChoice = choice;
    // Kept for the next photos and the next session.
    QJsonObject o;
    o.insert(QLatin1String(PaletteKey), ColourPalette::key(choice));
    const QString path = settingsPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())
        || !AtomicWrite::writeFile(path, QJsonDocument(o).toJson()))
        qWarning("the palette could not be kept in %s", qPrintable(path));
    recolour();
    updatePalette();
}

void ImageViewer::recolour()
{
    if (!ThermalPicture::hasSamples(fileData()))
        return;
    const ImageFileData coloured = colouredData();
    m_filePicture = ThermalPicture::render(&coloured, ThermalPicture::FullMin, ThermalPicture::FullMax);
    const bool full = m_minV == ThermalPicture::FullMin && m_maxV == ThermalPicture::FullMax;
    m_picture = QImage();
    if (!full)
        ThermalPicture::renderInto(m_remapped, &coloured, m_minV, m_maxV);
    m_picture = full ? m_filePicture : m_remapped;
    m_scaledValid = false;
    rebuildIsotherm();
    refreshPanels();
    update();
}

void ImageViewer::updatePalette()
{
    const ImageFileData *data = fileData();
    // A photo shown by its BMP picture alone has no samples to colour.
    m_actions->palette->setEnabled(ThermalPicture::hasSamples(data));
    m_actions->paletteCamera->setEnabled(ColourPalette::hasCameraPalette(data));
    const ColourPalette::Choice shown = shownPalette();
    for (QAction *a : m_actions->palettes->actions())
        a->setChecked(a->data().toInt() == int(shown));
    emit paletteChanged(data ? ColourPalette::plateColours(*data, shown) : QVector<QColor>());
}

void ImageViewer::removeAllShapes()
{
    m_interaction.removeAll();
}

void ImageViewer::setShapeColor(const QColor &color)
{
    if (!color.isValid())
        return;
    m_shapeColor = color;
    update();
}

bool ImageViewer::selectShape(QObject *shape)
{
    return m_interaction.select(shape);
}

void ImageViewer::removeSelectedShape()
{
    m_interaction.removeSelected();
}

QList<QObject *> ImageViewer::shapes() const
{
    QList<QObject *> list;
    for (::Shape *s : m_interaction.shapes())
        list.append(s);
    return list;
}

QObject *ImageViewer::selectedShapeObject() const
{
    return m_interaction.selected();
}

QPixmap ImageViewer::snapshot()
{
    if (m_picture.isNull()) {
        m_snapshot = QPixmap();
        return m_snapshot;
    }
    // Drawn at twice the photo's size whatever the widget's size, so that a
    // report gets the same picture whether or not the viewer is on screen.
    const int scale = m_picture.width() <= 2048 && m_picture.height() <= 2048 ? 2 : 1;
    // Each photo pixel a crisp block of scale x scale.
    QImage out = shownPicture().convertToFormat(QImage::Format_RGB32)
                     .scaled(m_picture.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    paintOverlay(painter, QTransform::fromScale(scale, scale), false);
    paintAlarmLegend(painter, out.rect(), ShapePainter::labelFont(font()));
    painter.end();
    // A report shows what the colours mean: the scale of the range on show.
    const IImageFile *file = imageFile();
    const ImageFileData coloured = colouredData();
    const PicturePainter scaleOf(&coloured, file ? file->unit() : 0, m_interaction.photoParameters(), m_minV, m_maxV);
    m_snapshot = QPixmap::fromImage(scaleOf.withScale(out));
    return m_snapshot;
}

// --- Geometry ---

QRect ImageViewer::viewArea() const
{
    QRect area = contentsRect();
    if (m_panels && !m_panels->isHidden())
        area.setBottom(m_panels->geometry().top() - 1);
    return area;
}

void ImageViewer::updateArea()
{
    if (m_panels && !m_panels->isHidden())
        m_panels->setGeometry(m_panels->stripIn(contentsRect()));
    m_view.setArea(viewArea());
    m_scaledValid = false;
    if (m_notice)
        m_notice->placeIn(viewArea());
    if (m_visualPanel)
        m_visualPanel->placeIn(viewArea());
}

QRect ImageViewer::pictureRect() const
{
    if (m_picture.isNull())
        return QRect();
    if (m_view.isFit())
        return m_view.fitRect();
    return m_view.pictureRect().toAlignedRect();
}

QTransform ImageViewer::toWidget() const
{
    return m_view.toWidget();
}

QPoint ImageViewer::pixelAt(const QPoint &widgetPos) const
{
    if (m_picture.isNull())
        return QPoint(-1, -1);
    return m_view.pixelAt(widgetPos);
}

QPoint ImageViewer::widgetPoint(const QPoint &pixel) const
{
    if (m_picture.isNull())
        return QPoint();
    return m_view.widgetPoint(pixel);
}

bool ImageViewer::insidePicture(const QPoint &pixel) const
{
    return QRect(QPoint(0, 0), m_picture.size()).contains(pixel);
}

// --- Temperatures and shapes ---

const double *ImageViewer::temperatures() const
{
    return temperaturesUnder(m_interaction.photoParameters());
}

const double *ImageViewer::temperaturesUnder(const ObjectParameters &parameters) const
{
    const ImageFileData *data = fileData();
    if (!m_thermal || !data)
        return nullptr;
    const QVector<double> *values = m_corrected.values(parameters, showsFahrenheit() ? 1 : 0);
    return values ? values->constData() : nullptr;
}

const double *ImageViewer::selectionTemperatures() const
{
    const ::Shape *selected = m_interaction.selected();
    return selected ? temperaturesUnder(m_interaction.parametersOf(selected)) : temperatures();
}

void ImageViewer::temperaturesChanged()
{
    followAlignment();
    // The isotherm's and the alarms' pixels are found again under the photo's new parameters.
    m_isotherm.forget();
    m_alarmMask.clear();
    rebuildIsotherm();
    refreshPanels();
    update();
}

QString ImageViewer::parametersText() const
{
    const ImageFileData *data = fileData();
    if (!m_thermal || !data)
        return QString();
    const bool fahrenheit = showsFahrenheit();
    const auto text = [&](const ObjectParameters &p) {
        QString t = tr("ε %1 · T_r %2 %3")
            .arg(Figures::parameter(Figures::Parameter::Emissivity, p.emissivity))
            .arg(Figures::parameter(Figures::Parameter::Temperature, ThermalPicture::inUnit(p.reflectedC, fahrenheit)),
                 unitText());
        for (const QString &part : atmosphereParts(p))
            t += QStringLiteral(" · ") + part;
        return t;
    };
    const ::Shape *selected = m_interaction.selected();
    if (selected && selected->finding().ownParameters)
        return QStringLiteral("%1: %2").arg(selected->name(), text(selected->finding().parameters));
    const ObjectParameters photo = m_interaction.photoParameters();
    if (photo != ObjectCorrection::cameraParameters(data))
        return text(photo);
    return QString();
}

QStringList ImageViewer::atmosphereParts(const ObjectParameters &p) const
{
    QStringList parts;
    if (!std::isnan(p.distanceM))
        parts << tr("d %1 m").arg(Figures::parameter(Figures::Parameter::Distance, p.distanceM));
    if (!std::isnan(p.atmosphericC))
        parts << tr("T_atm %1 %2").arg(Figures::parameter(Figures::Parameter::Temperature,
                                                          ThermalPicture::inUnit(p.atmosphericC, showsFahrenheit())),
                                       unitText());
    if (!std::isnan(p.humidity))
        parts << tr("RH %1 %").arg(Figures::parameter(Figures::Parameter::Humidity, p.humidity));
    if (!std::isnan(p.windowC))
        parts << tr("T_win %1 %2").arg(Figures::parameter(Figures::Parameter::Temperature,
                                                          ThermalPicture::inUnit(p.windowC, showsFahrenheit())),
                                       unitText());
    if (!std::isnan(p.windowTransmission))
        parts << tr("τ_win %1").arg(Figures::parameter(Figures::Parameter::Emissivity, p.windowTransmission));
    return parts;
}

QString ImageViewer::unitText() const
{
    const ImageFileData *data = fileData();
    if (data && !data->unitText.isEmpty())
        return data->unitText;
    const int unit = m_fileObject ? m_file->unit() : 0;
    return unit == 0 || unit == -1 ? QStringLiteral("℃") : QStringLiteral("℉");
}

void ImageViewer::reportCursor(const QPoint &pixel)
{
    const double *values = temperatures();
    if (!values || !insidePicture(pixel))
        return;
    m_cursorPixel = pixel;
    m_readoutPixel = pixel;
    emit cursorInfo(pixel, values[qint64(pixel.y()) * m_picture.width() + pixel.x()], unitText());
}

IImageFile *ImageViewer::measuredPhoto() const
{
    return m_thermal ? imageFile() : nullptr;
}

void ImageViewer::shapesChanged()
{
    // A shape of its own parameters judges its pixels by them: moved, they change.
    if (!m_alarms.isEmpty() && alarmBasis(m_interaction.keptPhoto()) != m_alarmBasis)
        rebuildAlarms();
    noteAlarmShares();
    refreshPanels();
    update();
    const ::Shape *selected = m_interaction.selected();
    m_actions->shapeParameters->setEnabled(selected != nullptr);
    m_actions->reference->setEnabled(selected != nullptr);
    m_actions->measureReflected->setEnabled(selected != nullptr);
    m_actions->reference->setChecked(selected && selected->finding().reference);
}

void ImageViewer::shapeMeasured(QObject *shape, SelParam *param)
{
    noteParameters(shape);
    emit shapeParamUpdate(shape, param);
}

void ImageViewer::noteParameters(QObject *shape) const
{
    // What the one-photo report tells of a shape whose parameters differ from the photo's.
    const ObjectParameters own = m_interaction.parametersOf(qobject_cast<::Shape *>(shape));
    QString text;
    if (own != m_interaction.photoParameters()) {
        text = tr("ε %1, T_r %2 %3")
                   .arg(Figures::parameter(Figures::Parameter::Emissivity, own.emissivity))
                   .arg(Figures::parameter(Figures::Parameter::Temperature,
                                           ThermalPicture::inUnit(own.reflectedC, showsFahrenheit())),
                        unitText());
        for (const QString &part : atmosphereParts(own))
            text += QStringLiteral(", ") + part;
    }
    shape->setProperty("objectParameters", text.isEmpty() ? QVariant() : QVariant(text));
}

void ImageViewer::shapeSelected(const QObject *shape)
{
    emit selectedShape(shape);
}

void ImageViewer::shapeRemoved(const QObject *shape)
{
    emit removedShape(shape);
}

void ImageViewer::keepingProblem(const QString &reason)
{
    // On the view, not in a dialog: the user goes on working, and the
    // notice stays until a later change is kept.
    m_keepingProblem = reason;
    updateNotice();
}

QString ImageViewer::readingNotice() const
{
    const ShapeStore::Reading &r = m_interaction.keeper().reading();
    const QString keptAs = QDir::toNativeSeparators(r.keptAs);
    switch (r.state) {
    case ShapeStore::FileState::Newer:
        return tr("The kept shapes of this photo were written by a newer version of Pyrelle. They are not shown, "
                  "and the photo's shapes cannot be changed until you start afresh.");
    case ShapeStore::FileState::Damaged:
        if (!r.keptAs.isEmpty())
            return tr("Some kept shapes of this photo could not be read: %1. The file was kept as %2.")
                .arg(r.reason, keptAs);
        return tr("Some kept shapes of this photo could not be read: %1. The file cannot be kept aside (%2), "
                  "so the photo's shapes cannot be changed.").arg(r.reason, r.asideError);
    default:
        // After starting afresh: where the newer file went.
        return r.keptAs.isEmpty() ? QString() : tr("The kept shapes of the newer version were kept as %1.").arg(keptAs);
    }
}

void ImageViewer::updateNotice()
{
    QStringList parts;
    if (!m_keepingProblem.isEmpty())
        parts.append(tr("Your shapes cannot be kept: %1").arg(m_keepingProblem));
    const QString reading = readingNotice();
    if (!reading.isEmpty())
        parts.append(reading);
    m_notice->setText(parts.join(QLatin1Char('\n')));
    const bool newer = m_interaction.keeper().reading().state == ShapeStore::FileState::Newer;
    m_notice->setAction(newer ? tr("Start Afresh") : QString());
    m_notice->placeIn(viewArea());
}

QString ImageViewer::notice() const
{
    return m_notice->isHidden() ? QString() : m_notice->text();
}

void ImageViewer::panView(const QPointF &delta)
{
    m_view.panBy(delta);
    m_scaledValid = false;
    update();
}

void ImageViewer::slotFileUnitChanged(int unit)
{
    if (!fileData())
        return;
    m_interaction.remeasure();
    for (::Shape *shape : m_interaction.shapes())
        noteParameters(shape);
    refreshPanels();
    refreshDetails();
    update();
    // The read-out follows the unit also when the cursor has left the view,
    // as it has for the unit switch: the last pixel is told again.
    if (insidePicture(m_readoutPixel)) {
        const QPoint hovered = m_cursorPixel;   // the profile's marker stays as it was
        reportCursor(m_readoutPixel);
        m_cursorPixel = hovered;
    }
    emit updateUnit(unit);
}

// --- Events ---

void ImageViewer::mousePressEvent(QMouseEvent *event)
{
    if (m_aligner->mousePress(event))
        return;
    if (!m_interaction.mousePress(event))
        QFrame::mousePressEvent(event);
}

void ImageViewer::mouseMoveEvent(QMouseEvent *event)
{
    // A drag while aligning moves the visual photo; the read-out goes on.
    m_aligner->mouseMove(event, m_view.scale());
    if (m_interaction.panTo(event->pos()))
        return;
    const QPoint pixel = pixelAt(event->pos());
    if (m_thermal && insidePicture(pixel) && viewArea().contains(event->pos())) {
        if (pixel != m_cursorPixel) {
            reportCursor(pixel);
            // Only the profile marks the pixel under the mouse.
            if (m_profile->isVisible())
                refreshProfile();
        }
    } else {
        m_cursorPixel = QPoint(-1, -1);
    }
    m_interaction.dragTo(pixel);
    updateCursorShape(event->pos());
}

void ImageViewer::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_aligner->mouseRelease(event, m_view.scale()))
        return;
    if (!m_interaction.mouseRelease(event))
        QFrame::mouseReleaseEvent(event);
}

void ImageViewer::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click on a note edits its text; elsewhere it is two clicks.
    const int tool = m_interaction.tool();
    const int note = event->button() == Qt::LeftButton && (tool == ToolSelect || tool == ShapeInteraction::ToolNote)
        ? m_interaction.noteAt(event->pos()) : -1;
    if (note < 0) {
        QFrame::mouseDoubleClickEvent(event);
        return;
    }
    m_interaction.cancelDrag();
    m_interaction.selectNote(note);
    editSelectedNote();
}

void ImageViewer::keyPressEvent(QKeyEvent *event)
{
    if (m_aligner->keyPress(event))
        return;
    if (m_interaction.keyPress(event))
        return;
    // Arrows and page keys scroll a zoomed picture as scroll bars would.
    const QRect area = viewArea();
    QPointF scroll;
    switch (event->key()) {
    case Qt::Key_Left:
        scroll = QPointF(area.width() / 10.0, 0);
        break;
    case Qt::Key_Right:
        scroll = QPointF(-area.width() / 10.0, 0);
        break;
    case Qt::Key_Up:
        scroll = QPointF(0, area.height() / 10.0);
        break;
    case Qt::Key_Down:
        scroll = QPointF(0, -area.height() / 10.0);
        break;
    case Qt::Key_PageUp:
        scroll = QPointF(0, area.height() * 0.9);
        break;
    case Qt::Key_PageDown:
        scroll = QPointF(0, -area.height() * 0.9);
        break;
    case Qt::Key_Home:
        scroll = QPointF(1e9, 1e9);
        break;
    case Qt::Key_End:
        scroll = QPointF(-1e9, -1e9);
        break;
    default:
        QFrame::keyPressEvent(event);
        return;
    }
    if (m_view.isFit()) {
        QFrame::keyPressEvent(event);
        return;
    }
    panView(scroll);
}

void ImageViewer::keyReleaseEvent(QKeyEvent *event)
{
    if (!m_interaction.keyRelease(event))
        QFrame::keyReleaseEvent(event);
}

void ImageViewer::focusOutEvent(QFocusEvent *event)
{
    m_interaction.focusLost();
    QFrame::focusOutEvent(event);
}

void ImageViewer::wheelEvent(QWheelEvent *event)
{
    // With or without Ctrl the wheel zooms: the picture has no other use for it.
    if (m_picture.isNull()) {
        event->ignore();
        return;
    }
    m_wheelDelta += event->angleDelta().y();
    const int steps = m_wheelDelta / 120;
    m_wheelDelta -= steps * 120;
    if (steps != 0) {
        // Anchored at the centre of the widget pixel the read-out names.
        const QPointF at = QPointF(std::floor(event->position().x()) + 0.5, std::floor(event->position().y()) + 0.5);
        m_view.zoomBy(steps, at);
        m_scaledValid = false;
        update();
        const QPoint pixel = pixelAt(event->position().toPoint());
        if (m_thermal && insidePicture(pixel) && pixel != m_cursorPixel)
            reportCursor(pixel);
        updateCursorShape(event->position().toPoint());
    }
    event->accept();
}

void ImageViewer::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    updateArea();
}

void ImageViewer::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_interaction.dragging())
        m_interaction.cancelDrag();
    // A right click on a shape selects it, as a click with the Select tool
    // does, so that the table shows which one its entries act on.
    const int note = event->reason() == QContextMenuEvent::Mouse ? m_interaction.noteAt(event->pos())
                                                                 : m_interaction.selectedNote();
    if (note >= 0) {
        m_interaction.selectNote(note);
        QMenu *menu = m_actions->createMenu(this, false, true);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
        return;
    }
    ::Shape *shape = event->reason() == QContextMenuEvent::Mouse ? m_interaction.shapeAt(event->pos())
                                                                 : m_interaction.selected();
    if (shape && shape != m_interaction.selected()) {
        m_interaction.select(shape);
        emit selectedShape(shape);
    }
    QMenu *menu = m_actions->createMenu(this, shape != nullptr);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void ImageViewer::leaveEvent(QEvent *event)
{
    m_cursorPixel = QPoint(-1, -1);
    if (m_profile->isVisible())
        refreshPanels();
    QFrame::leaveEvent(event);
}

void ImageViewer::updateCursorShape(const QPoint &widgetPos)
{
    const Qt::CursorShape wanted = m_interaction.cursorAt(widgetPos);
    if (cursor().shape() != wanted)
        setCursor(wanted);
}

// --- Painting ---

void ImageViewer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r = m_picture.isNull() ? QRect() : m_view.visibleRect();
    // Only the margins need the background: the picture covers the rest.
    for (const QRect &margin : QRegion(rect()).subtracted(r))
        painter.fillRect(margin, Background);
    if (frameWidth() > 0)
        drawFrame(&painter);
    if (r.isEmpty())
        return;
    const qreal dpr = devicePixelRatioF();
    if (!m_scaledValid || m_scaled.size() != r.size() * dpr) {
        m_view.render(m_scaled, shownPicture(), dpr, Background.rgb());
        m_scaledValid = true;
    }
    painter.drawImage(r.topLeft(), m_scaled);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(viewArea());
    paintOverlay(painter, toWidget(), true);
    if (m_thermal && fileData())
        m_isotherm.paintPlate(painter, viewArea(), font(), showsFahrenheit(), unitText());
    // In the picture's corner while it shows, else in the view's.
    const QRect shown = viewArea() & pictureRect();
    paintAlarmLegend(painter, shown.height() > 4 * fontMetrics().height() ? shown : viewArea(), font());
    const QString parameters = parametersText();
    if (!parameters.isEmpty())
        Overlays::paintTextPlate(painter, viewArea(), font(), parameters);
}

void ImageViewer::paintOverlay(QPainter &painter, const QTransform &toView, bool marking) const
{
    const ShapePainter shapes(painter, m_picture.size(), toView);
    const QFont labelFont = ShapePainter::labelFont(font());
    if (m_thermal) {
        if (const ImageFileData *data = fileData())
            shapes.paintMarkers({{data->spot1X, data->spot1Y}, {data->spot2X, data->spot2Y},
                                 {data->spot3X, data->spot3Y}});
    }
    for (const ::Shape *s : m_interaction.shapes())
        shapes.paintShape(s, m_shapeColor, labelFont, marking && s == m_interaction.selected());
    const QVector<KeptNote> &notes = m_interaction.notes();
    for (int i = 0; i < notes.size(); ++i)
        shapes.paintNote(notes.at(i), m_shapeColor, labelFont, marking && i == m_interaction.selectedNote());
    if (const KeptNote *draft = marking ? m_interaction.draftNote() : nullptr)
        shapes.paintNote(*draft, m_shapeColor, labelFont, true);
    if (m_spots && m_thermal) {
        const QRectF bounds = toView.mapRect(QRectF(QPointF(0, 0), QSizeF(m_picture.size())));
        Overlays::paintSpots(painter, toView, hotColdSpots(), unitText(), regionName(), labelFont, bounds);
    }
}

// --- Zoom ---

void ImageViewer::zoomIn()
{
    m_view.zoomBy(1, QRectF(viewArea()).center());
    m_scaledValid = false;
    update();
}

void ImageViewer::zoomOut()
{
    m_view.zoomBy(-1, QRectF(viewArea()).center());
    m_scaledValid = false;
    update();
}

void ImageViewer::fitToWindow()
{
    m_view.fit();
    m_scaledValid = false;
    update();
}

void ImageViewer::actualPixels()
{
    // One picture pixel per device pixel, the centre of the view kept.
    m_view.zoomTo(1.0 / devicePixelRatioF(), QRectF(viewArea()).center());
    m_scaledValid = false;
    update();
}

// --- Analysis tools ---

const QImage &ImageViewer::shownPicture() const
{
    // The alarms over the isotherm, and both under the view of the visual photo.
    return m_views->shown(m_alarmPicture.isNull() ? m_isotherm.shown(m_picture) : m_alarmPicture);
}

QVector<ThermalStats::Span> ImageViewer::selectedRegion(bool *none) const
{
    // The selected shape's pixels, or the whole photo without a selection;
    // none tells of a selected shape that covers no pixel.
    *none = false;
    const ::Shape *selected = m_interaction.selected();
    if (!selected)
        return ThermalStats::wholePicture(m_picture.size());
    const QVector<ThermalStats::Span> spans = selected->spans(m_picture.size());
    *none = spans.isEmpty();
    return spans;
}

QString ImageViewer::regionName() const
{
    const ::Shape *selected = m_interaction.selected();
    if (!selected)
        return tr("Whole photo");
    // A shape the window has not named yet is called by its kind.
    const QString name = selected->name();
    return name.isEmpty() ? ShapeGeometry::kindName(selected->kind()) : name;
}

ThermalStats::HotCold ImageViewer::hotColdSpots() const
{
    const double *values = selectionTemperatures();
    bool none = false;
    const QVector<ThermalStats::Span> region = selectedRegion(&none);
    if (!values || none)
        return ThermalStats::HotCold();
    return ThermalStats::hotCold(values, m_picture.size(), region);
}

void ImageViewer::setHotColdSpots(bool on)
{
    m_spots = on;
    if (m_actions->hotColdSpots->isChecked() != on)
        m_actions->hotColdSpots->setChecked(on);
    update();
}

bool ImageViewer::showsFahrenheit() const
{
    const int unit = m_fileObject ? m_file->unit() : 0;
    return unit != 0 && unit != -1;
}

void ImageViewer::setIsotherm(bool on, const ThermalStats::Isotherm &isotherm, const QColor &colour)
{
    m_isotherm.set(on, isotherm, showsFahrenheit(), colour);
    rebuildIsotherm();
    update();
}

ThermalStats::Isotherm ImageViewer::isotherm() const
{
    return m_isotherm.thresholds(showsFahrenheit());
}

void ImageViewer::rebuildIsotherm()
{
    m_scaledValid = false;
    const ImageFileData *data = fileData();
    // The photo's parameters decide which pixels the isotherm marks.
    m_isotherm.update(m_picture, m_thermal && data ? m_corrected.values(m_interaction.photoParameters(), 0) : nullptr);
    rebuildAlarms();
}

void ImageViewer::rebuildAlarms()
{
    m_scaledValid = false;
    const ImageFileData *data = fileData();
    if (m_alarms.isEmpty() || !m_thermal || !data) {
        m_alarmMask.clear();
        m_alarmPicture = QImage();
        m_alarmBasis = KeptPhoto();
        return;
    }
    // A new range only recolours: the pixels are found again when what they depend on changed.
    const KeptPhoto photo = m_interaction.keptPhoto();
    const KeptPhoto basis = alarmBasis(photo);
    if (m_alarmMask.isEmpty() || basis != m_alarmBasis) {
        m_alarmMask = Alarms::mask(data, photo, m_alarms);
        m_alarmBasis = basis;
    }
    m_alarmPicture = Alarms::painted(m_isotherm.shown(m_picture), m_alarmMask);
}

void ImageViewer::noteAlarmShares()
{
    const QList<::Shape *> &shapes = m_interaction.shapes();
    QVector<double> shares;
    if (!m_alarmMask.isEmpty())
        shares = Alarms::shapeShares(m_alarmMask, m_interaction.keptPhoto(), m_picture.size());
    for (int i = 0; i < shapes.size(); ++i) {
        const double share = shares.value(i, std::nan(""));
        shapes.at(i)->setProperty("alarmShare", std::isnan(share) ? QVariant()
                                  : QVariant(tr("flagged %1 %").arg(Figures::fixed(share * 100, 1))));
    }
}

void ImageViewer::paintAlarmLegend(QPainter &painter, const QRect &area, const QFont &font) const
{
    // The visual photo alone shows no alarm colours to explain.
    if (m_views->view() == VisualComposer::Visual)
        return;
    QVector<QColor> colours;
    for (Alarms::Kind kind : Alarms::kindsOf(m_alarms.kinds))
        colours.append(Alarms::colour(kind));
    Alarms::paintLegend(painter, area, font, colours, alarmLegend());
}

QStringList ImageViewer::alarmLegend() const
{
    QStringList lines;
    if (!m_thermal || !fileData())
        return lines;
    const Conditions conditions = m_interaction.photoSettings().conditions;
    for (Alarms::Kind kind : Alarms::kindsOf(m_alarms.kinds))
        lines.append(Alarms::legend(kind, conditions, m_alarms.limits, showsFahrenheit(), unitText()));
    return lines;
}

void ImageViewer::setAlarm(int kind, bool on)
{
    const int kinds = on ? (m_alarms.kinds | kind) : (m_alarms.kinds & ~kind);
    const struct { Alarms::Kind kind; QAction *action; } entries[] = {
        {Alarms::DewPoint, m_actions->dewPointAlarm}, {Alarms::Mould, m_actions->mouldAlarm},
        {Alarms::Insulation, m_actions->insulationAlarm}};
    for (const auto &e : entries) {
        if ((kind & e.kind) && e.action->isChecked() != on)
            e.action->setChecked(on);   // toggles back into here, which then finds nothing to do
    }
    if (kinds == m_alarms.kinds)
        return;
    m_alarms.kinds = kinds & Alarms::AllKinds;
    m_alarmMask.clear();
    rebuildAlarms();
    noteAlarmShares();
    refreshFindings();
    update();
}

void ImageViewer::setAlarmLimits(const Alarms::Limits &limits)
{
    if (!limits.isValid() || limits == m_alarms.limits)
        return;
    m_alarms.limits = limits;
    QString error;
    if (Alarms::keepLimits(limits, &error))
        m_alarmLimitsProblem.clear();
    else
        showMessage(false, tr("The alarm limits apply now but could not be kept for the next time: %1").arg(error));
    m_alarmMask.clear();
    rebuildAlarms();
    noteAlarmShares();
    refreshFindings();
    update();
}

bool ImageViewer::runAlarmLimitsDialog(AlarmLimitsDialog &dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

void ImageViewer::editAlarmLimits()
{
    AlarmLimitsDialog dialog(this);
    dialog.setLimits(m_alarms.limits);
    dialog.setProblem(m_alarmLimitsProblem);
    if (runAlarmLimitsDialog(dialog))
        setAlarmLimits(dialog.limits());
}

QString ImageViewer::isothermText() const
{
    if (!m_thermal || !fileData())
        return QString();
    return m_isotherm.text(showsFahrenheit(), unitText());
}

bool ImageViewer::runIsothermDialog()
{
    IsothermDialog dialog(this);
    const QPair<double, double> range = rangeTemperatures();
    dialog.setIsotherm(isotherm(), m_isotherm.colour(), true, unitText(), range.first, range.second);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    setIsotherm(dialog.isOn(), dialog.isotherm(), dialog.colour());
    return true;
}

void ImageViewer::editIsotherm()
{
    if (!m_thermal)
        return;
    // The isotherm is a figure of the whole photo: proposed within the range
    // the photo's samples stand for under the photo's parameters.
    double lowC = 0.0;
    double highC = 0.0;
    if (ObjectCorrection::range(fileData(), m_interaction.photoParameters(), &lowC, &highC))
        m_isotherm.proposeFor(lowC, highC);
    runIsothermDialog();
}

double ImageViewer::levelStep() const
{
    // Neighbouring sample values, in the unit shown: a spread in Fahrenheit
    // is 1.8 times the one in Celsius.
    const ImageFileData *data = fileData();
    if (!data)
        return 0.0;
    const double celsius = qAbs(ThermalPicture::celsiusOfSample(data, 1) - ThermalPicture::celsiusOfSample(data, 0));
    return showsFahrenheit() ? celsius * 1.8 : celsius;
}

QPair<double, double> ImageViewer::rangeTemperatures() const
{
    const ImageFileData *data = fileData();
    if (!data)
        return qMakePair(0.0, 0.0);
    // Plate index k stands for sample 255 - k.
    const bool fahrenheit = showsFahrenheit();
    return qMakePair(ThermalPicture::inUnit(ThermalPicture::celsiusOfSample(data, 255 - m_minV), fahrenheit),
                     ThermalPicture::inUnit(ThermalPicture::celsiusOfSample(data, 255 - m_maxV), fahrenheit));
}

void ImageViewer::refreshPanels()
{
    refreshProfile();
    refreshHistogram();
    refreshFindings();
}

void ImageViewer::refreshProfile()
{
    if (!m_profile->isHidden()) {
        const ::Shape *line = m_interaction.profileLine();
        m_profile->setTitle(line ? line->name() : QString());
        const double *values = line ? temperaturesUnder(m_interaction.parametersOf(line)) : nullptr;
        if (!values || !line) {
            m_profile->setProfile({}, unitText());
        } else {
            const QVector<ThermalStats::Span> spans = line->spans(m_picture.size());
            // Each pixel's distance from the line's start, along the line.
            const QPointF along = QPointF(line->end() - line->start());
            const double length = std::hypot(along.x(), along.y());
            QVector<double> distances;
            distances.reserve(spans.size());
            for (const ThermalStats::Span &s : spans) {
                const QPointF d = QPointF(s.x0, s.y) - QPointF(line->start());
                distances.append(length > 0 ? (d.x() * along.x() + d.y() * along.y()) / length : 0.0);
            }
            m_profile->setProfile(ThermalStats::profile(values, m_picture.size(), spans), unitText(), distances);
            int marker = -1;
            for (int i = 0; i < spans.size(); ++i) {
                if (spans.at(i).y == m_cursorPixel.y() && spans.at(i).x0 <= m_cursorPixel.x()
                    && m_cursorPixel.x() <= spans.at(i).x1)
                    marker = i;
            }
            m_profile->setMarker(marker);
        }
    }
}

void ImageViewer::refreshHistogram()
{
    if (!m_histogram->isHidden()) {
        const double *values = selectionTemperatures();
        bool none = false;
        const QVector<ThermalStats::Span> region = selectedRegion(&none);
        const QPair<double, double> range = rangeTemperatures();
        m_histogram->setTitle(regionName());
        m_histogram->setHistogram(values && !none ? ThermalStats::histogram(values, m_picture.size(), region, 64,
                                                                            levelStep())
                                                  : ThermalStats::Histogram(),
                                  unitText(), range.first, range.second);
    }
}

void ImageViewer::setLineProfile(bool on)
{
    if (m_actions->lineProfile->isChecked() != on)
        m_actions->lineProfile->setChecked(on);
    m_panels->showProfile(on);
    updateArea();
    refreshProfile();
    update();
}

void ImageViewer::setHistogram(bool on)
{
    if (m_actions->histogram->isChecked() != on)
        m_actions->histogram->setChecked(on);
    m_panels->showHistogram(on);
    updateArea();
    refreshHistogram();
    update();
}

void ImageViewer::copyPicture()
{
    const QPixmap picture = snapshot();
    if (picture.isNull())
        return;
    QApplication::clipboard()->setImage(picture.toImage());
}

QString ImageViewer::saveFolder()
{
    // Without a Documents folder the dialog would start wherever the
    // program was started from: the home folder is where the user looks.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString ImageViewer::askSavePath(const QString &title, const QString &suggestedName)
{
    // A name typed over the suggestion may be a photo's, or a link to one:
    // the user's photos are never written over.
    const QString path = chooseSaveFile(title, suggestedName);
    if (path.isEmpty() || OutputCheck::fileRefusal(path).isEmpty())
        return path;
    showMessage(false, tr("%1 is a photo, or a link to one. Photos are never written over: "
                          "choose another name.").arg(QDir::toNativeSeparators(path)));
    return QString();
}

QString ImageViewer::chooseSaveFile(const QString &title, const QString &suggestedName)
{
    const bool pdf = suggestedName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    return QFileDialog::getSaveFileName(this, title, QDir(saveFolder()).filePath(suggestedName),
                                        pdf ? tr("PDF files (*.pdf)") : tr("CSV files (*.csv)"));
}

void ImageViewer::showMessage(bool success, const QString &text)
{
    QMessageBox box(success ? QMessageBox::Information : QMessageBox::Warning, QString(), text,
                    QMessageBox::Ok, this);
    box.exec();
}

bool ImageViewer::stillShown(const QPointer<QObject> &photo)
{
    if (photo && photo == m_fileObject)
        return true;
    showMessage(false, tr("The photo is no longer open: the card was removed."));
    return false;
}

void ImageViewer::exportTemperatures()
{
    if (!m_thermal || !fileData())
        return;
    const QPointer<QObject> shown = m_fileObject;
    const QString path = askSavePath(tr("Export Temperatures (CSV)"),
                                        m_file->fileInfo().completeBaseName() + QStringLiteral(".csv"));
    if (path.isEmpty() || !stillShown(shown))
        return;
    // Written whole or not at all, as the report is; under the photo's parameters.
    const bool written = TemperatureCsv::write(fileData(), m_file->unit(), m_interaction.photoParameters(), path);
    showMessage(written, written ? tr("Data export successful.") : tr("Data export failed."));
}

void ImageViewer::exportMeasurements()
{
    if (!m_thermal || !fileData())
        return;
    const QPointer<QObject> shown = m_fileObject;
    const QString path = askSavePath(tr("Export Measurements (CSV)"),
                                        m_file->fileInfo().completeBaseName()
                                            + QStringLiteral("_measurements.csv"));
    if (path.isEmpty() || !stillShown(shown))
        return;
    MeasurementCsv::Photo photo;
    photo.fileName = m_file->fileInfo().fileName();
    photo.data = fileData();
    photo.unit = m_file->unit();
    const KeptPhoto kept = m_interaction.keptPhoto();
    photo.shapes = kept.shapes;
    photo.ownParameters = kept.ownParameters;
    photo.parameters = kept.parameters;
    photo.ambientC = kept.ambientC;
    photo.conditions = kept.conditions;
    const bool written = MeasurementCsv::write({photo}, path, nullptr, m_criteria);
    showMessage(written, written ? tr("Data export successful.") : tr("Data export failed."));
}

void ImageViewer::setPhotoCollection(QObject *collection)
{
    m_collection = collection;
}

bool ImageViewer::runReportDialog(SurveyReportDialog &dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

void ImageViewer::inspectionReport()
{
    if (!m_thermal || !m_file)
        return;
    // The listed photos of the shown photo's folder, in the listing's order.
    QList<IImageFile *> photos;
    const QString folder = m_file->fileInfo().absolutePath();
    if (auto *listing = m_collection ? qobject_cast<IPictora *>(m_collection.data()) : nullptr) {
        for (IImageFile *photo : listing->files()) {
            if (photo && photo->fileInfo().absolutePath() == folder)
                photos.append(photo);
        }
    }
    if (!photos.contains(m_file))
        photos.prepend(m_file);
    const QPointer<QObject> shown = m_fileObject;
    SurveyReportDialog dialog(photos, m_file, m_interaction.keptPhoto(), m_criteria, this);
    dialog.setPalette(m_paletteChoice);
    dialog.setAlarms(m_alarms);
    if (!runReportDialog(dialog))
        return;
    // The details typed are kept also when the card went meanwhile.
    if (!dialog.saveDetails())
        qWarning("the job's details could not be kept in %s", qPrintable(SurveyReportDialog::detailsPath()));
    if (!stillShown(shown))
        return;
    const QString path = askSavePath(tr("Inspection Report"), QFileInfo(folder).fileName() + QStringLiteral(".pdf"));
    if (path.isEmpty() || !stillShown(shown))
        return;
    // The dialog itself looks after its photos while its progress runs.
    QString error;
    bool cancelled = false;
    if (dialog.writeReport(path, &error, &cancelled))
        showMessage(true, tr("The inspection report was written."));
    else if (!cancelled)
        showMessage(false, error.isEmpty() ? tr("The inspection report could not be written.") : error);
}

// --- Details ---

void ImageViewer::setDetails(bool on)
{
    if (m_actions->details->isChecked() != on)
        m_actions->details->setChecked(on);
    m_panels->showDetails(on);
    updateArea();
    refreshDetails();
    update();
}

void ImageViewer::refreshDetails()
{
    DetailsPanel *details = m_panels->details();
    if (!details->isHidden())
        details->setPhoto(fileData(), showsFahrenheit());
}

// --- Findings ---

void ImageViewer::setFindings(bool on)
{
    if (m_actions->findings->isChecked() != on)
        m_actions->findings->setChecked(on);
    m_panels->showFindings(on);
    updateArea();
    refreshFindings();
    update();
}

void ImageViewer::refreshFindings()
{
    if (m_findings->isHidden())
        return;
    const ImageFileData *data = fileData();
    const KeptPhoto photo = m_interaction.keptPhoto();
    const bool fahrenheit = showsFahrenheit();
    const QVector<Findings::Row> rows = Findings::evaluate(data, fahrenheit ? 1 : 0, photo, m_criteria);
    QVector<QStringList> texts;
    for (int i = 0; i < rows.size(); ++i) {
        const Findings::Row &row = rows.at(i);
        const KeptShape &shape = photo.shapes.at(i);
        texts.append({shape.name + (shape.reference ? tr(" (reference)") : QString()),
                      Figures::parameter(Figures::Parameter::Emissivity, row.parameters.emissivity),
                      Figures::parameter(Figures::Parameter::Temperature,
                                         ThermalPicture::inUnit(row.parameters.reflectedC, fahrenheit)),
                      Figures::fixed(row.stats.count > 0 ? row.stats.high : std::nan(""), 1),
                      Figures::fixed(row.delta, FindingCriteria::DeltaDecimals), m_criteria.name(row.classIndex),
                      Figures::fixed(row.lowestFactor, 2), BuildingPhysics::riskName(row.risk), QString(),
                      shape.comment});
    }
    // The share the alarms on flag, where the conditions decide one at least.
    QStringList why;
    bool decided = false;
    for (Alarms::Kind kind : Alarms::kindsOf(m_alarms.kinds)) {
        const QString reason = Alarms::noAlarmReason(kind, photo.conditions);
        decided = decided || reason.isEmpty();
        if (!reason.isEmpty())
            why.append(reason);
    }
    if (decided && !m_alarmMask.isEmpty()) {
        const QVector<double> shares = Alarms::shapeShares(m_alarmMask, photo, m_picture.size());
        for (int i = 0; i < texts.size() && i < shares.size(); ++i)
            texts[i][FindingsPanel::Flagged] = Figures::fixed(shares.at(i) * 100, 1);
    }
    m_findings->setRows(texts, unitText());
    // Conditions given that yield no f_Rsi, or no alarm asked for: why, under the table.
    const QString noFactor = BuildingPhysics::noFactorReason(photo.conditions);
    if (!photo.conditions.isEmpty() && !noFactor.isEmpty() && !why.contains(noFactor))
        why.prepend(noFactor);
    if (!why.isEmpty() && (!photo.conditions.isEmpty() || !m_alarms.isEmpty()))
        m_findings->showMessage(why.join(QLatin1Char('\n')));
}

void ImageViewer::findingEdited(int row, int column, const QString &text)
{
    const QList<::Shape *> &shapes = m_interaction.shapes();
    if (row < 0 || row >= shapes.size())
        return;
    ::Shape *shape = shapes.at(row);
    ShapeFinding finding = shape->finding();
    if (column == FindingsPanel::Comment) {
        finding.comment = text.left(KeptShape::MaxComment);
        if (text.size() > KeptShape::MaxComment) {
            m_interaction.setFinding(shape, finding);
            refreshFindings();
            m_findings->showMessage(tr("A comment holds at most %1 characters; the rest was left out.")
                                        .arg(KeptShape::MaxComment));
            return;
        }
    } else {
        // The same checks as the dialog's, on a dialog that is never shown.
        ObjectParametersDialog check(false, showsFahrenheit(), this);
        check.setValues(m_interaction.parametersOf(shape));
        (column == FindingsPanel::Emissivity ? check.emissivityField() : check.reflectedField())->setText(text);
        if (!check.acceptValues()) {
            const QString why = check.message();
            refreshFindings();
            m_findings->showMessage(why);
            return;
        }
        finding.ownParameters = true;
        finding.parameters = check.parameters();
    }
    m_interaction.setFinding(shape, finding);
    refreshFindings();
}

bool ImageViewer::runParametersDialog(ObjectParametersDialog &dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

void ImageViewer::offerAtmosphere(ObjectParametersDialog &dialog) const
{
    // Only a radiometric photo's formula takes the atmosphere.
    const ImageFileData *data = fileData();
    if (!ObjectCorrection::isRadiometric(data))
        return;
    const CameraConstants &camera = data->radiometric.camera;
    dialog.offerAtmosphere(camera.distanceM, camera.atmosphericC, camera.humidity, camera.windowC,
                           camera.windowTransmission);
}

void ImageViewer::editObjectParameters()
{
    const ImageFileData *data = fileData();
    if (!m_thermal || !data)
        return;
    ObjectParametersDialog dialog(true, showsFahrenheit(), this);
    const KeptPhoto settings = m_interaction.photoSettings();
    offerAtmosphere(dialog);
    dialog.setValues(m_interaction.photoParameters(), settings.ambientC);
    dialog.setConditions(settings.conditions);
    dialog.setResetValues(ObjectCorrection::cameraParameters(data));
    const QPointer<QObject> shown = m_fileObject;
    if (!runParametersDialog(dialog) || !stillShown(shown))
        return;
    data = fileData();
    KeptPhoto after = settings;
    after.ownParameters = !dialog.isReset()
        && (settings.ownParameters || dialog.parameters() != ObjectCorrection::cameraParameters(data));
    after.parameters = dialog.parameters();
    after.ambientC = dialog.ambientC();
    after.conditions = dialog.conditions();
    m_interaction.setPhotoSettings(after);
}

void ImageViewer::editShapeParameters()
{
    ::Shape *shape = m_interaction.selected();
    if (!m_thermal || !shape)
        return;
    ObjectParametersDialog dialog(false, showsFahrenheit(), this);
    offerAtmosphere(dialog);
    dialog.setValues(m_interaction.parametersOf(shape));
    dialog.setResetValues(m_interaction.photoParameters());
    const QPointer<QObject> shown = m_fileObject;
    const QPointer<::Shape> guarded = shape;
    if (!runParametersDialog(dialog) || !stillShown(shown) || !guarded)
        return;
    ShapeFinding finding = shape->finding();
    // OK on the photo's values leaves a shape that follows the photo as it is.
    finding.ownParameters = !dialog.isReset()
        && (finding.ownParameters || dialog.parameters() != m_interaction.photoParameters());
    finding.parameters = dialog.parameters();
    m_interaction.setFinding(shape, finding);
}

void ImageViewer::measureReflectedTemperature()
{
    const ::Shape *shape = m_interaction.selected();
    const ImageFileData *data = fileData();
    if (!m_thermal || !shape || !data)
        return;
    const ObjectParameters photo = m_interaction.photoParameters();
    const double reflectedC = ReflectedTemperature::measuredC(data, photo, ShapeKeeper::keptOf(shape));
    if (!(reflectedC >= ObjectCorrection::MinReflectedC && reflectedC <= ObjectCorrection::MaxReflectedC)) {
        showMessage(false, tr("The shape has no temperature to take as the reflected temperature."));
        return;
    }
    KeptPhoto after = m_interaction.photoSettings();
    after.ownParameters = true;
    after.parameters = photo;
    after.parameters.reflectedC = reflectedC;
    m_interaction.setPhotoSettings(after);
    showMessage(true, tr("The reflected temperature is now %1 %2.")
                          .arg(QLocale().toString(ThermalPicture::inUnit(reflectedC, showsFahrenheit()), 'f', 1),
                               unitText()));
}

void ImageViewer::setReference(bool on)
{
    ::Shape *shape = m_interaction.selected();
    if (!shape)
        return;
    ShapeFinding finding = shape->finding();
    finding.reference = on;
    m_interaction.setFinding(shape, finding);
}
