/*
 * Runs a folder listing in two phases: while the collection is walked, a timer has the listers
 * drop their old rows; once scanned() has handed them the collection, the same timer has them take
 * the new ones. m_scanned tells the phases apart, and m_busy says whether a listing is under way.
 * The scan and fill interfaces are optional; without them the work is done in a single call.
 */
#include "photolisting.h"

#include <QElapsedTimer>
#include <QStringList>

#include "iiconara.h"
#include "iiconara2.h"
#include "ilisterfill.h"
#include "ipictora.h"
#include "ipictoraclosed.h"
#include "ipictoradrive.h"
#include "ipictorascan.h"

PhotoListing::PhotoListing(IPictora *collection, IIconara *icons, IIconara2 *table, QObject *parent)
    : QObject(parent), m_collection(collection), m_icons(icons), m_table(table)
{
    m_scan = qobject_cast<IPictoraScan *>(collection->object());
    // The signal is looked up by name at run time, so a changed signature fails here with a
    // warning and not at compile time.
    if (m_scan)
        connect(collection->object(), SIGNAL(scanned(bool)), this, SLOT(collectionScanned()));
    m_iconFill = qobject_cast<IListerFill *>(icons->object());
    m_tableFill = qobject_cast<IListerFill *>(table->object());
    // A zero timer fires once the events that are waiting have been handled:
    // paints and the user's input come between two parts.
    m_fill.setInterval(0);
    connect(&m_fill, &QTimer::timeout, this, &PhotoListing::fillPass);
}

void PhotoListing::start(const QString &path, bool thisFolderOnly, bool onDrive)
{
    abandon();
    // Set before startScan(), because collectionScanned() ignores a signal that finds m_busy
    // false.
    m_busy = true;
    m_scanned = false;
    // The rows shown go while the folder is walked.
    if (m_iconFill)
        m_iconFill->beginFiles(nullptr);
    if (m_tableFill)
        m_tableFill->beginFiles(nullptr);
    m_fill.start();
    if (m_scan) {
        m_scan->startScan(path, thisFolderOnly, onDrive);
        return;
    }
    auto *drive = onDrive ? qobject_cast<IPictoraDrive *>(m_collection->object()) : nullptr;
    if (drive)
        drive->setDrive(path);
    else
        m_collection->setFolder(path, thisFolderOnly);
    scanned();
}

void PhotoListing::abandon()
{
    m_fill.stop();
    if (m_scan)
        m_scan->cancelScan();
    m_busy = false;
    m_scanned = false;
}

QString PhotoListing::unreadableNotice() const
{
    const auto *closed = qobject_cast<IPictoraClosed *>(m_collection->object());
    const QList<QPair<QString, QString>> photos = closed ? closed->closedPhotos() : QList<QPair<QString, QString>>();
    if (photos.isEmpty())
        return QString();
    QStringList makers;
    for (const auto &photo : photos) {
        if (!makers.contains(photo.second))
            makers.append(photo.second);
    }
    QStringList reasons;
    for (const QString &maker : qAsConst(makers))
        reasons.append(tr("%1 thermal photos need the maker's own library").arg(maker));
    // tr() fills in the count and leaves %1 for the reasons. Photos of makers A, B and A count as
    // 3 but give two reasons, in the order of first appearance.
    return tr("%n photo(s) of this folder cannot be read: %1.", nullptr, photos.size())
        .arg(reasons.join(QStringLiteral("; ")));
}

bool PhotoListing::isReplacing() const
{
    return !m_scanned || (m_iconFill && m_iconFill->staleRows() > 0)
        || (m_tableFill && m_tableFill->staleRows() > 0);
}

void PhotoListing::collectionScanned()
{
    if (m_busy && !m_scanned)
        scanned();
}

void PhotoListing::scanned()
{
    // Rows that still show photos from before are taken away first; they
    // no longer belong to the collection.
    if (m_iconFill)
        m_iconFill->beginFiles(m_collection);
    else
        m_icons->setFiles(m_collection);
    if (m_tableFill)
        m_tableFill->beginFiles(m_collection);
    else
        m_table->setFiles(m_collection);
    m_scanned = true;
    // fillPass() has stopped the timer if the old rows were gone before the walk ended.
    if (!m_fill.isActive())
        m_fill.start();
}

void PhotoListing::fillPass()
{
    QElapsedTimer clock;
    clock.start();
    bool more = false;
    do {
        // Each lister gets its step before the results are joined; a direct || would leave the
        // table waiting until the icons were done. The clock is read only after a step, so a pass
        // can overrun its budget by one.
        const bool moreIcons = m_iconFill && m_iconFill->addFiles(StepRows);
        const bool moreRows = m_tableFill && m_tableFill->addFiles(StepRows);
        more = moreIcons || moreRows;
    } while (more && clock.elapsed() < PassBudgetMs);

    if (!m_scanned) {
        // The old rows are gone; the walk goes on.
        if (!more)
            m_fill.stop();
        return;
    }
    if (more) {
        emit partListed();
        return;
    }
    m_fill.stop();
    m_busy = false;
    emit partListed();
    emit listed();
}
