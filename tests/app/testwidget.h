#ifndef TESTWIDGET_H
#define TESTWIDGET_H

#include <functional>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "idmm.h"
#include "ifoldra.h"
#include "igradix.h"
#include "iimageviewer.h"
#include "iudisk.h"
#include "recorder.h"
#include "serialdeviceinf.h"
#include "startup.h"
#include "widget.h"

// A program folder of its own for each test: options.xml is written there
// and its Lib is the test Lib of real plug-ins and recording doubles.
class Sandbox
{
public:
    explicit Sandbox(const QString &lib = QStringLiteral(PYRELLE_TEST_LIB_DIR))
    {
        if (!lib.isEmpty())
            QFile::link(lib, dir.filePath(QStringLiteral("Lib")));
        Startup::setProgramFolder(dir.path());
    }
    ~Sandbox() { Startup::setProgramFolder(QString()); }

    QString path() const { return dir.path(); }
    QString optionsPath() const { return dir.filePath(QStringLiteral("options.xml")); }
    void writeOptions(const QByteArray &xml) const
    {
        QFile file(optionsPath());
        if (file.open(QIODevice::WriteOnly))
            file.write(xml);
    }
    QByteArray readOptions() const
    {
        QFile file(optionsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir;
};

// The main window with its side effects recorded instead of performed.
class TestWidget : public Widget
{
public:
    using Widget::actCircle;
    using Widget::actDirectory;
    using Widget::actDot;
    using Widget::actErase;
    using Widget::actLine;
    using Widget::actPalette;
    using Widget::actRectangle;
    using Widget::actRemovable;
    using Widget::actRemoveAll;
    using Widget::actSelect;
    using Widget::allConnected;
    using Widget::currentFile;
    using Widget::dmm;
    using Widget::driveList;
    using Widget::folderSource;
    using Widget::foldra;
    using Widget::gradix;
    using Widget::gradixWidget;
    using Widget::iconara2Widget;
    using Widget::iconaraWidget;
    using Widget::language;
    using Widget::listerStack;
    using Widget::messageFeed;
    using Widget::pictora;
    using Widget::preDir;
    using Widget::preExportDir;
    using Widget::reportColumns;
    using Widget::selModel;
    using Widget::serialDevice;
    using Widget::shapeColor;
    using Widget::sourceStack;
    using Widget::thumbnailThread;
    using Widget::uDisk;
    using Widget::viewer;
    using Widget::viewerWidget;

    QStringList messages;
    QStringList documents;
    QStringList menus;
    QString folderAnswer;
    QColor colorAnswer;
    QString exportAnswer;
    std::function<int(QDialog *)> dialogHandler;

    static QObject *rootOf(QObject *object) { return object; }
    // The viewer's widget point that shows the photo's pixel.
    QPoint viewerPoint(const QPoint &pixel)
    {
        QPoint p;
        QMetaObject::invokeMethod(viewer->object(), "widgetPoint", Q_RETURN_ARG(QPoint, p), Q_ARG(QPoint, pixel));
        return p;
    }
    // The viewer's action of this text; null for none.
    QAction *viewerAction(const QString &text)
    {
        for (QAction *a : viewer->object()->findChildren<QAction *>()) {
            if (a->text() == text)
                return a;
        }
        return nullptr;
    }
    // A folder is listed over several passes of the event loop: waits until
    // both listers hold its photos and the thumbnail loader has started.
    bool waitForListing(int timeoutMs = 60000)
    {
        return QTest::qWaitFor([this] { return !isListingPhotos(); }, timeoutMs);
    }
    template <typename T>
    static Recorder *log(T *iface)
    {
        auto *rec = iface ? qobject_cast<IRecorder *>(dynamic_cast<QObject *>(iface)) : nullptr;
        return rec ? rec->recorder() : nullptr;
    }

protected:
    int showMessage(QMessageBox::Icon, const QString &text) override
    {
        messages.append(text);
        return QMessageBox::Ok;
    }
    QString chooseFolder(const QString &) override { return folderAnswer; }
    QColor chooseColor(const QColor &) override { return colorAnswer; }
    QString chooseExportFile(const QString &) override { return exportAnswer; }
    void openDocument(const QString &path) override { documents.append(path); }
    void popupMenu(QAction *action, const QPoint &) override { menus.append(action->objectName()); }
    int execDialog(QDialog *dialog) override { return dialogHandler ? dialogHandler(dialog) : 0; }
};

#endif // TESTWIDGET_H
