#pragma once
// A list view in report mode with a single column, as the shared-items list and the
// selection list are: the column has a width of its own, which the layout sets, and a
// name longer than the column ends at the column's edge.
#include "platform/ListFocus.h"

#include <QTreeView>

class ItemListView : public NoChoiceOnFocus<QTreeView> {
    Q_OBJECT
public:
    explicit ItemListView(QWidget* parent = nullptr);

    // The width of the one column.
    void setColumnWidth(int width);
    int columnWidth() const { return QTreeView::columnWidth(0); }

protected:
    // A name that the column cuts off shows whole in its tool tip.
    bool viewportEvent(QEvent* event) override;
};
