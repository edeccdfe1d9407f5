#include "mainwindow/frmMain_itemview.h"

#include <QHeaderView>

ItemListView::ItemListView(QWidget* parent) : QTreeView(parent)
{
    setHeaderHidden(true);
    // The column keeps the width it is given instead of filling the view.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true); // a long list lays out without measuring every name
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    setTextElideMode(Qt::ElideRight);
}

void ItemListView::setColumnWidth(int width)
{
    QTreeView::setColumnWidth(0, std::max(0, width));
}
