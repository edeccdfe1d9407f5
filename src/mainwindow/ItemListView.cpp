#include "mainwindow/ItemListView.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>

// Sets up a flat, read-only, single-column list on top of a tree view and replaces the view's own
// tool tips. The width comes from outside through setColumnWidth, and viewportEvent compares it
// with the width a name needs.
ItemListView::ItemListView(QWidget* parent) : NoChoiceOnFocus<QTreeView>(parent)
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

bool ItemListView::viewportEvent(QEvent* event)
{
    // Everything else must reach the base class, or the view would neither paint nor follow the
    // mouse.
    if (event->type() != QEvent::ToolTip)
        return NoChoiceOnFocus<QTreeView>::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    // A name needing 150 pixels in a 100 pixel column gets the tip; one that fits, or empty space
    // below the rows, hides a tip still showing.
    if (index.isValid() && sizeHintForIndex(index).width() > columnWidth())
        QToolTip::showText(help->globalPos(), index.data(Qt::DisplayRole).toString(), viewport(),
                           visualRect(index));
    else
        QToolTip::hideText();
    return true;
}
