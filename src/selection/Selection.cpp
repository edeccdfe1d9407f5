#include "selection/Selection.h"

#include "selection/SharedItems.h"

namespace {

const QChar RecordSeparator{0};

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

    const QString key = recordKey(category, name);
    if (!m_firstRecord.contains(key))
        m_firstRecord.insert(key, int(m_records.size()));
    m_records.append(key + definition);
    m_list.insert(position, name, icon);

    if (variant != AddVariant::SharedItems || m_hideSelection) {
        m_list.setSelected(position);
        Q_EMIT entryMadeVisible(position);
        setHideSelection(false);
    }
    Q_EMIT commandStatesChanged();
    return true;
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
    const auto it = m_firstRecord.constFind(recordKey(category, name));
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
            m_list.remove(position);
            lastRemoval = position;
        } else {
            ++position;
        }
    }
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
    m_records.clear();
    m_firstRecord.clear();
    m_list.clear();
    Q_EMIT commandStatesChanged();
}

Selection& CurrentSelection()
{
    static Selection selection;
    return selection;
}

CommandStates SetCEI(const ItemList& selection, bool hasActiveCodeModule)
{
    const bool nonEmpty = selection.count() > 0;
    return {nonEmpty, nonEmpty, nonEmpty, nonEmpty && hasActiveCodeModule};
}
