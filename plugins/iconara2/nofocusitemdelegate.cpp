#include "nofocusitemdelegate.h"

NoFocusItemDelegate::NoFocusItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}
