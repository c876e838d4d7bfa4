#pragma once

#include <QStyledItemDelegate>

// Draws a list row as the classic standard row drawing does: the row filled with the list's
// background (the highlight colours when selected), the text on one line, vertically centred,
// 2 pixels in from the leading edge and cut at the other, and a focus rectangle on the row
// that has the focus.
class StandardRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
