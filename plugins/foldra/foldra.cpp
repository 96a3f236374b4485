#include "foldra.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>

Foldra::Foldra(QWidget *parent)
    : QTreeView(parent)
    , m_model(new QFileSystemModel)
{
    m_model->setRootPath(QString());
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    setModel(m_model);

    setSortingEnabled(true);
    header()->setSortIndicator(0, Qt::AscendingOrder);
    header()->setStretchLastSection(true);
    header()->setSortIndicatorShown(true);
    setColumnWidth(0, 200);

    connect(this, &QTreeView::clicked, this, &Foldra::slotClicked);
}

Foldra::~Foldra()
{
    // Detach first, so the view never refers to a model being destroyed.
    setModel(nullptr);
    delete m_model;
}

void Foldra::slotClicked(QModelIndex index)
{
    if (index.isValid())
        emit dirChanged(m_model->fileInfo(index).absoluteFilePath());
}
