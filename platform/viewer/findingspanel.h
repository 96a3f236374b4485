#ifndef FINDINGSPANEL_H
#define FINDINGSPANEL_H

#include <QStringList>
#include <QWidget>

class QLabel;
class QTableWidget;

// The findings of the photo's shapes as a table in the viewer's panel
// strip: Name, ε, T_r, High, ΔT, Class, the lowest f_Rsi, the risk under
// the photo's conditions, the share of pixels the alarms on flag (%) and
// Comment, one row a shape. ε, T_r and Comment
// are edited in place; the viewer decides what an edit does.
class FindingsPanel : public QWidget
{
    Q_OBJECT

public:
    enum Column { Name, Emissivity, Reflected, High, Delta, Class, Factor, Risk, Flagged, Comment, ColumnCount };

    explicit FindingsPanel(QWidget *parent = nullptr);

    // One list of ColumnCount texts a row; unit the sign for the headers.
    void setRows(const QVector<QStringList> &rows, const QString &unit);
    int rowCount() const;
    QString text(int row, int column) const;
    // A refused edit, said under the table until the next rows come.
    void showMessage(const QString &message);
    QString message() const;
    QTableWidget *table() const { return m_table; }

signals:
    // The user finished editing a cell of an editable column.
    void edited(int row, int column, const QString &text);

private:
    QTableWidget *m_table;
    QLabel *m_message;
    bool m_filling = false;
};

#endif // FINDINGSPANEL_H
