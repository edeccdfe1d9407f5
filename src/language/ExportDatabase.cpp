#include "language/ExportDatabase.h"

#include "language/DeclarationText.h"
#include "store/FileText.h"

#include <QStringList>

QString ExportDatabaseText(const ItemStore& store)
{
    // Collected first and joined once, so the text is never rebuilt item by item.
    QStringList texts;
    texts.reserve(store.totalCount());
    for (int category = 0; category < CategoryCount; ++category) {
        const QStringList& names = store.Names[size_t(category)];
        for (int i = 0; i < names.size(); ++i)
            texts.append(DeclarationText(category, names.at(i), store.definition(category, i)));
    }
    return texts.join(QStringView(u"\r\n"));
}

bool ExportDatabase(const ItemStore& store, const QString& path)
{
    return WriteFileText(path, ExportDatabaseText(store));
}
