#ifndef NOFOCUSITEMDELEGATE_H
#define NOFOCUSITEMDELEGATE_H

#include <QStyledItemDelegate>

// The table lister's delegate; paints cells exactly as the standard one.
class NoFocusItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit NoFocusItemDelegate(QObject *parent = nullptr);
};

#endif // NOFOCUSITEMDELEGATE_H
