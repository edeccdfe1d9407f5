/*
 * Runs the dump and find commands on databases in a scratch folder and checks exit codes, JSON and
 * plain text. Small databases are compared with literal values. For the large ones the same file
 * is also read here through ReadDatabaseFile under the same code page, so those tests show that
 * the command agrees with the reader, not that the reader is right. The code page override for
 * that read is shared state, and it is cleared before the next check that could leave the
 * function.
 */
#include "app/CliRun.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"
#include "platform/CodePage.h"
#include "store/DatabaseFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Returns the path of the copy. A fixture that cannot be opened gives an empty path and no failed
// check here, so the error shows up later in the caller.
QString copyFixture(const ScratchDir& dir, const QString& name)
{
    QFile f(QStringLiteral(QUILLORY_FIXTURES "/") + name);
    return f.open(QIODevice::ReadOnly) ? dir.write(name, f.readAll()) : QString();
}

} // namespace

// Q_OBJECT stands in a .cpp file, so the .moc include at the end is needed for the class to link.
// A slot whose name ends in _data supplies the rows for the slot without that ending.
class CliDumpTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void json()
    {
        ScratchDir dir;
        const QString db = copyFixture(dir, u"store_sample.api"_s);
        const CliRun run = runCli({u"dump"_s, db, u"--json"_s});
        QCOMPARE(run.exitCode, 0);
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(run.out, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonObject root = doc.object();
        QCOMPARE(root.value(u"name"_s).toString(), u"Sample"_s);
        const QJsonArray constants = root.value(u"constants"_s).toArray();
        QCOMPARE(constants.size(), 2);
        QCOMPARE(constants.at(1).toArray().at(0).toString(), u"WM_USER"_s);
        // This constant has no type, so its definition begins with the 0x0E that parts the type
        // from the value. The comment follows the value behind an apostrophe.
        QCOMPARE(constants.at(1).toArray().at(1).toString(), QStringLiteral("\x0e&H400 'base"));
        QCOMPARE(root.value(u"declares"_s).toArray().at(0).toArray().at(1).toString(),
                 QStringLiteral("\x0b\"kernel32\" () As Long"));
        QCOMPARE(root.value(u"types"_s).toArray().at(0).toArray().at(1).toString(),
                 QStringLiteral("'a point\x0cx As Long\x0dy As Long"));
        // The field characters travel as JSON escapes.
        QVERIFY(run.out.contains("\\u000e"));
        // JSON has a short escape for 0x0C but none for 0x0E, hence the two spellings.
        QVERIFY(run.out.contains("\\f"));
    }

    // Every byte 0x03 to 0xFF, quotes and backslashes included, survives the JSON text.
    void jsonCarriesEveryCharacter()
    {
        ScratchDir dir;
        const QString db = copyFixture(dir, u"store_all_bytes.api"_s);
        const CliRun run = runCli({u"dump"_s, db, u"--json"_s, u"--codepage"_s, u"windows-1257"_s});
        QCOMPARE(run.exitCode, 0);
        // Checked on the raw text, because a parsed QJsonObject sorts its keys and no longer shows
        // which came first.
        QVERIFY(run.out.startsWith("{\"name\": "));
        QJsonParseError error{};
        const QJsonObject root = QJsonDocument::fromJson(run.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        // The read below must decode with the page given to the command, or the strings would
        // differ for that reason alone.
        QVERIFY(CodePage::setOverride(u"windows-1257"_s));
        const LoadResult expected = ReadDatabaseFile(db);
        CodePage::clearOverride();
        QVERIFY(expected.database);
        QCOMPARE(root.value(u"name"_s).toString(), expected.database->Name);
        const QString words[] = {u"constants"_s, u"declares"_s, u"types"_s};
        // The order of words must follow the category indexes: 0 constants, 1 declares, 2 types.
        for (int k = 0; k < CategoryCount; ++k) {
            const QJsonArray items = root.value(words[k]).toArray();
            // Compared first, since the loop counts the JSON items and at(i) on the expected names
            // must stay in range.
            QCOMPARE(items.size(), expected.database->Names[size_t(k)].size());
            for (qsizetype i = 0; i < items.size(); ++i) {
                QCOMPARE(items.at(i).toArray().at(0).toString(), expected.database->Names[size_t(k)].at(i));
                QCOMPARE(items.at(i).toArray().at(1).toString(),
                         expected.database->Definitions[size_t(k)].at(i));
            }
        }
    }

    // An output many times the size of the buffer it goes out through, with long strings
    // whose escapes and two-byte characters fall on every boundary, reads back whole.
    void bigOutputReadsBackWhole()
    {
        QByteArray names, definitions;
        QStringList expectedNames;
        for (int i = 0; i < 30000; ++i) {
            // Zero filling gives C00000 to C29999, so the order by text is also the order by
            // number.
            const QByteArray name = "C" + QByteArray::number(i).rightJustified(5, '0');
            // A zero byte parts the entries and none stands before the first. It is built by
            // length because a "\0" literal would append nothing.
            names += (i ? QByteArray(1, '\0') : QByteArray()) + name;
            expectedNames << QString::fromLatin1(name);
            QByteArray definition = "\x0e" + QByteArray::number(i * 7);
            // Thirty of the definitions become long, with 3000 pieces at i = 0 and 5900 at i =
            // 29000. The pieces are 1 to 3 bytes cut from a six-byte pattern at a moving start, so
            // six of them add 10 bytes and the first long text has 5000. The changing lengths
            // shift the escapes against the output buffer.
            if (i % 1000 == 0)
                for (int j = 0; j < 3000 + i / 10; ++j)
                    definition += QByteArray("a\"\\\t\xe9\x0d").mid(j % 6, 1 + j % 3);
            definitions += (i ? QByteArray(1, '\0') : QByteArray()) + definition;
        }
        ScratchDir dir;
        // The layout is name, 0x02, the names, 0x02, the definitions, with 0x01 between
        // categories. The two 0x01 after each list leave declares and types empty.
        const QString db =
            dir.write(u"big.api"_s, "Big\x02" + names + "\x01\x01\x02" + definitions + "\x01\x01");
        const CliRun dump = runCli({u"dump"_s, db, u"--json"_s, u"--codepage"_s, u"windows-1252"_s});
        QCOMPARE(dump.exitCode, 0);
        // Keeps the premise of the test: the output must stay over 1 MiB, or the buffer might not
        // be filled often enough.
        QVERIFY(dump.out.size() > (1 << 20));
        QJsonParseError error{};
        const QJsonArray constants =
            QJsonDocument::fromJson(dump.out, &error).object().value(u"constants"_s).toArray();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(CodePage::setOverride(u"windows-1252"_s));
        const LoadResult expected = ReadDatabaseFile(db);
        CodePage::clearOverride();
        QVERIFY(expected.database);
        QCOMPARE(constants.size(), 30000);
        for (qsizetype i = 0; i < constants.size(); ++i) {
            QCOMPARE(constants.at(i).toArray().at(0).toString(), expectedNames.at(i));
            QCOMPARE(constants.at(i).toArray().at(1).toString(),
                     expected.database->Definitions[Constants].at(i));
        }

        // The lower-case "c" has to match all 30000 names, so the search ignores case.
        const CliRun found = runCli({u"find"_s, db, u"constants"_s, u"c"_s, u"--json"_s});
        QCOMPARE(found.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(found.out).array(), QJsonArray::fromStringList(expectedNames));
        const CliRun plain = runCli({u"find"_s, db, u"constants"_s, u"c"_s});
        QCOMPARE(plain.exitCode, 0);
        QCOMPARE(plain.out, (expectedNames.join(u'\n') + u'\n').toUtf8());
    }

    // The same bytes give other characters under another code page.
    void codePageOption()
    {
        ScratchDir dir;
        // Byte 0xE1 is á in windows-1250. Byte 0x8A is Š there and Љ in windows-1251. No 0x01
        // follows, so a file that leaves out the later categories is read too.
        const QString db = dir.write(u"cp.api"_s, "N\xe1zov\x02\x8a\x02x");
        CliRun run = runCli({u"dump"_s, db, u"--json"_s, u"--codepage"_s, u"windows-1250"_s});
        QCOMPARE(run.exitCode, 0);
        QJsonObject root = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(root.value(u"name"_s).toString(), QStringLiteral("Názov"));
        QCOMPARE(root.value(u"constants"_s).toArray().at(0).toArray().at(0).toString(), QStringLiteral("Š"));
        // The short spelling of a code page name is accepted like the long one.
        run = runCli({u"dump"_s, db, u"--json"_s, u"--codepage"_s, u"cp1251"_s});
        QCOMPARE(run.exitCode, 0);
        root = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(root.value(u"constants"_s).toArray().at(0).toArray().at(0).toString(), QStringLiteral("Љ"));
    }

    void plainText()
    {
        ScratchDir dir;
        const CliRun run = runCli({u"dump"_s, copyFixture(dir, u"store_sample.api"_s)});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains("GetTickCount"));
        QVERIFY(run.out.contains("POINTAPI"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("file"); // a fixture, "missing", or "folder"
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("message");
        // An empty message means that stderr is not compared.
        QTest::newRow("no such file") << u"missing"_s << 1 << QByteArray();
        QTest::newRow("one separator")
            << u"store_one_separator.api"_s << 2 << QStringLiteral("Neplatný formát databázy.\n").toUtf8();
        // A folder exists but cannot be read as a file, so it gives 3 and not the 1 of a missing
        // path.
        QTest::newRow("unreadable") << u"folder"_s << 3
                                    << QStringLiteral("Chyba pri čítaní zo súboru. @\n").toUtf8();
    }
    void failures()
    {
        QFETCH(QString, file);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, message);
        ScratchDir dir;
        QString path = dir.file(u"missing.api"_s);
        if (file == u"folder")
            path = dir.path();
        else if (file != u"missing")
            path = copyFixture(dir, file);
        const CliRun run = runCli({u"dump"_s, path, u"--json"_s});
        QCOMPARE(run.exitCode, exitCode);
        // Even with --json a failed dump prints nothing to stdout, so a caller never has to parse
        // half a document.
        QVERIFY(run.out.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(run.err.toUtf8(), message.replace("@", path.toUtf8()));
    }

    void usage()
    {
        QCOMPARE(runCli({u"dump"_s}).exitCode, 2);
        // No a.api is made here and a missing file would give 1, so the 2 shows that the code page
        // is judged before the file is opened.
        QCOMPARE(runCli({u"dump"_s, u"a.api"_s, u"--codepage"_s, u"koi8-r"_s}).exitCode, 2);
    }
};

QUILLORY_TEST(CliDumpTest);
#include "CliDumpTest.moc"
