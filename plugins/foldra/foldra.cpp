#include "foldra.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>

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

void Foldra::keyPressEvent(QKeyEvent *event)
{
    // Enter lists the current folder, for those who browse with the keyboard.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()
        && state() != EditingState) {
        slotClicked(currentIndex());
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void Foldra::slotClicked(QModelIndex index)
{
    if (index.isValid())
        emit dirChanged(m_model->fileInfo(index).absoluteFilePath());
}
