#pragma once
// The main window's pictures, drawn in code: the toolbar buttons and the three category
// icons of the item lists.
#include <QIcon>
#include <QString>

// The picture of the toolbar button with this key; a null icon for an unknown key.
QIcon ToolbarPicture(const QString& key);

// The small icon numbered category + 1 (1 constant, 2 declare, 3 type).
QIcon CategoryPicture(int icon);
