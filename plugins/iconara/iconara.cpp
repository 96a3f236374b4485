#include "iconara.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "iimagefile.h"
#include "ipictora.h"
#include "itemroles.h"
#include "listerpicture.h"

namespace {

const QSize ThumbnailSize(144, 192);
const int PicturedRows = 10;        // rows read at fill time; the loader does the rest
const int LayoutBatch = 100;        // items laid out per pass of the event loop, about 2 ms

QIcon thumbnail(const QString &path)
{
    const QImage picture = ListerPicture::make(path, ThumbnailSize);
    if (picture.isNull())
        return QIcon();
    return QIcon(ListerPicture::pixmap(picture));
}

} // namespace

Iconara::Iconara(QWidget *parent)
    : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setIconSize(ThumbnailSize);
    setSpacing(10);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);     // after the view mode, which resets it
    setMouseTracking(true);
    // Laying out every item at once measures every item's name: on a card of
    // tens of thousands of photos that would hold the window for a second at
    // each relayout. In batches the rows on show come first and the event
    // loop runs between batches.
    setLayoutMode(QListView::Batched);
    setBatchSize(LayoutBatch);
}

void Iconara::setFiles(IPictora *files)
{
    clear();
    m_files = files;
    if (!files)
        return;

    // One scaled placeholder, shared by every row of this fill.
    const QPixmap source(QStringLiteral(":/image/image2.png"));
    const QIcon placeholder = source.isNull()
        ? QIcon()
        : QIcon(source.scaled(ThumbnailSize, Qt::IgnoreAspectRatio, Qt::FastTransformation));

    const QList<IImageFile *> photos = files->files();
    int row = 0;
    for (IImageFile *photo : photos) {
        if (!photo)
            continue;
        const QFileInfo info = photo->fileInfo();
        auto *item = new QListWidgetItem;
        item->setData(PhotoFileRole, QVariant::fromValue(reinterpret_cast<quintptr>(photo)));
        const bool pictured = row < PicturedRows;
        item->setIcon(pictured ? thumbnail(info.absoluteFilePath()) : placeholder);
        item->setData(ThumbnailLoadedRole, pictured);
        item->setText(info.fileName());
        item->setToolTip(info.absoluteFilePath());
        item->setStatusTip(info.absoluteFilePath());
        addItem(item);
        ++row;
    }
}

void Iconara::setCurrentFile(IImageFile *file)
{
    if (!file)
        return;
    const quintptr key = reinterpret_cast<quintptr>(file);
    for (int row = 0; row < count(); ++row) {
        if (item(row)->data(PhotoFileRole).value<quintptr>() == key) {
            setCurrentRow(row);
            return;
        }
    }
}
