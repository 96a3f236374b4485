#include "widget.h"
#include "ui_widget.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QPluginLoader>
#include <QSaveFile>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "idmm.h"
#include "ifoldra.h"
#include "igradix.h"
#include "iiconara.h"
#include "iiconara2.h"
#include "iimagefile.h"
#include "iimageviewer.h"
#include "imydmm.h"
#include "ipictora.h"
#include "iudisk.h"
#include "serialdeviceinf.h"
#include "serialrs232virinf.h"
#include "startup.h"

Widget::Widget(QWidget *parent)
    : QMainWindow(parent), ui(new Ui::Widget), shapeColor(Qt::red)
{
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":image/app2.ico")));

    pluginsBound = loadPlugins();
    if (!pluginsBound) {
        // Nothing else may touch the plug-ins: the program ends as soon as
        // its event loop starts.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return;
    }

    setWindowTitle(QStringLiteral("%1 v%2").arg(Startup::appTitle(), Startup::appVersion()));
}

Widget::~Widget()
{
    if (dmm)
        dmm->close();
    delete ui;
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
    QFile file(Startup::optionsPath());
    if (!file.open(QIODevice::ReadOnly))
        return;

    QString element;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() != QLatin1String("options"))
                element = xml.name().toString();
        } else if (xml.isCharacters() && !xml.isWhitespace() && !element.isEmpty()) {
            const QString text = xml.text().toString();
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
            element.clear();
        }
    }
    file.close();
}

void Widget::writeOptions()
{
    // Written aside and renamed over the old file, so a crash or a full disk
    // never leaves a truncated options file behind.
    QSaveFile file(Startup::optionsPath());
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
    stopThumbnailThread();
    if (dmm)
        dmm->close();
    writeOptions();
    QMainWindow::closeEvent(event);
}

bool Widget::eventFilter(QObject *object, QEvent *event)
{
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

void Widget::stopThumbnailThread() {}
void Widget::openFolder(const QString &, bool) {}
void Widget::openPhoto(IImageFile *) {}
void Widget::updateImageInfo() {}
void Widget::buildLayout() {}
void Widget::connectPlugins() {}
void Widget::slotAction() {}
void Widget::slotDmmOpened() {}
void Widget::slotDmmClosed() {}
void Widget::slotUSBRefreshed() {}
void Widget::on_actionManual_triggered() {}
void Widget::on_actionClearMsg_triggered() {}
void Widget::on_actRemoveShape_triggered() {}
void Widget::on_actionExport_triggered() {}
void Widget::on_actView_triggered() {}
void Widget::on_actView2_triggered() {}
void Widget::on_cbUnit_currentIndexChanged(int) {}
void Widget::slotLstDriverItemClicked(QListWidgetItem *) {}
void Widget::slotMessage(QString) {}
void Widget::slotIconaraItemDoubleClicked(QListWidgetItem *) {}
void Widget::slotDmmDisplay(const DmmData *) {}
void Widget::slotDisksFresh(int) {}
void Widget::slotActGroupToggled(bool) {}
void Widget::slotActImageViewerToggled(bool) {}
void Widget::slotFoldraDirChanged(QString) {}
void Widget::slotGradixRangeChanged(int, int) {}
void Widget::slotImageViewerShapeParamUpdate(QObject *, SelParam *) {}
void Widget::slotImageViewerFileUpdated(IImageFile *) {}
void Widget::slotImageViewerSelectedShape(const QObject *) {}
void Widget::slotTblImageSelsClicked(QModelIndex) {}
void Widget::slotImageViewerCursorInfo(const QPoint &, double, const QString &) {}
void Widget::slotImageViewerRemovedShape(const QObject *) {}
void Widget::slotActShowModeTriggered(bool) {}
void Widget::slotIconaraCurrentRowChanged(int) {}
void Widget::slotIconara2CurrentRowChanged(QModelIndex, QModelIndex) {}
void Widget::slotIconara2ItemDoubleClicked(QTableWidgetItem *) {}
void Widget::slotUpdateUnit(int) {}
void Widget::slotLister2AddLabel(int, QLabel *) {}
void Widget::slotRefreshLister1(int) {}
void Widget::slotPictureReady(int, int, IImageFile *, QImage) {}
