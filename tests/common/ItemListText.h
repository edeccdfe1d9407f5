#pragma once
// An item list as readable text, for comparisons: "text:icon" words split by blanks.
#include "selection/ItemList.h"

#include <QString>
#include <QStringList>

inline QString describe(const ItemList& list)
{
    QStringList out;
    for (const ItemEntry& e : list.entries())
        out << e.text + u':' + QString::number(e.icon);
    return out.join(u' ');
}
