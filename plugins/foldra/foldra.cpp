#include "foldra.h"

Foldra::Foldra(QWidget *parent)
    : QTreeView(parent)
{
}

