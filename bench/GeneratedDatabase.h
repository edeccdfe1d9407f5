/*
 * Fills an ItemStore with made-up declarations, drawing every choice from one seeded random
 * generator. generate splits the item count over three categories and calls fill for each, which
 * collects and sorts unique names and then makes one definition per position. The name and
 * definition methods assemble their text from small word lists through pick and word. Each draw
 * moves the shared generator on, so adding, dropping or reordering a draw changes what is
 * generated after it.
 */
#pragma once
// A synthetic database of a given size for the benches: 70% constants, 20% Declares and
// 10% types, with names and definitions shaped like the real ones (about 76 bytes an
// item in the file), each category sorted as the store keeps it. The same seed always
// gives the same database.
#include "store/ItemStore.h"

#include <QRandomGenerator>
#include <QSet>
#include <algorithm>

namespace bench {

// A second generate call on the same object continues the random stream and so gives other items
// than the first. To get the same database again, make a new object with the same seed.
class DatabaseGenerator {
public:
    explicit DatabaseGenerator(quint32 seed = 20261218) : random_(seed) {}

    // The store's six lists for `items` items.
    ItemStore generate(int items)
    {
        ItemStore store;
        // Multiplied in 64 bits because items * 7 overflows an int above about 306 million. Both
        // divisions round down and the types take the rest, so the counts add up to items: 15
        // items give 10 constants, 3 Declares and 2 types.
        const int constants = int(qint64(items) * 7 / 10);
        const int declares = int(qint64(items) * 2 / 10);
        fill(store, Constants, constants);
        fill(store, Declares, declares);
        fill(store, Types, items - constants - declares);
        return store;
    }

private:
    // Gives 0 to n - 1, so n must be positive; a test such as pick(3) == 0 holds about one time in
    // three.
    int pick(int n) { return int(random_.bounded(n)); }
    const QString& pick(const QStringList& list) { return list.at(pick(int(list.size()))); }

    QString word(int parts)
    {
        QString w;
        for (int i = 0; i < parts; ++i)
            w += pick(syllables());
        return w;
    }
    QString constantName()
    {
        return pick(prefixes()) + word(1 + pick(3)).toUpper() + QString::number(pick(1000));
    }
    QString procedureName() { return word(2 + pick(3)) + (pick(3) == 0 ? QStringLiteral("A") : QString()); }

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
            // The names are drawn afresh and not looked up in the store, so a value may refer to
            // constants the store does not hold.
            value = u'(' + constantName() + QStringLiteral(" Or ") + constantName() + u')';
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
        // One time in three the type word is left out. Character 14 is written even then, so the
        // value can be found behind it in both forms.
        return (pick(3) ? pick(typeWords()) : QString()) + QChar(14) + value;
    }

    QString declareDefinition()
    {
        const bool isFunction = pick(3) != 0;
        // A finished definition reads, after its leading character, like "user32" Alias "GetText"
        // (ByVal msgRect As Long) As Long. With no parameters the brackets remain, as ().
        QString rest = u'"' + pick(libraries()) + u'"';
        if (pick(2))
            rest += QStringLiteral(" Alias \"") + procedureName() + u'"';
        QStringList params;
        const int count = pick(6);
        for (int i = 0; i < count; ++i)
            params.append((pick(3) ? QStringLiteral("ByVal ") : QStringLiteral("ByRef ")) +
                          word(1).toLower() + word(1) + QStringLiteral(" As ") + pick(typeWords()));
        rest += QStringLiteral(" (") + params.join(QStringLiteral(", ")) + u')';
        if (isFunction)
            rest += QStringLiteral(" As ") + pick(typeWords());
        // The leading character tells the two kinds apart: 11 for a function, whose text ends in a
        // return type, and 10 for the rest.
        return QChar(isFunction ? 11 : 10) + rest;
    }

    QString typeDefinition()
    {
        QStringList members;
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
            // Takes the draws 3, 4 and 5, so about half of the members are plain fields.
            default:
                members.append(word(2).toLower() + QStringLiteral(" As ") + pick(typeWords()));
                break;
            }
        }
        // Character 12 ends the leading comment and character 13 separates the members; none
        // follows the last one.
        return QStringLiteral("' ") + word(2) + QChar(12) + members.join(QChar(13));
    }

    // Unique names in the store's order (by UTF-16 code units), definitions beside them.
    void fill(ItemStore& store, int category, int count)
    {
        // Compares names exactly, so two names that differ only in case would both be kept.
        QSet<QString> seen;
        seen.reserve(count);
        QStringList names;
        names.reserve(count);
        // Runs until enough different names are found, so count must stay well below the number of
        // possible names. Constants have at most 8 prefixes x 14,424 syllable sequences x 1000
        // numbers.
        while (names.size() < count) {
            QString name =
                category == Constants ? constantName() : procedureName() + QString::number(pick(1000));
            if (!seen.contains(name)) {
                seen.insert(name);
                names.append(std::move(name));
            }
        }
        // Sorting comes before the definitions are made, so they need not be moved along with
        // their names: definition i simply belongs to the name that ended up at i.
        std::sort(names.begin(), names.end());
        QStringList definitions;
        definitions.reserve(count);
        for (int i = 0; i < count; ++i)
            definitions.append(category == Constants  ? constantDefinition()
                               : category == Declares ? declareDefinition()
                                                      : typeDefinition());
        store.Names[size_t(category)] = std::move(names);
        store.Definitions[size_t(category)] = std::move(definitions);
    }

    // Built on first use and kept until the program ends, so the references that pick returns stay
    // valid. The list's length is the bound of the draw, so adding a word changes the databases of
    // existing seeds too.
    static const QStringList& syllables()
    {
        static const QStringList list{
            QStringLiteral("Get"),     QStringLiteral("Set"),    QStringLiteral("Window"),
            QStringLiteral("Text"),    QStringLiteral("Msg"),    QStringLiteral("Rect"),
            QStringLiteral("Create"),  QStringLiteral("File"),   QStringLiteral("Path"),
            QStringLiteral("Reg"),     QStringLiteral("Key"),    QStringLiteral("Value"),
            QStringLiteral("Ex"),      QStringLiteral("Info"),   QStringLiteral("Dc"),
            QStringLiteral("Brush"),   QStringLiteral("Menu"),   QStringLiteral("Item"),
            QStringLiteral("Process"), QStringLiteral("Thread"), QStringLiteral("Module"),
            QStringLiteral("Handle"),  QStringLiteral("Close"),  QStringLiteral("Open")};
        return list;
    }
    static const QStringList& prefixes()
    {
        static const QStringList list{
            QStringLiteral("WM_"),   QStringLiteral("SW_"), QStringLiteral("WS_"), QStringLiteral("ERROR_"),
            QStringLiteral("HKEY_"), QStringLiteral("MB_"), QStringLiteral("CB_"), QStringLiteral("LB_")};
        return list;
    }
    static const QStringList& typeWords()
    {
        static const QStringList list{QStringLiteral("Long"),   QStringLiteral("Integer"),
                                      QStringLiteral("String"), QStringLiteral("Byte"),
                                      QStringLiteral("Any"),    QStringLiteral("RECT")};
        return list;
    }
    static const QStringList& libraries()
    {
        static const QStringList list{QStringLiteral("user32"), QStringLiteral("kernel32"),
                                      QStringLiteral("gdi32"), QStringLiteral("advapi32")};
        return list;
    }

    QRandomGenerator random_;
};

} // namespace bench
