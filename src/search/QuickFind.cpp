#include "search/QuickFind.h"

#include "platform/TextCase.h"
#include "search/Wildcard.h"

QString QuickFindPattern(const QString& fragment)
{
    return u'*' + TextCase::lowered(fragment) + u'*';
}

QStringList QuickFind(const QStringList& names, const QString& fragment)
{
    const WildcardPattern pattern(QuickFindPattern(fragment));
    QStringList found;
    for (const QString& name : names)
        if (pattern.matchesLowered(name))
            found.append(name);
    return found;
}

std::optional<QStringList> QuickFind(const ItemStore& store, int category, const QString& fragment)
{
    if (fragment.isEmpty())
        return std::nullopt;
    if (category < 0 || category >= CategoryCount)
        return QStringList();
    return QuickFind(store.Names[size_t(category)], fragment);
}
