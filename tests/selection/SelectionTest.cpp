/*
 * Exercises the list of chosen items, the text records kept behind it and the lookup that fills it
 * from a store. An add puts an entry into the list, grouped by category and sorted by name, and
 * appends a record of category, name and definition parted by Nul. Showing an entry goes back from
 * the list to its record, turns the definition into source text and refills a second list with the
 * names it refers to. Removing entries leaves the records in place, except when everything is
 * removed at once.
 */
#include "selection/Selection.h"
#include "common/ItemListText.h"
#include "common/TestRegistry.h"
#include "selection/ItemLookup.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// QString keeps a zero character as ordinary content, so it can part the fields of a record
// without ending the string.
const QChar Nul{0};

// Nothing stands before QChar(14), so the constant has no declared type and shows as Const A = 1,
// not Const A As Long = 1.
QString constDef(const QString& value)
{
    return QChar(14) + value;
}

// Adds "category:name" words in order with the main variant.
void addAll(Selection& selection, const QString& items)
{
    for (const QString& item : items.split(u' ', Qt::SkipEmptyParts)) {
        // A word such as 2:BOX gives category 2 from its first character and the name from index 2
        // on, so only one-digit categories work and names cannot hold a blank.
        const int category = item.at(0).digitValue();
        const QString name = item.mid(2);
        selection.AddToSelection(category, name, u"def "_s + name, AddVariant::Main);
    }
}

} // namespace

class SelectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addKeepsGroupsAndOrder_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("expected");
        // Expected texts read name:icon, the icon being the category plus one, so constants are 1,
        // declares 2 and types 3.
        QTest::newRow("groups whatever the order")
            << u"2:BOX 0:ZETA 1:GetThing 0:ALPHA"_s << u"ALPHA:1 ZETA:1 GetThing:2 BOX:3"_s;
        QTest::newRow("declare before types") << u"2:A 1:Z"_s << u"Z:2 A:3"_s;
        QTest::newRow("declare after constants") << u"0:Z 1:A"_s << u"Z:1 A:2"_s;
        QTest::newRow("constant in front") << u"1:A 2:B 0:Z"_s << u"Z:1 A:2 B:3"_s;
        // A name is unique only inside its category; the next row shows that case does not make it
        // a different name there.
        QTest::newRow("same name in each category") << u"2:X 1:X 0:X"_s << u"X:1 X:2 X:3"_s;
        QTest::newRow("other case is present") << u"0:Foo 0:FOO 0:foo"_s << u"Foo:1"_s;
    }
    void addKeepsGroupsAndOrder()
    {
        QFETCH(QString, items);
        QFETCH(QString, expected);
        Selection selection;
        addAll(selection, items);
        QCOMPARE(describe(selection.list()), expected);
    }

    // A long run of adds ends where as many single adds end: the entries, the records,
    // the selected entry and whether the list hides it, whatever the list held before.
    void runOfAddsAsSingleAdds_data()
    {
        QTest::addColumn<QString>("before");   // added first, one by one
        QTest::addColumn<int>("selectBefore"); // then this position selected (0 none)
        QTest::addColumn<bool>("hide");        // and the list set to hide its selection
        QTest::addColumn<int>("firstVariant"); // the run's first add: 0 Main, 1 SharedItems
        QTest::newRow("empty list, main") << QString() << 0 << false << 0;
        QTest::newRow("present entries, one selected, shared")
            << u"0:ID_M 1:Get 2:RECT 0:id_b 2:POINT"_s << 3 << false << 1;
        QTest::newRow("hidden selection, shared") << u"0:ZZ 0:AA 1:Get"_s << 2 << true << 1;
        QTest::newRow("hidden selection, main") << u"0:ZZ 2:AA"_s << 1 << true << 0;
        QTest::newRow("nothing selected, shared") << u"1:X 2:Y"_s << 0 << false << 1;
    }
    void runOfAddsAsSingleAdds()
    {
        QFETCH(QString, before);
        QFETCH(int, selectBefore);
        QFETCH(bool, hide);
        QFETCH(int, firstVariant);
        QList<Selection::Item> run;
        for (int i = 0; i < 120; ++i) {
            // Every group, names out of order, some already present or added twice in
            // another case.
            const int category = (i * 7) % 3;
            // For i = 1 this gives category 7 % 3 = 1 and the name ID_L1, as 11 letters past A is
            // L; for i = 9 the category is 0 and ID_V9 turns into id_v9.
            QString name = u"ID_"_s + QChar(u'A' + (i * 11) % 26) + QString::number(i % 40);
            if (i % 9 == 0)
                name = name.toLower();
            if (i == 5)
                name = u"id_m"_s;
            if (i == 6)
                name = u"get"_s;
            // Only the first add takes its variant from the row; the rest are SharedItems, so a
            // selection changed by the first one must carry through the whole run.
            run.append({category, name, u"def "_s + name,
                        i == 0 ? AddVariant(firstVariant == 0 ? AddVariant::Main : AddVariant::SharedItems)
                               : AddVariant::SharedItems});
        }
        Selection single;
        Selection together;
        // addAll uses the main variant, which selects what it adds and turns hiding off, so the
        // position and the hide flag are set after it; the reverse order could lose both.
        for (Selection* selection : {&single, &together}) {
            addAll(*selection, before);
            selection->list().setSelected(selectBefore);
            selection->setHideSelection(hide);
        }
        int addedOneByOne = 0;
        for (const Selection::Item& item : run)
            addedOneByOne += single.AddToSelection(item.category, item.name, item.definition, item.variant);
        QSignalSpy shown(&together, &Selection::entryMadeVisible);
        QCOMPARE(together.AddToSelection(run), addedOneByOne);
        QVERIFY(addedOneByOne > 32);
        QCOMPARE(describe(together.list()), describe(single.list()));
        QCOMPARE(together.SelectionRecords(), single.SelectionRecords());
        QCOMPARE(together.list().selected(), single.list().selected());
        QCOMPARE(together.HideSelection(), single.HideSelection());
        // The run may show entries fewer times than single adds would; what counts is that the
        // last one shown, if there is one, is the entry selected at the end.
        if (!shown.isEmpty())
            QCOMPARE(shown.last().at(0).toInt(), single.list().selected());
        // Equal record lists do not prove that a lookup by category and name finds the same
        // record, so each item is looked up in both.
        for (const Selection::Item& item : run)
            QCOMPARE(together.FindRecord(item.category, item.name),
                     single.FindRecord(item.category, item.name));
    }

    void addAppendsOneRecordPerAdd()
    {
        Selection selection;
        QSignalSpy states(&selection, &Selection::commandStatesChanged);
        QVERIFY(selection.AddToSelection(0, u"WM_USER"_s, constDef(u"&H400"_s), AddVariant::Main));
        // The main and shared variants both ignore case when they look for a duplicate; a refused
        // add leaves no record and sends no signal, which the counts of one at the end confirm.
        QVERIFY(!selection.AddToSelection(0, u"wm_user"_s, constDef(u"1"_s), AddVariant::Main));
        QVERIFY(!selection.AddToSelection(0, u"WM_USER"_s, constDef(u"1"_s), AddVariant::SharedItems));
        QVERIFY(!selection.AddToSelection(3, u"X"_s, u""_s, AddVariant::Main));
        QCOMPARE(selection.SelectionRecordCount(), 1);
        QCOMPARE(selection.SelectionRecords().at(0),
                 u"0"_s + Nul + u"WM_USER"_s + Nul + constDef(u"&H400"_s));
        QCOMPARE(states.count(), 1);
    }

    void mainVariantSelectsAndShowsTheEntry()
    {
        Selection selection;
        selection.setHideSelection(true);
        QSignalSpy visible(&selection, &Selection::entryMadeVisible);
        addAll(selection, u"0:B 0:A"_s);
        // A sorts in front of B, so the second add lands at position 1 and the selection goes
        // there with it.
        QCOMPARE(selection.list().selected(), 1);
        QCOMPARE(selection.list().text(1), u"A"_s);
        QVERIFY(!selection.HideSelection());
        QCOMPARE(visible.count(), 2);
        QCOMPARE(visible.last().at(0).toInt(), 1);
    }

    void sharedVariantSelectsOnlyWhileHidden()
    {
        Selection selection;
        addAll(selection, u"0:B"_s);
        QVERIFY(selection.AddSharedRecord(u"0"_s + Nul + u"A"_s + Nul + constDef(u"1"_s)));
        QCOMPARE(selection.list().selected(), 2); // B moved down, stays selected
        QCOMPARE(selection.list().text(selection.list().selected()), u"B"_s);

        // With the selection hidden, the same kind of add takes it over: RECT, a type, goes behind
        // both constants to position 3, and hiding ends.
        selection.setHideSelection(true);
        QVERIFY(selection.AddSharedRecord(u"2"_s + Nul + u"RECT"_s + Nul + QChar(12)));
        QCOMPARE(selection.list().selected(), 3);
        QVERIFY(!selection.HideSelection());
        QCOMPARE(selection.FindRecord(2, u"RECT"_s).value(), u"2"_s + Nul + u"RECT"_s + Nul + QChar(12));
    }

    void sharedRecordThatIsNoRecordAddsNothing_data()
    {
        QTest::addColumn<QString>("record");
        QTest::newRow("empty") << u""_s;
        QTest::newRow("no separators") << u"0ALPHA"_s;
        QTest::newRow("one separator") << u"0"_s + Nul + u"ALPHA"_s;
        // Both separators are present here, so the refusal comes from the category alone; in the
        // next row it must be a single digit, even if 01 would read as 1.
        QTest::newRow("bad digit") << u"7"_s + Nul + u"A"_s + Nul;
        QTest::newRow("two digits") << u"01"_s + Nul + u"A"_s + Nul;
    }
    void sharedRecordThatIsNoRecordAddsNothing()
    {
        QFETCH(QString, record);
        Selection selection;
        QVERIFY(!selection.AddSharedRecord(record));
        QCOMPARE(selection.list().count(), 0);
        QCOMPARE(selection.SelectionRecordCount(), 0);
    }

    void searchResultsCompareExactCase()
    {
        Selection selection;
        addAll(selection, u"1:GetDC 1:Zap"_s);
        // Search results tell GetDC from GETDC, so a store holding both spellings can have both
        // selected; the main variant would refuse the second.
        QVERIFY(!selection.AddToSelection(1, u"GetDC"_s, u"x"_s, AddVariant::SearchResult));
        QVERIFY(selection.AddToSelection(1, u"GETDC"_s, u"y"_s, AddVariant::SearchResult));
        QCOMPARE(describe(selection.list()), u"GetDC:2 GETDC:2 Zap:2"_s);
        QCOMPARE(selection.list().selected(), 2);
        QCOMPARE(selection.SelectionRecordCount(), 3);
        QCOMPARE(selection.RecordOf(2).value(), u"1"_s + Nul + u"GETDC"_s + Nul + u"y"_s);
    }

    void reAddedEntryUsesItsFirstRecord()
    {
        Selection selection;
        ItemList shared;
        selection.AddToSelection(0, u"A"_s, constDef(u"1"_s), AddVariant::Main);
        // Deleting takes the entry out of the list but leaves its record, so the next add makes a
        // second record for the same name.
        selection.DeleteAddItem(shared);
        selection.AddToSelection(0, u"A"_s, constDef(u"2"_s), AddVariant::Main);
        QCOMPARE(selection.SelectionRecordCount(), 2);
        // The first matching record wins, so the value shown is 1 and not the newly added 2.
        QCOMPARE(selection.ShowSelectedEntry(shared).value(), u"Const A = 1"_s);
    }

    void showSelectedEntry()
    {
        Selection selection;
        ItemList shared;
        QVERIFY(!selection.ShowSelectedEntry(shared));
        selection.AddToSelection(0, u"C"_s, u"Long"_s + QChar(14) + u"BASE Or FLAG"_s, AddVariant::Main);
        selection.AddToSelection(1, u"F"_s, QChar(11) + u"\"k\" (r As RECT) As Long"_s, AddVariant::Main);
        selection.AddToSelection(2, u"T"_s,
                                 u"'box"_s + QChar(12) + u"p As POINTAPI"_s + QChar(13) + u"' note"_s,
                                 AddVariant::Main);
        selection.list().setSelected(1);
        QSignalSpy states(&selection, &Selection::commandStatesChanged);
        QCOMPARE(selection.ShowSelectedEntry(shared).value(), u"Const C As Long = BASE Or FLAG"_s);
        QCOMPARE(describe(shared), u"BASE:1 FLAG:1"_s);
        QCOMPARE(states.count(), 1);
        selection.list().setSelected(2);
        QCOMPARE(selection.ShowSelectedEntry(shared).value(),
                 u"Declare Function F Lib \"k\" (r As RECT) As Long"_s);
        // Each call replaces what the previous one left, so BASE and FLAG are gone and only RECT,
        // with a type's icon, remains.
        QCOMPARE(describe(shared), u"RECT:3"_s);
        selection.list().setSelected(3);
        // The text before QChar(12) stays on the Type line, a member gets one tab and a member
        // that is only a comment gets three.
        QCOMPARE(selection.ShowSelectedEntry(shared).value(),
                 u"Type T 'box\r\n\tp As POINTAPI\r\n\t\t\t' note\r\nEnd Type"_s);
        QCOMPARE(describe(shared), u"POINTAPI:3"_s);
    }

    void deleteAddItem_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<int>("selectedAfter");
        QTest::addColumn<QString>("shown");
        // Deletion keeps the position when an entry is left there: C moves up from 3 to 2 and is
        // selected. Without one, as in the next row, the position drops by one.
        QTest::newRow("middle selects the next")
            << u"0:A 0:B 0:C"_s << 2 << u"A:1 C:1"_s << 2 << u"Const C = def C"_s;
        QTest::newRow("last selects the one before")
            << u"0:A 0:B"_s << 2 << u"A:1"_s << 1 << u"Const A = def A"_s;
        QTest::newRow("only entry") << u"0:A"_s << 1 << u""_s << 0 << QString();
        QTest::newRow("nothing selected") << u"0:A"_s << 0 << u"A:1"_s << 0 << QString();
    }
    void deleteAddItem()
    {
        QFETCH(QString, items);
        QFETCH(int, selected);
        QFETCH(QString, remaining);
        QFETCH(int, selectedAfter);
        QFETCH(QString, shown);
        Selection selection;
        for (const QString& item : items.split(u' ')) {
            // These definitions carry the QChar(14) mark that addAll's do not, since the text
            // shown afterwards is checked as well.
            selection.AddToSelection(0, item.mid(2), constDef(u"def "_s + item.mid(2)), AddVariant::Main);
        }
        selection.list().setSelected(selected);
        const int records = selection.SelectionRecordCount();
        ItemList shared;
        const std::optional<QString> text = selection.DeleteAddItem(shared);
        QCOMPARE(describe(selection.list()), remaining);
        QCOMPARE(selection.list().selected(), selectedAfter);
        QCOMPARE(text.value_or(QString()), shown);
        QCOMPARE(selection.SelectionRecordCount(), records);
    }

    void removeGroup_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<int>("selected");
        // When the removed group has an entry before it, that entry is selected: declares at 4 to
        // 6 leave 3, although position 2 was selected and is still in the list. A group at the top
        // leaves 1, an emptied list 0, and a missing group changes nothing.
        QTest::newRow("declares after constants")
            << u"0:A 0:B 0:C 1:D 1:E 1:F"_s << 2 << u"A:1 B:1 C:1"_s << 3;
        QTest::newRow("constants at the top") << u"0:A 0:B 1:D 2:T"_s << 1 << u"D:2 T:3"_s << 1;
        QTest::newRow("only group") << u"2:S 2:T"_s << 3 << u""_s << 0;
        QTest::newRow("middle group") << u"0:A 1:D 2:T"_s << 2 << u"A:1 T:3"_s << 1;
        QTest::newRow("no such group") << u"0:A 0:B"_s << 3 << u"A:1 B:1"_s << 2;
    }
    void removeGroup()
    {
        QFETCH(QString, items);
        QFETCH(int, icon);
        QFETCH(QString, remaining);
        QFETCH(int, selected);
        Selection selection;
        addAll(selection, items);
        selection.list().setSelected(2);
        const int records = selection.SelectionRecordCount();
        selection.RemoveGroup(icon);
        QCOMPARE(describe(selection.list()), remaining);
        QCOMPARE(selection.list().selected(), selected);
        QCOMPARE(selection.SelectionRecordCount(), records);
    }

    void removeAllErasesRecords()
    {
        Selection selection;
        addAll(selection, u"0:A 1:B"_s);
        QSignalSpy states(&selection, &Selection::commandStatesChanged);
        selection.RemoveAll();
        QCOMPARE(selection.list().count(), 0);
        // Unlike DeleteAddItem and RemoveGroup, which leave the records, this empties them too, so
        // a name added again cannot pick up an old definition.
        QCOMPARE(selection.SelectionRecordCount(), 0);
        QVERIFY(!selection.FindRecord(0, u"A"_s));
        QCOMPARE(states.count(), 1);
        addAll(selection, u"0:A"_s);
        QCOMPARE(selection.SelectionRecords().at(0), u"0"_s + Nul + u"A"_s + Nul + u"def A"_s);
    }

    void commandStates_data()
    {
        QTest::addColumn<bool>("entries");
        QTest::addColumn<bool>("activeModule");
        QTest::addColumn<bool>("others");
        QTest::addColumn<bool>("insert");
        QTest::newRow("empty, no module") << false << false << false << false;
        QTest::newRow("empty, module") << false << true << false << false;
        QTest::newRow("entries, no module") << true << false << true << false;
        // Three of the states need only entries in the list; the insert state needs an active
        // module as well, so it alone is off in the row before.
        QTest::newRow("entries, module") << true << true << true << true;
    }
    void commandStates()
    {
        QFETCH(bool, entries);
        QFETCH(bool, activeModule);
        QFETCH(bool, others);
        QFETCH(bool, insert);
        ItemList list;
        if (entries)
            list.insert(1, u"A"_s, 1);
        // The extra parentheses keep the commas of the braced value from being read as separate
        // macro arguments.
        QCOMPARE(SetCEI(list, activeModule), (CommandStates{others, others, others, insert}));
    }

    void recordParts()
    {
        const QString record = MakeSelectionRecord(2, u"BOX"_s, u"'c"_s + QChar(12) + u"x As Long"_s);
        const std::optional<SelectionRecordParts> parts = SplitSelectionRecord(record);
        QVERIFY(parts);
        QCOMPARE(parts->category, 2);
        QCOMPARE(parts->name, u"BOX"_s);
        QCOMPARE(parts->definition, u"'c"_s + QChar(12) + u"x As Long"_s);
    }
};

// Names that the lists hold are looked up in the store again; a name whose item is gone
// finds nothing.
class ItemLookupTest : public QObject {
    Q_OBJECT
    ItemStore store;
private Q_SLOTS:
    // Qt Test calls init before each test function and each data row, so a changed store never
    // reaches the next one.
    void init()
    {
        store = ItemStore();
        store.Names[0] = QStringList{u"Foo"_s, u"foo"_s, u"MAX_PATH"_s};
        store.Definitions[0] =
            QStringList{constDef(u"1"_s), constDef(u"2"_s), u"Long"_s + QChar(14) + u"260"_s};
        store.Names[2] = QStringList{u"RECT"_s, u"SHORT"_s};
        store.Definitions[2] = QStringList{QChar(12) + u"left As Long"_s}; // one definition missing
    }

    void lookUp_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("definition");
        QTest::newRow("ignoring case") << 0 << u"max_path"_s << 2 << u"Long"_s + QChar(14) + u"260"_s;
        QTest::newRow("exact spelling first") << 0 << u"Foo"_s << 0 << constDef(u"1"_s);
        // Ignoring case, Foo at index 0 would match first; the exact spelling wins and gives index
        // 1.
        QTest::newRow("exact spelling second") << 0 << u"foo"_s << 1 << constDef(u"2"_s);
        QTest::newRow("missing definition reads empty") << 2 << u"SHORT"_s << 1 << u""_s;
        QTest::newRow("not there") << 2 << u"POINT"_s << -1 << u""_s;
        QTest::newRow("empty category") << 1 << u"X"_s << -1 << u""_s;
        // Category 5 has no group, and the lookup answers as it does for a missing name.
        QTest::newRow("bad category") << 5 << u"X"_s << -1 << u""_s;
    }
    void lookUp()
    {
        QFETCH(int, category);
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QString, definition);
        const std::optional<StoredItem> item = LookUpItem(store, category, name);
        QCOMPARE(item ? item->index : -1, index);
        if (item)
            QCOMPARE(item->definition, definition);
    }

    void goneItemShowsAndAddsNothing()
    {
        ItemList shared;
        shared.insert(1, u"KEEP"_s, 1);
        Selection selection;
        // KEEP proves that a failed lookup leaves the shared list alone; a lookup that succeeds
        // replaces it, and RECT's only member refers to nothing, so the list ends empty.
        QVERIFY(!ShowStoredItem(store, 2, u"POINT"_s, shared));
        QVERIFY(!AddStoredItem(selection, store, 2, u"POINT"_s, AddVariant::SearchResult));
        QCOMPARE(describe(shared), u"KEEP:1"_s);
        QCOMPARE(selection.SelectionRecordCount(), 0);

        QCOMPARE(ShowStoredItem(store, 2, u"RECT"_s, shared).value(),
                 u"Type RECT\r\n\tleft As Long\r\nEnd Type"_s);
        QCOMPARE(describe(shared), u""_s);
        QVERIFY(AddStoredItem(selection, store, 0, u"foo"_s, AddVariant::SearchResult));
        QCOMPARE(selection.SelectionRecords().at(0), u"0"_s + Nul + u"foo"_s + Nul + constDef(u"2"_s));
    }

    void sharedEntry_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("record");
        // The icon minus one is the category: 1 looks among constants and 3 among types. The text
        // and the record keep the entry's spelling max_path, not the store's MAX_PATH.
        QTest::newRow("constant") << 1 << u"max_path"_s << int(SharedItemShown::Shown)
                                  << u"Const max_path As Long = 260"_s
                                  << u"0"_s + Nul + u"max_path"_s + Nul + u"Long"_s + QChar(14) + u"260"_s;
        QTest::newRow("type") << 3 << u"RECT"_s << int(SharedItemShown::Shown)
                              << u"Type RECT\r\n\tleft As Long\r\nEnd Type"_s
                              << u"2"_s + Nul + u"RECT"_s + Nul + QChar(12) + u"left As Long"_s;
        QTest::newRow("not in database")
            << 1 << u"BASE"_s << int(SharedItemShown::NotInDatabase) << u""_s << u""_s;
        // Declares are not looked up from a shared entry, so the answer is UnsupportedIcon rather
        // than NotInDatabase.
        QTest::newRow("declare icon")
            << 2 << u"Foo"_s << int(SharedItemShown::UnsupportedIcon) << u""_s << u""_s;
    }
    void sharedEntry()
    {
        QFETCH(int, icon);
        QFETCH(QString, text);
        QFETCH(int, status);
        QFETCH(QString, shown);
        QFETCH(QString, record);
        const SharedItemShown result = ShowSharedEntry(store, ItemEntry{text, icon});
        QCOMPARE(int(result.status), status);
        QCOMPARE(result.text, shown);
        QCOMPARE(result.record, record);
    }

    void messages()
    {
        QCOMPARE(SharedItemMissingMessage(u"BASE"_s), u"Položka 'BASE' nie je v databáze."_s);
        QCOMPARE(UnsupportedIconMessage(), u"Fatal error.\r\nRozhranie nepodporuje túto funkciu."_s);
    }
};

QUILLORY_TEST(SelectionTest);
QUILLORY_TEST(ItemLookupTest);
#include "SelectionTest.moc"
