#include "ui/common/TextSizeDelegate.h"

#include <QApplication>
#include <QStyle>

QSize TextSizeDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.data(Qt::SizeHintRole).isValid())
        return QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Only a bare text is the same size wherever it shows; anything else is measured as usual.
    constexpr auto kExtras = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator;
    if (opt.features & kExtras)
        return QStyledItemDelegate::sizeHint(option, index);
    if (!(opt.font == m_font) || m_sizes.size() > 20000) {
        // Another font, or more texts than a screen shows: measured afresh.
        m_font = opt.font;
        m_sizes.clear();
    }
    const Key key{opt.text, opt.rect.width(), int(opt.features.toInt()), int(opt.displayAlignment.toInt())};
    auto found = m_sizes.constFind(key);
    if (found == m_sizes.constEnd()) {
        const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        found = m_sizes.insert(key, style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), opt.widget));
    }
    return *found;
}
