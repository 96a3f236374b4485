#ifndef BLANKHEADERVIEW_H
#define BLANKHEADERVIEW_H

#include <QHeaderView>
#include <QSize>

// A header whose sections carry no labels: every section has the size of an
// empty one, measured once. A plain header measures a hundred sections
// afresh for each row added, which made thousands of rows slow to list.
class BlankHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit BlankHeaderView(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void changeEvent(QEvent *event) override;

private:
    mutable QSize m_section;   // the size of an empty section; invalid until measured
};

#endif // BLANKHEADERVIEW_H
