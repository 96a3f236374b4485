#include "iconara2.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>

#include <limits>

#include "iimagefile.h"
#include "ipictora.h"
#include "itemroles.h"
#include "listerpicture.h"
#include "nofocusitemdelegate.h"

namespace {

const QSize ThumbnailSize(34, 34);
const int PicturedRows = 10;        // rows read at fill time; the loader does the rest

enum Column { PhotoColumn, NameColumn, TimeColumn, SizeColumn, PathColumn, ColumnCount };

QDateTime creationTime(const QFileInfo &info)
{
    // Not every file system records a birth time.
    const QDateTime born = info.birthTime();
    return born.isValid() ? born : info.metadataChangeTime();
}

QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(int(alignment));
    return item;
}

} // namespace

Iconara2::Iconara2(QWidget *parent)
    : QTableWidget(parent)
{
    setItemDelegate(new NoFocusItemDelegate(this));
    setColumnCount(ColumnCount);
    horizontalHeader()->setDefaultSectionSize(150);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultSectionSize(38);
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalHeaderLabels({tr("Photo"), tr("Name"), tr("Created time"), tr("Size"), tr("Path")});
    setColumnWidth(PhotoColumn, 50);
    setColumnWidth(NameColumn, 180);
    setColumnWidth(TimeColumn, 180);
    setColumnWidth(SizeColumn, 80);
    // The picture is painted in the first column from the name item's data:
    // a new picture repaints that cell too.
    connect(model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                if (topLeft.column() > NameColumn || bottomRight.column() < NameColumn)
                    return;
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                    update(model()->index(row, PhotoColumn));
            });
}

Iconara2::~Iconara2() = default;

QString Iconara2::sizeText(qint64 bytes, const QLocale &locale)
{
    return QStringLiteral(" %1KB").arg(locale.toString(bytes / 1024.0, 'f', 1));
}

void Iconara2::setFiles(IPictora *files)
{
    clearContents();
    if (!files) {
        // The rows stay, empty, until the next collection.
        m_files = nullptr;
        m_pending.clear();
        m_next = 0;
        m_stale = 0;
        return;
    }
    // Dropping all rows at once gives the same empty table as removing them one by one.
    setRowCount(0);
    beginFiles(files);
    while (addFiles(std::numeric_limits<int>::max())) {
    }
}

void Iconara2::beginFiles(IPictora *files)
{
    // Deleting tens of thousands of rows at once would hold the window for
    // a tenth of a second: they go a part at a time.
    m_stale = rowCount();
    m_files = files;
    m_pending = files ? files->files() : QList<IImageFile *>();
    m_pending.removeAll(nullptr);
    m_next = 0;
}

bool Iconara2::addFiles(int count)
{
    if (m_stale > 0) {
        // From the end, where taking rows away moves no others.
        const int gone = qMin(count, m_stale);
        setRowCount(m_stale - gone);
        m_stale -= gone;
        return true;
    }
    const int end = m_pending.size() - m_next <= count ? m_pending.size() : m_next + count;
    if (end > m_next) {
        setRowCount(end);
        {
            // One repaint for the part instead of one per cell: a survey's
            // folder has tens of thousands of rows.
            const QSignalBlocker quiet(model());
            for (int row = m_next; row < end; ++row)
                fillRow(row, m_pending.at(row), m_pending.at(row)->fileInfo());
        }
        m_next = end;
        viewport()->update();
    }
    if (m_next < m_pending.size())
        return true;
    m_pending.clear();
    m_next = 0;
    return false;
}

void Iconara2::fillRow(int row, IImageFile *photo, const QFileInfo &info)
{
    const Qt::Alignment centred = Qt::AlignCenter;
    QTableWidgetItem *name = cell(info.fileName(), centred);
    QTableWidgetItem *time = cell(m_locale.toString(creationTime(info), QLocale::ShortFormat), centred);
    QTableWidgetItem *size = cell(sizeText(info.size(), m_locale), Qt::AlignRight | Qt::AlignVCenter);
    auto *folder = new QTableWidgetItem(info.absolutePath());
    name->setData(PhotoFileRole, QVariant::fromValue(reinterpret_cast<quintptr>(photo)));

    const bool pictured = row < PicturedRows;
    if (pictured) {
        const QImage picture = ListerPicture::make(info.absoluteFilePath(), ThumbnailSize);
        if (!picture.isNull())
            name->setData(PhotoPictureRole, ListerPicture::pixmap(picture));
    }
    name->setData(ThumbnailLoadedRole, pictured);

    setItem(row, NameColumn, name);
    setItem(row, TimeColumn, time);
    setItem(row, SizeColumn, size);
    setItem(row, PathColumn, folder);
}

void Iconara2::setCurrentFile(IImageFile *file)
{
    if (!file)
        return;
    const quintptr key = reinterpret_cast<quintptr>(file);
    for (int row = 0; row < rowCount(); ++row) {
        const QTableWidgetItem *name = item(row, NameColumn);
        if (name && name->data(PhotoFileRole).value<quintptr>() == key) {
            setCurrentIndex(model()->index(row, PhotoColumn));
            return;
        }
    }
}
