/*
 * Feeds the shape table from a list of heap-allocated entries that the model owns, one per row. A
 * hash beside the list counts the rows per shape, so a change to one must be matched in the other.
 * Added and removed rows are announced to the views in begin/end pairs, while a replaced or
 * re-read row resets the whole model. Names are given out here and stored in the shape's own
 * "name" property, which the first column reads back.
 */
#include "selmodel.h"

#include <QMetaObject>

#include "rounding.h"
#include "selparam.h"

SelModel::SelModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

SelModel::~SelModel()
{
    qDeleteAll(m_entries);
}

// A flat table: rows have no children, or views would take it for a tree.
int SelModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_entries.size();
}

int SelModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 5;
}

QString SelModel::shapeKind(const QObject *shape)
{
    if (!shape)
        return QString();
    const QString name = QString::fromLatin1(shape->metaObject()->className());
    if (name == QLatin1String("Dot"))
        return tr("Dot");
    if (name == QLatin1String("Line"))
        return tr("Line");
    if (name == QLatin1String("Rectangle"))
        return tr("Rectangle");
    if (name == QLatin1String("Circle"))
        return tr("Circle");
    return name;
}

QVariant SelModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size() || index.column() >= 5)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return QVariant();

    const ShapeEntry *entry = m_entries.at(index.row());
    // Name and type need no measurement, so they are answered before the record is looked at; a
    // shape without a record shows blank temperature cells.
    switch (index.column()) {
    case 0:
        return entry->shape ? entry->shape->property("name").toString() : QString();
    case 1:
        return shapeKind(entry->shape);
    }
    if (!entry->param)
        return QString();
    // A shape that covers no pixel has no temperatures: "-", never a made-up 0.0.
    if (entry->param->count == 0)
        return QStringLiteral("-");
    switch (index.column()) {
    case 2:
        return locale.toString(Rounding::toDecimals(entry->param->high, 1), 'f', 1);
    case 3:
        return locale.toString(Rounding::toDecimals(entry->param->low, 1), 'f', 1);
    case 4:
        return locale.toString(Rounding::toDecimals(entry->param->avg, 1), 'f', 1);
    }
    return QVariant();
}

QVariant SelModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return tr("Name");
    case 1:
        return tr("Type");
    case 2:
        return tr("High");
    case 3:
        return tr("Low");
    case 4:
        return tr("Avg");
    }
    return QVariant();
}

void SelModel::addShape(ShapeEntry *entry)
{
    // A shape brought back with its photo keeps the name the user saw; the
    // names go on after the highest one. A shape already listed is renamed.
    const QString old = entry->shape ? entry->shape->property("name").toString() : QString();
    if (!old.isEmpty() && !contains(entry->shape)) {
        bool ok = false;
        const int number = old.startsWith(QLatin1Char('S')) ? old.midRef(1).toInt(&ok) : 0;
        // Keeps new names clear of returning ones: when S7 comes back with the counter at 3, the
        // counter becomes 7 and the next new shape is S8.
        if (ok && number > shapeCounter)
            shapeCounter = number;
    } else {
        ++shapeCounter;
        if (entry->shape)
            entry->shape->setProperty("name", QStringLiteral("S%1").arg(shapeCounter));
    }
    const int row = m_entries.size();
    beginInsertRows(QModelIndex(), row, row);
    m_entries.append(entry);
    ++m_rows[entry->shape];
    endInsertRows();
}

void SelModel::updateShape(int row, QObject *shape, SelParam *param)
{
    if (row < 0 || row >= m_entries.size())
        return;
    // A reset clears the view's current row and selection, so the caller has to set them again
    // afterwards.
    beginResetModel();
    // Uncounted before the pointer is overwritten. With the same shape passed again, a count of 1
    // goes to 0 and back to 1.
    forget(m_entries[row]->shape);
    m_entries[row]->shape = shape;
    m_entries[row]->param = param;
    ++m_rows[shape];
    endResetModel();
}

void SelModel::removeShape(const QObject *shape)
{
    const int row = rowOf(shape);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    // Must come before the delete, which frees the entry that the shape pointer is read from.
    forget(m_entries.at(row)->shape);
    delete m_entries.takeAt(row);
    endRemoveRows();
}

void SelModel::clearShapes()
{
    // With no rows, the range announced below would run from 0 to -1, which is not a valid
    // removal.
    if (m_entries.isEmpty())
        return;
    shapeCounter = 0;
    beginRemoveRows(QModelIndex(), 0, m_entries.size() - 1);
    qDeleteAll(m_entries);
    m_entries.clear();
    m_rows.clear();
    endRemoveRows();
}

void SelModel::refresh()
{
    beginResetModel();
    endResetModel();
}

void SelModel::forget(const QObject *shape)
{
    const auto it = m_rows.find(shape);
    // contains() only asks whether the key exists, so a count that reaches 0 has to be erased
    // rather than kept.
    if (it != m_rows.end() && --it.value() <= 0)
        m_rows.erase(it);
}

int SelModel::rowOf(const QObject *shape) const
{
    // The hash answers for an unlisted shape at once; only a listed one costs a scan of the rows.
    if (!contains(shape))
        return -1;
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries.at(row)->shape == shape)
            return row;
    }
    return -1;
}

ShapeEntry *SelModel::entryAt(int row) const
{
    return row >= 0 && row < m_entries.size() ? m_entries.at(row) : nullptr;
}
