#pragma once
// The item list behind the shared-items list, the selection list and the search
// results: entries of a name and a small-icon number (1 Constants, 2 Declares, 3 Types).
// Positions in the public functions count from 1, as the list views of the program do;
// rows of the Qt model count from 0.
#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <functional>

struct ItemEntry {
    QString text;
    int icon = 0;
    bool operator==(const ItemEntry&) const = default;
};

class ItemList : public QAbstractListModel {
    Q_OBJECT
public:
    // Qt::DisplayRole gives the text; IconRole the small-icon number.
    enum Roles { IconRole = Qt::UserRole + 1 };

    explicit ItemList(QObject* parent = nullptr);

    int count() const { return int(m_entries.size()); }
    // 1-based; an empty entry for a position outside the list.
    ItemEntry entry(int position) const;
    QString text(int position) const { return entry(position).text; }
    int icon(int position) const { return entry(position).icon; }
    const QList<ItemEntry>& entries() const { return m_entries; }

    // Inserts at 1..count+1 (count+1 appends); false and no change for any other
    // position. The caller computes the position so that the grouping holds.
    bool insert(int position, const QString& text, int icon);
    // Inserts at the entry's place in its own group (see groupBounds); the position,
    // or -1 when the group already holds the text (by `exactCase`, or ignoring case).
    int insertGrouped(const QString& text, int icon, bool exactCase = false);
    bool remove(int position);
    void clear();
    // Replaces every entry at once (nothing selected afterwards); the caller gives them
    // in grouped order.
    void assign(QList<ItemEntry> entries);

    // The selected entry, 1-based, 0 for none. It follows its entry when others are
    // inserted or removed, and becomes 0 when its own entry goes.
    int selected() const { return m_selected; }
    void setSelected(int position); // 0 or a position outside the list selects nothing

    // The small picture shown for an icon number (the window supplies QIcons); without
    // a provider the model has no decoration.
    void setDecorationProvider(std::function<QVariant(int icon)> provider);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void selectedChanged(int position);

private:
    QList<ItemEntry> m_entries;
    int m_selected = 0;
    std::function<QVariant(int)> m_decoration;
};

// First and last position of an icon's group, found with FindItemByIcon: constants from
// 1 to before the first declaration (or type); declarations from the first declaration
// (or type, or count + 1) to before the first type (or count); types from the first type
// (or count + 1) to count. An empty group has last = first - 1.
struct GroupBounds {
    int first = 1;
    int last = 0;
};
GroupBounds groupBounds(int icon, const ItemList& list);

// The list that inserting the entries of `found` one by one, in their order, each at its
// place in its own group (insertGrouped) gives, built in n log n: the groups of icons 1,
// 2, 3 in this order, each ascending by lower-cased text, of several entries equal after
// lower-casing the first one. Entries of other icons are left out.
QList<ItemEntry> GroupedEntries(const QList<ItemEntry>& found);

// Position of the first entry whose icon equals `icon`, or -1 (also for an empty list).
int FindItemByIcon(int icon, const ItemList& list);

// Where `name` goes between `first` and `last` inclusive to keep the ascending order of
// lower-cased texts: -1 when an entry equal after lower-casing is met first; last + 1
// when every examined entry is smaller; `first` when no position was examined.
int GetAlphabeticInsertion(int first, int last, const QString& name, const ItemList& list);

// The same, where only an entry of exactly the same text counts as present; an entry
// that differs only in letter case is passed over, so the name goes after it.
int GetAlphabeticInsertionExact(int first, int last, const QString& name, const ItemList& list);
