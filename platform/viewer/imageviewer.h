#ifndef IMAGEVIEWER_H
#define IMAGEVIEWER_H

#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QTransform>

#include "colourpalette.h"
#include "alarms.h"
#include "correctedtemperatures.h"
#include "findingcriteria.h"
#include "iimageviewer.h"
#include "isothermoverlay.h"
#include "shapehost.h"
#include "shapeinteraction.h"
#include "thermalstats.h"
#include "viewzoom.h"

struct ImageFileData;
class AlarmLimitsDialog;
class AnalysisPanels;
class FindingsPanel;
class ObjectParametersDialog;
struct SelParam;
class HistogramPlot;
class NoticePlate;
class NoteDialog;
class SurveyReportDialog;
class ProfilePlot;
class Shape;
class ViewerActions;
class VisualAligner;
class VisualPanel;
class VisualViews;

// The thermal image viewer: shows a photo's thermal picture re-mapped to the
// plate's range, reports the temperature under the cursor and owns the
// measurement shapes drawn on it with their temperature records. It owns
// the parts: the view and zoom, the shape interaction with its undo stack,
// the overlays and the panels.
class ImageViewer : public QFrame, public IImageViewer, private ShapeHost
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelo.ImageViewer" FILE "imageviewer.json")
    Q_INTERFACES(IImageViewer)

public:
    explicit ImageViewer(QWidget *parent = nullptr);
    ~ImageViewer() override;

    QObject *object() override { return this; }
    IImageFile *imageFile() const override;
    void setImageFile(IImageFile *file) override;
    void setTool(int tool) override;
    void setRange(int minV, int maxV) override;
    void removeAllShapes() override;
    QColor shapeColor() const override { return m_shapeColor; }
    void setShapeColor(const QColor &color) override;
    bool selectShape(QObject *shape) override;
    int tool() const override { return m_interaction.tool(); }
    void removeSelectedShape() override;
    QList<QObject *> shapes() const override;
    QPixmap snapshot() override;

    // The shown picture: the thermal picture at the current range, or the
    // file's BMP picture when the photo has no samples.
    QImage picture() const { return m_picture; }
    // The palette the user chose (kept for the next photos and sessions),
    // and the one the photo on show is drawn in: a photo without colours
    // of its own shows iron for Camera.
    ColourPalette::Choice paletteChoice() const { return m_paletteChoice; }
    ColourPalette::Choice shownPalette() const;
    // Where the choice is kept: $XDG_CONFIG_HOME/pyrelle/viewer.json.
    static QString settingsPath();
    // The views of the photo with its visual photo, the alignment by hand and their plate.
    VisualViews *visualViews() const { return m_views; }
    VisualAligner *visualAligner() const { return m_aligner; }
    VisualPanel *visualPanel() const { return m_visualPanel; }
    // True when the shown photo has temperatures, so shapes and read-outs work.
    bool hasTemperatures() const { return m_thermal; }
    QObject *selectedShapeObject() const;
    // The notice on the view while the shapes cannot be kept or the photo's
    // kept file was not read whole; empty when none shows.
    QString notice() const;
    NoticePlate *noticePlate() const { return m_notice; }
    // Where the whole picture is drawn, in widget coordinates (reaching past
    // the view when zoomed); empty without a picture.
    QRect pictureRect() const;
    // The area the picture is shown in, in widget coordinates: the frame's
    // contents above the panels.
    QRect viewArea() const override;
    const ViewZoom &view() const { return m_view; }
    ViewerActions *actions() const { return m_actions; }
    QUndoStack *undoStack() { return m_interaction.undoStack(); }
    FindingsPanel *findingsPanel() const { return m_findings; }
    // What the parameters plate says: the parameters in force where they
    // differ from the camera's, or the selected shape's own; empty else.
    QString parametersText() const;
    // The photo's parameters, ambient and shapes' findings as on show.
    KeptPhoto keptPhoto() const { return m_interaction.keptPhoto(); }
    ProfilePlot *profilePlot() const { return m_profile; }
    HistogramPlot *histogramPlot() const { return m_histogram; }

    // The hottest and coldest pixel of the selected shape, or of the photo
    // when none is selected; in the unit shown.
    ThermalStats::HotCold hotColdSpots() const;
    // What the spots and the histogram describe: the selected shape's name,
    // or "Whole photo".
    QString regionName() const;
    // The isotherm, its thresholds in the unit shown.
    void setIsotherm(bool on, const ThermalStats::Isotherm &isotherm, const QColor &colour);
    ThermalStats::Isotherm isotherm() const;
    // The share of the photo the isotherm marks, as it is shown: "12.4 % above 45.0 ℃".
    QString isothermText() const;
    // The alarms on, a set of Alarms::Kind bits, and their limits.
    int alarms() const { return m_alarms.kinds; }
    Alarms::Limits alarmLimits() const { return m_alarms.limits; }
    // Why the limits kept for the user were not used, as read at start; empty when they were.
    QString alarmLimitsProblem() const { return m_alarmLimitsProblem; }
    // The legend's lines, one an alarm on, thresholds in the unit shown;
    // empty while none is on or the photo has no temperatures.
    QStringList alarmLegend() const;
    // The folder the export dialogs start in: Documents, or the home folder
    // when there is none.
    static QString saveFolder();
    // The temperatures at the plate's handles, in the unit shown: low, high.
    QPair<double, double> rangeTemperatures() const;
    // How far apart the temperatures of neighbouring sample values are, in
    // the unit shown; 0 when the photo has no such levels.
    double levelStep() const;
    // The centre of a picture pixel in widget coordinates; invokable, so
    // that the window's tests can draw through the plug-in boundary.
    Q_INVOKABLE QPoint widgetPoint(const QPoint &pixel) const;
    // The picture pixel under a widget point (may lie outside the picture).
    QPoint pixelAt(const QPoint &widgetPos) const override;

signals:
    void shapeParamUpdate(QObject *shape, SelParam *param);
    void fileUpdated(IImageFile *file);
    void selectedShape(const QObject *shape);
    void cursorInfo(const QPoint &cursor, double temper, const QString &unit);
    void removedShape(const QObject *shape);
    void updateUnit(int unit);
    // The colours of the palette the photo on show is drawn in, by plate
    // index (the hot end first); empty without a photo. Sent whenever they
    // change, so that the plate draws the same.
    void paletteChanged(const QVector<QColor> &colours);

public slots:
    void zoomIn();
    void zoomOut();
    void fitToWindow();
    void actualPixels();
    void setHotColdSpots(bool on);
    void setLineProfile(bool on);
    void setHistogram(bool on);
    void copyPicture();
    void exportTemperatures();
    void exportMeasurements();
    void editIsotherm();
    // Several alarms may be on at once; each stays on from photo to photo.
    void setAlarm(int kind, bool on);
    // New limits, kept as the user's setting for the next session and the exporter.
    void setAlarmLimits(const Alarms::Limits &limits);
    void editAlarmLimits();
    void setFindings(bool on);
    void setDetails(bool on);
    // The photo's parameters and ambient; the selected shape's parameters;
    // the selected shape as the reference or not. Each one undo step.
    void editObjectParameters();
    void editShapeParameters();
    void setReference(bool on);
    // The selected shape's average at ε = 1 becomes the photo's T_r, one step.
    void measureReflectedTemperature();
    // A report of the folder's photos, as the dialog asks, to a PDF file.
    void inspectionReport();
    // The collection the program lists photos from (an IPictora object):
    // the inspection report takes the listed photos of the shown one's folder.
    Q_INVOKABLE void setPhotoCollection(QObject *collection);
    // The photo's kept file of a newer version is put aside and the photo
    // starts with no shapes, editable again.
    void startAfresh();
    // The Note tool in place of the tool chosen before, or that tool back.
    void setNoteTool(bool on);
    // The selected note's text afresh, as the user types it; one step.
    void editSelectedNote();
    // Draws the photo, and the next ones, in choice; the choice is kept.
    void choosePalette(ColourPalette::Choice choice);

protected:
    // Seams around what a test must not open: a save dialog (an empty path
    // when cancelled), a message box, the isotherm dialog (false when
    // cancelled; its choices through setIsotherm).
    virtual QString chooseSaveFile(const QString &title, const QString &suggestedName);
    // chooseSaveFile, refusing (with a message) a name that is a photo's.
    QString askSavePath(const QString &title, const QString &suggestedName);
    virtual void showMessage(bool success, const QString &text);
    virtual bool runIsothermDialog();
    // Runs a parameters dialog set up by the caller; false when cancelled.
    virtual bool runParametersDialog(ObjectParametersDialog &dialog);
    // Runs the report dialog; false when cancelled.
    virtual bool runReportDialog(SurveyReportDialog &dialog);
    // Runs the note dialog; false when cancelled.
    virtual bool runNoteDialog(NoteDialog &dialog);
    // Runs the alarm limits dialog; false when cancelled.
    virtual bool runAlarmLimitsDialog(AlarmLimitsDialog &dialog);

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private slots:
    void slotFileUnitChanged(int unit);

private:
    const ImageFileData *fileData() const;
    // True while photo (the photo object on show when a dialog opened) is
    // still on show; else says that it was closed. Asked after every dialog:
    // a card pulled during a dialog's event loop closes the photo.
    bool stillShown(const QPointer<QObject> &photo);
    void rebuildPicture();
    // The record on show coloured in the shown palette, sharing its arrays.
    ImageFileData colouredData() const;
    // The pictures afresh in the shown palette, at the plate's range.
    void recolour();
    // The Palette submenu for the photo on show, and the plate told.
    void updatePalette();
    // What the shape interaction is given and tells, as its host.
    QWidget *hostWidget() override { return this; }
    IImageFile *measuredPhoto() const override;
    QSize pictureSize() const override { return m_picture.size(); }
    const double *temperatures() const override;
    const double *temperaturesUnder(const ObjectParameters &parameters) const override;
    void temperaturesChanged() override;
    // The values of the selected shape's parameters, else the photo's.
    const double *selectionTemperatures() const;
    void refreshFindings();
    void refreshDetails();
    // Sets the shape's "objectParameters" property: its own parameters where
    // they differ from the photo's, for the one-photo report.
    void noteParameters(QObject *shape) const;
    // The atmosphere fields a set of parameters sets ("d 30.0 m", ...), in order.
    QStringList atmosphereParts(const ObjectParameters &p) const;
    // A radiometric photo's parameters dialogs offer its atmosphere.
    void offerAtmosphere(ObjectParametersDialog &dialog) const;
    void findingEdited(int row, int column, const QString &text);
    QTransform toWidget() const override;
    bool insidePicture(const QPoint &pixel) const override;
    bool zoomed() const override { return !m_view.isFit(); }
    void panView(const QPointF &delta) override;
    void updateCursorShape(const QPoint &widgetPos) override;
    void shapesChanged() override;
    void shapeMeasured(QObject *shape, SelParam *param) override;
    void shapeSelected(const QObject *shape) override;
    void shapeRemoved(const QObject *shape) override;
    void keepingProblem(const QString &reason) override;
    bool askNoteText(QString *text) override;
    // The plate afresh: why the shapes cannot be kept, then how the photo's
    // kept file was read.
    void updateNotice();
    QString readingNotice() const;

    QString unitText() const;
    // True while the temperatures shown are in Fahrenheit.
    bool showsFahrenheit() const;

    void reportCursor(const QPoint &pixel);
    void updateArea();
    void refreshPanels();
    void refreshProfile();
    void refreshHistogram();
    void rebuildIsotherm();
    // The visual photo's alignment: the one in force followed after a
    // change or an undo; a new one kept as one undo step; the mode.
    void followAlignment();
    void chooseAlignment(bool own, const PictureInPicture &pip);
    void setAligning(bool on);
    // The alarms' pixels found again and painted over the picture with the isotherm.
    void rebuildAlarms();
    // Each shape's "alarmShare" property: its share of flagged pixels, for
    // the one-photo report; none while no alarm is on.
    void noteAlarmShares();
    // The legend of the alarms on, in the bottom left corner of area.
    void paintAlarmLegend(QPainter &painter, const QRect &area, const QFont &font) const;
    // The picture as drawn: with the isotherm when it is on.
    const QImage &shownPicture() const;
    QVector<ThermalStats::Span> selectedRegion(bool *none) const;

    void paintOverlay(QPainter &painter, const QTransform &toView, bool marking) const;

    IImageFile *m_file = nullptr;
    QPointer<QObject> m_collection;   // the program's photo listing
    QPointer<QObject> m_fileObject;   // tells when the photo object has gone
    QImage m_picture;
    QImage m_filePicture;             // the thermal picture in the file's own colours
    QImage m_remapped;                // the thermal picture re-mapped to the plate's range
    QImage m_scaled;                  // the visible part of the shown picture, device pixels
    bool m_scaledValid = false;
    ViewZoom m_view;
    bool m_thermal = false;
    int m_minV = 255;
    int m_maxV = 0;

    int m_wheelDelta = 0;             // eighths of a degree not yet made a zoom step

    ShapeInteraction m_interaction;
    ViewerActions *m_actions = nullptr;
    AnalysisPanels *m_panels = nullptr;
    NoticePlate *m_notice = nullptr;
    QString m_keepingProblem;         // why the last change was not kept
    ProfilePlot *m_profile = nullptr;       // the plots in m_panels
    HistogramPlot *m_histogram = nullptr;
    FindingsPanel *m_findings = nullptr;
    mutable CorrectedTemperatures m_corrected;
    FindingCriteria m_criteria = FindingCriteria::forUser();

    bool m_spots = false;
    IsothermOverlay m_isotherm;
    VisualViews *m_views = nullptr;
    VisualAligner *m_aligner = nullptr;
    VisualPanel *m_visualPanel = nullptr;
    Alarms::Choice m_alarms;
    QString m_alarmLimitsProblem;
    QByteArray m_alarmMask;           // one byte a pixel, empty while no alarm is on
    QImage m_alarmPicture;            // the shown picture with the alarms painted in
    KeptPhoto m_alarmBasis;           // the conditions and shapes of their own the mask was found for

    ColourPalette::Choice m_paletteChoice = ColourPalette::Camera;
    QColor m_shapeColor = Qt::red;
    int m_toolBeforeNote = ToolSelect;  // what leaving the Note tool goes back to
    QPoint m_cursorPixel{-1, -1};     // the pixel under the cursor, reported by cursorInfo
    QPoint m_readoutPixel{-1, -1};    // the last pixel reported, kept when the cursor leaves
    QPixmap m_snapshot;
};

#endif // IMAGEVIEWER_H
