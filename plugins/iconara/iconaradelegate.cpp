#include "iconaradelegate.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QWidget>

namespace {

// Pictures of a folder come in a few sizes (landscape, portrait, none).
const int MaxMeasured = 32;

} // namespace

QSize IconaraDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QWidget *view = option.widget;
    const QStyle *style = view ? view->style() : QApplication::style();
    const int row = index.row();
    const bool followed = !m_suspended && m_model && index.model() == m_model && index.column() == 0
        && row < m_rows.size() && !index.parent().isValid();
    if (followed) {
        // Asking each of 50,000 rows for its icon was most of a relayout.
        const int known = m_rows.at(row);
        if (known >= 0) {
            const Measured &measured = m_measured.at(known);
            if (measured.style == style && measured.decoration == option.decorationSize
                && measured.font == option.font)
                return measured.size;
        }
    }
    const QVariant fixed = index.data(Qt::SizeHintRole);
    if (fixed.isValid())
        return fixed.toSize();
    const QVariant decoration = index.data(Qt::DecorationRole);
    const QIcon icon = decoration.value<QIcon>();
    // As the stock delegate sees it: no picture for a null icon, and a
    // picture never larger than the view's icon size.
    const QSize picture = icon.isNull() ? QSize() : icon.actualSize(option.decorationSize).boundedTo(option.decorationSize);
    for (int k = 0; k < m_measured.size(); ++k) {
        const Measured &known = m_measured.at(k);
        if (known.style == style && known.picture == picture && known.decoration == option.decorationSize
            && known.font == option.font) {
            if (followed)
                m_rows[row] = qint8(k);
            return known.size;
        }
    }
    QStyleOptionViewItem sample = option;
    initStyleOption(&sample, index);
    // One line of the view's font, narrower than any picture.
    sample.text = QStringLiteral("M");
    const QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &sample, QSize(), view);
    if (m_measured.size() >= MaxMeasured) {
        // Fonts and styles changed many times: start afresh.
        m_measured.clear();
        m_rows.fill(-1);
    }
    m_measured.append({style, option.font, option.decorationSize, picture, size});
    if (followed)
        m_rows[row] = qint8(m_measured.size() - 1);
    return size;
}

void IconaraDelegate::follow(const QAbstractItemModel *model)
{
    m_model = model;
    m_suspended = false;
    forgetRows();
}

void IconaraDelegate::forgetRows()
{
    m_rows = QVector<qint8>(m_model ? m_model->rowCount() : 0, qint8(-1));
}

void IconaraDelegate::rowsChanged(int first, int last)
{
    first = qMax(first, 0);
    last = qMin(last, m_rows.size() - 1);
    for (int row = first; row <= last; ++row)
        m_rows[row] = -1;
}

void IconaraDelegate::rowsInserted(int first, int last)
{
    if (first < 0 || first > m_rows.size() || last < first) {
        forgetRows();
        return;
    }
    m_rows.insert(first, last - first + 1, qint8(-1));
}

void IconaraDelegate::rowsRemoved(int first, int last)
{
    if (first < 0 || last >= m_rows.size() || last < first) {
        forgetRows();
        return;
    }
    m_rows.remove(first, last - first + 1);
}

void IconaraDelegate::setSuspended(bool suspended)
{
    m_suspended = suspended;
}
