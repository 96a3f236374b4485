#ifndef LISTERFILL_H
#define LISTERFILL_H

#include <QTest>

#include <functional>

#include "ipictora.h"

// The fill cases both listers are held to: in one go (setFiles, part 0) and
// a part at a time as the window fills them, which must give the same rows.
namespace ListerFill {

inline void addRows()
{
    QTest::addColumn<int>("photos");
    QTest::addColumn<int>("part");   // rows per addFiles(), 0 for setFiles()
    QTest::newRow("25 photos") << 25 << 0;
    QTest::newRow("12 photos") << 12 << 0;
    QTest::newRow("exactly 10") << 10 << 0;
    QTest::newRow("empty folder") << 0 << 0;
    QTest::newRow("25 photos in parts of 7") << 25 << 7;
    QTest::newRow("12 photos in parts of 1") << 12 << 1;
    QTest::newRow("10 photos in parts of 10") << 10 << 10;
    QTest::newRow("empty folder in parts") << 0 << 5;
}

// Fills lister with collection in one go or a part at a time; false when a
// part listed more rows than asked or the fill did not end.
template <typename Lister>
bool fill(Lister &lister, IPictora *collection, int part, const std::function<int()> &rows)
{
    if (part == 0) {
        lister.setFiles(collection);
        return true;
    }
    lister.beginFiles(collection);
    for (int before = 0; lister.addFiles(part); before = rows()) {
        if (rows() - before > part)
            return false;
    }
    return !lister.addFiles(part);
}

} // namespace ListerFill

#endif // LISTERFILL_H
