#include "language/ExportDatabase.h"

#include "language/DeclarationText.h"
#include "store/FileText.h"

#include <algorithm>

QString ExportDatabaseText(const ItemStore& store, bool ptrSafe)
{
    // Every text is written once into one growing buffer, so the whole text is never
    // rebuilt item by item.
    qsizetype room = 0;
    for (int category = 0; category < CategoryCount; ++category) {
        for (const QString& name : store.Names[size_t(category)])
            room += name.size() + (ptrSafe ? 34 : 26);
        for (const QString& definition : store.Definitions[size_t(category)])
            room += category == Types ? definition.size() * 2 : definition.size();
    }
    QString text;
    text.reserve(room);
    for (int category = 0; category < CategoryCount; ++category) {
        if (store.Names[size_t(category)].isEmpty())
            continue;
        if (!text.isEmpty())
            text.append(u"\r\n");
        AppendDeclarationTexts(text, store.Names[size_t(category)], store.Definitions[size_t(category)],
                               category, u"\r\n", ptrSafe);
    }
    return text;
}

bool ExportDatabase(const ItemStore& store, const QString& path, bool ptrSafe)
{
    // The same text, written out in pieces as it is built: a big database is exported
    // without its whole text or its bytes existing at once. Items are built a batch at a
    // time, so the per-call work is shared by many of them.
    constexpr qsizetype PieceUnits = qsizetype(1) << 15;
    constexpr qsizetype BatchItems = 64;
    FileTextWriter writer(path);
    QString piece;
    piece.reserve(PieceUnits + BatchItems * 1024);
    bool first = true;
    for (int category = 0; category < CategoryCount; ++category) {
        const QStringList& names = store.Names[size_t(category)];
        const QStringList& definitions = store.Definitions[size_t(category)];
        for (qsizetype from = 0; from < names.size(); from += BatchItems) {
            if (!first)
                piece.append(u"\r\n");
            first = false;
            AppendDeclarationTexts(piece, names, definitions, category, u"\r\n", ptrSafe, from,
                                   std::min(names.size(), from + BatchItems));
            if (piece.size() >= PieceUnits) {
                writer.write(piece);
                piece.resize(0);
            }
        }
    }
    writer.write(piece);
    return writer.commit();
}

bool ExportDatabase(const ItemSource& items, const QString& path, bool ptrSafe)
{
    constexpr qsizetype PieceUnits = qsizetype(1) << 15;
    constexpr qsizetype BatchItems = 64;
    FileTextWriter writer(path);
    QString piece;
    piece.reserve(PieceUnits + BatchItems * 1024);
    // The batch's texts keep their room from batch to batch: an item is converted into
    // it without a text of its own.
    QStringList names(BatchItems);
    QStringList definitions(BatchItems);
    auto fill = [](QString& text, QStringView from) {
        text.resize(from.size());
        std::copy_n(from.data(), from.size(), text.data());
    };
    QString buffer;
    bool first = true;
    for (int category = 0; category < CategoryCount; ++category) {
        const qsizetype count = items.count(category);
        qsizetype written = 0; // the items before it are in the file
        for (qsizetype from = 0; from < count; from += BatchItems) {
            const qsizetype n = std::min(BatchItems, count - from);
            for (qsizetype i = 0; i < n; ++i) {
                fill(names[i], items.nameView(category, from + i, buffer));
                fill(definitions[i], items.definitionView(category, from + i, buffer));
            }
            if (!first)
                piece.append(u"\r\n");
            first = false;
            AppendDeclarationTexts(piece, names, definitions, category, u"\r\n", ptrSafe, 0, n);
            if (piece.size() >= PieceUnits) {
                writer.write(piece);
                piece.resize(0);
                items.passed(category, written, from + n);
                written = from + n;
            }
        }
    }
    writer.write(piece);
    return writer.commit();
}
