#pragma once

class QListWidget;
class QString;

// Sets a list to the standard row drawing with rows of a fixed height whose long text is
// cut at the right edge rather than shortened with an ellipsis.
void useFixedRows(QListWidget* list);
// Appends one row of the fixed height.
void appendFixedRow(QListWidget* list, const QString& text, int rowHeight);
