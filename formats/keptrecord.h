#ifndef KEPTRECORD_H
#define KEPTRECORD_H

// A photo whose decoded per-pixel arrays the RecordKeeper may take back:
// both readers' photo objects, so that a long session bounds the memory of
// BMP photos and radiometric JPEGs alike.
class KeptRecord
{
public:
    // True while somebody shows the photo, so its arrays must stay.
    virtual bool isWatched() const = 0;
    // Gives the arrays up; the next load() decodes them again.
    virtual void releaseArrays() = 0;

protected:
    ~KeptRecord() = default;
};

#endif // KEPTRECORD_H
