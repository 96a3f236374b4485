#include "iconara.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <limits>

#include "iconaradelegate.h"
#include "iimagefile.h"
#include "ipictora.h"
#include "itemroles.h"
#include "listerpicture.h"

namespace {

const QSize ThumbnailSize(144, 192);
const int PicturedRows = 10;        // rows read at fill time; the loader does the rest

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
    // Items sized by their picture, not by their names: a relayout of 50,000
    // photos then takes about 15 ms, in one pass. Laid out in batches, every
    // relayout began with the first batch alone, which cut the scroll range
    // short and threw a user looking further down back up.
    m_delegate = new IconaraDelegate(this);
    setItemDelegate(m_delegate);
    m_delegate->follow(model());
    // Between a change's announcement and the view's own handling of it the
    // rows do not match the delegate's memory: it measures afresh meanwhile.
    const auto suspend = [this] {
        if (m_delegate)
            m_delegate->setSuspended(true);
    };
    const auto resume = [this] {
        if (m_delegate)
            m_delegate->setSuspended(false);
    };
    const auto forgetAndResume = [this] {
        if (m_delegate) {
            m_delegate->forgetRows();
            m_delegate->setSuspended(false);
        }
    };
    QAbstractItemModel *rows = model();
    connect(rows, &QAbstractItemModel::rowsAboutToBeInserted, this, suspend);
    connect(rows, &QAbstractItemModel::rowsInserted, this, resume);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, resume);
    connect(rows, &QAbstractItemModel::modelAboutToBeReset, this, suspend);
    connect(rows, &QAbstractItemModel::modelReset, this, resume);
    connect(rows, &QAbstractItemModel::rowsAboutToBeMoved, this, suspend);
    connect(rows, &QAbstractItemModel::rowsMoved, this, forgetAndResume);
    connect(rows, &QAbstractItemModel::layoutAboutToBeChanged, this, suspend);
    connect(rows, &QAbstractItemModel::layoutChanged, this, forgetAndResume);
}

void Iconara::reset()
{
    if (m_delegate)
        m_delegate->forgetRows();
    QListWidget::reset();
}

void Iconara::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QVector<int> &roles)
{
    if (m_delegate && !topLeft.parent().isValid())
        m_delegate->rowsChanged(topLeft.row(), bottomRight.row());
    QListWidget::dataChanged(topLeft, bottomRight, roles);
}

void Iconara::rowsInserted(const QModelIndex &parent, int start, int end)
{
    if (m_delegate && !parent.isValid())
        m_delegate->rowsInserted(start, end);
    QListWidget::rowsInserted(parent, start, end);
}

void Iconara::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    if (m_delegate && !parent.isValid()) {
        m_delegate->rowsRemoved(start, end);
        m_delegate->setSuspended(true);
    }
    QListWidget::rowsAboutToBeRemoved(parent, start, end);
}

void Iconara::setFiles(IPictora *files)
{
    clear();
    beginFiles(files);
    while (addFiles(std::numeric_limits<int>::max())) {
    }
}

void Iconara::beginFiles(IPictora *files)
{
    // Deleting tens of thousands of rows with their pictures at once would
    // hold the window for a tenth of a second: they go a part at a time.
    m_stale = count();
    m_files = files;
    m_pending = files ? files->files() : QList<IImageFile *>();
    m_next = 0;
    if (m_placeholder.isNull()) {
        // One scaled placeholder, shared by every row.
        const QPixmap source(QStringLiteral(":/image/image2.png"));
        if (!source.isNull())
            m_placeholder = QIcon(source.scaled(ThumbnailSize, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
}

bool Iconara::addFiles(int count)
{
    if (m_stale > 0) {
        // From the end, where taking rows away moves no others.
        const int gone = qMin(count, m_stale);
        model()->removeRows(m_stale - gone, gone);
        m_stale -= gone;
        return true;
    }
    const int end = m_pending.size() - m_next <= count ? m_pending.size() : m_next + count;
    for (; m_next < end; ++m_next) {
        IImageFile *photo = m_pending.at(m_next);
        if (!photo)
            continue;
        const QFileInfo info = photo->fileInfo();
        auto *item = new QListWidgetItem;
        item->setData(PhotoFileRole, QVariant::fromValue(reinterpret_cast<quintptr>(photo)));
        const bool pictured = QListWidget::count() < PicturedRows;
        item->setIcon(pictured ? thumbnail(info.absoluteFilePath()) : m_placeholder);
        item->setData(ThumbnailLoadedRole, pictured);
        item->setText(info.fileName());
        item->setToolTip(info.absoluteFilePath());
        item->setStatusTip(info.absoluteFilePath());
        addItem(item);
    }
    if (m_next < m_pending.size())
        return true;
    m_pending.clear();
    m_next = 0;
    return false;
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
