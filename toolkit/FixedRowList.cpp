#include "FixedRowList.h"

#include <QListWidget>
#include <QListWidgetItem>

#include "StandardRowDelegate.h"

void useFixedRows(QListWidget* list) {
    list->setUniformItemSizes(true);
    list->setTextElideMode(Qt::ElideNone);
    list->setWordWrap(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setItemDelegate(new StandardRowDelegate(list));
}

void appendFixedRow(QListWidget* list, const QString& text, int rowHeight) {
    auto* item = new QListWidgetItem(text, list);
    item->setSizeHint(QSize(list->viewport()->width(), rowHeight));
}
