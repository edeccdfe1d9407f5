/*
 * Keeps the selection as two stores that change together on an add: a list of entries for display
 * and a growing row of text records holding the definitions. An add finds the entry's place,
 * indexes and appends the record, inserts the entry, and only then signals. Reading goes the other
 * way, from a list position to the entry's icon and text, from those to a key, and from the key to
 * the first record filed under it. Removing entries leaves their records in place; only emptying
 * the whole selection drops them. List positions count from 1, with 0 for no selection, while
 * record indexes count from 0.
 */
#include "selection/Selection.h"

#include "platform/TextCase.h"
#include "selection/SharedItems.h"

#include <QSet>
#include <algorithm>
#include <vector>

namespace {

// A name must not contain this character, since the second one in a record is taken as the end of
// the name; a definition may, as everything after that belongs to it.
const QChar RecordSeparator{0};

// Builds the part of a record before the definition, which is also the hash key. Category 1 with
// the name "Foo" gives "1", code 0, "Foo", code 0: the name's length plus the three units
// reserved. The category must be a single digit, or the split would reject the record.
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
    // In "1", code 0, "Foo", code 0, "Bar" the separators are at 1 and 5, so the name is the 3
    // units from 2 and the definition starts at 6. A first separator anywhere but at 1 means that
    // the prefix is not a single digit.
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
    // An unchanged value returns early, so listeners hear only of real changes.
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
    // Icons run from 1 to 3 for categories 0 to 2; the way back from an entry to its record
    // subtracts 1 again.
    const int icon = category + 1;
    const GroupBounds bounds = groupBounds(icon, m_list);
    const int position = variant == AddVariant::SearchResult
                             ? GetAlphabeticInsertionExact(bounds.first, bounds.last, name, m_list)
                             : GetAlphabeticInsertion(bounds.first, bounds.last, name, m_list);
    if (position == -1)
        return false;

    const QString key = recordKey(category, name);
    // The first record of a spelling stays the one found: adding an item again after its entry was
    // removed appends another record but leaves the index alone. The size is read before the
    // append, so it is the index the new record will get.
    if (!m_firstRecord.contains(key))
        m_firstRecord.insert(key, int(m_records.size()));
    m_records.append(key + definition);
    m_list.insert(position, name, icon);

    // Records and list are both complete here, so a slot called by these signals sees the new
    // entry along with its definition.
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
    // The merge in the bulk add relies on this order. Icons 1, 1, 3 pass and 1, 3, 2 fail; equal
    // texts within a group are allowed.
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

} // namespace

// Works out in local variables what single adds would have done, then replaces the list in one
// step. Unlike single adds, the long path emits its signals once at the end, and none at all when
// nothing was added.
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

    // In grouped order an item is added exactly when its group holds no entry equal to
    // it ignoring case, and it goes after every entry that sorts before it.
    auto keyOf = [](int icon, const QString& text) {
        // Icon 3 with "RECT" gives "3rect", so equal names in different groups stay distinct.
        return QString(QChar(u'0' + icon)) + TextCase::lowered(text);
    };
    QSet<QString> present;
    present.reserve(m_list.count() + items.size());
    for (const ItemEntry& entry : m_list.entries())
        present.insert(keyOf(entry.icon, entry.text));
    struct Added {
        ItemEntry entry;
        QString key;
    };
    std::vector<Added> added;
    qsizetype selectedAdded = -1; // the added entry that the last selecting add chose
    // A local copy follows the setting as single adds would change it. With the selection hidden
    // and three shared items to add, the first is selected and switches hiding off, so the other
    // two select nothing.
    bool hide = m_hideSelection;
    for (const Item& item : items) {
        if (item.category < 0 || item.category > 2)
            continue;
        const int icon = item.category + 1;
        QString key = keyOf(icon, item.name);
        if (present.contains(key))
            continue;
        // New keys join the present ones at once, so an item repeated later in the run, even in
        // other case, is added only once.
        present.insert(key);
        const QString record = recordKey(item.category, item.name);
        if (!m_firstRecord.contains(record))
            m_firstRecord.insert(record, int(m_records.size()));
        m_records.append(record + item.definition);
        if (item.variant != AddVariant::SharedItems || hide) {
            // Taken before the push, the size is the index this entry is about to get.
            selectedAdded = qsizetype(added.size());
            hide = false;
        }
        added.push_back(Added{ItemEntry{item.name, icon}, std::move(key)});
    }
    if (added.empty())
        return 0;

    // The added entries in order, merged with the present ones; the key's first unit is
    // the icon, so one comparison of keys orders by group and then by text.
    std::vector<qsizetype> order(added.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = qsizetype(i);
    const auto units = [](const QString& text) {
        return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
    };
    // The keys are distinct, so the unstable sort has no ties to settle. This order has to agree
    // with TextCase::compare, which the merge below uses against the present entries.
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return units(added[size_t(a)].key) < units(added[size_t(b)].key);
    });
    const QList<ItemEntry>& presentEntries = m_list.entries();
    const int previouslySelected = m_list.selected();
    QList<ItemEntry> merged;
    merged.reserve(presentEntries.size() + qsizetype(added.size()));
    int previousPosition = 0; // where the entry selected before ends up
    int addedPosition = 0;    // where the added entry to select ends up
    qsizetype p = 0;
    // With "A" (icon 1) and "RECT" (icon 3) present and "B" (icon 1) to add, "A" is copied, "RECT"
    // stops the inner loop because its icon is higher, "B" follows, and the loop after this one
    // copies "RECT". The size of the merged list right after an append is that entry's 1-based
    // position.
    for (qsizetype a : order) {
        const Added& next = added[size_t(a)];
        while (p < presentEntries.size()) {
            const ItemEntry& entry = presentEntries.at(p);
            if (entry.icon > next.entry.icon ||
                (entry.icon == next.entry.icon && TextCase::compare(next.entry.text, entry.text) < 0))
                break;
            merged.append(entry);
            if (p + 1 == previouslySelected)
                previousPosition = int(merged.size());
            ++p;
        }
        merged.append(next.entry);
        if (a == selectedAdded)
            addedPosition = int(merged.size());
    }
    for (; p < presentEntries.size(); ++p) {
        merged.append(presentEntries.at(p));
        if (p + 1 == previouslySelected)
            previousPosition = int(merged.size());
    }
    const int selectedPosition = selectedAdded >= 0 ? addedPosition : previousPosition;
    // The positions computed above refer to the merged list, so it must be in place before one is
    // selected. presentEntries refers to the list's own entries and is not read after this.
    m_list.assign(std::move(merged));
    m_list.setSelected(selectedPosition);
    if (selectedAdded >= 0) {
        Q_EMIT entryMadeVisible(selectedPosition);
        setHideSelection(false);
    }
    Q_EMIT commandStatesChanged();
    return int(added.size());
}

bool Selection::AddSharedRecord(const QString& sharedRecord)
{
    const std::optional<SelectionRecordParts> parts = SplitSelectionRecord(sharedRecord);
    if (!parts)
        return false;
    return AddToSelection(parts->category, parts->name, parts->definition, AddVariant::SharedItems);
}

std::optional<QString> Selection::FindRecord(int category, const QString& name) const
{
    // A stored index stays valid because records are only appended, or cleared together with the
    // index.
    const auto it = m_firstRecord.constFind(recordKey(category, name));
    if (it == m_firstRecord.constEnd())
        return std::nullopt;
    return m_records.at(it.value());
}

std::optional<QString> Selection::RecordOf(int position) const
{
    if (position < 1 || position > m_list.count())
        return std::nullopt;
    // The entry's text is the name as it was spelled when added, so the case-sensitive key finds
    // its record.
    const ItemEntry& entry = m_list.entries().at(position - 1);
    return FindRecord(entry.icon - 1, entry.text);
}

std::optional<QString> Selection::ShowSelectedEntry(ItemList& shared)
{
    const int position = m_list.selected();
    if (position == 0)
        return std::nullopt;
    // Sent before the look-up, so that it also goes out for an entry without a record.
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
    // Removing entry 2 of 3 keeps position 2, now the former third; removing 3 of 3 gives 2;
    // removing the only entry gives 0, and nothing is selected or shown.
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
    // The position advances only past a kept entry, since a removal moves the next one into the
    // same place.
    for (int position = 1; position <= m_list.count();) {
        if (m_list.icon(position) == icon) {
            m_list.remove(position);
            lastRemoval = position;
        } else {
            ++position;
        }
    }
    // For a group at positions 3 to 5 all removals happen at 3, so entry 2 is selected. For a
    // group at the front the last removal is at 1, which gives 0 and is raised to 1 if entries
    // remain.
    if (lastRemoval != 0) {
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
    // Records and index must go together, or the index would point at records that no longer
    // exist.
    m_records.clear();
    m_firstRecord.clear();
    m_list.clear();
    Q_EMIT commandStatesChanged();
}

Selection& CurrentSelection()
{
    // Created on the first call and then shared by later ones; as a QObject it belongs to the
    // thread that made that call.
    static Selection selection;
    return selection;
}

CommandStates SetCEI(const ItemList& selection, bool hasActiveCodeModule)
{
    const bool nonEmpty = selection.count() > 0;
    // The values are matched by position to delete, copy, export and insert, so their order must
    // follow the struct.
    return {nonEmpty, nonEmpty, nonEmpty, nonEmpty && hasActiveCodeModule};
}
