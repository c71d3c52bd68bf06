#pragma once

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <memory>

// The usual item delegate, remembering the size of each plain text it has measured and the
// layout of each it has drawn: fitting columns to their contents measures the same dates, names
// and periods again on every refresh, and drawing a grid lays out every cell it shows, each one
// a full text layout. A cell with anything besides one line of text is left to the usual delegate.
class TextSizeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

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
    // A text laid out in its place as the style lays it out: shortened with an ellipsis when
    // wider than its place, set vertically as the cell aligns it. No layout for a text the cell
    // wraps over several lines.
    struct Laid
    {
        std::shared_ptr<QTextLayout> layout;
        double top = 0; // from the top of the text's place
    };
    // What the layout of a drawn text depends on, besides the font: its place's size, its
    // alignment and how it is shortened.
    struct PlaceKey
    {
        QString text;
        int width;
        int height;
        int alignment;
        int elide;
        bool wraps;
        bool operator==(const PlaceKey &) const = default;
        friend size_t qHash(const PlaceKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.width, key.height, key.alignment, key.elide, key.wraps);
        }
    };

    const Laid &laidOut(const QStyleOptionViewItem &option, const QRect &place) const;

    mutable QFont m_font; // the sizes below are for this font; another one starts afresh
    mutable QHash<Key, QSize> m_sizes;
    mutable QFont m_drawnFont; // likewise for the layouts
    mutable QHash<PlaceKey, Laid> m_laid;
};
