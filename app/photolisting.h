#ifndef PHOTOLISTING_H
#define PHOTOLISTING_H

#include <QObject>
#include <QString>
#include <QTimer>

class IIconara;
class IIconara2;
class IListerFill;
class IPictora;
class IPictoraScan;

// Lists a folder's photos in both listers without holding up the window:
// the collection walks the folder on a thread of its own while the listers
// take their old rows away, and then the listers are filled, a part per
// pass of the event loop each time, the rows on show first. A
// listing asked for while another is at work replaces it. Collections and
// listers that can only work in one go are used in one go.
class PhotoListing : public QObject
{
    Q_OBJECT

public:
    PhotoListing(IPictora *collection, IIconara *icons, IIconara2 *table, QObject *parent = nullptr);

    // Lists the folder at path (onDrive: a removable drive, whose links that
    // lead off it are not followed).
    void start(const QString &path, bool thisFolderOnly, bool onDrive);
    // Abandons a listing at work; the collection and the listers keep what
    // they hold, and listed() is not emitted for it.
    void abandon();
    // True until the listers hold rows of the new collection only.
    bool isReplacing() const;
    // What the window says of the files of the last listing that are thermal
    // photos it cannot read ("3 photos of this folder cannot be read: ...");
    // empty when there are none or the collection does not tell.
    QString unreadableNotice() const;

    // Milliseconds a pass of the event loop spends filling at most.
    static constexpr int PassBudgetMs = 4;

signals:
    // The listers hold more of the collection's photos.
    void partListed();
    // Both listers hold all of the collection's photos.
    void listed();

private slots:
    void collectionScanned();

private:
    void scanned();
    void fillPass();

    // Rows each lister takes in one step; a pass takes steps until its budget is spent.
    static constexpr int StepRows = 50;

    IPictora *m_collection;
    IIconara *m_icons;
    IIconara2 *m_table;
    IPictoraScan *m_scan = nullptr;
    IListerFill *m_iconFill = nullptr;
    IListerFill *m_tableFill = nullptr;
    QTimer m_fill;
    bool m_busy = false;
    bool m_scanned = false;   // the collection holds the photos of this listing
};

#endif // PHOTOLISTING_H
