#ifndef WIDGET_H
#define WIDGET_H

#include <QColor>
#include <QList>
#include <QLocale>
#include <QMainWindow>
#include <QMessageBox>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QVector>

#include "diplaythumbnailthread.h"
#include "reportcolumn.h"

class QAbstractNativeEventFilter;
class QAction;
class QDialog;
class QActionGroup;
class QFrame;
class QListWidget;
class QListWidgetItem;
class QStackedLayout;
class QTableWidget;
class QTableWidgetItem;
class QTreeView;
class QVariant;

class DiplayThumbnailThread;
class DmmData;
class IDmm;
class IFoldra;
class IGradix;
class IIconara;
class IIconara2;
class IImageFile;
class IImageViewer;
class IMyDmm;
class IPictora;
class IUDisk;
class MessageFeed;
class PhotoListing;
class SelModel;
class SerialDeviceInf;
class SerialRS232VirInf;
struct SelParam;

namespace Ui {
class Widget;
}

// The program's main window: where the plug-ins meet. It binds them at
// construction, places their widgets and wires their signals together.
class Widget : public QMainWindow
{
    Q_OBJECT

public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

    // onDrive: path is a removable drive, whose links that lead off it are
    // not followed.
    void openFolder(const QString &path, bool thisFolderOnly, bool onDrive = false);
    // True from openFolder until both listers hold the folder's photos, and
    // while the listers are emptied after the listed drive has gone.
    bool isListingPhotos() const;
    void readOptions();
    void writeOptions();
    void setShapeColor(const QColor &color);
    bool loadPlugins();
    void stopThumbnailThread();

signals:
    void updateDowndPos(int total, int pos);
    // A listing is done: both listers hold the collection's photos, and
    // after openFolder the thumbnail loader has started.
    void photosListed();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // Side effects that tests observe instead of triggering.
    virtual int showMessage(QMessageBox::Icon icon, const QString &text);
    virtual QString chooseFolder(const QString &start);
    virtual QColor chooseColor(const QColor &start);
    virtual QString chooseExportFile(const QString &start);
    virtual void openDocument(const QString &path);
    virtual void popupMenu(QAction *action, const QPoint &globalPos);
    virtual int execDialog(QDialog *dialog);
    // Lays the icon list out anew around a row whose picture changed.
    virtual void relayoutIconRow(int row);

private slots:
    void slotAction();
    void slotDmmOpened();
    void slotDmmClosed();
    void slotUSBRefreshed();
    void on_actionManual_triggered();
    void on_actionClearMsg_triggered();
    void on_actRemoveShape_triggered();
    void on_actionExport_triggered();
    void on_actView_triggered();
    void on_actView2_triggered();
    void on_cbUnit_currentIndexChanged(int index);
    void slotLstDriverItemClicked(QListWidgetItem *item);
    void slotMessage(QString msg);
    void slotIconaraItemDoubleClicked(QListWidgetItem *item);
    void slotDmmDisplay(const DmmData *data);
    void slotDisksFresh(int count);
    void slotActGroupToggled(bool b);
    void slotActImageViewerToggled(bool b);
    void slotFoldraDirChanged(QString dir);
    void slotGradixRangeChanged(int minV, int maxV);
    void slotImageViewerShapeParamUpdate(QObject *shape, SelParam *param);
    void slotImageViewerFileUpdated(IImageFile *file);
    void slotImageViewerSelectedShape(const QObject *shape);
    void slotTblImageSelsClicked(QModelIndex index);
    void slotImageViewerCursorInfo(const QPoint &cursor, double temper, const QString &unit);
    void slotImageViewerRemovedShape(const QObject *shape);
    void slotActShowModeTriggered(bool b);
    void slotIconaraCurrentRowChanged(int row);
    void slotIconara2CurrentRowChanged(QModelIndex current, QModelIndex previous);
    void slotIconara2ItemDoubleClicked(QTableWidgetItem *item);
    void slotUpdateUnit(int unit);
    void slotLister2AddLabel(int row);
    void slotRefreshLister1(int row);
    void slotPictureReady(int view, int row, IImageFile *file, QImage picture);

protected:
    Ui::Widget *ui;

    QString language;
    QColor shapeColor;
    QString preDir;
    QString preExportDir;

    IDmm *dmm = nullptr;
    IMyDmm *myDmm = nullptr;
    SerialDeviceInf *serialDevice = nullptr;
    SerialRS232VirInf *serialVirtual = nullptr;
    IPictora *pictora = nullptr;
    IImageViewer *viewer = nullptr;
    QFrame *viewerWidget = nullptr;
    IIconara *iconara = nullptr;
    QListWidget *iconaraWidget = nullptr;
    IUDisk *uDisk = nullptr;
    QAbstractNativeEventFilter *uDiskFilter = nullptr;
    IFoldra *foldra = nullptr;
    QTreeView *foldraWidget = nullptr;
    IGradix *gradix = nullptr;
    QFrame *gradixWidget = nullptr;
    IIconara2 *iconara2 = nullptr;
    QTableWidget *iconara2Widget = nullptr;

    QStackedLayout *sourceStack = nullptr;
    QStackedLayout *listerStack = nullptr;
    QListWidget *driveList = nullptr;

    QAction *actRemovable = nullptr;
    QAction *actDirectory = nullptr;
    QAction *actSelect = nullptr;
    QAction *actDot = nullptr;
    QAction *actLine = nullptr;
    QAction *actRectangle = nullptr;
    QAction *actCircle = nullptr;
    QAction *actPalette = nullptr;
    QAction *actErase = nullptr;
    QAction *actRemoveAll = nullptr;
    QActionGroup *sourceGroup = nullptr;
    QActionGroup *toolGroup = nullptr;

    SelModel *selModel = nullptr;
    bool removingShapeRow = false;   // a row going: the table's own choice of a new current row is not the user's
    QList<ReportColumn> reportColumns;
    IImageFile *currentFile = nullptr;
    int folderSource = 0;
    QString listedDrive;   // the drive whose photos are listed, empty for none
    QString listedFolder;  // the folder whose photos are listed, empty for none
    QLocale locale;
    DiplayThumbnailThread *thumbnailThread = nullptr;
    MessageFeed *messageFeed = nullptr;   // the device's messages into listWidget

    // Connects a loader's signals to the lister slots, with the loader as
    // their context: what it has queued and not yet delivered goes with it.
    void connectLoader(DiplayThumbnailThread *loader);

private:
    void buildLayout();
    void setUpInfoTable();
    void connectAll();
    void startThumbnailThread();
    void collectThumbnailWork();
    // Lists path in both listers, the loader started afterwards or not.
    void startListing(const QString &path, bool thisFolderOnly, bool onDrive, bool withLoader);
    // Empties the collection and both listers, in place of any listing.
    void listNoPhotos();
    void endListing();
    void slotPartListed();
    void slotPhotosListed();
    bool cameraPortPresent() const;
    // The photo a lister row carries, when it belongs to the collection listed now.
    IImageFile *listedPhoto(const QVariant &value) const;
    void openPhoto(IImageFile *file);
    void updateImageInfo();
    void setInfo(int row, const QString &text);

    QList<QPointer<QObject>> pluginRoots;
    // Loaders still reading when their stop timed out; each deletes itself
    // once it has finished, and the window deletes those that have.
    QList<QPointer<DiplayThumbnailThread>> strayLoaders;
    bool optionsRead = false;
    bool listingFolder = false;   // a listing is at work (the busy cursor is set)
    PhotoListing *photoListing = nullptr;
    bool loaderAfterListing = true;   // the thumbnail loader starts when the listing ends
    // The thumbnail loader's work, gathered from the listers' rows as they are filled.
    QVector<DiplayThumbnailThread::IconWork> iconWork;
    QVector<DiplayThumbnailThread::TableWork> tableWork;

protected:
    // False when a connection by signature found no such signal or slot.
    bool allConnected = true;
};

#endif // WIDGET_H
