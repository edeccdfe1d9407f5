/*
 * Replaces separator characters one for one, keeping the name's length.
 */
#include "store/DatabaseName.h"

QString DatabaseNameFromInput(QString name)
{
    for (QChar& c : name) {
        if (c.unicode() <= 2)
            c = QLatin1Char(' ');
    }
    return name;
}
