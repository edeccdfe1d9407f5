#pragma once
// The selection: the entries of the selection list (lstAdd), grouped by category and
// sorted by name, backed by the selection records that keep each added item's
// definition, so that the output does not depend on the database loaded later.
#include "selection/ItemList.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

// How an add treats the selection list: Main selects the new entry (category lists,
// toolbar "add"); SharedItems selects it only while the list hides its selection;
// SearchResult is Main where only an entry of exactly the same text counts as present.
enum class AddVariant { Main, SharedItems, SearchResult };

// The record of an item: category digit, code 0, name, code 0, definition.
QString MakeSelectionRecord(int category, const QString& name, const QString& definition);

struct SelectionRecordParts {
    int category = -1;
    QString name;
    QString definition;
};
// nullopt when the text is not a record (no category digit 0..2, fewer than two code 0).
std::optional<SelectionRecordParts> SplitSelectionRecord(const QString& record);

class Selection : public QObject {
    Q_OBJECT
public:
    explicit Selection(QObject* parent = nullptr);

    ItemList& list() { return m_list; }
    const ItemList& list() const { return m_list; }

    // Appended once per successful add, erased only all at once; position 1 is index 0.
    const QStringList& SelectionRecords() const { return m_records; }
    int SelectionRecordCount() const { return int(m_records.size()); }

    // The list-view setting that hides the selected entry while the list has no focus:
    // switched on by a click in a category list, off by an add that selects.
    bool HideSelection() const { return m_hideSelection; }
    void setHideSelection(bool hide);

    // Adds the item unless its group already holds it; true when it was added.
    bool AddToSelection(int category, const QString& name, const QString& definition, AddVariant variant);
    // Adds the items one after another, as that many calls of AddToSelection would, and
    // ends in the same state; a long run is put into the list at once (n log n). The
    // number of items added.
    struct Item {
        int category;
        QString name;
        QString definition;
        AddVariant variant;
    };
    int AddToSelection(const QList<Item>& items);
    // The shared-items add: the shown shared item's record, in the shared-items variant.
    // A text that is not a record adds nothing.
    bool AddSharedRecord(const QString& sharedRecord);

    // The first record that begins with the category digit, code 0, the name and code 0
    // (exact case); nullopt when there is none.
    std::optional<QString> FindRecord(int category, const QString& name) const;
    // The record of the entry at a 1-based position.
    std::optional<QString> RecordOf(int position) const;

    // Showing the selected entry: the text to draw, after `shared` was rebuilt for the
    // item; nullopt (and `shared` untouched) when nothing is selected or the entry has no
    // record. Requests the command states in either case of a selected entry.
    std::optional<QString> ShowSelectedEntry(ItemList& shared);

    // Removes the selected entry and selects (and shows) the one now at its place or the
    // new last one; the text to draw when an entry was shown.
    std::optional<QString> DeleteAddItem(ItemList& shared);
    // Removes every entry with the icon; the entry before the last removal (or the new
    // first one) becomes selected, without being shown.
    void RemoveGroup(int icon);
    // Empties the list and the records.
    void RemoveAll();

Q_SIGNALS:
    // The selection changed or an entry was shown: time for SetCEI.
    void commandStatesChanged();
    // An add selected this entry; the view scrolls it into view.
    void entryMadeVisible(int position);
    void hideSelectionChanged(bool hide);

private:
    void appendRecord(int category, const QString& name, const QString& definition);

    ItemList m_list;
    QStringList m_records;
    // Key (digit, code 0, name, code 0) -> index of the first record with it, so that a
    // record is found in constant time however long the selection grows. The keys view
    // the records' texts.
    QHash<QStringView, int> m_firstRecord;
    bool m_hideSelection = false;
};

// The process-wide selection that every window adds to.
Selection& CurrentSelection();

// The enabled states of the output buttons.
struct CommandStates {
    bool deleteEnabled = false;
    bool copyEnabled = false;
    bool exportEnabled = false;
    bool insertEnabled = false;
    bool operator==(const CommandStates&) const = default;
};
// "delete", "copy" and "export" need a non-empty selection; "insert" also an active code
// module.
CommandStates SetCEI(const ItemList& selection, bool hasActiveCodeModule);
