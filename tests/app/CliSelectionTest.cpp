/*
 * Checks the show and generate commands against a small database that initTestCase() writes once,
 * together with a junk file for the failure rows. The data functions list arguments and expected
 * results, and the tests run the program through runCli() and read its JSON with json(). The
 * database is written in windows-1250, and the program runs as a process of its own, so a test
 * that compares accented text has to pass the code page along.
 */
#include "app/CliRun.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"
#include "platform/CodePage.h"
#include "store/DatabaseFile.h"
#include "store/FileText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Output that does not parse gives a null document, whose object() and array() are empty, so a bad
// run fails in the comparisons that follow.
QJsonDocument json(const CliRun& run)
{
    return QJsonDocument::fromJson(run.out);
}

// An entry of "shared" as the program prints it: the number is 1 for a constant and 3 for a type,
// one more than the category's index in the store.
QJsonArray pair(int icon, const QString& name)
{
    return QJsonArray{icon, name};
}

} // namespace

class CliSelectionTest : public QObject {
    Q_OBJECT
    ScratchDir dir;
    QString db;

private Q_SLOTS:
    void initTestCase()
    {
        ItemStore store;
        store.Names[0] = {u"BASE"_s, u"WM_APP"_s, u"WM_USER"_s};
        // BASE has nothing before character 14, so it has no type and is shown as "Const BASE =
        // 1", without an "As" part.
        store.Definitions[0] = {QChar(14) + u"1"_s, u"Long"_s + QChar(14) + u"&H8000 ' aplikácia"_s,
                                u"Long"_s + QChar(14) + u"(BASE Or FLAG)"_s};
        store.Names[1] = {u"GetRect"_s};
        store.Definitions[1] = {QChar(11) + u"\"user32\" (ByVal h As Long, r As RECT) As Long"_s};
        store.Names[2] = {u"BOX"_s, u"RECT"_s};
        // Text before character 12 is the type's comment, which is shown on the "Type BOX" line.
        store.Definitions[2] = {u"'a box"_s + QChar(12) + u"r As RECT"_s + QChar(13) +
                                    u"s As String * MAX_PATH"_s,
                                QChar(12) + u"left As Long"_s};
        store.CurrentDatabaseName = u"Test"_s;
        // The override has to cover composing and writing, because the á in "aplikácia" is stored
        // in this code page. It is cleared afterwards so that it does not reach other tests in
        // this process.
        CodePage::setOverride(u"windows-1250"_s);
        db = dir.file(u"test.api"_s);
        QVERIFY(WriteFileText(db, ComposeDatabaseText(store)));
        CodePage::clearOverride();
        dir.write(u"junk.api"_s, "no separators here");
    }

    void showOneItem_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("name");
        // The name as the database spells it, which the answer must give even when the argument
        // differs in case: wm_user comes back as WM_USER.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QJsonArray>("shared");
        // "shared" lists the names a definition refers to, whether or not the database has them:
        // BASE is stored, FLAG is not, and the operator Or is left out.
        QTest::newRow("constant, case ignored")
            << u"constants"_s << u"wm_user"_s << u"WM_USER"_s << u"Const WM_USER As Long = (BASE Or FLAG)"_s
            << QJsonArray{pair(1, u"BASE"_s), pair(1, u"FLAG"_s)};
        QTest::newRow("constant with comment")
            << u"0"_s << u"WM_APP"_s << u"WM_APP"_s << u"Const WM_APP As Long = &H8000 ' aplikácia"_s
            << QJsonArray{};
        QTest::newRow("declare")
            << u"declares"_s << u"GetRect"_s << u"GetRect"_s
            << u"Declare Function GetRect Lib \"user32\" (ByVal h As Long, r As RECT) As Long"_s
            << QJsonArray{pair(3, u"RECT"_s)};
        // MAX_PATH is found in the length of the fixed string. It stands before RECT although RECT
        // comes first in the text, as constants go before types.
        QTest::newRow("type") << u"types"_s << u"box"_s << u"BOX"_s
                              << u"Type BOX 'a box\r\n\tr As RECT\r\n\ts As String * MAX_PATH\r\nEnd Type"_s
                              << QJsonArray{pair(1, u"MAX_PATH"_s), pair(3, u"RECT"_s)};
    }
    void showOneItem()
    {
        QFETCH(QString, category);
        QFETCH(QString, name);
        QFETCH(QString, stored);
        QFETCH(QString, text);
        QFETCH(QJsonArray, shared);
        // The code page must match the one initTestCase() wrote with, or the comment of WM_APP
        // would not compare equal.
        const CliRun run =
            runCli({u"show"_s, db, category, name, u"--json"_s, u"--codepage"_s, u"windows-1250"_s});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject item = json(run).object();
        QCOMPARE(item.value(u"name"_s).toString(), stored);
        QCOMPARE(item.value(u"text"_s).toString(), text);
        QCOMPARE(item.value(u"shared"_s).toArray(), shared);
    }

    void showWholeCategoryInStoreOrder()
    {
        // Without a name the answer is an array of items instead of a single object.
        const CliRun run = runCli({u"show"_s, db, u"types"_s, u"--json"_s});
        QCOMPARE(run.exitCode, 0);
        const QJsonArray items = json(run).array();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items.at(0).toObject().value(u"name"_s).toString(), u"BOX"_s);
        QCOMPARE(items.at(1).toObject().value(u"text"_s).toString(),
                 u"Type RECT\r\n\tleft As Long\r\nEnd Type"_s);
        // The only field of RECT is a Long, a built-in type, so there is nothing to list.
        QCOMPARE(items.at(1).toObject().value(u"shared"_s).toArray(), QJsonArray{});
    }

    void generate_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("text");
        // The arguments are mixed on purpose: the text comes out as constants, declares, then
        // types after an empty line, and BASE stands before WM_USER although it was given last.
        QTest::newRow("default scope, list order")
            << QStringList{u"types:RECT"_s, u"constants:wm_user"_s, u"1:GetRect"_s, u"0:BASE"_s}
            << u"Private Const BASE = 1\r\nPrivate Const WM_USER As Long = (BASE Or FLAG)\r\n"
               u"Private Declare Function GetRect Lib \"user32\" (ByVal h As Long, r As RECT) As Long\r\n\r\n"
               u"Private Type RECT\r\n\tleft As Long\r\nEnd Type\r\n"_s;
        // Names are matched without regard to case, so 0:BASE and 0:base are one item and give one
        // line.
        QTest::newRow("public, added once")
            << QStringList{u"--scope"_s, u"Public"_s, u"0:BASE"_s, u"0:base"_s}
            << u"Public Const BASE = 1\r\n"_s;
        // An empty selection is no error: it gives a lone line end and exit code 0.
        QTest::newRow("nothing to add") << QStringList{} << u"\r\n"_s;
        // GetRect brings in RECT, and WM_USER brings in BASE. FLAG is needed too but is not in the
        // database, so it adds no line and the command still succeeds.
        QTest::newRow("with everything needed, for 64-bit VBA")
            << QStringList{u"--with-needed"_s, u"1:GetRect"_s, u"--ptrsafe"_s, u"0:WM_USER"_s}
            << u"Private Const BASE = 1\r\nPrivate Const WM_USER As Long = (BASE Or FLAG)\r\n"
               u"Private Declare PtrSafe Function GetRect Lib \"user32\" (ByVal h As Long, r As RECT) As "
               u"Long\r\n"
               u"\r\nPrivate Type RECT\r\n\tleft As Long\r\nEnd Type\r\n"_s;
    }
    void generate()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, text);
        const CliRun run = runCli(QStringList{u"generate"_s, db, u"--json"_s} + arguments);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(json(run).object().value(u"text"_s).toString(), text);
        // Without --json the same text must come out byte for byte, in UTF-8 and with no line end
        // added.
        const CliRun plain = runCli(QStringList{u"generate"_s, db} + arguments);
        QCOMPARE(plain.out, text.toUtf8());
    }

    // Exit code 1 stands for an item or file that is not there, 2 for wrong arguments or a file
    // that is no database.
    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("show unknown item")
            << QStringList{u"show"_s, u"@db"_s, u"types"_s, u"POINT"_s} << 1 << u"no such item: POINT"_s;
        QTest::newRow("show missing file")
            << QStringList{u"show"_s, u"@dir/none.api"_s, u"types"_s} << 1 << u"no such file"_s;
        QTest::newRow("show bad category")
            << QStringList{u"show"_s, u"@db"_s, u"enums"_s} << 2 << u"unknown category"_s;
        QTest::newRow("show not a database")
            << QStringList{u"show"_s, u"@dir/junk.api"_s, u"0"_s} << 2 << u"Neplatný formát databázy."_s;
        QTest::newRow("show without category") << QStringList{u"show"_s, u"@db"_s} << 2 << u"usage"_s;
        QTest::newRow("generate unknown item")
            << QStringList{u"generate"_s, u"@db"_s, u"0:NOPE"_s} << 1 << u"no such item: NOPE"_s;
        QTest::newRow("generate item without category")
            << QStringList{u"generate"_s, u"@db"_s, u"BASE"_s} << 2 << u"CATEGORY:NAME"_s;
        QTest::newRow("generate bad scope")
            << QStringList{u"generate"_s, u"@db"_s, u"--scope"_s, u"Friend"_s, u"0:BASE"_s} << 2
            << u"scope"_s;
        QTest::newRow("generate without database") << QStringList{u"generate"_s} << 2 << u"usage"_s;
    }
    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // "@db" and "@dir/" are placeholders. mid(5) cuts off the five characters of "@dir/", so
        // "@dir/none.api" becomes the path of none.api, a file no test here writes.
        for (QString& a : arguments) {
            if (a == u"@db")
                a = db;
            else if (a.startsWith(u"@dir/"))
                a = dir.file(a.mid(5));
        }
        const CliRun run = runCli(arguments);
        QCOMPARE(run.exitCode, exitCode);
        // The message only has to occur somewhere in the error text, which is printed when it does
        // not.
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }
};

QUILLORY_TEST(CliSelectionTest);
#include "CliSelectionTest.moc"
