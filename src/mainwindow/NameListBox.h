#pragma once
// The main window's list boxes of names: the category lists and the quick find's list. The
// rows are the names of a shared list (a category's list is the store's own), so a list of
// any length is filled at once and costs no memory of its own. Rows count from 0; -1 is
// "nothing chosen", as the list boxes of the system have it.
#include "platform/ListFocus.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>

class NameListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit NameListModel(QObject* parent = nullptr);

    const QStringList& names() const { return names_; }
    // Replaces every row; the list shares the names, it does not copy them.
    void setNames(const QStringList& names);
    void append(const QString& name);
    void clear();

    // The view asks for an index of every row when it lays a list out: made here without
    // the base class's virtual checks.
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QStringList names_;
};

class NameListBox : public QListView {
    Q_OBJECT
public:
    explicit NameListBox(QWidget* parent = nullptr);

    int count() const { return int(model_->names().size()); }
    const QStringList& names() const { return model_->names(); }
    // The name of a row; "" outside the list.
    QString text(int row) const;
    // The chosen entry's name, "" when nothing is chosen.
    QString currentText() const { return text(currentRow()); }
    int currentRow() const;
    // Chooses the row (selected and current); -1 or a row outside the list chooses nothing.
    void setCurrentRow(int row);
    // Where a row is drawn in the viewport.
    QRect entryRect(int row) const;

    void setNames(const QStringList& names) { model_->setNames(names); }
    void addItem(const QString& name) { model_->append(name); }
    // Like the system's list box, a list that had a chosen entry reports "nothing chosen"
    // first, then goes empty.
    void clear();

Q_SIGNALS:
    // The chosen row changed (-1: nothing chosen now).
    void currentRowChanged(int row);
    void itemDoubleClicked(int row);

private:
    NameListModel* model_;
};

// A category list: getting the focus does not choose an entry by itself, so nothing is
// chosen until the user or the code chooses.
class CategoryListBox : public NoChoiceOnFocus<NameListBox> {
    Q_OBJECT
public:
    explicit CategoryListBox(QWidget* parent = nullptr);
};
