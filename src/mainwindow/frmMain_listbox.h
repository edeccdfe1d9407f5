#pragma once
// A list box as the category lists need it: getting the focus does not choose an entry
// by itself, so nothing is chosen until the user or the code chooses.
#include "platform/ListFocus.h"

#include <QListWidget>

class CategoryListBox : public NoChoiceOnFocus<QListWidget> {
    Q_OBJECT
public:
    explicit CategoryListBox(QWidget* parent = nullptr);
};
