#include "mainwindow/frmMain_listbox.h"

#include <QSignalBlocker>

CategoryListBox::CategoryListBox(QWidget* parent) : QListWidget(parent)
{
    setUniformItemSizes(true); // a long category lays out without measuring every name
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void CategoryListBox::focusInEvent(QFocusEvent* event)
{
    if (currentIndex().isValid()) {
        QListWidget::focusInEvent(event);
        return;
    }
    // The view would make the first entry current on focus; keep "nothing chosen".
    const QSignalBlocker blocker(selectionModel());
    QListWidget::focusInEvent(event);
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
}
