#ifndef SELMODEL_H
#define SELMODEL_H

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QLocale>

struct SelParam;

// One row of the shape table: the viewer's shape and its measured record.
// Neither is owned; the viewer keeps both alive until it announces removal.
struct ShapeEntry
{
    QObject *shape = nullptr;
    SelParam *param = nullptr;
};

// The measured shapes of the photo on show: name, kind and temperatures.
// Cells are read through the stored pointers each time, so they always show
// the viewer's current values.
class SelModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit SelModel(QObject *parent = nullptr);
    ~SelModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void addShape(ShapeEntry *entry);
    void updateShape(int row, QObject *shape, SelParam *param);
    void removeShape(const QObject *shape);
    void clearShapes();
    void refresh();

    // The first row showing shape, or -1.
    int rowOf(const QObject *shape) const;
    // True when a row shows shape; at once, however many rows there are.
    bool contains(const QObject *shape) const { return m_rows.contains(shape); }
    ShapeEntry *entryAt(int row) const;
    QList<ShapeEntry *> entries() const { return m_entries; }

    // The kind shown for a shape: its bare class name, translated when known.
    static QString shapeKind(const QObject *shape);

private:
    // One row less shows shape.
    void forget(const QObject *shape);

    QList<ShapeEntry *> m_entries;
    QHash<const QObject *, int> m_rows;   // how many rows show each shape
    int shapeCounter = 0;
    QLocale locale;
};

#endif // SELMODEL_H
