#ifndef ILISTERFILL_H
#define ILISTERFILL_H

#include <QtPlugin>

class IPictora;

// A lister that is filled a part at a time, found on the lister's object by
// its identifier: the window lists tens of thousands of photos in parts,
// answering the user in between. setFiles() does the same in one go.
class IListerFill
{
public:
    // Starts listing the photos of files as they are now (none when null)
    // in place of the rows shown. The rows shown become stale: the
    // following addFiles() calls take them away, and then list the photos.
    virtual void beginFiles(IPictora *files) = 0;
    // Takes away or lists up to count rows; false once the list holds just
    // the photos of files.
    virtual bool addFiles(int count) = 0;
    // Rows still shown from before the last beginFiles().
    virtual int staleRows() const = 0;
};

#define IListerFill_iid "com.kelo.IListerFill"
Q_DECLARE_INTERFACE(IListerFill, IListerFill_iid)

#endif // ILISTERFILL_H
