/*
 * Rewrites Basic filter strings into Qt's entries and completes chosen file names, working on the
 * text alone without looking at the disk.
 */
#include "platform/FileFilter.h"

#include <algorithm>

QStringList QtNameFilters(const QString& basicFilter)
{
    const QStringList parts = basicFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Pairs are taken two by two and a last part without a partner is dropped: "Text|*.txt|Rest"
    // gives one entry, an empty filter none.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString trimmed = pattern.trimmed();
            if (!trimmed.isEmpty())
                patterns << trimmed;
        }
        if (patterns.isEmpty())
            continue;
        QString description = parts[i].trimmed();
        // "|*.a;*.b" has no description and becomes "*.a *.b (*.a *.b)".
        if (description.isEmpty())
            description = patterns.join(QLatin1Char(' '));
        filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

QString QtFilterString(const QString& basicFilter)
{
    return QtNameFilters(basicFilter).join(QStringLiteral(";;"));
}

QString WithDefaultSuffix(const QString& fileName, const QString& suffix)
{
    if (suffix.isEmpty() || fileName.isEmpty())
        return fileName;
    // A dot in a folder name must not count: "/a.b/moja" still gets the suffix. Without a
    // separator the search starts at -1 + 1 = 0.
    const qsizetype slash =
        std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    if (fileName.indexOf(QLatin1Char('.'), slash + 1) >= 0)
        return fileName;
    return fileName + QLatin1Char('.') + suffix;
}
