#pragma once

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>

// The usual item delegate, remembering the size of each plain text it has measured: fitting
// columns to their contents measures the same dates, names and periods again on every
// refresh, each one a full text layout.
class TextSizeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // What the size of a bare text depends on, besides the font.
    struct Key
    {
        QString text;
        int width; // a wrapped text's size depends on the width it is given
        int features;
        int alignment;
        bool operator==(const Key &) const = default;
        friend size_t qHash(const Key &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.width, key.features, key.alignment);
        }
    };

    mutable QFont m_font; // the sizes below are for this font; another one starts afresh
    mutable QHash<Key, QSize> m_sizes;
};
