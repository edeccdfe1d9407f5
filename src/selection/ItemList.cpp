/*
 * Keeps a flat list of text and icon pairs as a Qt list model, grouped by icon number 1, 2, 3 and
 * ordered by name inside each group. Positions are 1-based, with 0 meaning no selection, while
 * model rows are 0-based, hence the many "position - 1". Entries arrive one by one through
 * insertGrouped, which asks groupBounds for the range and the alphabetic search for the place, or
 * in bulk through GroupedEntries and assign. insert and assign don't check the order themselves,
 * yet groupBounds relies on it.
 */
#include "selection/ItemList.h"

#include "platform/TextCase.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// Scans forward for the first entry that sorts after the name and returns its position, or -1 for
// a duplicate. With exactCase only an identical spelling is a duplicate, so "abc" is placed after
// an existing "ABC" instead of being refused.
int alphabeticInsertion(int first, int last, const QString& name, const ItemList& list, bool exactCase)
{
    // Positions outside the list are never examined, so a caller's bad bounds cannot
    // read past the entries.
    const int stop = std::min(last, list.count());
    int position = std::max(first, 1);
    bool examined = false;
    for (; position <= stop; ++position) {
        examined = true;
        const QString& entryText = list.entries().at(position - 1).text;
        const int order = TextCase::compare(name, entryText);
        if (exactCase ? entryText == name : order == 0)
            return -1;
        if (order < 0)
            return position;
    }
    // An empty range such as {3, 2} examines nothing and yields its start, 3, which puts the first
    // entry of a group in the right place.
    return examined ? stop + 1 : first;
}

} // namespace

ItemList::ItemList(QObject* parent) : QAbstractListModel(parent) {}

ItemEntry ItemList::entry(int position) const
{
    if (position < 1 || position > count())
        return {};
    return m_entries.at(position - 1);
}

bool ItemList::insert(int position, const QString& text, int icon)
{
    if (position < 1 || position > count() + 1)
        return false;
    beginInsertRows(QModelIndex(), position - 1, position - 1);
    m_entries.insert(position - 1, ItemEntry{text, icon});
    endInsertRows();
    // An entry inserted at or above the selected one pushes it down: with 3 selected, inserting at
    // 3 makes the selection 4. Without a selection the value is 0 and stays so.
    if (m_selected >= position) {
        ++m_selected;
        Q_EMIT selectedChanged(m_selected);
    }
    return true;
}

// Duplicates are looked for only inside the icon's own group, so one name may stand in two groups.
// Returns the new position, or -1 when nothing was inserted.
int ItemList::insertGrouped(const QString& text, int icon, bool exactCase)
{
    const GroupBounds bounds = groupBounds(icon, *this);
    const int position = exactCase ? GetAlphabeticInsertionExact(bounds.first, bounds.last, text, *this)
                                   : GetAlphabeticInsertion(bounds.first, bounds.last, text, *this);
    if (position == -1 || !insert(position, text, icon))
        return -1;
    return position;
}

bool ItemList::remove(int position)
{
    if (position < 1 || position > count())
        return false;
    beginRemoveRows(QModelIndex(), position - 1, position - 1);
    m_entries.removeAt(position - 1);
    endRemoveRows();
    // The signal follows endRemoveRows, so listeners already see the shortened list.
    if (m_selected == position) {
        m_selected = 0;
        Q_EMIT selectedChanged(0);
    } else if (m_selected > position) {
        --m_selected;
        Q_EMIT selectedChanged(m_selected);
    }
    return true;
}

void ItemList::clear()
{
    if (!m_entries.isEmpty()) {
        beginResetModel();
        m_entries.clear();
        endResetModel();
    }
    if (m_selected != 0) {
        m_selected = 0;
        Q_EMIT selectedChanged(0);
    }
}

// Takes the entries in the order given, so the caller must have grouped and sorted them. The
// selection is dropped because old positions mean nothing in the new list.
void ItemList::assign(QList<ItemEntry> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
    if (m_selected != 0) {
        m_selected = 0;
        Q_EMIT selectedChanged(0);
    }
}

void ItemList::setSelected(int position)
{
    if (position < 1 || position > count())
        position = 0;
    if (position == m_selected)
        return;
    m_selected = position;
    Q_EMIT selectedChanged(position);
}

void ItemList::setDecorationProvider(std::function<QVariant(int)> provider)
{
    m_decoration = std::move(provider);
    // An empty list has no valid first and last index to report.
    if (!m_entries.isEmpty())
        Q_EMIT dataChanged(index(0), index(count() - 1), {Qt::DecorationRole});
}

int ItemList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant ItemList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || index.row() >= count() || index.column() != 0)
        return {};
    const ItemEntry& e = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return e.text;
    case IconRole:
        return e.icon;
    case Qt::DecorationRole:
        return m_decoration ? m_decoration(e.icon) : QVariant();
    default:
        return {};
    }
}

QHash<int, QByteArray> ItemList::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(IconRole, "icon");
    return names;
}

GroupBounds groupBounds(int icon, const ItemList& list)
{
    const int count = list.count();
    const int firstDeclare = FindItemByIcon(2, list);
    const int firstType = FindItemByIcon(3, list);
    // A missing group gets an empty range where it would begin. With two constants, no declares
    // and three types, declaresStart is 3, so constants span {1, 2}, declares {3, 2} and types {3,
    // 5}.
    const int declaresStart = firstDeclare != -1 ? firstDeclare : firstType != -1 ? firstType : count + 1;
    switch (icon) {
    case 1:
        return {1, declaresStart - 1};
    case 2:
        return {declaresStart, firstType != -1 ? firstType - 1 : count};
    default:
        return {firstType != -1 ? firstType : count + 1, count};
    }
}

// Sorts the whole batch at once instead of scanning the list for each entry. Icons outside 1 to 3
// are dropped, and names equal but for letter case count as duplicates within a group.
QList<ItemEntry> GroupedEntries(const QList<ItemEntry>& found)
{
    // Each entry's lower-cased text once, for the same order as GetAlphabeticInsertion.
    struct Keyed {
        QString key;
        qsizetype index;
    };
    std::array<std::vector<Keyed>, 3> groups;
    std::array<size_t, 3> sizes{};
    for (const ItemEntry& entry : found)
        if (entry.icon >= 1 && entry.icon <= 3)
            ++sizes[size_t(entry.icon - 1)];
    for (size_t g = 0; g < groups.size(); ++g)
        groups[g].reserve(sizes[g]);
    for (qsizetype i = 0; i < found.size(); ++i) {
        const int icon = found.at(i).icon;
        if (icon < 1 || icon > 3)
            continue;
        groups[size_t(icon - 1)].push_back(Keyed{TextCase::lowered(found.at(i).text), i});
    }
    const auto units = [](const QString& text) {
        // The view borrows the key's storage, so comparing copies no text.
        return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
    };
    QList<ItemEntry> entries;
    entries.reserve(found.size());
    for (std::vector<Keyed>& group : groups) {
        // Stable, so that of equal texts the one found first leads and stays.
        std::stable_sort(group.begin(), group.end(),
                         [&](const Keyed& a, const Keyed& b) { return units(a.key) < units(b.key); });
        for (size_t i = 0; i < group.size(); ++i) {
            // Sorting made equal keys neighbours, so one look back suffices: "b", "a", "B" under
            // one icon give "a", "b".
            if (i > 0 && group[i].key == group[i - 1].key)
                continue;
            entries.append(found.at(group[i].index));
        }
    }
    return entries;
}

int FindItemByIcon(int icon, const ItemList& list)
{
    const QList<ItemEntry>& entries = list.entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).icon == icon)
            return int(i) + 1;
    }
    return -1;
}

int GetAlphabeticInsertion(int first, int last, const QString& name, const ItemList& list)
{
    return alphabeticInsertion(first, last, name, list, false);
}

int GetAlphabeticInsertionExact(int first, int last, const QString& name, const ItemList& list)
{
    return alphabeticInsertion(first, last, name, list, true);
}
