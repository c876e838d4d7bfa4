#include "FixedRowList.h"

#include <QListWidget>
#include <QListWidgetItem>

void useFixedRows(QListWidget* list) {
    list->setUniformItemSizes(true);
    list->setTextElideMode(Qt::ElideNone);
    list->setWordWrap(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void appendFixedRow(QListWidget* list, const QString& text, int rowHeight) {
    auto* item = new QListWidgetItem(text, list);
    item->setSizeHint(QSize(list->viewport()->width(), rowHeight));
}
