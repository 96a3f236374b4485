#include "iconaradelegate.h"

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
    const QVariant fixed = index.data(Qt::SizeHintRole);
    if (fixed.isValid())
        return fixed.toSize();
    const QWidget *view = option.widget;
    const QStyle *style = view ? view->style() : QApplication::style();
    const QVariant decoration = index.data(Qt::DecorationRole);
    const QIcon icon = decoration.value<QIcon>();
    // As the stock delegate sees it: no picture for a null icon, and a
    // picture never larger than the view's icon size.
    const QSize picture = icon.isNull() ? QSize() : icon.actualSize(option.decorationSize).boundedTo(option.decorationSize);
    for (const Measured &known : qAsConst(m_measured)) {
        if (known.style == style && known.picture == picture && known.decoration == option.decorationSize
            && known.font == option.font)
            return known.size;
    }
    QStyleOptionViewItem sample = option;
    initStyleOption(&sample, index);
    // One line of the view's font, narrower than any picture.
    sample.text = QStringLiteral("M");
    const QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &sample, QSize(), view);
    if (m_measured.size() >= MaxMeasured)
        m_measured.clear();   // fonts and styles changed many times: start afresh
    m_measured.append({style, option.font, option.decorationSize, picture, size});
    return size;
}
