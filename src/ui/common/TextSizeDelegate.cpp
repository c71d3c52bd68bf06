/*
 * Cuts the repeated work of an item delegate for cells of one line of plain text. sizeHint keeps a
 * hash from text, width, features and alignment to the size the style measured. paint keeps a hash
 * from text and place to a laid-out QTextLayout, shortened if needed, and draws the cell itself:
 * background panel, text and focus frame. Each hash belongs to one font and is emptied when the
 * font changes or once it has grown past 20000 entries. Cells with an icon, a check box, an open
 * editor, line breaks, wrapped text or a model-given size go to the base delegate.
 */
#include "ui/common/TextSizeDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace {
// Beyond this many texts, more than a screen shows: what is remembered starts afresh.
constexpr qsizetype kRemembered = 20000;
} // namespace

QSize TextSizeDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A size given by the model wins, and the base class returns it.
    if (index.data(Qt::SizeHintRole).isValid())
        return QStyledItemDelegate::sizeHint(option, index);
    // initStyleOption fills in the index's text, font and features, which the key is built from.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Only a bare text is the same size wherever it shows; anything else is measured as usual.
    constexpr auto kExtras = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator;
    if (opt.features & kExtras)
        return QStyledItemDelegate::sizeHint(option, index);
    // The check runs before the insert, so the hash is emptied on the call after it passes 20000
    // entries and never holds more than 20001.
    if (!(opt.font == m_font) || m_sizes.size() > kRemembered) {
        // Another font, or more texts than a screen shows: measured afresh.
        m_font = opt.font;
        m_sizes.clear();
    }
    // The flags are turned into plain ints so that the key hashes and compares them as numbers.
    const Key key{opt.text, opt.rect.width(), int(opt.features.toInt()), int(opt.displayAlignment.toInt())};
    auto found = m_sizes.constFind(key);
    if (found == m_sizes.constEnd()) {
        // Measured with the view's own style, or with the application's style when the option has
        // no widget.
        const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        // insert returns an iterator to the new entry, so a first measurement and a remembered one
        // take the same return path.
        found = m_sizes.insert(key, style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), opt.widget));
    }
    return *found;
}

// The reference points into m_laid and holds only until the hash changes; paint uses it before it
// asks again.
const TextSizeDelegate::Laid &TextSizeDelegate::laidOut(const QStyleOptionViewItem &option, const QRect &place) const
{
    // Kept apart from the measured sizes, with its own font, under the same 20000-entry rule.
    if (!(option.font == m_drawnFont) || m_laid.size() > kRemembered) {
        m_drawnFont = option.font;
        m_laid.clear();
    }
    const bool wraps = option.features & QStyleOptionViewItem::WrapText;
    // The height is in the key because the vertical alignment sets the text's top inside its
    // place.
    const PlaceKey key{
        option.text, place.width(), place.height(), int(option.displayAlignment.toInt()), int(option.textElideMode),
        wraps};
    auto found = m_laid.constFind(key);
    if (found != m_laid.constEnd())
        return *found;

    // As the style does for one line of text: measured on the whole width of its place, shortened
    // when wider, and set in its place by its vertical alignment.
    QTextOption textOption;
    textOption.setTextDirection(option.direction);
    textOption.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));
    // Lays out a single line as wide as the place, starting at the origin. With ManualWrap the
    // line holds the whole text whatever its width, so naturalTextWidth gives the text's full
    // width.
    const auto layOut = [&](QTextLayout &layout, QTextOption::WrapMode wrap) {
        textOption.setWrapMode(wrap);
        layout.setTextOption(textOption);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) {
            line.setLineWidth(place.width());
            line.setPosition(QPointF(0, 0));
        }
        layout.endLayout();
        return line;
    };
    QTextLayout whole(option.text, option.font);
    const QTextLine line = layOut(whole, QTextOption::ManualWrap);
    // For example, a text 180 px wide in a place 120 px wide is shortened.
    const bool shortened = line.isValid() && line.naturalTextWidth() > place.width();
    Laid laid;
    // Too wide and wrapping: an entry with no layout is remembered, so paint goes straight to the
    // base delegate and the text is not measured again.
    if (shortened && wraps) // goes on over several lines: left to the usual delegate
        return *m_laid.insert(key, laid);
    // Only the vertical alignment is applied here; the horizontal one comes from the text option.
    // In a place 30 px high, a text 16 px high centred vertically gets block top 7, so laid.top is
    // 7.
    const QRect block = QStyle::alignedRect(Qt::LayoutDirectionAuto, option.displayAlignment & Qt::AlignVertical_Mask,
                                            whole.boundingRect().size().toSize(), place);
    laid.top = block.top() - place.top();
    // The elided text fits the place width, so a long name ends in an ellipsis instead of running
    // past its cell.
    laid.layout = std::make_shared<QTextLayout>(
        shortened ? QFontMetrics(option.font).elidedText(option.text, option.textElideMode, place.width())
                  : option.text,
        option.font);
    // The shown text is laid out again, with word wrap only where the cell wraps; since it fits at
    // this point, it stays on one line.
    layOut(*laid.layout, wraps ? QTextOption::WordWrap : QTextOption::ManualWrap);
    return *m_laid.insert(key, laid);
}

void TextSizeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    constexpr auto kExtras = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator;
    // An icon, a check box, an open editor or a line break sends the cell to the base delegate,
    // and so does a text the cell wraps over several lines (checked below).
    if (opt.features & kExtras || opt.state & QStyle::State_Editing || opt.text.contains(QLatin1Char('\n')) ||
        opt.text.contains(QChar::LineSeparator))
        return QStyledItemDelegate::paint(painter, option, index);

    // What the style draws for a cell of one line of text, with the text laid out once.
    const QWidget *widget = opt.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    // The text keeps the style's horizontal focus-frame margin plus one pixel on each side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect place = opt.rect.adjusted(margin, 0, -margin, 0);
    // An empty text has no layout; its background and focus frame are still drawn.
    const Laid *laid = opt.text.isEmpty() ? nullptr : &laidOut(opt, place);
    if (laid && !laid->layout)
        return QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    // Clipping to the cell, within any clip already set, keeps what is drawn out of the cells next
    // to it.
    painter->setClipRegion(painter->hasClipping() ? painter->clipRegion() & opt.rect : QRegion(opt.rect));
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    // Disabled cells use the Disabled group; enabled cells in an inactive window use Inactive; all
    // others use Normal.
    QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    if (laid) {
        painter->setPen(
            opt.palette.color(group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        // Drawn at the left of the place, lowered by the top worked out in laidOut.
        laid->layout->draw(painter, QPointF(place.left(), place.top() + laid->top));
    }
    // The focus frame as the style draws it: the cell's options, its focus rectangle, and the
    // selection or window colour as its background.
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(opt);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
        focus.state |= QStyle::State_KeyboardFocusChange;
        focus.state |= QStyle::State_Item;
        focus.backgroundColor =
            opt.palette.color(group == QPalette::Disabled ? QPalette::Disabled : QPalette::Normal,
                              opt.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}
