/*
 * Writes a small database once, then checks what the command line's find and search commands print
 * and how they exit. initTestCase() composes the file and leaves its path in database_, which the
 * other tests hand to the program. Each test takes its rows from its _data partner, runs the
 * program through runCli() and compares the output as parsed JSON, so spacing does not matter. The
 * failure rows carry placeholder words that failures() turns into paths first.
 */
#include "app/CliRun.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"
#include "store/DatabaseFile.h"
#include "store/FileText.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Character 14 parts the type from the value: 260 is stored as "Long", character 14, "260".
QString constant(const QString& value)
{
    return u"Long"_s + QChar(14) + value;
}

} // namespace

class CliSearchTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Names and definitions of a category pair up by index, so both lists must keep the same
        // length and order.
        ItemStore store;
        store.CurrentDatabaseName = u"Sample"_s;
        store.Names[Constants] = {u"MAX_PATH"_s, u"WM_CLOSE"_s, u"WM_PAINT"_s};
        // &H10 is 16 in hexadecimal, so a search for 16 can find WM_CLOSE only when values are
        // compared as numbers.
        store.Definitions[Constants] = {constant(u"260"_s), constant(u"&H10"_s), constant(u"&HF ' paint"_s)};
        store.Names[Declares] = {u"GetMessage"_s, u"MSGPROC"_s, u"PeekMsg"_s};
        // The two entries with a return type begin with character 11, the one without with
        // character 10.
        store.Definitions[Declares] = {QChar(11) + u"\"user32\" (lpMsg As MSG) As Long"_s,
                                       QChar(10) + u"\"user32\" (ByVal code As Long)"_s,
                                       QChar(11) +
                                           u"\"user32\" (lpMsg As MSG, ByVal hwnd As Long) As Long"_s};
        store.Names[Types] = {u"MSG"_s, u"RECT"_s};
        // Character 12 comes before the first field, and 13 parts one field from the next.
        store.Definitions[Types] = {QChar(12) + u"hwnd As Long"_s + QChar(13) + u"message As Long"_s,
                                    QChar(12) + u"left As Long"_s};
        database_ = dir_.file(u"Sample.api"_s);
        QVERIFY(WriteFileText(database_, ComposeDatabaseText(store)));
    }

    void find_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("json");
        // GetMessage is not expected: its name holds "Mess", not "msg". Case is ignored.
        QTest::newRow("fragment in store order")
            << QStringList{u"declares"_s, u"msg"_s} << QByteArray(R"(["MSGPROC","PeekMsg"])");
        // find counts categories from 0, so 1 means declares here, while search reports declares
        // as 2.
        QTest::newRow("category by number")
            << QStringList{u"1"_s, u"MSG"_s} << QByteArray(R"(["MSGPROC","PeekMsg"])");
        // The brackets stand for one character from c to d, which fits the C of WM_CLOSE but not
        // the P of WM_PAINT.
        QTest::newRow("wildcards") << QStringList{u"constants"_s, u"wm_[c-d]"_s}
                                   << QByteArray(R"(["WM_CLOSE"])");
        QTest::newRow("nothing found") << QStringList{u"types"_s, u"zz"_s} << QByteArray("[]");
        QTest::newRow("empty fragment finds nothing")
            << QStringList{u"types"_s, QString()} << QByteArray("[]");
    }

    void find()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, json);
        const CliRun run = runCli(QStringList{u"find"_s, database_} + arguments + QStringList{u"--json"_s});
        QCOMPARE(run.exitCode, 0);
        // Output that is not JSON parses to a null document, which differs even from an empty
        // array, so the "[]" rows cannot pass on it.
        QCOMPARE(QJsonDocument::fromJson(run.out), QJsonDocument::fromJson(json));
    }

    void search_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("name in every category")
            << QStringList{u"--name"_s, u"m"_s}
            << QByteArray(
                   R"([[1,"MAX_PATH"],[1,"WM_CLOSE"],[1,"WM_PAINT"],[2,"GetMessage"],[2,"MSGPROC"],[2,"PeekMsg"],[3,"MSG"]])");
        QTest::newRow("value as number by default")
            << QStringList{u"--value"_s, u"16"_s} << QByteArray(R"([[1,"WM_CLOSE"]])");
        QTest::newRow("value as text")
            << QStringList{u"--value"_s, u"16"_s, u"--boxes"_s, u"1110111001"_s} << QByteArray("[]");
        // PeekMsg meets both criteria, through "lpMsg As MSG" and through hwnd, yet is listed
        // once. MSG comes in by its field hwnd.
        QTest::newRow("type and argument, each once")
            << QStringList{u"--type"_s, u"msg"_s, u"--argument"_s, u"hwnd"_s}
            << QByteArray(R"([[2,"GetMessage"],[2,"PeekMsg"],[3,"MSG"]])");
        // Each category has a name with an m in it, so it is the boxes that leave only the type.
        QTest::newRow("categories from the boxes")
            << QStringList{u"--name"_s, u"m"_s, u"--boxes"_s, u"0010111011"_s}
            << QByteArray(R"([[3,"MSG"]])");
        QTest::newRow("full text whole words")
            << QStringList{u"--fulltext"_s, u"paint"_s, u"--boxes"_s, u"1110111111"_s}
            << QByteArray(R"([[1,"WM_PAINT"]])");
    }

    void search()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, json);
        const CliRun run = runCli(QStringList{u"search"_s, database_} + arguments + QStringList{u"--json"_s});
        // Compared before the exit code, so that a failing run shows the program's own message and
        // not just a number.
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(run.out), QJsonDocument::fromJson(json));
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no criterion")
            << QStringList{u"search"_s, u"DB"_s} << 2 << u"Neboli zadané žiadne kritériá."_s;
        // The first three digits, one for each category, are all 0, so nothing is left to search
        // although a name is given.
        QTest::newRow("no category") << QStringList{u"search"_s, u"DB"_s,      u"--name"_s,
                                                    u"m"_s,      u"--boxes"_s, u"0001111111"_s}
                                     << 2 << u"Nedostatok položiek pre vyhľadávanie."_s;
        // With an empty message failures() only asks for some text on the error stream, whatever
        // it says.
        QTest::newRow("bad boxes") << QStringList{u"search"_s, u"DB"_s,      u"--name"_s,
                                                  u"m"_s,      u"--boxes"_s, u"111"_s}
                                   << 2 << QString();
        QTest::newRow("bad category")
            << QStringList{u"find"_s, u"DB"_s, u"enums"_s, u"m"_s} << 2 << QString();
        QTest::newRow("no such database")
            << QStringList{u"find"_s, u"MISSING"_s, u"types"_s, u"m"_s} << 1 << QString();
        QTest::newRow("not a database")
            << QStringList{u"search"_s, u"BAD"_s, u"--name"_s, u"m"_s} << 2 << u"Neplatný formát databázy."_s;
    }

    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // QFETCH made a local copy, so the row itself keeps its placeholders. In the BAD file's
        // text the \x02 escape ends at the "o" of "only"; a following hex digit would become part
        // of the escape.
        for (QString& argument : arguments) {
            if (argument == u"DB")
                argument = database_;
            else if (argument == u"MISSING")
                argument = dir_.file(u"missing.api"_s);
            else if (argument == u"BAD")
                argument = dir_.write(u"bad.api"_s, QByteArray("name\x02only one section"));
        }
        const CliRun run = runCli(arguments);
        QCOMPARE(run.exitCode, exitCode);
        // A failed command must leave standard output empty and explain itself on the error
        // stream.
        QVERIFY(run.out.isEmpty());
        QVERIFY(!run.err.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(run.err.trimmed(), message);
    }

private:
    ScratchDir dir_;
    QString database_;
};

QUILLORY_TEST(CliSearchTest);
#include "CliSearchTest.moc"
