#pragma once
// The Windows list controls choose no entry when they get the focus; Qt's item views make
// the first entry current, which the handlers would take for the user's choice. A view
// built on this keeps "nothing chosen" until the user or the code chooses.
#include <QAbstractItemView>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QSignalBlocker>

template <class View> class NoChoiceOnFocus : public View {
public:
    using View::View;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QItemSelectionModel* selection = this->selectionModel();
        if (!selection || this->currentIndex().isValid()) {
            View::focusInEvent(event);
            return;
        }
        const QSignalBlocker blocker(selection);
        View::focusInEvent(event);
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
};
