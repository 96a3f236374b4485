#include "widget.h"
#include "ui_widget.h"

#include "atomicfile.h"
#include "outputcheck.h"
#include "infogrid.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPluginLoader>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QXmlStreamWriter>

#include "blankheaderview.h"
#include "diplaythumbnailthread.h"
#include "dlgabout.h"
#include "dlgsettings.h"
#include "idmm.h"
#include "ifoldra.h"
#include "igradix.h"
#include "iiconara.h"
#include "iiconara2.h"
#include "iimagefile.h"
#include "iimageviewer.h"
#include "imagefiledata.h"
#include "itemroles.h"
#include "messagefeed.h"
#include "imydmm.h"
#include "ipictora.h"
#include "photolisting.h"
#include "listerpicture.h"
#include "reportwriter.h"
#include "shapestore.h"
#include "iudisk.h"
#include "selmodel.h"
#include "selparam.h"
#include "serialdeviceinf.h"
#include "serialrs232virinf.h"
#include "startup.h"

Widget::Widget(QWidget *parent)
    : QMainWindow(parent), ui(new Ui::Widget), shapeColor(Qt::red)
{
    ui->setupUi(this);
    messageFeed = new MessageFeed(ui->listWidget, this);
    setWindowIcon(QIcon(QStringLiteral(":image/app2.ico")));

    if (!loadPlugins()) {
        // Nothing else may touch the plug-ins: the program ends as soon as
        // its event loop starts.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return;
    }

    selModel = new SelModel();
    reportColumns = {{tr("Name"), 2}, {tr("Type"), 3}, {tr("High"), 3}, {tr("Low"), 2}, {tr("Avg"), 2}};
    if (uDiskFilter)
        qApp->installNativeEventFilter(uDiskFilter);
    iconaraWidget->setObjectName(QStringLiteral("Lister"));
    if (iconara2Widget)
        iconara2Widget->setObjectName(QStringLiteral("Lister2"));

    buildLayout();
    setWindowTitle(QStringLiteral("%1 v%2").arg(Startup::appTitle(), Startup::appVersion()));
    photoListing = new PhotoListing(pictora, iconara, iconara2, this);
    connect(photoListing, &PhotoListing::partListed, this, &Widget::slotPartListed);
    connect(photoListing, &PhotoListing::listed, this, &Widget::slotPhotosListed);
    connectAll();
    uDisk->start();
}

Widget::~Widget()
{
    if (photoListing)
        photoListing->abandon();
    endListing();
    stopThumbnailThread();
    // A stray loader that has finished meanwhile waits only for an event
    // loop that will not come; one still reading is left to the process end.
    for (const QPointer<DiplayThumbnailThread> &loader : qAsConst(strayLoaders)) {
        if (loader && loader->isFinished())
            delete loader.data();
    }
    if (dmm)
        dmm->close();
    delete ui;
    delete selModel;
    delete driveList;
    // Plug-in widgets that never found a place in the window would otherwise
    // be destroyed when the libraries are released, after the application.
    for (const QPointer<QObject> &root : qAsConst(pluginRoots)) {
        if (root && root->isWidgetType() && !root->parent())
            delete root.data();
    }
}

bool Widget::loadPlugins()
{
    QDir dir(Startup::programFolder());
    dir.cd(QStringLiteral("Lib"));
    const QFileInfoList entries = dir.entryInfoList(QDir::NoFilter, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (!entry.isFile() || entry.suffix().toLower() != QLatin1String("so"))
            continue;
        QPluginLoader *loader = new QPluginLoader(path);
        QObject *instance = loader->instance();
        // The library stays loaded and its root instance alive.
        delete loader;
        if (!instance)
            continue;
        pluginRoots.append(instance);

        if (auto *p = qobject_cast<SerialDeviceInf *>(instance))
            serialDevice = p;
        if (auto *p = qobject_cast<SerialRS232VirInf *>(instance))
            serialVirtual = p;
        if (auto *p = qobject_cast<IDmm *>(instance))
            dmm = p;
        if (auto *p = qobject_cast<IMyDmm *>(instance))
            myDmm = p;
        if (auto *p = qobject_cast<IPictora *>(instance))
            pictora = p;
        if (auto *p = qobject_cast<IImageViewer *>(instance)) {
            viewer = p;
            viewerWidget = qobject_cast<QFrame *>(p->object());
        }
        if (auto *p = qobject_cast<IIconara *>(instance)) {
            iconara = p;
            iconaraWidget = qobject_cast<QListWidget *>(p->object());
        }
        if (auto *p = qobject_cast<IUDisk *>(instance)) {
            uDisk = p;
            uDiskFilter = p->nativeEventFilter();
        }
        if (auto *p = qobject_cast<IFoldra *>(instance)) {
            foldra = p;
            foldraWidget = qobject_cast<QTreeView *>(p->object());
        }
        if (auto *p = qobject_cast<IGradix *>(instance)) {
            gradix = p;
            gradixWidget = qobject_cast<QFrame *>(p->object());
        }
        if (auto *p = qobject_cast<IIconara2 *>(instance)) {
            iconara2 = p;
            iconara2Widget = qobject_cast<QTableWidget *>(p->object());
        }
    }
    return serialDevice && serialVirtual && dmm && myDmm && pictora && viewer && iconaraWidget
        && uDisk && foldra && gradix && iconara2;
}

void Widget::readOptions()
{
    for (const auto &value : Startup::readOptionValues()) {
        const QString &element = value.first;
        const QString &text = value.second;
        if (element == QLatin1String("State")) {
            restoreState(QByteArray::fromHex(text.toLatin1()), 0);
        } else if (element == QLatin1String("Language")) {
            language = text;
        } else if (element == QLatin1String("ShapeColor")) {
            QColor color;
            color.setNamedColor(text);
            setShapeColor(color);
        } else if (element == QLatin1String("PreDir")) {
            preDir = text;
        } else if (element == QLatin1String("PreExportDir")) {
            preExportDir = text;
        }
    }
}

void Widget::writeOptions()
{
    // Written aside and renamed over the old file, so a crash or a full disk
    // never leaves a truncated options file behind.
    const QString path = Startup::optionsPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    AtomicFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        showMessage(QMessageBox::Warning, tr("Can not open file."));
        return;
    }
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("options"));
    xml.writeTextElement(QStringLiteral("Geometry"), QString::fromLatin1(saveGeometry().toHex()));
    xml.writeTextElement(QStringLiteral("State"), QString::fromLatin1(saveState(0).toHex()));
    xml.writeTextElement(QStringLiteral("Language"), language);
    xml.writeTextElement(QStringLiteral("ShapeColor"), shapeColor.name());
    xml.writeTextElement(QStringLiteral("PreDir"), preDir);
    xml.writeTextElement(QStringLiteral("PreExportDir"), preExportDir);
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError() || !file.commit())
        showMessage(QMessageBox::Warning, tr("Can not open file."));
}

void Widget::setShapeColor(const QColor &color)
{
    shapeColor = color;
    QPixmap pixmap(QStringLiteral(":image/palette.png"));
    const QBitmap mask = pixmap.createMaskFromColor(Qt::black, Qt::MaskOutColor);
    pixmap.fill(color);
    pixmap.setMask(mask);
    if (actPalette)
        actPalette->setIcon(QIcon(pixmap));
}

void Widget::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Read once: a restore after minimising must not undo what the user
    // chose since the start.
    if (!optionsRead) {
        optionsRead = true;
        readOptions();
    }
    setWindowState(windowState() | Qt::WindowMaximized);
}

void Widget::closeEvent(QCloseEvent *event)
{
    if (photoListing)
        photoListing->abandon();
    endListing();
    stopThumbnailThread();
    if (dmm)
        dmm->close();
    writeOptions();
    QMainWindow::closeEvent(event);
}

bool Widget::eventFilter(QObject *object, QEvent *event)
{
    // Escape in the shape table lets go of the selected shape, as in the
    // viewer: the spots and panels go back to the whole photo.
    if (event->type() == QEvent::KeyPress && object == ui->tblImageSels
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && !static_cast<QKeyEvent *>(event)->modifiers()) {
        ui->tblImageSels->selectionModel()->clear();
        viewer->selectShape(nullptr);
        return true;
    }
    if (event->type() == QEvent::ContextMenu) {
        const QPoint globalPos = static_cast<QContextMenuEvent *>(event)->globalPos();
        const QString name = object->objectName();
        if (name == QLatin1String("tblImageSels")) {
            popupMenu(ui->actRemoveShape, globalPos);
        } else if (name == QLatin1String("Lister")) {
            if (!pictora->files().isEmpty())
                popupMenu(ui->actView, globalPos);
        } else if (name == QLatin1String("Lister2")) {
            if (!pictora->files().isEmpty())
                popupMenu(ui->actView2, globalPos);
        } else if (object == ui->mainToolBar) {
            return true;
        }
    }
    return QMainWindow::eventFilter(object, event);
}

int Widget::showMessage(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, QString(), text, QMessageBox::Ok, this);
    return box.exec();
}

QString Widget::chooseFolder(const QString &start)
{
    return QFileDialog::getExistingDirectory(this, QString(), start, QFileDialog::ShowDirsOnly);
}

QColor Widget::chooseColor(const QColor &start)
{
    return QColorDialog::getColor(start, this, QString());
}

QString Widget::chooseExportFile(const QString &start)
{
    return QFileDialog::getSaveFileName(this, QString(), start, QStringLiteral("PDF file(*.pdf)"));
}

void Widget::openDocument(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void Widget::popupMenu(QAction *action, const QPoint &globalPos)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(action);
    menu->exec(globalPos);
}

int Widget::execDialog(QDialog *dialog)
{
    return dialog->exec();
}

namespace {

// The viewer tool number a shape-tool action carries.
const char ToolNumberKey[] = "toolNumber";

int toolNumber(const QAction *action)
{
    bool ok = false;
    const int tool = action->property(ToolNumberKey).toInt(&ok);
    return ok ? tool : -1;
}

QWidget *expandingSpacer()
{
    auto *spacer = new QWidget();
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return spacer;
}

IImageFile *photoOf(const QVariant &value)
{
    return reinterpret_cast<IImageFile *>(value.value<quintptr>());
}

} // namespace

void Widget::buildLayout()
{
    setStyleSheet(QStringLiteral(
        "Widget{background-color:rgb(172,172,172)}QFrame#widgetDir{background-color:rgb(192,192,192)}"
        "QWidget#widgetFile{background-color:rgb(192,192,192)}QTabBar::tab{color:rgb(255,0,0);font-weight:bold}"));

    driveList = new QListWidget();

    actRemovable = new QAction(QIcon(QStringLiteral(":/image/SDCard.png")), tr("Removable"), this);
    actDirectory = new QAction(QIcon(QStringLiteral(":/image/dir.png")), tr("Directory"), this);
    actSelect = new QAction(QIcon(QStringLiteral(":/image/cursor.png")), tr("Select"), this);
    actDot = new QAction(QIcon(QStringLiteral(":/image/dot.png")), tr("Dot"), this);
    actLine = new QAction(QIcon(QStringLiteral(":/image/line.png")), tr("Line"), this);
    actRectangle = new QAction(QIcon(QStringLiteral(":/image/rectangle.png")), tr("Rectangle"), this);
    actCircle = new QAction(QIcon(QStringLiteral(":/image/circle.png")), tr("Circle"), this);
    actPalette = new QAction(QIcon(QStringLiteral(":/image/palette.png")), tr("Palette"), this);
    actErase = new QAction(QIcon(QStringLiteral(":/image/eraser.png")), tr("Remove"), this);
    actRemoveAll = new QAction(QIcon(QStringLiteral(":/image/deleteAll.png")), tr("Remove All"), this);

    sourceGroup = new QActionGroup(this);
    sourceGroup->setExclusive(true);
    actRemovable->setData(0);
    actDirectory->setData(1);
    sourceGroup->addAction(actRemovable);
    sourceGroup->addAction(actDirectory);

    toolGroup = new QActionGroup(this);
    toolGroup->setExclusive(true);
    const QList<QAction *> tools = {actSelect, actDot, actLine, actRectangle, actCircle};
    for (int i = 0; i < tools.size(); ++i) {
        tools[i]->setCheckable(true);
        tools[i]->setProperty(ToolNumberKey, i);
        toolGroup->addAction(tools[i]);
    }
    actErase->setProperty(ToolNumberKey, 5);
    actDot->setChecked(true);

    QToolBar *viewerBar = ui->toolBarImageViewer;
    viewerBar->addWidget(expandingSpacer());
    viewerBar->addActions({actSelect, actDot, actLine, actRectangle, actCircle, actPalette, actErase, actRemoveAll});
    viewerBar->addSeparator();
    viewerBar->addAction(ui->actionExport);
    viewerBar->addWidget(expandingSpacer());
    viewerBar->hide();

    iconaraWidget->setFrameShape(QFrame::NoFrame);
    ui->actionConnect->setEnabled(cameraPortPresent());

    ui->tabWidget->setStyleSheet(QStringLiteral("QTabBar::tab{min-width:330px}"));
    ui->tabWidget->setTabText(0, tr("Photos"));
    ui->tabWidget->setTabIcon(0, QIcon(QStringLiteral(":/image/list.png")));
    ui->tabWidget->setTabText(1, tr("Viewer"));
    ui->tabWidget->setTabIcon(1, QIcon(QStringLiteral(":/image/image.png")));
    ui->tabWidget->setCurrentIndex(0);
    ui->listWidget->hide();

    if (viewerWidget)
        ui->layImageViewer->addWidget(viewerWidget, 1, 0);

    ui->toolBarGroup->setIconSize(QSize(32, 16));
    ui->toolBarGroup->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ui->toolBarGroup->addAction(actRemovable);
    ui->toolBarGroup->addAction(actDirectory);

    sourceStack = new QStackedLayout(ui->widget_3);
    sourceStack->setContentsMargins(0, 0, 0, 0);
    sourceStack->setSpacing(0);
    auto *drivePage = new QWidget();
    auto *driveLayout = new QVBoxLayout(drivePage);
    driveLayout->setContentsMargins(0, 0, 0, 0);
    driveLayout->setSpacing(0);
    driveLayout->addWidget(driveList);
    auto *treePage = new QWidget();
    auto *treeLayout = new QVBoxLayout(treePage);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->setSpacing(0);
    if (foldraWidget)
        treeLayout->addWidget(foldraWidget);
    sourceStack->addWidget(drivePage);
    sourceStack->addWidget(treePage);
    sourceStack->setCurrentIndex(0);

    listerStack = new QStackedLayout();
    listerStack->setContentsMargins(0, 0, 0, 0);
    listerStack->setSpacing(0);
    ui->layIconara->addLayout(listerStack);

    if (gradixWidget) {
        gradixWidget->setFrameShape(QFrame::Box);
        gradixWidget->setFrameShadow(QFrame::Sunken);
        ui->gridLayout_4->addWidget(gradixWidget, 0, 0);
    }
    ui->frameImageInfo->hide();
    setUpInfoTable();

    QTableView *sels = ui->tblImageSels;
    // Rows carry no labels; measured as such, thousands of rows list quickly.
    auto *rows = new BlankHeaderView(Qt::Vertical, sels);
    rows->setSectionsClickable(true);   // as a table's own row header: a click selects the row
    rows->setHighlightSections(true);
    sels->setVerticalHeader(rows);
    sels->setModel(selModel);
    sels->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    sels->horizontalHeader()->setSectionsClickable(false);
    // The header measures its contents again only when the view is laid out
    // anew; added and re-read rows ("Rechteck" after "Punkt") must ask for it.
    // Once the changes are done: measuring up to a thousand rows for each of
    // 2,000 shapes a photo brings back froze the window.
    auto *fitColumns = new QTimer(this);
    fitColumns->setSingleShot(true);
    fitColumns->setInterval(0);
    connect(fitColumns, &QTimer::timeout, sels,
            [sels] { sels->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents); });
    const auto fitLater = [fitColumns] { fitColumns->start(); };
    connect(selModel, &QAbstractItemModel::rowsInserted, sels, fitLater);
    connect(selModel, &QAbstractItemModel::modelReset, sels, fitLater);
    connect(selModel, &QAbstractItemModel::dataChanged, sels, fitLater);
    sels->setSelectionBehavior(QAbstractItemView::SelectRows);
    sels->setSelectionMode(QAbstractItemView::SingleSelection);
    sels->setFrameShape(QFrame::NoFrame);

    ui->actImageShowIcon->setData(0);
    ui->actImageShowList->setData(1);
    ui->toolBarListerMode->addWidget(expandingSpacer());
    ui->toolBarListerMode->addAction(ui->actImageShowIcon);
    ui->toolBarListerMode->addAction(ui->actImageShowList);
    listerStack->addWidget(iconaraWidget);
    if (iconara2Widget)
        listerStack->addWidget(iconara2Widget);
    listerStack->setCurrentIndex(0);

    ui->mainToolBar->addWidget(expandingSpacer());
    ui->mainToolBar->addAction(ui->actionManual);
    ui->mainToolBar->addAction(ui->actionClose);

    ui->tblImageSels->installEventFilter(this);
    // The viewer's keys on its shapes (Undo, Redo, Delete) work while the
    // shape table has the focus too: a click on a row leaves it there.
    if (viewerWidget) {
        for (QAction *action : viewerWidget->actions()) {
            if (action->property("shapeKeys").toBool())
                ui->tblImageSels->addAction(action);
        }
    }
    iconaraWidget->installEventFilter(this);
    if (iconara2Widget)
        iconara2Widget->installEventFilter(this);
    ui->mainToolBar->installEventFilter(this);

    ui->widgetHeader->hide();
    ui->tblImageInfo->setRowHidden(2, true);
    ui->tblImageInfo->setRowHidden(3, true);
}

void Widget::setUpInfoTable()
{
    QTableWidget *table = ui->tblImageInfo;
    table->setRowCount(14);
    table->setColumnCount(2);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionsClickable(false);
    table->verticalHeader()->setSectionsClickable(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setFocusPolicy(Qt::NoFocus);
    table->setFrameShape(QFrame::NoFrame);

    const QStringList labels = {tr("File name"), tr("Model"), tr("Version"), tr("ID"),
                                tr("File size"), tr("Date/Time"), tr("Emissivity"),
                                tr("Dimensions"), tr("Resolution"), tr("Unit"),
                                tr("Center temperature"), tr("High temperature"),
                                tr("Low temperature"), tr("Average temperature")};
    for (int row = 0; row < labels.size(); ++row) {
        auto *label = new QTableWidgetItem(QStringLiteral("%1: ").arg(labels.at(row)));
        label->setTextAlignment(Qt::AlignRight | Qt::AlignBottom);
        auto *value = new QTableWidgetItem();
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        value->setTextAlignment(Qt::AlignRight | Qt::AlignBottom);
        table->setItem(row, 0, label);
        table->setItem(row, 1, value);
    }
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
}

void Widget::connectAll()
{
    QObject *dmmObject = dmm->object();
    allConnected &= bool(connect(dmmObject, SIGNAL(opened()), this, SLOT(slotDmmOpened())));
    allConnected &= bool(connect(dmmObject, SIGNAL(closed()), this, SLOT(slotDmmClosed())));
    allConnected &= bool(connect(dmmObject, SIGNAL(message(QString)), this, SLOT(slotMessage(QString))));
    allConnected &= bool(connect(dmmObject, SIGNAL(display(const DmmData *)), this,
                                 SLOT(slotDmmDisplay(const DmmData*))));
    allConnected &= bool(connect(serialDevice->usbNotifier(), SIGNAL(usbRefreshed()), this,
                                 SLOT(slotUSBRefreshed())));
    connect(driveList, &QListWidget::itemClicked, this, &Widget::slotLstDriverItemClicked);
    for (QAction *action : {ui->actionConnect, ui->actionDisconnect, ui->actionOption, ui->actionClose,
                            ui->actionAbout})
        connect(action, &QAction::triggered, this, &Widget::slotAction);
    connect(actRemovable, &QAction::triggered, this, &Widget::slotActGroupToggled);
    connect(actDirectory, &QAction::triggered, this, &Widget::slotActGroupToggled);
    connect(ui->actImageShowIcon, &QAction::triggered, this, &Widget::slotActShowModeTriggered);
    connect(ui->actImageShowList, &QAction::triggered, this, &Widget::slotActShowModeTriggered);
    for (QAction *action : {actSelect, actDot, actLine, actRectangle, actCircle})
        connect(action, &QAction::toggled, this, &Widget::slotActImageViewerToggled);
    for (QAction *action : {actErase, actRemoveAll, actPalette})
        connect(action, &QAction::triggered, this, &Widget::slotActImageViewerToggled);
    connect(iconaraWidget, &QListWidget::itemDoubleClicked, this, &Widget::slotIconaraItemDoubleClicked);
    connect(iconaraWidget, &QListWidget::currentRowChanged, this, &Widget::slotIconaraCurrentRowChanged);
    if (iconara2Widget) {
        connect(iconara2Widget->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                &Widget::slotIconara2CurrentRowChanged);
        connect(iconara2Widget, &QTableWidget::itemDoubleClicked, this, &Widget::slotIconara2ItemDoubleClicked);
    }
    allConnected &= bool(connect(uDisk->object(), SIGNAL(disksFresh(int)), this, SLOT(slotDisksFresh(int))));
    allConnected &= bool(connect(foldra->object(), SIGNAL(dirChanged(QString)), this,
                                 SLOT(slotFoldraDirChanged(QString))));
    allConnected &= bool(connect(gradix->object(), SIGNAL(rangeChanged(int,int)), this,
                                 SLOT(slotGradixRangeChanged(int,int))));
    QObject *viewerObject = viewer->object();
    allConnected &= bool(connect(viewerObject, SIGNAL(shapeParamUpdate(QObject*, SelParam *)), this,
                                 SLOT(slotImageViewerShapeParamUpdate(QObject*,SelParam *))));
    allConnected &= bool(connect(viewerObject, SIGNAL(fileUpdated(IImageFile *)), this,
                                 SLOT(slotImageViewerFileUpdated(IImageFile *))));
    allConnected &= bool(connect(viewerObject, SIGNAL(selectedShape(const QObject *)), this,
                                 SLOT(slotImageViewerSelectedShape(const QObject *))));
    allConnected &= bool(connect(viewerObject, SIGNAL(cursorInfo(const QPoint &,double,const QString&)), this,
                                 SLOT(slotImageViewerCursorInfo(const QPoint &,double,const QString&))));
    allConnected &= bool(connect(viewerObject, SIGNAL(removedShape(const QObject *)), this,
                                 SLOT(slotImageViewerRemovedShape(const QObject *))));
    allConnected &= bool(connect(viewerObject, SIGNAL(updateUnit(int)), this, SLOT(slotUpdateUnit(int))));
    // The plate draws the photo in the viewer's palette, where both know of one.
    const QByteArray paletteSignal = QMetaObject::normalizedSignature("paletteChanged(QVector<QColor>)");
    const QByteArray paletteSlot = QMetaObject::normalizedSignature("slotPaletteChanged(QVector<QColor>)");
    if (viewerObject->metaObject()->indexOfSignal(paletteSignal) >= 0
        && gradix->object()->metaObject()->indexOfSlot(paletteSlot) >= 0)
        connect(viewerObject, SIGNAL(paletteChanged(QVector<QColor>)), gradix->object(),
                SLOT(slotPaletteChanged(QVector<QColor>)));
    connect(ui->tblImageSels, &QTableView::clicked, this, &Widget::slotTblImageSelsClicked);
    // The row the table marks is the shape Remove acts on, however it became
    // current: a right click on a row, the arrow keys, a row gone.
    connect(ui->tblImageSels->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!removingShapeRow)
                    slotTblImageSelsClicked(current);
            });
}


// ---- Folders, listers and tools ----------------------------------------------

void Widget::openFolder(const QString &path, bool thisFolderOnly, bool onDrive)
{
    selModel->clearShapes();
    listedDrive = onDrive ? path : QString();
    listedFolder = path;
    if (onDrive)
        folderSource = 0;
    ui->tabWidget->setCurrentWidget(ui->tabLister);
    startListing(path, thisFolderOnly, onDrive, true);
}

void Widget::startListing(const QString &path, bool thisFolderOnly, bool onDrive, bool withLoader)
{
    // The folder is walked on a thread of its own and listed a part per pass
    // of the event loop, so the window answers all along, also on a survey's
    // folder of tens of thousands of photos. A drive or folder asked for
    // meanwhile replaces this listing: the photos shown always belong to the
    // one asked for last.
    if (!listingFolder)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    listingFolder = true;
    loaderAfterListing = withLoader;
    stopThumbnailThread();
    // The viewer and the plate let go of the old photo before the listers
    // show the new collection.
    viewer->setImageFile(nullptr);
    gradix->setImageFile(nullptr);
    iconWork.clear();
    tableWork.clear();
    ui->statusBar->clearMessage();
    // What is on a drive is outside input: its links that lead off it are
    // not followed. A folder chosen here follows them all.
    photoListing->start(path, thisFolderOnly, onDrive);
}

bool Widget::isListingPhotos() const
{
    return listingFolder;
}

void Widget::slotPartListed()
{
    // Rows from before are not the loader's work.
    if (!photoListing->isReplacing())
        collectThumbnailWork();
}

void Widget::slotPhotosListed()
{
    // The viewer's inspection report takes the photos listed here.
    QMetaObject::invokeMethod(viewer->object(), "setPhotoCollection", Q_ARG(QObject *, pictora->object()));
    // Photos left out of the lists are said so, until the next listing.
    const QString unreadable = photoListing->unreadableNotice();
    if (unreadable.isEmpty())
        ui->statusBar->clearMessage();
    else
        ui->statusBar->showMessage(unreadable);
    endListing();
    if (loaderAfterListing)
        startThumbnailThread();
    emit photosListed();
}

void Widget::endListing()
{
    if (!listingFolder)
        return;
    listingFolder = false;
    QApplication::restoreOverrideCursor();
}

void Widget::listNoPhotos()
{
    // A card of tens of thousands of photos is emptied a part at a time too;
    // the shape table stays, and no loader follows.
    startListing(QString(), false, false, false);
}

void Widget::slotActGroupToggled(bool)
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action || action->data().toInt() != 1)
        return;
    const QString folder = chooseFolder(preDir);
    if (folder.isEmpty())
        return;
    openFolder(folder, true);
    folderSource = 1;
    preDir = folder;
}

void Widget::slotFoldraDirChanged(QString dir)
{
    openFolder(dir, true);
}

void Widget::slotActShowModeTriggered(bool)
{
    if (auto *action = qobject_cast<QAction *>(sender()))
        listerStack->setCurrentIndex(action->data().toInt());
}

void Widget::slotActImageViewerToggled(bool b)
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    if (action == actRemoveAll) {
        selModel->clearShapes();
        viewer->removeAllShapes();
    } else if (action == actPalette) {
        const QColor color = chooseColor(viewer->shapeColor());
        if (color.isValid()) {
            viewer->setShapeColor(color);
            setShapeColor(color);
        }
    } else if (action == actErase) {
        viewer->removeSelectedShape();
    } else if (b) {
        viewer->setTool(toolNumber(action));
    }
}

void Widget::on_actView_triggered()
{
    QListWidgetItem *item = iconaraWidget->currentItem();
    if (!iconaraWidget->currentIndex().isValid() || !item)
        return;
    openPhoto(listedPhoto(item->data(PhotoFileRole)));
}

void Widget::on_actView2_triggered()
{
    // A table lister whose widget is no table has no rows to open.
    if (!iconara2Widget)
        return;
    const QModelIndex current = iconara2Widget->currentIndex();
    if (!current.isValid())
        return;
    QTableWidgetItem *item = iconara2Widget->item(current.row(), 1);
    openPhoto(item ? listedPhoto(item->data(PhotoFileRole)) : nullptr);
}

void Widget::on_actionManual_triggered()
{
    openDocument(Startup::programFile(QStringLiteral("Software User Manual.pdf")));
}

void Widget::on_actionClearMsg_triggered()
{
    messageFeed->clear();
}

// ---- Opening photos and the thumbnail loader -------------------------------

IImageFile *Widget::listedPhoto(const QVariant &value) const
{
    // While a listing replaces the rows, a row may still carry a photo of an
    // earlier collection that is no longer kept: only listed photos count.
    IImageFile *file = photoOf(value);
    return file && pictora->files().contains(file) ? file : nullptr;
}

void Widget::openPhoto(IImageFile *file)
{
    if (!file || !file->load())
        return;
    selModel->clearShapes();
    viewer->setImageFile(file);
    gradix->setImageFile(file);
    actDot->setChecked(true);
    ui->tabWidget->setCurrentIndex(1);
}

void Widget::slotIconaraItemDoubleClicked(QListWidgetItem *item)
{
    if (item)
        openPhoto(listedPhoto(item->data(PhotoFileRole)));
}

void Widget::slotIconara2ItemDoubleClicked(QTableWidgetItem *item)
{
    if (!item || !iconara2Widget)
        return;
    QTableWidgetItem *nameItem = iconara2Widget->item(item->row(), 1);
    if (nameItem)
        openPhoto(listedPhoto(nameItem->data(PhotoFileRole)));
}

void Widget::collectThumbnailWork()
{
    // Called after each part of a listing, so the loader's lists grow with
    // the listers instead of being gathered in one long pass at the end.
    const int iconRows = iconaraWidget->count();
    iconWork.reserve(iconRows);
    for (int row = iconWork.size(); row < iconRows; ++row) {
        const QListWidgetItem *item = iconaraWidget->item(row);
        DiplayThumbnailThread::IconWork work;
        work.file = photoOf(item->data(PhotoFileRole));
        if (work.file)
            work.path = work.file->fileInfo().absoluteFilePath();
        work.loaded = item->data(ThumbnailLoadedRole).toBool();
        iconWork.append(work);
    }
    const int tableRows = iconara2Widget ? iconara2Widget->rowCount() : 0;
    tableWork.reserve(tableRows);
    for (int row = tableWork.size(); row < tableRows; ++row) {
        DiplayThumbnailThread::TableWork work;
        if (const QTableWidgetItem *item = iconara2Widget->item(row, 1)) {
            work.file = photoOf(item->data(PhotoFileRole));
            work.loaded = item->data(ThumbnailLoadedRole).toBool();
        }
        if (work.file)
            work.path = work.file->fileInfo().absoluteFilePath();
        tableWork.append(work);
    }
}

void Widget::startThumbnailThread()
{
    collectThumbnailWork();
    thumbnailThread = new DiplayThumbnailThread(iconWork, tableWork);
    connectLoader(thumbnailThread);
    thumbnailThread->start(QThread::InheritPriority);
}

void Widget::connectLoader(DiplayThumbnailThread *loader)
{
    // Queued signals are posted to their context object, so deleting a
    // stopped loader drops whatever of it is still on its way, and a stopped
    // loader can be deleted at once. Only the current loader may change the
    // listers; a stray one may outlive the window, hence the guarded pointer.
    const QPointer<Widget> window(this);
    connect(loader, &DiplayThumbnailThread::addLabel, loader, [window, loader](int row) {
        if (window && window->thumbnailThread == loader)
            window->slotLister2AddLabel(row);
    });
    connect(loader, &DiplayThumbnailThread::refreshLister1, loader, [window, loader](int row) {
        if (window && window->thumbnailThread == loader)
            window->slotRefreshLister1(row);
    });
    connect(loader, &DiplayThumbnailThread::pictureReady, loader,
            [window, loader](int view, int row, IImageFile *file, const QImage &picture) {
                if (window && window->thumbnailThread == loader)
                    window->slotPictureReady(view, row, file, picture);
            });
}

void Widget::stopThumbnailThread()
{
    if (!thumbnailThread)
        return;
    DiplayThumbnailThread *loader = thumbnailThread;
    thumbnailThread = nullptr;
    if (loader->isRunning()) {
        loader->stopRequested = true;
        if (!loader->wait(5000)) {
            qDebug("Failed to close m_diplayThumbnailThread");
            // Never destroy a running thread: it goes once it has finished.
            connect(loader, &QThread::finished, loader, &QObject::deleteLater);
            if (loader->isFinished())
                delete loader;
            else
                strayLoaders.append(loader);
            return;
        }
    }
    // Deleted now, not later: a close has no event loop left to run a
    // deferred delete, and its queued signals go with it.
    delete loader;
}

void Widget::slotPictureReady(int view, int row, IImageFile *file, QImage picture)
{
    if (view == 0) {
        QListWidgetItem *item = iconaraWidget->item(row);
        if (!item || photoOf(item->data(PhotoFileRole)) != file || item->data(ThumbnailLoadedRole).toBool())
            return;
        item->setIcon(QIcon(ListerPicture::pixmap(picture)));
        item->setData(ThumbnailLoadedRole, true);
    } else if (view == 1 && iconara2Widget) {
        QTableWidgetItem *item = iconara2Widget->item(row, 1);
        if (!item || photoOf(item->data(PhotoFileRole)) != file || item->data(ThumbnailLoadedRole).toBool())
            return;
        item->setData(PhotoPictureRole, ListerPicture::pixmap(picture));
        item->setData(ThumbnailLoadedRole, true);
    }
}

void Widget::slotRefreshLister1(int row)
{
    // Every tenth row, and on long lists every hundredth part of the list: a
    // relayout costs time in proportion to the whole list, so a survey's
    // folder would otherwise spend most of its loading laying out again.
    QListWidgetItem *item = iconaraWidget->item(row);
    const int every = qMax(10, iconaraWidget->count() / 100 / 10 * 10);
    if (!item || (row % every != 0 && row != iconaraWidget->count() - 1))
        return;
    relayoutIconRow(row);
}

void Widget::relayoutIconRow(int row)
{
    // Hiding and showing the row makes the list lay out its items anew.
    if (QListWidgetItem *item = iconaraWidget->item(row)) {
        item->setHidden(true);
        item->setHidden(false);
    }
}

void Widget::slotLister2AddLabel(int row)
{
    // The picture came with pictureReady; its cell shows it from the next paint.
    if (iconara2Widget && row >= 0 && row < iconara2Widget->rowCount())
        iconara2Widget->update(iconara2Widget->model()->index(row, 0));
}

void Widget::slotIconaraCurrentRowChanged(int row)
{
    QListWidgetItem *item = iconaraWidget->item(row);
    if (row < 0 || !item)
        return;
    IImageFile *file = listedPhoto(item->data(PhotoFileRole));
    if (!item->data(ThumbnailLoadedRole).toBool()) {
        // Asked afresh: the listing's file information may predate a deletion.
        const QString path = file ? file->fileInfo().absoluteFilePath() : QString();
        if (!path.isEmpty() && QFileInfo::exists(path)) {
            const QImage picture = DiplayThumbnailThread::makePicture(path, DiplayThumbnailThread::iconSize());
            item->setIcon(QIcon(ListerPicture::pixmap(picture)));
            item->setData(ThumbnailLoadedRole, true);
        }
        relayoutIconRow(row);
    }
    if (file)
        iconara2->setCurrentFile(file);
}

void Widget::slotIconara2CurrentRowChanged(QModelIndex current, QModelIndex)
{
    if (!current.isValid() || !iconara2Widget)
        return;
    const int row = current.row();
    QTableWidgetItem *item = iconara2Widget->item(row, 1);
    if (!item)
        return;
    IImageFile *file = listedPhoto(item->data(PhotoFileRole));
    const QString path = file ? file->fileInfo().absoluteFilePath() : QString();
    if (!item->data(ThumbnailLoadedRole).toBool() && !path.isEmpty() && QFileInfo::exists(path)) {
        const QImage picture = DiplayThumbnailThread::makePicture(path, DiplayThumbnailThread::tableSize());
        if (!picture.isNull())
            item->setData(PhotoPictureRole, ListerPicture::pixmap(picture));
        item->setData(ThumbnailLoadedRole, true);
    }
    if (file)
        iconara->setCurrentFile(file);
}

// ---- Shape table -------------------------------------------------------------

void Widget::slotImageViewerShapeParamUpdate(QObject *shape, SelParam *param)
{
    // A shape that already has a row keeps it, wherever it is: moving an
    // older shape must not give it a second row and a new name.
    int row = selModel->rowOf(shape);
    if (row >= 0) {
        selModel->updateShape(row, shape, param);
    } else {
        selModel->addShape(new ShapeEntry{shape, param});
        ui->tblImageSels->scrollToBottom();
        row = selModel->rowCount() - 1;
    }
    ui->tblImageSels->setCurrentIndex(selModel->index(row, 0));
}

void Widget::slotImageViewerSelectedShape(const QObject *shape)
{
    // None selected (Escape in the viewer): the table marks no row either.
    if (!shape) {
        ui->tblImageSels->selectionModel()->clear();
        return;
    }
    const int row = selModel->rowOf(shape);
    if (row >= 0)
        ui->tblImageSels->setCurrentIndex(selModel->index(row, 0));
}

void Widget::slotTblImageSelsClicked(QModelIndex index)
{
    if (!index.isValid())
        return;
    if (ShapeEntry *entry = selModel->entryAt(index.row()))
        viewer->selectShape(entry->shape);
}

void Widget::slotImageViewerRemovedShape(const QObject *shape)
{
    // The viewer has no selection once its selected shape is gone; the table
    // then marks no row, rather than a neighbour that Remove would take next.
    const int row = selModel->rowOf(shape);
    const bool current = row >= 0 && ui->tblImageSels->currentIndex().row() == row;
    removingShapeRow = true;
    selModel->removeShape(shape);
    removingShapeRow = false;
    if (current)
        ui->tblImageSels->selectionModel()->clear();
}

void Widget::on_actRemoveShape_triggered()
{
    viewer->removeSelectedShape();
}

// ---- Photo information and unit ----------------------------------------------

void Widget::slotImageViewerFileUpdated(IImageFile *file)
{
    currentFile = file;
    // The last reading belongs to the photo that was shown: the new one's
    // comes with the cursor.
    ui->lblCursorInfo->clear();
    const bool shown = file != nullptr;
    ui->frameImageInfo->setVisible(shown);
    ui->toolBarImageViewer->setVisible(shown);
    if (gradixWidget)
        gradixWidget->setVisible(shown);
    if (!file)
        return;
    // Every unit other than 0 is Fahrenheit, the switch's second entry.
    ui->cbUnit->setCurrentIndex(file->unit() == 0 ? 0 : 1);
    updateImageInfo();
    viewer->setShapeColor(shapeColor);
}

void Widget::on_cbUnit_currentIndexChanged(int index)
{
    if (currentFile && index >= 0)
        currentFile->setUnit(index);
}

void Widget::slotUpdateUnit(int)
{
    updateImageInfo();
    const QModelIndex current = ui->tblImageSels->currentIndex();
    selModel->refresh();
    if (current.isValid())
        ui->tblImageSels->setCurrentIndex(selModel->index(current.row(), current.column()));
}

void Widget::setInfo(int row, const QString &text)
{
    if (QTableWidgetItem *item = ui->tblImageInfo->item(row, 1))
        item->setText(text);
}

void Widget::updateImageInfo()
{
    if (!currentFile)
        return;
    const QStringList texts = InfoGrid::texts(currentFile->fileInfo(), currentFile->data(), currentFile->unit(), locale);
    for (int row = 0; row < texts.size(); ++row) {
        // Rows 2 and 3 are not filled in.
        if (row != 2 && row != 3)
            setInfo(row, texts.at(row));
    }
    ui->tblImageInfo->resizeColumnsToContents();
}

void Widget::slotImageViewerCursorInfo(const QPoint &cursor, double temper, const QString &unit)
{
    ui->lblCursorInfo->setText(QStringLiteral("X:%1 Y:%2   %3%4")
                                   .arg(QString::asprintf("%.3d", cursor.x()),
                                        QString::asprintf("%.3d", cursor.y()),
                                        locale.toString(temper, 'f', 1), unit));
}

void Widget::slotGradixRangeChanged(int minV, int maxV)
{
    viewer->setRange(minV, maxV);
}

// ---- Device link, drives and dialogs -------------------------------------------

void Widget::slotAction()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    if (action == ui->actionConnect) {
        if (!dmm->open(serialDevice))
            showMessage(QMessageBox::Critical, tr("Failed to open device."));
    } else if (action == ui->actionDisconnect) {
        dmm->close();
    } else if (action == ui->actionOption) {
        auto *dialog = new DlgSettings(this);
        dialog->setLanguageIndex(language == QLatin1String("GER") ? 1 : 0);
        if (execDialog(dialog) == QDialog::Accepted) {
            const QString code = dialog->languageIndex() == 1 ? QStringLiteral("GER") : QStringLiteral("EN");
            if (code != language)
                language = code;
        }
        delete dialog;
    } else if (action == ui->actionClose) {
        close();
    } else if (action == ui->actionAbout) {
        auto *dialog = new DlgAbout(Startup::appVersion(), this);
        dialog->setWindowTitle(tr("About"));
        execDialog(dialog);
        delete dialog;
    }
}

void Widget::slotDmmOpened()
{
    ui->actionConnect->setEnabled(false);
    ui->actionDisconnect->setEnabled(!ui->actionConnect->isEnabled());
    ui->actionStop->setEnabled(false);
    // A freshly opened link can be started: nothing else is pending.
    ui->actionStart->setEnabled(true);
}

void Widget::slotDmmClosed()
{
    ui->actionConnect->setEnabled(true);
    ui->actionDisconnect->setEnabled(!ui->actionConnect->isEnabled());
    ui->actionStart->setEnabled(false);
    ui->actionStop->setEnabled(false);
}

void Widget::slotMessage(QString msg)
{
    messageFeed->append(msg);
}

void Widget::slotDmmDisplay(const DmmData *)
{
}

void Widget::slotUSBRefreshed()
{
    ui->actionConnect->setEnabled(cameraPortPresent());
}

bool Widget::cameraPortPresent() const
{
    // The camera's virtual serial port: USB vendor 0x0483, product 0x5740.
    return !serialVirtual->findPort(1155, 22336).isNull();
}

void Widget::slotDisksFresh(int)
{
    driveList->clear();
    const QStringList disks = uDisk->disks();
    for (const QString &disk : disks)
        driveList->addItem(new QListWidgetItem(QIcon(QStringLiteral(":/image/SDCard.png")), disk));
    // Another drive coming or going leaves the listed photos, and the photo
    // on show with its shapes, as they are: they go with the drive they came
    // from, or with the folder tree's folder when that has gone.
    const bool driveGone = !listedDrive.isEmpty() && !disks.contains(listedDrive);
    const bool folderGone = listedDrive.isEmpty() && !listedFolder.isEmpty() && !QFileInfo(listedFolder).isDir();
    if (folderSource == 0 && (listedFolder.isEmpty() || driveGone || folderGone)) {
        listedDrive.clear();
        listedFolder.clear();
        listNoPhotos();
    }
}

void Widget::slotLstDriverItemClicked(QListWidgetItem *item)
{
    if (item)
        openFolder(item->text(), false, true);
}

void Widget::on_actionExport_triggered()
{
    const bool photoShown = currentFile != nullptr;
    const QPointer<QObject> shown = photoShown ? currentFile->object() : nullptr;
    const QString path = chooseExportFile(preExportDir);
    if (path.isEmpty())
        return;
    // A card pulled while the file dialog was open has closed the photo: a
    // report without it would be a report of nothing.
    if (photoShown && (!shown || !currentFile || currentFile->object() != shown)) {
        showMessage(QMessageBox::Warning, tr("The photo is no longer open: the card was removed."));
        return;
    }
    // The user's photos are never written over, also not through a link.
    if (!OutputCheck::fileRefusal(path).isEmpty()) {
        showMessage(QMessageBox::Warning, tr("%1 is a photo, or a link to one. Photos are never written over: "
                                             "choose another name.").arg(QDir::toNativeSeparators(path)));
        return;
    }

    // Written aside and renamed over the chosen file only when complete, so a
    // failed export never leaves a broken report or destroys an older one.
    AtomicFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        showMessage(QMessageBox::Warning, tr("Data export failed."));
        return;
    }
    preExportDir = QFileInfo(path).absolutePath();

    QStringList info;
    for (int row = 0; row < 14; ++row) {
        const QTableWidgetItem *item = ui->tblImageInfo->item(row, 1);
        info.append(item ? item->text() : QString());
    }
    ReportWriter report;
    report.setInfo(info);
    report.setRemarks(ui->editRemarks->toPlainText());
    report.setPicture(viewer->snapshot().toImage());
    // The viewer's shapes are outlined on the visual photo too, which lies
    // where the user aligned it in the viewer.
    if (currentFile && currentFile->data()) {
        const ImageFileData *data = currentFile->data();
        const KeptPhoto kept = ShapeStore(ShapeStore::defaultFolder()).photo(ShapeStore::keyOf(data->raw));
        // The notes as kept: the viewer keeps them after each change, and its picture shows those.
        report.setVisual(VisualPrint(data, kept), ReportWriter::outlinesOf(viewer->shapes()), viewer->shapeColor(),
                         kept.notes);
    }
    report.setShapes(selModel);
    report.setColumns(reportColumns);
    // Shapes exist only while a photo is open; Celsius stands in otherwise.
    report.setUnit(currentFile ? currentFile->unit() : 0);
    report.setLanguage(language);
    report.setLocale(locale);
    // The viewer names each shape's own object parameters where they differ from the photo's.
    QStringList notes;
    for (const QObject *shape : viewer->shapes()) {
        const QString own = shape->property("objectParameters").toString();
        if (!own.isEmpty())
            notes.append(QStringLiteral("%1: %2").arg(shape->property("name").toString(), own));
        // And the share of its pixels the viewer's alarms flag, while any is on.
        const QString flagged = shape->property("alarmShare").toString();
        if (!flagged.isEmpty())
            notes.append(QStringLiteral("%1: %2").arg(shape->property("name").toString(), flagged));
    }
    report.setNote(notes.join(QStringLiteral("; ")));

    bool written = false;
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        written = report.write(&writer);
    }
    if (!written || !file.commit()) {
        showMessage(QMessageBox::Warning, tr("Data export failed."));
        return;
    }
    showMessage(QMessageBox::Information, tr("Data export successful."));
    openDocument(QFileInfo(path).absoluteFilePath());
}
