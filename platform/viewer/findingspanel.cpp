/*
 * Shows the findings as a table with a message line below it and reports the user's edits. setRows
 * replaces the whole content, and m_filling tells its own changes from those of the user. An edit
 * is passed on as typed, without a check, through the edited signal.
 */
#include "findingspanel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

FindingsPanel::FindingsPanel(QWidget *parent)
    : QWidget(parent)
{
    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    m_message->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    layout->addWidget(m_message);
    setRows({}, QStringLiteral("℃"));

    // itemChanged also fires when code sets an item; without the flag each refill would be
    // reported as edits.
    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_filling)
            emit edited(item->row(), item->column(), item->text());
    });
}

void FindingsPanel::setRows(const QVector<QStringList> &rows, const QString &unit)
{
    m_filling = true;
    // The labels must follow the order of the column constants. ΔT is a difference, so it is given
    // in K, or in °F when the unit is ℉.
    m_table->setHorizontalHeaderLabels({tr("Name"), tr("ε"), tr("T_r (%1)").arg(unit), tr("High (%1)").arg(unit),
                                        tr("ΔT (%1)").arg(unit == QStringLiteral("℉") ? QStringLiteral("°F")
                                                                                         : QStringLiteral("K")),
                                        tr("Class"), tr("f_Rsi"), tr("Risk"), tr("Flagged (%)"), tr("Comment")});
    m_table->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < ColumnCount; ++c) {
            // value(c) gives an empty text when a row has fewer entries than there are columns.
            auto *item = new QTableWidgetItem(rows.at(r).value(c));
            const bool editable = c == Emissivity || c == Reflected || c == Comment;
            item->setFlags(editable ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable
                                    : Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            // Columns of numbers are aligned right, columns of words keep the default.
            if (c != Comment && c != Name && c != Class && c != Risk)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(r, c, item);
        }
    }
    // Ten columns fit the strip only as narrow as their texts; the comment takes the rest.
    for (int c = 0; c < Comment; ++c)
        m_table->resizeColumnToContents(c);
    m_filling = false;
    // Refilling takes an earlier message away, so showMessage has to come after setRows for its
    // text to stay.
    m_message->hide();
}

int FindingsPanel::rowCount() const
{
    return m_table->rowCount();
}

QString FindingsPanel::text(int row, int column) const
{
    const QTableWidgetItem *item = m_table->item(row, column);
    // A cell outside the table has no item and reads as empty.
    return item ? item->text() : QString();
}

void FindingsPanel::showMessage(const QString &message)
{
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
}

QString FindingsPanel::message() const
{
    // Asks for the label's own state, so a message counts even while the panel is hidden.
    return m_message->isHidden() ? QString() : m_message->text();
}
