/*
 * Keeps the chosen items in two forms: a list of entries for display, and records holding
 * category, name and definition in one string. Adding places the entry in its icon's group and
 * appends the record; showing goes from the selected position through the entry to its record,
 * splits it and passes the parts to ShowItem. The two forms are tied only by category and exact
 * name, so a record must carry the same spelling as its entry.
 */
#include "selection/Selection.h"

#include "platform/TextCase.h"
#include "selection/SharedItems.h"

#include <algorithm>
#include <vector>

namespace {

const QChar RecordSeparator{0};

// The key is the name's length plus 3: a digit and two separators. appendRecord writes the same
// start and cuts its key at that length, so the two must change together.
QString recordKey(int category, const QString& name)
{
    QString key;
    key.reserve(name.size() + 3);
    key += QChar(u'0' + category);
    key += RecordSeparator;
    key += name;
    key += RecordSeparator;
    return key;
}

} // namespace

QString MakeSelectionRecord(int category, const QString& name, const QString& definition)
{
    return recordKey(category, name) + definition;
}

std::optional<SelectionRecordParts> SplitSelectionRecord(const QString& record)
{
    // Only the first two separators count, so a definition may itself contain code 0. In 2, 0,
    // RECT, 0, definition they stand at 1 and 6, and the name is the 4 characters from 2.
    const qsizetype first = record.indexOf(RecordSeparator);
    const qsizetype second = first < 0 ? -1 : record.indexOf(RecordSeparator, first + 1);
    if (first != 1 || second < 0)
        return std::nullopt;
    const char16_t digit = record.at(0).unicode();
    if (digit < u'0' || digit > u'2')
        return std::nullopt;
    SelectionRecordParts parts;
    parts.category = digit - u'0';
    parts.name = record.mid(first + 1, second - first - 1);
    parts.definition = record.mid(second + 1);
    return parts;
}

Selection::Selection(QObject* parent) : QObject(parent) {}

void Selection::setHideSelection(bool hide)
{
    if (hide == m_hideSelection)
        return;
    m_hideSelection = hide;
    Q_EMIT hideSelectionChanged(hide);
}

bool Selection::AddToSelection(int category, const QString& name, const QString& definition,
                               AddVariant variant)
{
    if (category < 0 || category > 2)
        return false;
    const int icon = category + 1;
    const GroupBounds bounds = groupBounds(icon, m_list);
    const int position = variant == AddVariant::SearchResult
                             ? GetAlphabeticInsertionExact(bounds.first, bounds.last, name, m_list)
                             : GetAlphabeticInsertion(bounds.first, bounds.last, name, m_list);
    if (position == -1)
        return false;

    // The record goes in first, so that the entry is not in the list before RecordOf can find its
    // text.
    appendRecord(category, name, definition);
    m_list.insert(position, name, icon);

    // A shared-items add takes the selection only while it is hidden; that add also ends the
    // hiding, so the shared-items adds after it leave the selection alone.
    if (variant != AddVariant::SharedItems || m_hideSelection) {
        m_list.setSelected(position);
        Q_EMIT entryMadeVisible(position);
        setHideSelection(false);
    }
    Q_EMIT commandStatesChanged();
    return true;
}

namespace {

// Grouped by icon 1, 2, 3 and each group ascending by lower-cased text: the order that
// adding one entry at a time keeps.
bool inGroupedOrder(const QList<ItemEntry>& entries)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const int icon = entries.at(i).icon;
        if (icon < 1 || icon > 3)
            return false;
        if (i > 0) {
            const ItemEntry& before = entries.at(i - 1);
            if (before.icon > icon ||
                (before.icon == icon && TextCase::compare(before.text, entries.at(i).text) > 0))
                return false;
        }
    }
    return true;
}

// A stable sort that takes the runs already in order as they are and merges them: the
// items of a needed-items add come as a few long ascending runs.
template <typename Less> void sortRuns(std::vector<qsizetype>& values, Less less)
{
    // Each bound is the start of a run, the last one the end of the values: for 1 4 2 3 they are
    // 0, 2, 4. Empty input gives 0, 0 and no merging. Equal values do not start a new run, which
    // together with inplace_merge keeps the sort stable.
    std::vector<size_t> bounds{0};
    for (size_t i = 1; i < values.size(); ++i)
        if (less(values[i], values[i - 1]))
            bounds.push_back(i);
    bounds.push_back(values.size());
    while (bounds.size() > 2) {
        std::vector<size_t> merged{0};
        for (size_t r = 0; r + 2 < bounds.size(); r += 2) {
            std::inplace_merge(values.begin() + qsizetype(bounds[r]),
                               values.begin() + qsizetype(bounds[r + 1]),
                               values.begin() + qsizetype(bounds[r + 2]), less);
            merged.push_back(bounds[r + 2]);
        }
        // An odd run at the end has no partner and is carried over as it is: bounds 0, 3, 5, 9
        // become 0, 5, 9 and then 0, 9.
        if (merged.back() != values.size())
            merged.push_back(values.size());
        bounds = std::move(merged);
    }
}

} // namespace

int Selection::AddToSelection(const QList<Item>& items)
{
    // A short run, or one that an add of exact spelling or a list in another order would
    // decide differently: one add at a time, as it always was.
    constexpr qsizetype ShortRun = 32;
    const bool oneByOne =
        items.size() <= ShortRun ||
        std::any_of(items.begin(), items.end(),
                    [](const Item& item) { return item.variant == AddVariant::SearchResult; }) ||
        !inGroupedOrder(m_list.entries());
    if (oneByOne) {
        int added = 0;
        for (const Item& item : items)
            if (AddToSelection(item.category, item.name, item.definition, item.variant))
                ++added;
        return added;
    }

    // In grouped order an item is added exactly when no entry of its group and no
    // earlier item of the run equals it ignoring case, and it goes after every entry that
    // sorts before it. The items are ordered by group and text (stable, so that of equal
    // ones the earliest leads), and that order is merged with the present entries.
    const auto before = [](int iconA, const QString& a, int iconB, const QString& b) {
        return iconA != iconB ? iconA < iconB : TextCase::compare(a, b) < 0;
    };
    std::vector<qsizetype> order;
    order.reserve(size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i).category >= 0 && items.at(i).category <= 2)
            order.push_back(i);
    sortRuns(order, [&](qsizetype a, qsizetype b) {
        const Item& x = items.at(a);
        const Item& y = items.at(b);
        return before(x.category, x.name, y.category, y.name);
    });

    const QList<ItemEntry>& presentEntries = m_list.entries();
    // Marked by position in items, not in the sorted order, because the records are appended in
    // the order the items came.
    std::vector<bool> isAdded(size_t(items.size()), false);
    qsizetype count = 0;
    {
        qsizetype p = 0;
        const Item* leader = nullptr; // the last item of the order that was taken or met
        for (qsizetype a : order) {
            const Item& item = items.at(a);
            const int icon = item.category + 1;
            // Equal items are neighbours in the order, so comparing with the last leader is
            // enough: of Foo and foo only the earlier one goes on, and the other is skipped even
            // when the leader was already in the list.
            if (leader && leader->category == item.category && TextCase::equal(leader->name, item.name))
                continue;
            leader = &item;
            // Both sides ascend, so p never moves back. It stops at the first entry that does not
            // sort before the item, which is where an equal one would stand.
            while (p < presentEntries.size() &&
                   before(presentEntries.at(p).icon, presentEntries.at(p).text, icon, item.name))
                ++p;
            if (p < presentEntries.size() && presentEntries.at(p).icon == icon &&
                TextCase::equal(presentEntries.at(p).text, item.name))
                continue;
            isAdded[size_t(a)] = true;
            ++count;
        }
    }
    if (count == 0)
        return 0;

    // The effect of single adds on the selection is played through without touching the list. With
    // the selection hidden and 40 new shared items, the first is selected and ends the hiding, and
    // the other 39 change nothing.
    qsizetype selectedAdded = -1; // the item whose add was the last to select
    bool hide = m_hideSelection;
    m_records.reserve(m_records.size() + count);
    m_firstRecord.reserve(m_firstRecord.size() + count);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!isAdded[size_t(i)])
            continue;
        const Item& item = items.at(i);
        appendRecord(item.category, item.name, item.definition);
        if (item.variant != AddVariant::SharedItems || hide) {
            selectedAdded = i;
            hide = false;
        }
    }

    const int previouslySelected = m_list.selected();
    QList<ItemEntry> merged;
    merged.reserve(presentEntries.size() + count);
    int previousPosition = 0; // where the entry selected before ends up
    int addedPosition = 0;    // where the added entry to select ends up
    qsizetype p = 0;
    for (qsizetype a : order) {
        if (!isAdded[size_t(a)])
            continue;
        const Item& item = items.at(a);
        const int icon = item.category + 1;
        while (p < presentEntries.size() &&
               before(presentEntries.at(p).icon, presentEntries.at(p).text, icon, item.name)) {
            merged.append(presentEntries.at(p));
            // Positions count from 1 and p from 0. An entry selected at 2, with one added entry
            // sorting before it, ends up at 3.
            if (p + 1 == previouslySelected)
                previousPosition = int(merged.size());
            ++p;
        }
        merged.append(ItemEntry{item.name, icon});
        if (a == selectedAdded)
            addedPosition = int(merged.size());
    }
    for (; p < presentEntries.size(); ++p) {
        merged.append(presentEntries.at(p));
        if (p + 1 == previouslySelected)
            previousPosition = int(merged.size());
    }
    const int selectedPosition = selectedAdded >= 0 ? addedPosition : previousPosition;
    // presentEntries refers to the list's own entries, so the merge must be complete before they
    // are replaced. assign drops the selection, hence setSelected after it; position 0 leaves
    // nothing selected.
    m_list.assign(std::move(merged));
    m_list.setSelected(selectedPosition);
    if (selectedAdded >= 0) {
        Q_EMIT entryMadeVisible(selectedPosition);
        setHideSelection(false);
    }
    Q_EMIT commandStatesChanged();
    return int(count);
}

bool Selection::AddSharedRecord(const QString& sharedRecord)
{
    const std::optional<SelectionRecordParts> parts = SplitSelectionRecord(sharedRecord);
    if (!parts)
        return false;
    return AddToSelection(parts->category, parts->name, parts->definition, AddVariant::SharedItems);
}

void Selection::appendRecord(int category, const QString& name, const QString& definition)
{
    QString record;
    record.reserve(name.size() + definition.size() + 3);
    record += QChar(u'0' + category);
    record += RecordSeparator;
    record += name;
    record += RecordSeparator;
    record += definition;
    m_records.append(std::move(record));
    // The key is a view of the record's own text, which no later change moves.
    const QStringView key = QStringView(m_records.constLast()).first(name.size() + 3);
    // The first record of a key stays the one FindRecord gives; a later one is appended without
    // taking its place in the map.
    if (!m_firstRecord.contains(key))
        m_firstRecord.insert(key, int(m_records.size() - 1));
}

std::optional<QString> Selection::FindRecord(int category, const QString& name) const
{
    // Letter case counts here, unlike in most adds. The view points into a temporary string that
    // lives until the end of this statement.
    const auto it = m_firstRecord.constFind(QStringView(recordKey(category, name)));
    if (it == m_firstRecord.constEnd())
        return std::nullopt;
    return m_records.at(it.value());
}

std::optional<QString> Selection::RecordOf(int position) const
{
    if (position < 1 || position > m_list.count())
        return std::nullopt;
    const ItemEntry& entry = m_list.entries().at(position - 1);
    return FindRecord(entry.icon - 1, entry.text);
}

std::optional<QString> Selection::ShowSelectedEntry(ItemList& shared)
{
    const int position = m_list.selected();
    if (position == 0)
        return std::nullopt;
    Q_EMIT commandStatesChanged();
    const std::optional<QString> record = RecordOf(position);
    if (!record)
        return std::nullopt;
    const std::optional<SelectionRecordParts> parts = SplitSelectionRecord(*record);
    if (!parts)
        return std::nullopt;
    return ShowItem(parts->category, parts->name, parts->definition, shared);
}

std::optional<QString> Selection::DeleteAddItem(ItemList& shared)
{
    int position = m_list.selected();
    if (position == 0)
        return std::nullopt;
    m_list.remove(position);
    // The entry that moved up into the gap is selected next, or else the new last one: of 3
    // entries, removing 2 selects 2, and so does removing 3. Removing the only entry gives 0, and
    // nothing is shown.
    position = std::min(position, m_list.count());
    std::optional<QString> shown;
    if (position != 0) {
        m_list.setSelected(position);
        shown = ShowSelectedEntry(shared);
    }
    Q_EMIT commandStatesChanged();
    return shown;
}

void Selection::RemoveGroup(int icon)
{
    int lastRemoval = 0;
    for (int position = 1; position <= m_list.count();) {
        if (m_list.icon(position) == icon) {
            // The next entry moves into this position, so the position is not advanced.
            m_list.remove(position);
            lastRemoval = position;
        } else {
            ++position;
        }
    }
    if (lastRemoval != 0) {
        // The entry before the last removal gets selected. With icons 1, 2, 2, 3, removing icon 2
        // happens twice at position 2, so k is 1. When the group stood at the start, k is 0 and
        // the new first entry is taken; an emptied list leaves it at 0.
        int k = lastRemoval - 1;
        if (m_list.count() > 0 && k == 0)
            k = 1;
        if (k != 0)
            m_list.setSelected(k);
    }
    Q_EMIT commandStatesChanged();
}

void Selection::RemoveAll()
{
    // The map's keys are views into the records' text, so it is emptied before the records go.
    m_firstRecord.clear();
    m_records.clear();
    m_list.clear();
    Q_EMIT commandStatesChanged();
}

Selection& CurrentSelection()
{
    // Created at the first call; later calls return the same object.
    static Selection selection;
    return selection;
}

CommandStates SetCEI(const ItemList& selection, bool hasActiveCodeModule)
{
    const bool nonEmpty = selection.count() > 0;
    return {nonEmpty, nonEmpty, nonEmpty, nonEmpty && hasActiveCodeModule};
}
