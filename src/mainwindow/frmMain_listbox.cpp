#include "mainwindow/frmMain_listbox.h"

CategoryListBox::CategoryListBox(QWidget* parent) : NoChoiceOnFocus<QListWidget>(parent)
{
    setUniformItemSizes(true); // a long category lays out without measuring every name
    setSelectionMode(QAbstractItemView::SingleSelection);
}
