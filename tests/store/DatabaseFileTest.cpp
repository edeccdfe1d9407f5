/*
 * Checks the way a database goes from the bytes of a file to an ItemStore and back. The text
 * splits at 0x02 into a name, a section of names and a section of definitions; 0x01 parts a
 * section by category and 0x00 parts the items. Reading gives a ParsedDatabase, which is moved
 * into a store, and saving that store must give back the bytes of a well-formed file. Malformed
 * input must end in an error message and no database. The code page override outlives a single
 * call, so tests set it before they read, and it is cleared after each of them.
 */
#include "store/DatabaseFile.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"
#include "platform/CodePage.h"
#include "store/FileText.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// QUILLORY_FIXTURES has to be a string literal, since it is joined to "/" at compile time.
// badInput() also counts on it being an absolute path: it tells fixtures from scratch files by the
// leading slash.
QString fixture(const QString& name)
{
    return QStringLiteral(QUILLORY_FIXTURES "/") + name;
}

QByteArray fileBytes(const QString& path)
{
    // A file that can't be opened gives the same empty array as an empty file. Tests that compare
    // with a fixture's bytes therefore need another check that the fixture was there at all.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Bytes as text one for one, for inputs that are plain ASCII and control bytes.
QString latin(const QByteArray& bytes)
{
    // Latin-1 maps each byte to the code point of the same number, and the length comes from the
    // array, so 0x00 stays in the text as a character instead of ending it.
    return QString::fromLatin1(bytes);
}

} // namespace

class DatabaseFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also when a check has failed,
    // so a code page set in one row can't change how the next one reads.
    void cleanup() { CodePage::clearOverride(); }

    void parse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("constants");
        QTest::addColumn<QStringList>("declares");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QStringList>("typeDefinitions");
        // The first, second and third parts of a section belong to Constants, Declares and Types,
        // so A is a constant, T a type, and the Declares part between them is empty. The literal
        // is broken after \x02 because a hex escape takes in all hex digits that follow, and the A
        // would become part of it.
        QTest::newRow("example") << QByteArray("MyDb\x02"
                                               "A\x01\x01T\x02x\x01\x01y",
                                               15)
                                 << u"MyDb"_s << QStringList{u"A"_s} << QStringList{} << QStringList{u"T"_s}
                                 << QStringList{u"y"_s};
        // An empty part means a category with no items, not one item with an empty name. This is
        // also the form in which applyAndCompose() expects an empty store to be written.
        QTest::newRow("saved empty") << QByteArray("MyDb\x02\x01\x01\x02\x01\x01") << u"MyDb"_s
                                     << QStringList{} << QStringList{} << QStringList{} << QStringList{};
        // No 0x01 stands in either section here. Categories whose parts are absent read as empty,
        // the same as in the row above.
        QTest::newRow("new database") << QByteArray("MyDb\x02\x02") << u"MyDb"_s << QStringList{}
                                      << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("empty name") << QByteArray("\x02\x02") << QString() << QStringList{} << QStringList{}
                                    << QStringList{} << QStringList{};
        QTest::newRow("empty item between separators") << QByteArray("N\x02"
                                                                     "A\x00\x00"
                                                                     "B\x02"
                                                                     "a\x00"
                                                                     "b\x00"
                                                                     "c",
                                                                     13)
                                                       << u"N"_s << QStringList{u"A"_s, QString(), u"B"_s}
                                                       << QStringList{} << QStringList{} << QStringList{};
        // X and x are fourth parts and "more" is a third section. Types must keep t as its
        // definition, so a surplus part is dropped and not joined to the part before it.
        QTest::newRow("extra section and parts ignored")
            << QByteArray("N\x02"
                          "A\x01"
                          "D\x01"
                          "T\x01"
                          "X\x02"
                          "a\x01"
                          "d\x01"
                          "t\x01"
                          "x\x02"
                          "more")
            << u"N"_s << QStringList{u"A"_s} << QStringList{u"D"_s} << QStringList{u"T"_s}
            << QStringList{u"t"_s};
    }
    void parse()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, name);
        QFETCH(QStringList, constants);
        QFETCH(QStringList, declares);
        QFETCH(QStringList, types);
        QFETCH(QStringList, typeDefinitions);
        const std::optional<ParsedDatabase> parsed = ParseDatabaseText(latin(text));
        QVERIFY(parsed);
        QCOMPARE(parsed->Name, name);
        QCOMPARE(parsed->Names[Constants], constants);
        QCOMPARE(parsed->Names[Declares], declares);
        QCOMPARE(parsed->Names[Types], types);
        QCOMPARE(parsed->Definitions[Types], typeDefinitions);
        // Callers may index Definitions with an index taken from Names, so the two lists must have
        // equal lengths in each category, whatever the text held.
        for (int k = 0; k < CategoryCount; ++k)
            QCOMPARE(parsed->Definitions[size_t(k)].size(), parsed->Names[size_t(k)].size());
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("bytes"); // written to the path when not empty
        QTest::addColumn<bool>("readFailed");
        QTest::newRow("empty file") << u"empty.api"_s << QByteArray("") << false;
        QTest::newRow("no separator") << u"name.api"_s << QByteArray("MyDb") << false;
        QTest::newRow("one separator") << fixture(u"store_one_separator.api"_s) << QByteArray() << false;
        // The first 40 bytes of a good file must fail as a bad format, not as a failed read: the
        // file itself can be read.
        QTest::newRow("truncated") << u"cut.api"_s << fileBytes(fixture(u"store_sample.api"_s)).left(40)
                                   << false;
        QTest::newRow("missing") << u"missing.api"_s << QByteArray() << true;
        // The path "." resolves to the scratch directory itself, which exists but can't be read as
        // a file.
        QTest::newRow("directory") << u"."_s << QByteArray() << true;
    }
    void badInput()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readFailed);
        ScratchDir dir;
        QString full = path.startsWith(u'/') ? path : dir.file(path);
        // Empty bytes normally mean that nothing is written, which is what the missing, directory
        // and fixture rows need. empty.api has to be created by name, or it would become a second
        // missing file and report a failed read.
        if (path == u"empty.api" || !bytes.isEmpty())
            full = dir.write(path, bytes);
        const LoadResult result = ReadDatabaseFile(full);
        QVERIFY(!result.database);
        QCOMPARE(result.readFailed, readFailed);
        // The two failures carry different messages, and readFailed says which one applies.
        QCOMPARE(result.errorMessage, readFailed ? ReadErrorMessage : InvalidFormatMessage);
    }

    // Counts that differ are made to match: missing definitions read as empty, extra ones
    // (with no name to belong to) are dropped.
    void countMismatch()
    {
        // The load succeeds although the counts differ. Constants has three names, and the last
        // two get empty definitions so that the lists stay parallel.
        const LoadResult result = ReadDatabaseFile(fixture(u"store_count_mismatch.api"_s));
        QVERIFY(result.database);
        const ParsedDatabase& db = *result.database;
        QCOMPARE(db.Names[Constants], (QStringList{u"A"_s, u"B"_s, u"C"_s}));
        QCOMPARE(db.Definitions[Constants], (QStringList{QStringLiteral("\x0e"
                                                                        "a"),
                                                         QString(), QString()}));
        QCOMPARE(db.Definitions[Declares], QStringList{u"x"_s});
        QCOMPARE(db.Definitions[Types], QStringList{});
    }

    void applyAndCompose()
    {
        LoadResult result = ReadDatabaseFile(fixture(u"store_sample.api"_s));
        QVERIFY(result.database);
        ItemStore store;
        // Set beforehand to show that applying a database leaves the flag as it was. A caller that
        // wants it cleared after a load must do so itself.
        store.DatabaseChanged = true;
        QString heard;
        // The listener holds a reference to the local variable heard, so it must be taken away
        // before this function ends. No check stands between setting and clearing it, since a
        // failed one would return early and leave the reference dangling.
        SetDatabaseNameListener([&](const QString& name) { heard = name; });
        // The parsed lists are moved into the store, so result.database must not be read after
        // this line.
        ApplyParsedDatabase(store, std::move(*result.database), u"/db/sample.api"_s);
        SetDatabaseNameListener({});
        QCOMPARE(heard, u"Sample"_s);
        QCOMPARE(store.CurrentDatabaseName, u"Sample"_s);
        QCOMPARE(store.CurrentDatabaseFile, u"/db/sample.api"_s);
        QVERIFY(store.DatabaseChanged);
        QCOMPARE(store.Names[Constants], (QStringList{u"MAX_PATH"_s, u"WM_USER"_s}));
        QCOMPARE(store.definition(Declares, 0), QStringLiteral("\x0b\"kernel32\" () As Long"));
        // The text is compared after encoding, byte for byte with the file it came from, so
        // control bytes such as the 0x0b above must survive both directions.
        QCOMPARE(CodePage::fromUnicode(ComposeDatabaseText(store)),
                 fileBytes(fixture(u"store_sample.api"_s)));

        store.clear();
        store.CurrentDatabaseName = u"MyDb"_s;
        // An empty store still writes both 0x01 separators in each section: the name is followed
        // by 02 01 01 02 01 01.
        QCOMPARE(ComposeDatabaseText(store), latin("MyDb\x02\x01\x01\x02\x01\x01"));
    }

    // The items of one file share storage; each must still behave as a string of its own.
    void parsedItemsAreIndependent()
    {
        // Both strings are declared outside the block so that they outlive the parse they are
        // taken from.
        QString kept;
        QString grown;
        {
            std::optional<ParsedDatabase> parsed = ParseDatabaseText(latin(QByteArrayLiteral("Db\x02"
                                                                                             "Alpha\x00"
                                                                                             "Beta\x01"
                                                                                             "Gamma\x02"
                                                                                             "a\x00"
                                                                                             "b\x01"
                                                                                             "g")));
            QVERIFY(parsed);
            QStringList& names = parsed->Names[Constants];
            // Each item's data ends with a 0, as Qt's own strings do.
            QCOMPARE(names.at(0).utf16()[5], ushort(0));
            QCOMPARE(parsed->Names[Declares].at(0).utf16()[5], ushort(0));
            QCOMPARE(parsed->Name.utf16()[2], ushort(0));
            // If the items grew in place within shared storage, the three letters added after
            // "Alpha" would run over "Beta". The checks on the neighbours below would show it.
            names[0].append(u"XYZ"_s);
            names[0][0] = u'a';
            QCOMPARE(names.at(0), u"alphaXYZ"_s);
            QCOMPARE(names.at(1), u"Beta"_s);
            QCOMPARE(parsed->Names[Declares].at(0), u"Gamma"_s);
            kept = names.at(1);
            grown = parsed->Definitions[Declares].at(0);
        }
        // The parse is gone; the strings taken from it live on and can grow in place.
        QCOMPARE(kept, u"Beta"_s);
        // Traced from "g": appending gives "g-more", prepending "<g-more", and resizing to 3
        // leaves "<g-". The 300 letters then force the string to grow well beyond its old size,
        // while kept must not change.
        grown += u"-more"_s;
        grown.prepend(u'<');
        grown.squeeze();
        grown.resize(3);
        grown += QString(300, u'z');
        QCOMPARE(grown, u"<g-"_s + QString(300, u'z'));
        QCOMPARE(kept, u"Beta"_s);
    }

    // The name is everything before the first 0x02: a 0x00 or 0x01 in it is part of it
    // and is saved back as it was read.
    void nameKeepsItsControlBytes()
    {
        // The 20 bytes are 7 for the name and its separator, 7 for the names and 6 for the
        // definitions. The length has to be given, since the name holds a zero byte that would end
        // a plain C string.
        const QByteArray bytes("My\x01"
                               "D\x00"
                               "b\x02"
                               "A\x00"
                               "B\x01\x01"
                               "T\x02"
                               "a\x00"
                               "b\x01\x01"
                               "t",
                               20);
        ScratchDir dir;
        LoadResult result = ReadDatabaseFile(dir.write(u"in.api"_s, bytes));
        QVERIFY(result.database);
        QCOMPARE(result.database->Name, QString::fromLatin1("My\x01"
                                                            "D\x00"
                                                            "b",
                                                            6));
        QCOMPARE(result.database->Names[Constants], (QStringList{u"A"_s, u"B"_s}));
        ItemStore store;
        ApplyParsedDatabase(store, std::move(*result.database), QString());
        QVERIFY(WriteDatabaseFile(dir.file(u"out.api"_s), store));
        QCOMPARE(dir.read(u"out.api"_s), bytes);
        // Writing to a file and composing the text are two ways to save, and both must give the
        // same bytes.
        QCOMPARE(CodePage::fromUnicode(ComposeDatabaseText(store)), bytes);
    }

    // A file bigger than the blocks it is read in: items and a name cut by the blocks' ends,
    // and an item longer than a block, read as the whole text splits.
    void bigFileReadInBlocks()
    {
        // The byte that follows item i. Items 50000 and 100000 end their category, so Constants
        // holds items 0 to 50000 and Declares 50001 to 100000. Types gets the remaining 49999 and,
        // after the loop, one long item.
        const auto separator = [](int i) { return QByteArray(1, i == 50000 || i == 100000 ? '\x01' : '\0'); };
        QByteArray bytes = QByteArray(1 << 20, 'n') + "\x02";
        for (int i = 0; i < 150000; ++i)
            bytes += "Name" + QByteArray::number(i) + separator(i);
        // The last item of Types is 3 MiB long. It makes 150001 names, matched by as many
        // definitions once "last" is added, so a save neither drops nor fills in anything.
        bytes += QByteArray(3 << 20, 'L') + "\x02";
        for (int i = 0; i < 150000; ++i)
            bytes += "\x0e" + QByteArray::number(i * 3) + separator(i);
        bytes += "last";
        ScratchDir dir;
        LoadResult result = ReadDatabaseFile(dir.write(u"big.api"_s, bytes));
        QVERIFY(result.database);
        // The reference is one parse of the whole text. Decoding it as Latin-1 is enough because
        // the bytes are ASCII and control bytes.
        const std::optional<ParsedDatabase> whole = ParseDatabaseText(latin(bytes));
        QVERIFY(whole);
        QCOMPARE(result.database->Name, whole->Name);
        for (int k = 0; k < CategoryCount; ++k) {
            QCOMPARE(result.database->Names[size_t(k)], whole->Names[size_t(k)]);
            QCOMPARE(result.database->Definitions[size_t(k)], whole->Definitions[size_t(k)]);
        }
        QCOMPARE(result.database->Names[Types].last().size(), 3 << 20);

        // A string taken from the file and then grown stays the size of what it holds.
        QString grown = result.database->Names[Constants].last();
        grown += u'x';
        QVERIFY2(grown.capacity() < 10000, qPrintable(QString::number(grown.capacity())));

        ItemStore store;
        ApplyParsedDatabase(store, std::move(*result.database), QString());
        QVERIFY(WriteDatabaseFile(dir.file(u"out.api"_s), store));
        QCOMPARE(dir.read(u"out.api"_s).size(), bytes.size());
    }

    // Every byte from 0x03 to 0xFF, undefined code points included, comes back as it was.
    void roundTripEveryByte_data()
    {
        QTest::addColumn<QString>("codePage");
        for (const char* page :
             {"windows-1250", "windows-1251", "windows-1252", "windows-1253", "windows-1254", "windows-1257"})
            QTest::newRow(page) << QString::fromLatin1(page);
    }
    void roundTripEveryByte()
    {
        QFETCH(QString, codePage);
        // The override must be set before the load and stay until the write, as decoding and
        // encoding have to use the same page.
        QVERIFY(CodePage::setOverride(codePage));
        const QByteArray original = fileBytes(fixture(u"store_all_bytes.api"_s));
        // Without this a missing fixture would give empty bytes to compare with.
        QVERIFY(original.size() > 300);
        LoadResult result = ReadDatabaseFile(fixture(u"store_all_bytes.api"_s));
        QVERIFY(result.database);
        ItemStore store;
        ApplyParsedDatabase(store, std::move(*result.database), QString());
        ScratchDir dir;
        QVERIFY(WriteFileText(dir.file(u"out.api"_s), ComposeDatabaseText(store)));
        QCOMPARE(dir.read(u"out.api"_s), original);
    }

    void readDatabaseName()
    {
        ScratchDir dir;
        const QByteArray longName(70, 'n');
        bool found = false;
        // found starts as false, so the call itself has to set it. The text after the separators
        // is not part of the name.
        QCOMPARE(ReadDatabaseName(dir.write(u"long.api"_s, longName + "\x02\x02tail"), &found),
                 QString::fromLatin1(longName));
        QVERIFY(found);
        // The separator as the first byte of the second block.
        QCOMPARE(ReadDatabaseName(dir.write(u"edge.api"_s, QByteArray(32, 'e') + "\x02\x02"), &found),
                 QString(32, u'e'));
        QVERIFY(found);
        // Without a separator the whole content comes back as the name and found turns false. An
        // empty result can also be a real, empty name, so found is what a caller must test.
        QCOMPARE(ReadDatabaseName(dir.write(u"none.api"_s, "nothing"), &found), u"nothing"_s);
        QVERIFY(!found);
        QCOMPARE(ReadDatabaseName(dir.file(u"missing.api"_s), &found), QString());
        QVERIFY(!found);
        QVERIFY(CodePage::setOverride(u"windows-1250"_s));
        // The second argument may be left out. In windows-1250 0xE1 is á and 0x9E is ž, so the
        // name is decoded with the code page in force.
        QCOMPARE(ReadDatabaseName(dir.write(u"sk.api"_s, "Datab\xe1za \x9e"
                                                         "ab\x02\x02")),
                 QStringLiteral("Databáza žab"));
    }

    void fileText()
    {
        ScratchDir dir;
        QVERIFY(CodePage::setOverride(u"windows-1250"_s));
        // The old content is longer than the 8 bytes written next, so a write that did not cut the
        // file would leave its tail behind.
        const QString path = dir.write(u"f.txt"_s, "old text that is longer");
        QVERIFY(WriteFileText(path, QStringLiteral("Čo\r\nnové")));
        QCOMPARE(dir.read(path), QByteArray("\xc8o\r\nnov\xe9"));
        QCOMPARE(ReadFileText(path), std::optional<QString>(QStringLiteral("Čo\r\nnové")));
        // An empty file gives an empty string, a missing one gives no value at all. Line ends are
        // not translated either: the \r\n above came back as written.
        QCOMPARE(ReadFileText(dir.write(u"empty.txt"_s, "")), std::optional<QString>(QString()));
        QVERIFY(!ReadFileText(dir.file(u"missing.txt"_s)));
        // Missing folders are not created on the way; the write just fails.
        QVERIFY(!WriteFileText(dir.file(u"no/such/dir/f.txt"_s), u"x"_s));
        // A path whose folder is a file cannot be written; the file stays whole.
        QVERIFY(!WriteFileText(path + u"/inner"_s, u"x"_s));
        QCOMPARE(dir.read(path), QByteArray("\xc8o\r\nnov\xe9"));
    }
};

QUILLORY_TEST(DatabaseFileTest);
#include "DatabaseFileTest.moc"
