/*
 * Makes benchmark items from a seed and turns them into stores, file bytes or files. GenerateItems
 * draws names and definitions from one Generator, category by category. GenerateDatabase merges
 * those items into a store, writes that store out as text in memory and parses it back, so its
 * result has gone through the same format as a saved file. WriteDatabase uses the same
 * DatabaseBytes for its output, which also sets the code page that the conversions rely on.
 */
#include "common/BenchDatabase.h"

#include "platform/CodePage.h"
#include "store/DatabaseFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSet>

namespace {

// These lists are set up during static initialisation, so the generator must not be used from the
// initialiser of a global in another source file. Their lengths bound the draws, so adding a word
// changes the items of existing seeds.
const QStringList Syllables{
    QStringLiteral("Get"),    QStringLiteral("Set"),    QStringLiteral("Window"),  QStringLiteral("Text"),
    QStringLiteral("Msg"),    QStringLiteral("Rect"),   QStringLiteral("Create"),  QStringLiteral("File"),
    QStringLiteral("Path"),   QStringLiteral("Reg"),    QStringLiteral("Key"),     QStringLiteral("Value"),
    QStringLiteral("Ex"),     QStringLiteral("Info"),   QStringLiteral("Dc"),      QStringLiteral("Brush"),
    QStringLiteral("Menu"),   QStringLiteral("Item"),   QStringLiteral("Process"), QStringLiteral("Thread"),
    QStringLiteral("Module"), QStringLiteral("Handle"), QStringLiteral("Close"),   QStringLiteral("Open")};
const QStringList Prefixes{QStringLiteral("WM_"),    QStringLiteral("SW_"),   QStringLiteral("WS_"),
                           QStringLiteral("ERROR_"), QStringLiteral("HKEY_"), QStringLiteral("MB_"),
                           QStringLiteral("CB_"),    QStringLiteral("LB_")};
const QStringList TypeWords{QStringLiteral("Long"), QStringLiteral("Integer"), QStringLiteral("String"),
                            QStringLiteral("Byte"), QStringLiteral("Any"),     QStringLiteral("RECT")};
const QStringList Libraries{QStringLiteral("user32"), QStringLiteral("kernel32"), QStringLiteral("gdi32"),
                            QStringLiteral("advapi32")};

// Holds the random stream that names and definitions share. The order in which a caller asks for
// them is therefore part of the result: the same seed with another order of calls gives other
// items.
class Generator {
public:
    explicit Generator(quint32 seed) : random_(seed) {}

    QString name(int category)
    {
        switch (category) {
        case Constants:
            return constantName();
        case Declares:
            return word(2 + pick(3)) + (pick(3) == 0 ? QStringLiteral("A") : QString()) +
                   QString::number(pick(100));
        // Gives names such as GETRECT_INFO42. This is the smallest supply of names: at most 600
        // first parts x 24 second parts x 100 numbers, or 1,440,000.
        default:
            return word(1 + pick(2)).toUpper() + u'_' + word(1).toUpper() + QString::number(pick(100));
        }
    }

    QString definition(int category)
    {
        switch (category) {
        case Constants:
            return constantDefinition();
        case Declares:
            return declareDefinition();
        default:
            return typeDefinition();
        }
    }

private:
    // The result lies between 0 and n - 1, and n must be positive.
    int pick(int n) { return int(random_.bounded(n)); }
    const QString& pick(const QStringList& list) { return list.at(pick(int(list.size()))); }

    QString word(int parts)
    {
        QString w;
        for (int i = 0; i < parts; ++i)
            w += pick(Syllables);
        return w;
    }

    QString constantName()
    {
        return pick(Prefixes) + word(1 + pick(3)).toUpper() + QString::number(pick(1000));
    }

    QString constantDefinition()
    {
        QString value;
        switch (pick(5)) {
        case 0:
            value = QStringLiteral("&H") + QString::number(pick(0x10000), 16).toUpper();
            break;
        case 1:
            value = QString::number(pick(100000));
            break;
        case 2:
            // Both operands are new random names, not ones already generated, so they need not
            // exist as items.
            value = QStringLiteral("(") + constantName() + QStringLiteral(" Or ") + constantName() + u')';
            break;
        case 3:
            value = constantName() + QStringLiteral(" + ") + QString::number(pick(100));
            break;
        default:
            value = u'"' + word(2) + u'"';
            break;
        }
        if (pick(4) == 0)
            value += QStringLiteral(" '") + word(2).toLower();
        // Character 14 stands between type and value and is kept when the type is left out, which
        // happens one time in three.
        return (pick(3) ? pick(TypeWords) : QString()) + QChar(14) + value;
    }

    QString declareDefinition()
    {
        // Decided first because it settles both ends of the text: the leading character 11 or 10,
        // and whether a return type closes it.
        const bool isFunction = pick(3) != 0;
        QString rest = u'"' + pick(Libraries) + u'"';
        if (pick(2))
            rest += QStringLiteral(" Alias \"") + word(2 + pick(3)) + u'"';
        QStringList params;
        const int count = pick(6);
        for (int i = 0; i < count; ++i)
            params.append((pick(3) ? QStringLiteral("ByVal ") : QStringLiteral("ByRef ")) +
                          word(1).toLower() + word(1) + QStringLiteral(" As ") + pick(TypeWords));
        rest += QStringLiteral(" (") + params.join(QStringLiteral(", ")) + u')';
        if (isFunction)
            rest += QStringLiteral(" As ") + pick(TypeWords);
        return QChar(isFunction ? 11 : 10) + rest;
    }

    QString typeDefinition()
    {
        QStringList members;
        // Gives 2 to 10 members. Comment lines count among them, so a type can have fewer real
        // fields than this.
        const int count = 2 + pick(9);
        for (int i = 0; i < count; ++i) {
            switch (pick(6)) {
            case 0:
                members.append(word(1).toLower() + QStringLiteral("(0 To ") + QString::number(pick(300)) +
                               QStringLiteral(") As Byte"));
                break;
            case 1:
                members.append(word(1).toLower() + QStringLiteral(" As String * ") +
                               QString::number(pick(300)));
                break;
            case 2:
                members.append(QStringLiteral("' ") + word(3).toLower());
                break;
            default:
                members.append(word(2).toLower() + QStringLiteral(" As ") + pick(TypeWords));
                break;
            }
        }
        return QStringLiteral("' ") + word(2) + QChar(12) + members.join(QChar(13));
    }

    QRandomGenerator random_;
};

} // namespace

namespace bench {

NewItems GenerateItems(int items, quint32 seed, const ItemStore* apart)
{
    // Filled by position, so the order must match the category numbers. The last entry takes what
    // rounding leaves: 1005 items give 703, 201 and 101. The products are computed in int, so
    // items must stay below about 306 million.
    const int counts[CategoryCount] = {items * 7 / 10, items * 2 / 10,
                                       items - items * 7 / 10 - items * 2 / 10};
    Generator generator(seed);
    NewItems result;
    for (int category = 0; category < CategoryCount; ++category) {
        QStringList& names = result.Names[size_t(category)];
        QStringList& definitions = result.Definitions[size_t(category)];
        names.reserve(counts[category]);
        definitions.reserve(counts[category]);
        // Unique ignoring case, so that the store keeps every item and the lookups of
        // the benchmarks find exactly one.
        QSet<QString> seen;
        // The set starts empty for each category, so the same name may occur in two categories.
        seen.reserve(counts[category]);
        // Ends only when enough new names have turned up. The count, together with the names that
        // apart already holds, must stay well below what the generator can form.
        while (names.size() < counts[category]) {
            QString name = generator.name(category);
            const QString key = name.toLower();
            // A rejected name draws no definition, so each rejection shifts the rest of the
            // stream. With apart given, the result is therefore not simply the usual list with
            // some items removed.
            if (seen.contains(key) || (apart && FindItemIndex(name, apart->Names[size_t(category)]) >= 0))
                continue;
            seen.insert(key);
            names.append(std::move(name));
            definitions.append(generator.definition(category));
        }
    }
    return result;
}

ItemStore GenerateDatabase(int items, quint32 seed)
{
    ItemStore merged;
    MergeItems(merged, GenerateItems(items, seed), false);
    // Set before the text is composed, because the store returned after a successful parse is
    // filled from that text alone.
    merged.CurrentDatabaseName = QStringLiteral("Benchmark database");
    // Handed on as a load leaves it: the items then lie in memory in the store's order, as
    // the program meets them, not in the order the generator made them.
    std::optional<ParsedDatabase> parsed = ParseDatabaseText(CodePage::toUnicode(DatabaseBytes(merged)));
    // If the text cannot be parsed, the merged store is returned with the same items, but without
    // the memory layout of a load.
    if (!parsed)
        return merged;
    // Releases the first store's lists before the second is filled. The parsed data was built from
    // the text and does not need them.
    merged = ItemStore();
    ItemStore store;
    ApplyParsedDatabase(store, std::move(*parsed), QString());
    return store;
}

QByteArray DatabaseBytes(const ItemStore& store)
{
    // Set on each call and not reset here. GenerateDatabase relies on this: its call runs before
    // toUnicode, so encoding and decoding use the same code page.
    CodePage::setOverride(QStringLiteral("windows-1252"));
    return CodePage::fromUnicode(ComposeDatabaseText(store));
}

bool WriteDatabase(const ItemStore& store, const QString& path)
{
    const QByteArray bytes = DatabaseBytes(store);
    QFile file(path);
    // True means that the file opened and write accepted every byte; a short count or -1 gives
    // false. An existing file is replaced.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace bench
