#include "StandardRowDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace {

constexpr int kTextInset = 2;

QPalette::ColorGroup colourGroupOf(const QStyleOptionViewItem& row) {
    if (!(row.state & QStyle::State_Enabled)) {
        return QPalette::Disabled;
    }
    return row.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
}

}  // namespace

void StandardRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    const QPalette::ColorGroup group = colourGroupOf(row);
    const bool selected = row.state & QStyle::State_Selected;

    painter->save();
    painter->fillRect(row.rect,
                      row.palette.brush(group, selected ? QPalette::Highlight : QPalette::Base));
    painter->setFont(row.font);
    painter->setPen(
        row.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect text =
        QStyle::visualRect(row.direction, row.rect, row.rect.adjusted(kTextInset, 0, 0, 0));
    painter->drawText(text,
                      int(QStyle::visualAlignment(row.direction, Qt::AlignLeft)) |
                          Qt::AlignVCenter | Qt::TextSingleLine,
                      row.text);
    painter->restore();

    if (row.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(row);
        // As the styles' own row drawing marks it; Fusion draws no focus frame without it.
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor =
            row.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
        QStyle* style = row.widget != nullptr ? row.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, row.widget);
    }
}
