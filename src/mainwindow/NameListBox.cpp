/*
 * Joins a flat string-list model to a list view that speaks in row numbers. Changes to the names
 * go through the model, which announces them to the view, while choices go through the selection
 * model, whose change of current index is passed on as currentRowChanged. Out-of-range rows become
 * invalid indexes, so callers need no check of their own.
 */
#include "mainwindow/NameListBox.h"

#include <QItemSelectionModel>

NameListModel::NameListModel(QObject* parent) : QAbstractListModel(parent) {}

void NameListModel::setNames(const QStringList& names)
{
    // A reset drops the view's current entry without a currentChanged signal, so replacing the
    // names does not report -1.
    beginResetModel();
    names_ = names;
    endResetModel();
}

void NameListModel::append(const QString& name)
{
    const int row = int(names_.size());
    // The new row's number must be announced before the list grows: with three names it is row 3.
    beginInsertRows(QModelIndex(), row, row);
    names_.append(name);
    endInsertRows();
}

void NameListModel::clear()
{
    beginResetModel();
    names_ = QStringList();
    endResetModel();
}

QModelIndex NameListModel::index(int row, int column, const QModelIndex& parent) const
{
    // createIndex checks nothing itself, so this test is what keeps stale or negative rows from
    // becoming valid indexes.
    if (row < 0 || row >= names_.size() || column != 0 || parent.isValid())
        return {};
    return createIndex(row, 0);
}

int NameListModel::rowCount(const QModelIndex& parent) const
{
    // Entries have no children; only the invisible root has rows.
    return parent.isValid() ? 0 : int(names_.size());
}

QVariant NameListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= names_.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return names_.at(index.row());
    return {};
}

NameListBox::NameListBox(QWidget* parent) : QListView(parent), model_(new NameListModel(this))
{
    setModel(model_);
    setUniformItemSizes(true); // a long list lays out without measuring every name
    // and a few ten thousand rows at a time, the window answering in between: the first
    // rows show at once, and a list of millions never holds the window for its layout.
    setLayoutMode(QListView::Batched);
    setBatchSize(65536);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would listen to the old one.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        Q_EMIT currentRowChanged(current.isValid() ? current.row() : -1);
    });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { Q_EMIT itemDoubleClicked(index.row()); });
}

QString NameListBox::text(int row) const
{
    return row >= 0 && row < count() ? names().at(row) : QString();
}

int NameListBox::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void NameListBox::setCurrentRow(int row)
{
    // Choosing the row that is already current emits no signal.
    selectionModel()->setCurrentIndex(model_->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

void NameListBox::clear()
{
    // Comes before the model is emptied, because this call emits the change to -1 and the model's
    // reset would not.
    selectionModel()->clear();
    model_->clear();
}

QRect NameListBox::entryRect(int row) const
{
    return visualRect(model_->index(row, 0));
}

CategoryListBox::CategoryListBox(QWidget* parent) : NoChoiceOnFocus<NameListBox>(parent) {}
