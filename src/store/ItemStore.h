#pragma once
// The in-memory form of the one open database: per category a sorted name list and a
// parallel definition list, plus which database is open and whether it has changes.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

enum Category : int { Constants = 0, Declares = 1, Types = 2 };
inline constexpr int CategoryCount = 3;

struct ItemStore {
    // An empty category is an empty list (upper bound -1).
    std::array<QStringList, CategoryCount> Names;
    std::array<QStringList, CategoryCount> Definitions;
    QString CurrentDatabaseFile;
    QString CurrentDatabaseName;
    bool DatabaseChanged = false;

    // The definition of item `index`, or "" when the definition list is shorter than the
    // name list (a file may hold fewer definitions than names).
    QString definition(int category, int index) const;
    int count(int category) const { return int(Names[size_t(category)].size()); }
    int totalCount() const { return count(Constants) + count(Declares) + count(Types); }
    void clear(); // all six lists empty; file, name and flag kept
};

// The process-wide store that the windows share.
ItemStore& Store();

// Called with the new name whenever SetCurrentDatabaseName runs; the main window uses it
// for its title. Empty by default, so the core never touches a window.
void SetDatabaseNameListener(std::function<void(const QString&)> listener);

// Case-insensitive jump search; index of the item or -1.
int FindItemIndex(const QString& name, const QStringList& names);

// Stable ascending sort by UTF-16 code units (the result of an insertion sort).
void SortStrings(QStringList& values);

// The list's upper bound: size - 1, so -1 for an empty list.
int ArrayUpperBound(const QStringList& values);

// Removes one element; an index outside the list changes nothing.
void RemoveArrayItem(QStringList& values, int index);

// New items per category, in the order they were produced (indexes from 0 here; the
// merge's keys still number them from 1).
struct NewItems {
    std::array<QStringList, CategoryCount> Names;
    std::array<QStringList, CategoryCount> Definitions;
    int totalCount() const { return int(Names[0].size() + Names[1].size() + Names[2].size()); }
};

// Sorts the new items (and the present ones when keepOld) into the store, one item per
// exact name; the key rule decides which duplicate survives.
void MergeItems(ItemStore& store, const NewItems& items, bool keepOld);

// Where a merge of one category puts each item: place[i] for new item i, place[n + j]
// for present item j (n new items), -1 for one dropped. Of names equal including case
// only the one whose key sorts last stays.
struct MergePlaces {
    qint32 count = 0;
    std::vector<qint32> place;
};
MergePlaces PlaceMergedItems(const QStringList& newNames, const QStringList& oldNames);

void SetCurrentDatabaseName(ItemStore& store, const QString& name);
QString GetCurrentDatabaseName(const ItemStore& store);

// The window title for a database name: name & " - " & the product name.
QString WindowTitleFor(const QString& databaseName);
