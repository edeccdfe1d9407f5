/*
 * Runs the command-line program's check and upgrade on small Basic projects and compares the exit
 * status, the two output streams and the files left on disk. Two databases, one with LongPtr and
 * one without, are written once; the project is written afresh before each test, because upgrade
 * changes it in place. The tests pin down the exit statuses: 0 for success, 4 for findings, 1 for
 * a missing database or target, 2 for a request that cannot be met, 3 for an unreadable component.
 * The last test leaves the small samples and takes the complete bundled databases through export,
 * check and upgrade.
 */
#include "app/CliRun.h"
#include "check/CheckFixture.h"
#include "common/ClassModuleText.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"
#include "project/CodeModuleFile.h"
#include "store/DatabaseFile.h"
#include "store/FileText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QByteArray ApiModule = "Attribute VB_Name = \"Api\"\r\n"
                             "Option Explicit\r\n"
                             "Public Declare Function FindWindow Lib \"user32\" Alias \"FindWindowA\" _\r\n"
                             "    (ByVal a As String, ByVal b As String) As Long ' top\r\n"
                             "Public Declare Function Mine Lib \"mine\" () As Long\r\n";
const QByteArray FormModule = "VERSION 5.00\r\n"
                              "Begin VB.Form frmMain\r\n"
                              "   Caption = \"Hlavn\xe9\"\r\n"
                              "   Begin VB.CommandButton cmdGo\r\n"
                              "   End\r\n"
                              "End\r\n"
                              "Attribute VB_Name = \"frmMain\"\r\n"
                              "Option Explicit\r\n"
                              "Private Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\r\n"
                              "Private Sub cmdGo_Click()\r\n"
                              "    Sleep 10\r\n"
                              "End Sub\r\n";
const QByteArray ClassModule = CWindowClassHead +
                               "Private Declare Function GetTickCount Lib \"kernel32\" () As Long\n"
                               "Private Type NMHDR\r\n"
                               "    hwndFrom As Long\r\n"
                               "    idFrom As Long\r\n"
                               "    code As Long\r\n"
                               "End Type\r\n";

// Reads standard output only. If it is not JSON the document is null, and its array and object
// come out empty.
QJsonDocument json(const CliRun& run)
{
    return QJsonDocument::fromJson(run.out);
}

} // namespace

class CliCheckTest : public QObject {
    Q_OBJECT
    ScratchDir dir;
    // Paths handed to the program. The databases are set once in initTestCase(), the project by
    // writeProject() before each test.
    QString db64, db32, project;

    // The order of the components matters, as the tests expect findings in the order of the
    // project file. A module or class line holds a name and a file, a form line just the file. The
    // related document has no code and must add no finding.
    void writeProject()
    {
        project = dir.write(u"App.vbp"_s, "Type=Exe\r\n"
                                          "Module=Api; Api.bas\r\n"
                                          "Form=frmMain.frm\r\n"
                                          "Class=CWin; CWin.cls\r\n"
                                          "RelatedDoc=notes.txt\r\n");
        dir.write(u"Api.bas"_s, ApiModule);
        dir.write(u"frmMain.frm"_s, FormModule);
        dir.write(u"CWin.cls"_s, ClassModule);
        dir.write(u"notes.txt"_s, "no code");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The program takes databases as files, so each store built in memory is composed to text
        // and saved before a path to it can be passed.
        ItemStore store64 = check_fixture::storeOf(QString::fromUtf8(check_fixture::Database64));
        store64.CurrentDatabaseName = u"Win64"_s;
        db64 = dir.file(u"win64.api"_s);
        QVERIFY(WriteFileText(db64, ComposeDatabaseText(store64)));
        ItemStore store32 = check_fixture::storeOf(check_fixture::database32());
        store32.CurrentDatabaseName = u"Win32"_s;
        db32 = dir.file(u"win32.api"_s);
        QVERIFY(WriteFileText(db32, ComposeDatabaseText(store32)));
    }
    // Qt Test calls this before each test function and each data row, so no test sees what an
    // earlier upgrade wrote.
    void init() { writeProject(); }

    // Every kind of component with code is read as the project file names it.
    void everyComponentKind()
    {
        // ms lacks the ByVal that the database has for Sleep, which gives one sure finding in each
        // file.
        const QByteArray sleep = "Private Declare Sub Sleep Lib \"kernel32\" (ms As Long)\r\n";
        const auto object = [&](const char* kind, const char* name) {
            return QByteArray("VERSION 5.00\r\nBegin ") + kind + " " + name +
                   "\r\nEnd\r\nAttribute VB_Name = \"" + name + "\"\r\n" + sleep;
        };
        dir.write(u"Kinds.vbp"_s, "UserControl=Ctl.ctl\r\nPropertyPage=Page.pag\r\nUserDocument=Doc.dob\r\n"
                                  "Designer=Des.dsr\r\n");
        dir.write(u"Ctl.ctl"_s, object("VB.UserControl", "Ctl"));
        dir.write(u"Page.pag"_s, object("VB.PropertyPage", "Page"));
        dir.write(u"Doc.dob"_s, object("VB.UserDocument", "Doc"));
        // A designer names its class by an identifier in braces instead of a library and a class,
        // and the reader must get past that form of the Begin line too.
        dir.write(u"Des.dsr"_s, object("{C0E45035-5775-11D0-B388-00A0C9055D8E}", "Des"));
        const CliRun run = runCli({u"check"_s, db64, dir.file(u"Kinds.vbp"_s), u"--json"_s});
        QCOMPARE(run.exitCode, 4);
        QStringList seen;
        // Keeps just the file name, since the scratch directory in front of it differs from run to
        // run.
        for (const QJsonValue& v : json(run).array())
            seen.append(
                u"%1:%2"_s.arg(QFileInfo(v["file"_L1].toString()).fileName()).arg(v["line"_L1].toInt()));
        QCOMPARE(seen, QStringList({u"Ctl.ctl:5"_s, u"Page.pag:5"_s, u"Doc.dob:5"_s, u"Des.dsr:5"_s}));
    }

    // Every code component is checked; lines are the files' own, hidden lines counted.
    void checkProjectAsJson()
    {
        // With --ptrsafe a missing PtrSafe is itself an error. GetTickCount is reported for that
        // alone: upgradeWritesAndIsIdempotent() shows that nothing else in it has to change.
        const CliRun run = runCli({u"check"_s, db64, project, u"--ptrsafe"_s, u"--json"_s});
        QCOMPARE(run.exitCode, 4);
        const QJsonArray findings = json(run).array();
        QStringList seen;
        for (const QJsonValue& v : findings) {
            const QJsonObject f = v.toObject();
            seen.append(
                u"%1:%2:%3:%4:%5"_s.arg(QFileInfo(f["file"_L1].toString()).fileName())
                    .arg(f["line"_L1].toInt())
                    .arg(f["name"_L1].toString(), f["kind"_L1].toString(), f["severity"_L1].toString()));
        }
        // Mine has the severity unknown, which alone would leave the exit status at 0, as
        // exitStatus() shows; the 4 comes from the errors.
        QCOMPARE(seen,
                 QStringList({u"Api.bas:3:FindWindow:declare:error"_s, u"Api.bas:5:Mine:declare:unknown"_s,
                              u"frmMain.frm:9:Sleep:declare:error"_s,
                              u"CWin.cls:8:GetTickCount:declare:error"_s, u"CWin.cls:9:NMHDR:type:error"_s}));
        // The two differences are the missing PtrSafe and the result type. The parameter names a
        // and b differ from the database's as well but do not count. The expected text is the
        // database's own declaration, so it shows lpClassName and lpWindowName.
        const QJsonObject first = findings.first().toObject();
        QCOMPARE(first["differences"_L1].toArray().size(), 2);
        QCOMPARE(first["expected"_L1].toString(),
                 u"Declare PtrSafe Function FindWindow Lib \"user32\" Alias "
                 "\"FindWindowA\" (ByVal lpClassName As String, ByVal lpWindowName "
                 "As String) As LongPtr"_s);
    }

    void checkForPeople()
    {
        // A single module is accepted in place of a project.
        const CliRun run = runCli({u"check"_s, db64, dir.file(u"Api.bas"_s), u"--ptrsafe"_s});
        QCOMPARE(run.exitCode, 4);
        const QString out = QString::fromUtf8(run.out);
        // The line begins with the path and the line number, followed by the differences in
        // Slovak, separated by semicolons. The output is decoded as UTF-8 for the sake of the
        // accented letters.
        QVERIFY2(out.startsWith(dir.file(u"Api.bas"_s) + u":3: FindWindow: chýba PtrSafe; výsledok: "_s),
                 qPrintable(out));
        QVERIFY(out.contains(u"\n    Declare PtrSafe Function FindWindow Lib"_s));
    }

    void exitStatus_data()
    {
        QTest::addColumn<QByteArray>("module");
        QTest::addColumn<bool>("ptrSafe");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("right") << QByteArray("Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\r\n")
                               << false << 0;
        // A Declare the database does not know cannot be judged, so it does not make the check
        // fail.
        QTest::newRow("unknown Declares alone")
            << QByteArray("Declare Sub Mine Lib \"mine\" (ByVal ms As Long)\r\n") << false << 0;
        // Declared as a Sub, the function merely loses its result. That is milder than an error,
        // yet it gives the same exit status.
        QTest::newRow("a warning") << QByteArray("Declare Sub GetTickCount Lib \"kernel32\" ()\r\n") << false
                                   << 4;
        // Without ByVal the address of ms would be passed in place of its value.
        QTest::newRow("an error") << QByteArray("Declare Sub Sleep Lib \"kernel32\" (ms As Long)\r\n")
                                  << false << 4;
    }
    void exitStatus()
    {
        QFETCH(QByteArray, module);
        QFETCH(bool, ptrSafe);
        QFETCH(int, exitCode);
        // Each row overwrites the same file, so the module holds nothing but the Declare of that
        // row.
        const QString file = dir.write(u"One.bas"_s, module);
        QStringList arguments{u"check"_s, db64, file};
        if (ptrSafe)
            arguments.append(u"--ptrsafe"_s);
        QCOMPARE(runCli(arguments).exitCode, exitCode);
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments"); // "DB64", "DB32", "PROJECT" stand for the files
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Status 1 stands for a database or target that is not there; the rows with status 2 name
        // existing files but ask for something the program cannot do with them, or leave an
        // argument out.
        QTest::newRow("no such database")
            << QStringList{u"check"_s, u"nope.api"_s, u"PROJECT"_s} << 1 << u"no such"_s;
        QTest::newRow("no such module")
            << QStringList{u"check"_s, u"DB64"_s, u"nope.bas"_s} << 1 << u"no such"_s;
        QTest::newRow("no such project")
            << QStringList{u"upgrade"_s, u"DB64"_s, u"nope.vbp"_s} << 1 << u"no such project"_s;
        // The 64-bit form of a handle is LongPtr, and a database that never uses that type cannot
        // supply it, so the request is refused before any component is judged.
        QTest::newRow("64-bit form from a database without LongPtr")
            << QStringList{u"check"_s, u"DB32"_s, u"PROJECT"_s, u"--ptrsafe"_s} << 2 << u"LongPtr"_s;
        QTest::newRow("--vba7 needs LongPtr too")
            << QStringList{u"upgrade"_s, u"DB32"_s, u"PROJECT"_s, u"--vba7"_s} << 2 << u"LongPtr"_s;
        QTest::newRow("missing target") << QStringList{u"check"_s, u"DB64"_s} << 2 << u"usage"_s;
        // --vba7 is an option of upgrade, as the row above shows; check does not know it.
        QTest::newRow("unknown option")
            << QStringList{u"check"_s, u"DB64"_s, u"PROJECT"_s, u"--vba7"_s} << 2 << u"unknown option"_s;
    }
    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        arguments.replaceInStrings(u"DB64"_s, db64).replaceInStrings(u"DB32"_s, db32);
        arguments.replaceInStrings(u"PROJECT"_s, project);
        const CliRun run = runCli(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // A failed run prints nothing on standard output, so a script reading it does not mistake
        // a message for a result.
        QVERIFY(run.out.isEmpty());
    }

    void unreadableComponent()
    {
        // The project file itself can be read but the module it names does not exist. That is
        // status 3, distinct from the 1 given when the target itself is missing.
        dir.write(u"Broken.vbp"_s, "Module=Gone; gone.bas\r\n");
        QCOMPARE(runCli({u"check"_s, db64, dir.file(u"Broken.vbp"_s)}).exitCode, 3);
    }

    void dryRunWritesNothing()
    {
        const CliRun run = runCli({u"upgrade"_s, db64, project, u"--ptrsafe"_s, u"--dry-run"_s});
        // Waiting changes are no failure: a dry run succeeds even though the check on the same
        // project returns 4.
        QCOMPARE(run.exitCode, 0);
        const QString out = QString::fromUtf8(run.out);
        QVERIFY2(out.startsWith(u"--- "_s + dir.file(u"Api.bas"_s) + u"\n+++ "_s), qPrintable(out));
        // The continuation line is removed as a line of its own, because the upgraded Declare is
        // written on one line. The added line keeps the programmer's names a and b and the
        // comment, and changes only PtrSafe and the result type.
        QVERIFY(out.contains(u"\n-    (ByVal a As String, ByVal b As String) As Long ' top\n"_s));
        QVERIFY(out.contains(
            u"\n+Public Declare PtrSafe Function FindWindow Lib \"user32\" Alias \"FindWindowA\" "
            "(ByVal a As String, ByVal b As String) As LongPtr ' top\n"_s));
        // Compared byte for byte with what init() wrote, in all three components.
        QCOMPARE(dir.read(u"Api.bas"_s), ApiModule);
        QCOMPARE(dir.read(u"frmMain.frm"_s), FormModule);
        QCOMPARE(dir.read(u"CWin.cls"_s), ClassModule);

        const CliRun asJson = runCli({u"upgrade"_s, db64, project, u"--vba7"_s, u"--dry-run"_s, u"--json"_s});
        QCOMPARE(asJson.exitCode, 0);
        // FindWindow, Sleep, GetTickCount and NMHDR; Mine is unknown to the database and is not
        // counted.
        QCOMPARE(json(asJson).object()["changes"_L1].toArray().size(), 4);
        QCOMPARE(dir.read(u"Api.bas"_s), ApiModule);
    }

    // Written in place, every other byte kept; a second run changes nothing and the check
    // then finds no error.
    void upgradeWritesAndIsIdempotent()
    {
        const CliRun run = runCli({u"upgrade"_s, db64, project, u"--ptrsafe"_s, u"--json"_s});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject result = json(run).object();
        QStringList changes;
        for (const QJsonValue& v : result["changes"_L1].toArray())
            changes.append(u"%1:%2:%3"_s.arg(QFileInfo(v["file"_L1].toString()).fileName())
                               .arg(v["line"_L1].toInt())
                               .arg(v["name"_L1].toString()));
        // The same places the check reports as errors. Mine is absent, since without a database
        // entry there is nothing to upgrade it to.
        QCOMPARE(changes, QStringList({u"Api.bas:3:FindWindow"_s, u"frmMain.frm:9:Sleep"_s,
                                       u"CWin.cls:8:GetTickCount"_s, u"CWin.cls:9:NMHDR"_s}));
        // The constant is copied first, because replace() changes the array it is called on.
        // Comparing the whole file also covers the \xe9 in the caption.
        QCOMPARE(dir.read(u"frmMain.frm"_s),
                 QByteArray(FormModule).replace("Private Declare Sub", "Private Declare PtrSafe Sub"));
        // The two pointer-sized members widen to LongPtr while code stays Long, and the Declare
        // keeps its bare LF among lines that end in CRLF.
        QCOMPARE(dir.read(u"CWin.cls"_s), CWindowClassHead +
                                              "Private Declare PtrSafe Function GetTickCount Lib "
                                              "\"kernel32\" () As Long\n"
                                              "Private Type NMHDR\r\n"
                                              "    hwndFrom As LongPtr\r\n"
                                              "    idFrom As LongPtr\r\n"
                                              "    code As Long\r\n"
                                              "End Type\r\n");
        // Taken after the first upgrade, so the second run is measured against the upgraded text
        // and not against the original module.
        const QByteArray api = dir.read(u"Api.bas"_s);
        const CliRun again = runCli({u"upgrade"_s, db64, project, u"--ptrsafe"_s, u"--json"_s});
        QCOMPARE(again.exitCode, 0);
        QVERIFY(json(again).object()["changes"_L1].toArray().isEmpty());
        QCOMPARE(dir.read(u"Api.bas"_s), api);
        // The status is 0 although Mine is still unknown, as unknown Declares do not count as
        // findings.
        QCOMPARE(runCli({u"check"_s, db64, project, u"--ptrsafe"_s}).exitCode, 0);
    }

    void upgradeForPeopleListsWhatIsLeft()
    {
        const QString file =
            dir.write(u"Calls.bas"_s, "Declare Function FindWindow Lib \"user32\" Alias "
                                      "\"FindWindowA\" (ByVal a As String, ByVal b As String) As "
                                      "Long\r\nSub Main()\r\n    Dim h As Long\r\n"
                                      "    h = FindWindow(vbNullString, \"x\")\r\nEnd Sub\r\n");
        const CliRun run = runCli({u"upgrade"_s, db64, file, u"--ptrsafe"_s});
        QCOMPARE(run.exitCode, 0);
        // The change comes first, then the variable the tool will not alter by itself, with its
        // line, its type and the function whose result it holds. The status is still 0, as such
        // leftovers are advice.
        QCOMPARE(QString::fromUtf8(run.out),
                 file + u":1: FindWindow\nleft for the programmer:\n"_s + file +
                     u":3: h: As Long drží ukazovateľ alebo handle pre FindWindow "
                     "(výsledok)\n"_s);
    }

    // The bundled 32-bit declarations, all of them, upgraded for 64-bit VBA with the
    // bundled 64-bit database: the check then finds no error, and every Declare the
    // database knows has its ByVal/ByRef pattern and its types.
    void bundledDeclarationsUpgrade()
    {
        const QString module = dir.file(u"all32.bas"_s);
        // Both databases must have been built before this test runs; they are not among those made
        // by initTestCase().
        const QString win32 = QStringLiteral(QUILLORY_DATA_DIR "/Win32 API.api");
        const QString win64 = QStringLiteral(QUILLORY_DATA_DIR "/Win64 API.api");
        QCOMPARE(runCli({u"export"_s, win32, module}).exitCode, 0);
        // Shows that the exported module really has errors before the upgrade. Without this step
        // the clean result afterwards would prove nothing.
        QCOMPARE(runCli({u"check"_s, win64, module, u"--ptrsafe"_s}).exitCode, 4);
        QCOMPARE(runCli({u"upgrade"_s, win64, module, u"--ptrsafe"_s}).exitCode, 0);
        const CliRun check = runCli({u"check"_s, win64, module, u"--ptrsafe"_s, u"--json"_s});
        // Findings may still be listed, but with status 0 they have to be Declares the 64-bit
        // database does not have, which the loop confirms.
        QCOMPARE(check.exitCode, 0);
        for (const QJsonValue& v : json(check).array())
            QCOMPARE(v["severity"_L1].toString(), u"unknown"_s);

        // From here the result is compared directly with the database, without relying on the
        // verdict of the check that has just been tested.
        LoadResult loaded = ReadDatabaseFile(win64);
        QVERIFY(loaded.database);
        ItemStore store;
        // The parsed database is moved into the store, so loaded must not be used after this. The
        // store has to be filled before the index is built from it.
        ApplyParsedDatabase(store, std::move(*loaded.database), win64);
        const DeclarationCheck::DatabaseIndex index(store);
        const auto file = CodeModuleFile::read(module);
        QVERIFY(file);
        int compared = 0;
        for (const ModuleStatement& s : ReadModuleStatements(file->codeLines())) {
            if (s.kind != ModuleStatement::Kind::Declare)
                continue;
            // The parsed form may be absent even for a statement recognised as a Declare, so it is
            // tested before it is followed.
            QVERIFY2(s.declare, qPrintable(s.code));
            // Looks up by library and exported name, so a Declare is matched by the function it
            // calls whatever it is named in the module. A negative result means the database has
            // no such function, and the Declare is passed over.
            const int item = index.findDeclare(s.declare->lib, s.declare->exportName());
            if (item < 0)
                continue;
            QVERIFY2(s.declare->ptrSafe, qPrintable(s.code));
            const DeclareStatement& db = *index.declare(item);
            // The counts must agree first: the loop runs over the database's parameters and uses
            // the same index in the module's list.
            QCOMPARE(s.declare->parameters.size(), db.parameters.size());
            for (qsizetype i = 0; i < db.parameters.size(); ++i) {
                QCOMPARE(s.declare->parameters[i].byVal, db.parameters[i].byVal);
                QCOMPARE(s.declare->parameters[i].typeName, db.parameters[i].typeName);
            }
            QCOMPARE(s.declare->returnType, db.returnType);
            ++compared;
        }
        // Passing over unknown Declares could leave nothing to compare, so a large number of real
        // comparisons is required.
        QVERIFY2(compared > 4000, qPrintable(QString::number(compared)));
    }
};

QUILLORY_TEST(CliCheckTest);
#include "CliCheckTest.moc"
