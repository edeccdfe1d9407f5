/*
 * Checks the import of Basic source into an ItemStore and the export of a store as source.
 * ImportSourceText keeps or drops the present items by its last argument, AddDeclarations keeps
 * them, and ImportSourceFile reads the file first and then asks a callback. Stores are filled from
 * "name=definition" entries and compared in the same form, so that control characters can be read
 * in failure messages. The closing round trip joins both directions: what is imported, exported
 * and imported again must give the same items.
 */
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"
#include "language/FieldNotation.h"

#include "language/ExportDatabase.h"
#include "language/ImportDeclarations.h"
#include "store/FileText.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Both lists are made from the same entries and so match by index. Nothing is sorted here, so
// callers write the entries in the order the store should have.
ItemStore storeWithConstants(const QStringList& entries)
{
    ItemStore store;
    store.Names[Constants] = namesOf(entries);
    store.Definitions[Constants] = definitionsOf(entries);
    return store;
}

// Latin-1 maps each byte to one character, so no byte can fail to decode. A file that cannot be
// opened gives an empty string, which the round-trip test refuses before it imports.
QString sourceFixture(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// Names are compared first, so a difference in the second check lies in a definition. A failed
// QCOMPARE leaves this function and not its caller, which is why the call stands last in its test.
void compareStores(const ItemStore& actual, const ItemStore& expected)
{
    for (size_t c = 0; c < CategoryCount; ++c) {
        QCOMPARE(actual.Names[c], expected.Names[c]);
        QCOMPARE(entriesOf(actual.Names[c], actual.Definitions[c]),
                 entriesOf(expected.Names[c], expected.Definitions[c]));
    }
}

} // namespace

class ImportExportTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void importFillsAnEmptyStore()
    {
        ItemStore store;
        const MergeSummary summary = ImportSourceText(
            store,
            u"Const B = 2\r\nConst A = 1\r\nDeclare Sub S Lib \"k\" ()\r\nType T\r\nx As Long\r\nEnd Type"_s,
            false);
        QVERIFY(summary.merged);
        // The counts are in category order: two constants, one Declare, one Type.
        QCOMPARE(summary.parsed, (std::array<int, CategoryCount>{2, 1, 1}));
        // B comes first in the source, so this shows that the merge sorts the names. The
        // definitions checked next must have moved with them.
        QCOMPARE(store.Names[Constants], (QStringList{u"A"_s, u"B"_s}));
        QCOMPARE(store.Definitions[Constants], definitionsOf({u"A=<14>1"_s, u"B=<14>2"_s}));
        QCOMPARE(store.Names[Declares], QStringList{u"S"_s});
        QCOMPARE(store.Definitions[Types], definitionsOf({u"T=<12>x As Long"_s}));
        QVERIFY(store.DatabaseChanged);
    }

    void importKeepsOrDropsPresentItems_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keepOld");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("drop") << u"Const C = 3"_s << false << QStringList{u"C=<14>3"_s};
        QTest::newRow("keep") << u"Const C = 3"_s << true
                              << QStringList{u"A=<14>1"_s, u"B=<14>2"_s, u"C=<14>3"_s};
        // One new item has key position 1, which sorts first: the present item wins.
        QTest::newRow("keep, same name")
            << u"Const B = 9"_s << true << QStringList{u"A=<14>1"_s, u"B=<14>2"_s};
        // Names that differ in letter case are different items, so both stay. The order is not
        // that of character codes, in which b would come after B.
        QTest::newRow("keep, other letter case")
            << u"Const b = 9"_s << true << QStringList{u"A=<14>1"_s, u"b=<14>9"_s, u"B=<14>2"_s};
        // Text without declarations still counts as an import: with keep the old items remain, and
        // with drop, in the next row, the store ends up empty.
        QTest::newRow("no declarations, keep")
            << u"Sub Main()\r\nEnd Sub"_s << true << QStringList{u"A=<14>1"_s, u"B=<14>2"_s};
        QTest::newRow("no declarations, drop") << u"' nothing"_s << false << QStringList();
        QTest::newRow("empty text, keep") << QString() << true << QStringList{u"A=<14>1"_s, u"B=<14>2"_s};
    }

    void importKeepsOrDropsPresentItems()
    {
        QFETCH(QString, text);
        QFETCH(bool, keepOld);
        QFETCH(QStringList, expected);
        ItemStore store = storeWithConstants({u"A=<14>1"_s, u"B=<14>2"_s});
        // A Type is added although the texts declare none, to show that keeping or dropping covers
        // the other categories and not just those found in the text.
        store.Names[Types] = QStringList{u"T"_s};
        store.Definitions[Types] = QStringList{fields(u"<12>"_s)};
        ImportSourceText(store, text, keepOld);
        QCOMPARE(entriesOf(store.Names[Constants], store.Definitions[Constants]), expected);
        QCOMPARE(store.count(Types), keepOld ? 1 : 0);
        // The flag is set in every row, even where the items come out as they were.
        QVERIFY(store.DatabaseChanged);
    }

    void addDeclarations()
    {
        ItemStore store = storeWithConstants({u"B=<14>2"_s});
        // With no text at all there is no merge, and the flag stays unset. The text further down,
        // which has characters but no usable declaration, does merge.
        MergeSummary summary = AddDeclarations(store, QString());
        QVERIFY(!summary.merged);
        QVERIFY(!store.DatabaseChanged);
        QCOMPARE(store.count(Constants), 1);

        // The underscore joins the two source lines. It goes away with the line break, but the
        // blanks stay: one before it and two of indent make the three blanks in the expected
        // definition.
        summary = AddDeclarations(
            store, u"Const A = 1\r\nDeclare Function F Lib \"k\" _\r\n  (ByVal x As Long) As Long"_s);
        QVERIFY(summary.merged);
        QVERIFY(store.DatabaseChanged);
        QCOMPARE(store.Names[Constants], (QStringList{u"A"_s, u"B"_s}));
        QCOMPARE(entriesOf(store.Names[Declares], store.Definitions[Declares]),
                 QStringList{u"F=<11>\"k\"   (ByVal x As Long) As Long"_s});

        // Nothing usable: the present items are merged anew and the flag is set.
        store.DatabaseChanged = false;
        summary = AddDeclarations(store, u"Dim x As Long"_s);
        QVERIFY(summary.merged);
        QVERIFY(store.DatabaseChanged);
        QCOMPARE(store.count(Constants), 2);
    }

    // A file that cannot be read leaves the store alone and asks nothing.
    void unreadableFileChangesNothing()
    {
        ScratchDir dir;
        ItemStore store = storeWithConstants({u"A=<14>1"_s});
        bool asked = false;
        // Reading fails in two ways here: the first path does not exist, and the second is a
        // folder, which exists but cannot be read as a file.
        for (const QString& path : {dir.file(u"missing.bas"_s), dir.path()}) {
            // The callback records that it was called, so the check below proves that the file is
            // read before the question is put.
            const ImportFileResult result = ImportSourceFile(store, path, [&] {
                asked = true;
                return false;
            });
            QVERIFY(result.readFailed);
            QCOMPARE(result.errorMessage, ReadErrorMessage);
            QVERIFY(!result.summary.merged);
            QVERIFY(!asked);
            QVERIFY(!store.DatabaseChanged);
            QCOMPARE(store.Names[Constants], QStringList{u"A"_s});
        }
    }

    void importFileAsksOnlyWhenTheStoreHasItems()
    {
        ScratchDir dir;
        const QString path = dir.write(u"a.bas"_s, "Const C = 3\r\n");
        int questions = 0;
        // Builds the callback that stands in for the user's answer. It counts its calls through a
        // reference to questions, but copies keep, since that parameter is gone by the time the
        // callback runs.
        auto answer = [&](bool keep) {
            return [&questions, keep] {
                ++questions;
                return keep;
            };
        };
        // An empty store has nothing to keep or drop, so the callback is not called and its answer
        // has no effect.
        ItemStore empty;
        QVERIFY(!ImportSourceFile(empty, path, answer(true)).readFailed);
        QCOMPARE(questions, 0);
        QCOMPARE(empty.Names[Constants], QStringList{u"C"_s});

        ItemStore store = storeWithConstants({u"A=<14>1"_s});
        ImportSourceFile(store, path, answer(false));
        QCOMPARE(questions, 1);
        QCOMPARE(store.Names[Constants], QStringList{u"C"_s});

        // Built anew, because the import above has replaced A by C. With the answer to keep, both
        // are present afterwards.
        store = storeWithConstants({u"A=<14>1"_s});
        ImportSourceFile(store, path, answer(true));
        QCOMPARE(questions, 2);
        QCOMPARE(store.Names[Constants], (QStringList{u"A"_s, u"C"_s}));
        QVERIFY(store.DatabaseChanged);
    }

    void exportText()
    {
        ItemStore store;
        QCOMPARE(ExportDatabaseText(store), QString());

        store = storeWithConstants({u"A=Long<14>1"_s, u"B=<14>2 'two"_s});
        // Declarations are parted by CR LF, with no line break after the last one.
        QCOMPARE(ExportDatabaseText(store), u"Const A As Long = 1\r\nConst B = 2 'two"_s);

        // A file may hold fewer definitions than names: the missing ones read as empty.
        ItemStore fewer = store;
        fewer.Definitions[Constants].removeLast();
        QCOMPARE(ExportDatabaseText(fewer), u"Const A As Long = 1\r\nConst B = "_s);

        store.Names[Declares] = QStringList{u"F"_s};
        store.Definitions[Declares] = definitionsOf({u"F=<11>\"k\" () As Long"_s});
        store.Names[Types] = QStringList{u"R"_s, u"U"_s};
        // The <13> at the end of R makes an empty last member, which is exported as a line holding
        // one tab. The comment member before it gets three tabs.
        store.Definitions[Types] = definitionsOf({u"R='rect<12>x As Long<13>'c<13>"_s, u"U="_s});
        QCOMPARE(ExportDatabaseText(store), u"Const A As Long = 1\r\nConst B = 2 'two\r\n"
                                            "Declare Function F Lib \"k\" () As Long\r\n"
                                            "Type R 'rect\r\n\tx As Long\r\n\t\t\t'c\r\n\t\r\nEnd Type\r\n"
                                            "Type U\r\nEnd Type"_s);
    }

    void exportWritesTheFile()
    {
        ScratchDir dir;
        const ItemStore store = storeWithConstants({u"A=Long<14>1"_s});
        QVERIFY(ExportDatabase(store, dir.file(u"out.bas"_s)));
        QCOMPARE(dir.read(u"out.bas"_s), QByteArray("Const A As Long = 1"));
        QVERIFY(ExportDatabase(ItemStore(), dir.file(u"empty.bas"_s)));
        QCOMPARE(dir.read(u"empty.bas"_s), QByteArray());
        // The folder is missing and is not created for the export, so the file cannot be opened
        // and the result is false.
        QVERIFY(!ExportDatabase(store, dir.file(u"no/such/dir/out.bas"_s)));
    }

    void exportThenImportGivesTheSameItems_data()
    {
        QTest::addColumn<QString>("source");
        // Both paths start from a directory macro set by the build. The second climbs from the
        // fixtures to the bundled source, which tries the round trip on real declarations.
        QTest::newRow("fixture") << QStringLiteral(QUILLORY_FIXTURES "/language_round_trip.bas");
        QTest::newRow("bundled") << QStringLiteral(QUILLORY_FIXTURES "/../../data/win32api.bas");
    }

    void exportThenImportGivesTheSameItems()
    {
        QFETCH(QString, source);
        const QString text = sourceFixture(source);
        QVERIFY(!text.isEmpty());
        ItemStore original;
        ImportSourceText(original, text, false);
        // Each category must hold something, or the final comparison could pass on empty lists.
        QVERIFY(original.count(Constants) > 0 && original.count(Declares) > 0 && original.count(Types) > 0);

        ItemStore again;
        // Items are compared with items, not the exported text with the source, since the import
        // sorts the names and the export writes its own indentation.
        ImportSourceText(again, ExportDatabaseText(original), false);
        compareStores(again, original);
    }
};

QUILLORY_TEST(ImportExportTest);

#include "ImportExportTest.moc"
