/*
 * Runs parse, import, export and dump on small Basic modules, mostly in chains, so that what one
 * command writes is checked by what the next one reads. Databases are looked at through dump
 * --json, except where a test is about the bytes at the start of the file. Each test has a scratch
 * folder of its own, so no files pass from one to another and their order does not matter.
 */
#include "app/CliRun.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Accepts an array or an object at the top level. Text that is not JSON gives a null value, whose
// toObject() is empty, so a bad output ends in a failed comparison with the expected items.
QJsonValue json(const CliRun& run)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    return error.error == QJsonParseError::NoError
               ? (document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()))
               : QJsonValue();
}

// The fixture is used where it lies and not copied, so it may be passed as a source but never as
// an output.
QString fixture(const QString& name)
{
    return QStringLiteral(QUILLORY_FIXTURES "/") + name;
}

// Builds an item in the form in which the commands print it: an array of name and definition.
QJsonArray pair(const QString& name, const QString& definition)
{
    return QJsonArray{name, definition};
}

} // namespace

class CliLanguageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parsePrintsItemsInSourceOrder()
    {
        ScratchDir dir;
        // B comes before A and is declared twice, so the result would show both sorting and the
        // dropping of duplicates. Parse must do neither.
        const QString source =
            dir.write(u"a.bas"_s, "Const B = 2\r\nConst A As Long = 1 ' one\r\n"
                                  "Declare Function F Lib \"k\" () As Long\r\n"
                                  "Type T 'h\r\n  x As Long\r\nEnd Type\r\nConst B = 3\r\n");
        const CliRun run = runCli({u"parse"_s, source, u"--json"_s});
        QCOMPARE(run.exitCode, 0);
        // Looks at the raw text to see that 0x0E is written as an escape. The raw string literal
        // keeps the backslash as it is.
        QVERIFY(run.out.contains(R"("B","\u000e2")"));
        const QJsonObject document = json(run).toObject();
        // QJsonObject gives its keys in sorted order, so this proves which keys exist and not how
        // they were printed.
        QCOMPARE(document.keys(), (QStringList{u"constants"_s, u"declares"_s, u"types"_s}));
        // The literals are split after \x0e because a hex escape takes in all the hex digits that
        // follow: "\x0e2" would be the single character 0xE2. For A the comment loses the space
        // behind its apostrophe, so "1 ' one" becomes "1 'one".
        QCOMPARE(document.value(u"constants"_s).toArray(), (QJsonArray{pair(u"B"_s, u"\x0e"_s
                                                                                    "2"),
                                                                       pair(u"A"_s, u"Long\x0e"_s
                                                                                    "1 'one"),
                                                                       pair(u"B"_s, u"\x0e"_s
                                                                                    "3")}));
        QCOMPARE(document.value(u"declares"_s).toArray(),
                 QJsonArray{pair(u"F"_s, u"\x0b\"k\" () As Long"_s)});
        // The comment on the Type line is stored before the 0x0C that opens the fields, and the
        // indent of the field is dropped.
        QCOMPARE(document.value(u"types"_s).toArray(), QJsonArray{pair(u"T"_s, u"'h\x0cx As Long"_s)});
    }

    void missingOrUnreadableFiles_data()
    {
        // An @ in the arguments stands for the scratch folder, alone or as the start of a path.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("databaseWritten");
        QTest::newRow("parse, no such file") << QStringList{u"parse"_s, u"@/none.bas"_s} << 1 << false;
        // The folder exists, so this is a read error with 3, while the missing file above gives 1.
        QTest::newRow("parse, a folder") << QStringList{u"parse"_s, u"@"_s} << 3 << false;
        QTest::newRow("import, no such source")
            << QStringList{u"import"_s, u"@/db.api"_s, u"@/none.bas"_s} << 1 << false;
        QTest::newRow("import, source is a folder")
            << QStringList{u"import"_s, u"@/db.api"_s, u"@"_s} << 3 << false;
        QTest::newRow("import, database in another format")
            << QStringList{u"import"_s, u"@/bad.api"_s, fixture(u"language_codepage.bas"_s)} << 2 << false;
        // The parent folder does not exist. For an output that is a write error with 3 and not the
        // 1 of a missing input.
        QTest::newRow("import, database cannot be written")
            << QStringList{u"import"_s, u"@/no/such/db.api"_s, fixture(u"language_codepage.bas"_s)} << 3
            << false;
        QTest::newRow("export, no such database")
            << QStringList{u"export"_s, u"@/none.api"_s, u"@/out.bas"_s} << 1 << false;
        QTest::newRow("export, output cannot be written")
            << QStringList{u"export"_s, u"@/good.api"_s, u"@/no/such/out.bas"_s} << 3 << false;
        // Import needs a database and at least one more word, so this fails as wrong usage before
        // any file is touched.
        QTest::newRow("wrong word count") << QStringList{u"import"_s, u"@/db.api"_s} << 2 << false;
    }

    void missingOrUnreadableFiles()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        ScratchDir dir;
        dir.write(u"bad.api"_s, "no separators here");
        // Makes good.api for the export row, which needs a valid database to get as far as
        // writing. It is made in each row, before the command under test.
        QCOMPARE(runCli({u"import"_s, dir.file(u"good.api"_s), fixture(u"language_codepage.bas"_s)}).exitCode,
                 0);
        for (QString& argument : arguments)
            argument.replace(u'@', dir.path());
        const CliRun run = runCli(arguments);
        QCOMPARE(run.exitCode, status);
        QVERIFY(!run.err.isEmpty());
        // No row may leave a new database behind, not even those that name db.api as their target.
        QVERIFY(!QFile::exists(dir.file(u"db.api"_s)));
        // A file in another format is refused and must not be overwritten by the import.
        QCOMPARE(dir.read(u"bad.api"_s), QByteArray("no separators here"));
        if (arguments.contains(dir.path() + u"/bad.api"_s))
            QCOMPARE(run.err.trimmed(), u"Neplatný formát databázy."_s);
        // A file error names the file after the window's message.
        if (arguments.last() == dir.path())
            QCOMPARE(run.err.trimmed(), u"Chyba pri čítaní zo súboru. "_s + dir.path());
        // Holds for import and export alike, since both rows whose output lies in a missing folder
        // end in a write error.
        if (arguments.last().contains(u"/no/such/"_s))
            QCOMPARE(run.err.trimmed(), u"Chyba pri zápise do súboru. "_s + arguments.last());
    }

    void importCreatesKeepsAndReplaces()
    {
        ScratchDir dir;
        // Without --name a new database is called after its file, less the extension, and the
        // space is kept.
        const QString db = dir.file(u"My Base.api"_s);
        const QString first =
            dir.write(u"first.bas"_s, "Const A = 1\r\nConst B = 2\r\nType T\r\nEnd Type\r\n");
        const QString second = dir.write(u"second.bas"_s, "Const B = 9\r\nConst C = 3\r\n");

        CliRun run = runCli({u"import"_s, db, first, u"--json"_s});
        QCOMPARE(run.exitCode, 0);
        // The counts describe the database after the import. For a new one that equals what the
        // source holds.
        QCOMPARE(json(run).toObject(),
                 (QJsonObject{{u"constants"_s, 2}, {u"declares"_s, 0}, {u"types"_s, 1}}));
        run = runCli({u"dump"_s, db, u"--json"_s});
        QCOMPARE(json(run).toObject().value(u"name"_s).toString(), u"My Base"_s);

        // The database exists by now, so its own name stays and --name has no effect.
        run = runCli({u"import"_s, db, second, u"--json"_s, u"--name"_s, u"Ignored"_s});
        QCOMPARE(run.exitCode, 0);
        // Two constants were present and two come in, but B is in both, so the total is 3 and not
        // 4. The type from the first import stays.
        QCOMPARE(json(run).toObject(),
                 (QJsonObject{{u"constants"_s, 3}, {u"declares"_s, 0}, {u"types"_s, 1}}));
        const QJsonObject kept = json(runCli({u"dump"_s, db, u"--json"_s})).toObject();
        QCOMPARE(kept.value(u"name"_s).toString(), u"My Base"_s);
        // The present B's key carries position 4 and sorts after the new B's position 1, so
        // the present B wins.
        QCOMPARE(kept.value(u"constants"_s).toArray(), (QJsonArray{pair(u"A"_s, u"\x0e"_s
                                                                                "1"),
                                                                   pair(u"B"_s, u"\x0e"_s
                                                                                "2"),
                                                                   pair(u"C"_s, u"\x0e"_s
                                                                                "3")}));

        // With --replace the old items go first: A and T are lost, and only B and C from the
        // second source remain.
        run = runCli({u"import"_s, db, second, u"--replace"_s, u"--json"_s});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(json(run).toObject(),
                 (QJsonObject{{u"constants"_s, 2}, {u"declares"_s, 0}, {u"types"_s, 0}}));

        // For a new database --name takes precedence over the file name, which would have given x.
        const QString named = dir.file(u"x.api"_s);
        QCOMPARE(runCli({u"import"_s, named, first, u"--name"_s, u"Win32 API"_s}).exitCode, 0);
        QCOMPARE(json(runCli({u"dump"_s, named, u"--json"_s})).toObject().value(u"name"_s).toString(),
                 u"Win32 API"_s);
    }

    // A name given on the command line is taken as New and Rename take one: the file's
    // separators become spaces, so the database reads back whole.
    void importNameLosesTheSeparators_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("nameOption");
        QTest::addColumn<QString>("name");
        // The literal is split before "Db" because D is a hex digit and would become part of the
        // escape.
        QTest::newRow("02 in --name") << u"a.api"_s
                                      << QStringList{u"--name"_s, u"My\x02"
                                                                  "Db"_s}
                                      << u"My Db"_s;
        QTest::newRow("01 in --name") << u"a.api"_s
                                      << QStringList{u"--name"_s, u"My\x01"
                                                                  "Db"_s}
                                      << u"My Db"_s;
        // Here the name comes from the file name, so that way of naming a database has to be
        // cleaned as well.
        QTest::newRow("02 in the file name") << u"My\x02"
                                                "Db.api"_s
                                             << QStringList() << u"My Db"_s;
    }
    void importNameLosesTheSeparators()
    {
        QFETCH(QString, fileName);
        QFETCH(QStringList, nameOption);
        QFETCH(QString, name);
        ScratchDir dir;
        const QString db = dir.file(fileName);
        const QString source = dir.write(u"s.bas"_s, "Const A = 1\r\nType T\r\nEnd Type\r\n");
        QCOMPARE(runCli(QStringList{u"import"_s, db, source} + nameOption).exitCode, 0);
        // The first 0x02 in the file ends the name. Had the one in "My\x02Db" been kept, the name
        // would read back as "My" and the rest would be taken for items.
        QVERIFY(dir.read(fileName).startsWith(name.toUtf8() + "\x02"));
        const QJsonObject dumped = json(runCli({u"dump"_s, db, u"--json"_s})).toObject();
        QCOMPARE(dumped.value(u"name"_s).toString(), name);
        QCOMPARE(dumped.value(u"constants"_s).toArray(), (QJsonArray{pair(u"A"_s, u"\x0e"_s
                                                                                  "1")}));
        // The type is the last item in the file, so its presence shows that nothing after the name
        // was shifted.
        QCOMPARE(dumped.value(u"types"_s).toArray().size(), 1);
    }

    // The line for people keeps a path that holds "%1" as it is.
    void plainImportOutputKeepsPercentSigns()
    {
        ScratchDir dir;
        // If the path and the counts went through chained QString::arg calls, the %1 in the path
        // would be filled with a count, giving p2.api for the 2 constants.
        const QString db = dir.file(u"p%1.api"_s);
        const QString source = dir.write(u"s.bas"_s, "Const A = 1\r\nConst B = 2\r\nType T\r\nEnd Type\r\n");
        const CliRun run = runCli({u"import"_s, db, source});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QString::fromUtf8(run.out), db + u": 2 constants, 0 declares, 1 types\n"_s);
    }

    void codePageDecidesTheCharacters_data()
    {
        QTest::addColumn<QString>("codePage");
        QTest::addColumn<QString>("letter");
        // Byte 0xE8 in the fixture is č in windows-1250 and è in windows-1252, so the same source
        // gives two different strings.
        QTest::newRow("windows-1250") << u"windows-1250"_s << u"č"_s;
        QTest::newRow("windows-1252") << u"windows-1252"_s << u"è"_s;
    }

    void codePageDecidesTheCharacters()
    {
        QFETCH(QString, codePage);
        QFETCH(QString, letter);
        ScratchDir dir;
        const QString db = dir.file(u"cp.api"_s);
        const QString source = fixture(u"language_codepage.bas"_s);
        // Import and dump must be given the same page, as the database stores bytes and not the
        // page they belong to.
        QCOMPARE(runCli({u"import"_s, db, source, u"--codepage"_s, codePage}).exitCode, 0);
        const QJsonArray constants = json(runCli({u"dump"_s, db, u"--json"_s, u"--codepage"_s, codePage}))
                                         .toObject()
                                         .value(u"constants"_s)
                                         .toArray();
        // S is the second constant, after N. Its definition is the type, 0x0E and the quoted
        // value.
        QCOMPARE(constants.at(1), QJsonValue(pair(u"S"_s, u"String\x0e\""_s + letter + u"\""_s)));

        const QString out = dir.file(u"out.bas"_s);
        QCOMPARE(runCli({u"export"_s, db, out, u"--codepage"_s, codePage}).exitCode, 0);
        // Both rows expect the same bytes: the character that was decoded on the way in goes back
        // to 0xE8 under the same page. The last line has no line end.
        QCOMPARE(dir.read(out), QByteArray("Const N = 1\r\nConst S As String = \"\xe8\""));
    }

    // The module that export writes imports again into the same items.
    void exportThenImport()
    {
        ScratchDir dir;
        const QString db = dir.file(u"a.api"_s);
        QCOMPARE(runCli({u"import"_s, db, fixture(u"language_round_trip.bas"_s)}).exitCode, 0);
        const QString module = dir.file(u"a.bas"_s);
        const CliRun exported = runCli({u"export"_s, db, module, u"--json"_s});
        QCOMPARE(exported.exitCode, 0);
        // Export reports nothing on success, even when --json is given.
        QVERIFY(exported.out.isEmpty());
        const QByteArray text = dir.read(module);
        // The value itself begins with an equals sign. It must be written after the usual one and
        // not merged with it, or the import below would not give the same item.
        QVERIFY(text.startsWith("Const EQUALS = = 3\r\n"));
        QVERIFY(text.endsWith("End Type"));

        const QString copy = dir.file(u"b.api"_s);
        // The name is given because the copy would otherwise be called b after its file, and the
        // whole dumps, names included, are compared next.
        QCOMPARE(runCli({u"import"_s, copy, module, u"--name"_s, u"a"_s}).exitCode, 0);
        QCOMPARE(json(runCli({u"dump"_s, copy, u"--json"_s})), json(runCli({u"dump"_s, db, u"--json"_s})));

        // Written for 64-bit VBA, it differs only by the word PtrSafe and imports the same.
        const QString module64 = dir.file(u"a64.bas"_s);
        QCOMPARE(runCli({u"export"_s, db, module64, u"--ptrsafe"_s}).exitCode, 0);
        const QByteArray text64 = dir.read(module64);
        // Functions and subs are looked for separately, so the word must reach both kinds of
        // declaration.
        QVERIFY(text64.contains("Declare PtrSafe Function "));
        QVERIFY(text64.contains("Declare PtrSafe Sub "));
        // Taking the word out again must give the first export exactly, which proves that nothing
        // else in the module changed.
        QCOMPARE(QByteArray(text64).replace("Declare PtrSafe ", "Declare "), text);
        const QString copy64 = dir.file(u"c.api"_s);
        // The items carry no trace of PtrSafe after the import, so this dump has to equal that of
        // the first database too.
        QCOMPARE(runCli({u"import"_s, copy64, module64, u"--name"_s, u"a"_s}).exitCode, 0);
        QCOMPARE(json(runCli({u"dump"_s, copy64, u"--json"_s})), json(runCli({u"dump"_s, db, u"--json"_s})));
    }
};

QUILLORY_TEST(CliLanguageTest);

#include "CliLanguageTest.moc"
