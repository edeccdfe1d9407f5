/*
 * Runs module texts through the declaration upgrade and compares what comes out with the exact
 * text expected. The table-driven test works on plain strings: it upgrades each one, then plans
 * and checks the result again to show that it is stable. Two other tests apply a plan to a
 * CodeModuleFile, where line breaks and hidden lines count as well. The last test looks at the
 * other half of a plan, its left list, which names what the edits do not settle. Each test builds
 * its own store from the fixture database, so none depends on another having run.
 */
#include "check/CheckFixture.h"
#include "common/TestRegistry.h"
#include "project/CodeModuleFile.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace check_fixture;

class DeclarationUpgradeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void upgrade_data()
    {
        // Each row streams its values in the order of these columns, and the types must match
        // exactly, hence the _s on each text. upgrade() fetches them by these names.
        QTest::addColumn<QString>("module");
        QTest::addColumn<bool>("ptrSafe");
        QTest::addColumn<bool>("vba7");
        QTest::addColumn<QString>("expected");

        // The parameter h becomes LongPtr while the result stays As Long, so types change one by
        // one and not across the whole statement. The two source lines become one, with the
        // comment still at the end.
        QTest::newRow("continuation joined; scope, names, Alias and comment kept")
            << u"Option Explicit\n"
               "Private Declare Function GetWindowText Lib \"user32\" Alias \"GetWindowTextA\" (ByVal h As "
               "Long, _\n"
               "    ByVal s As String, ByVal n As Long) As Long   ' title\n"
               "Public Sub X()\nEnd Sub"_s
            << true << false
            << u"Option Explicit\n"
               "Private Declare PtrSafe Function GetWindowText Lib \"user32\" Alias \"GetWindowTextA\" "
               "(ByVal h As "
               "LongPtr, ByVal s As String, ByVal n As Long) As Long   ' title\n"
               "Public Sub X()\nEnd Sub"_s;
        // Two parameters against the database's one: the user's names cannot be paired, so the
        // database's list replaces them whole. With equal counts, as in the next row, the user's
        // name stays.
        QTest::newRow("other count: the database's parameter names")
            << u"Declare Sub Sleep Lib \"kernel32\" (ByVal a As Long, ByVal b As Long)"_s << false << false
            << u"Declare Sub Sleep Lib \"kernel32\" (ByVal dwMilliseconds As Long)"_s;
        // The missing ByVal is added, which shows that KERNEL32.DLL is matched to the database's
        // kernel32 despite its case and extension, while the user's spelling is left in the text.
        QTest::newRow("indentation and the user's Lib kept")
            << u"    Declare Sub Sleep Lib \"KERNEL32.DLL\" (ms As Long)"_s << false << false
            << u"    Declare Sub Sleep Lib \"KERNEL32.DLL\" (ByVal ms As Long)"_s;
        // Expected equals input: a finding below an error leads to no edit, and neither does a
        // name the database does not have.
        QTest::newRow("warnings and unknown Declares stay")
            << u"Declare Sub GetTickCount Lib \"kernel32\" ()\nDeclare Sub Mine Lib \"mine\" (ByVal n As Long)"_s
            << false << false
            << u"Declare Sub GetTickCount Lib \"kernel32\" ()\nDeclare Sub Mine Lib \"mine\" (ByVal n As Long)"_s;
        // With both options off the result may not contain LongPtr, so n As Integer becomes As
        // Long, the 32-bit form of the database's type.
        QTest::newRow("32-bit form from a 64-bit database")
            << u"Declare Sub CopyMemory Lib \"kernel32\" Alias \"RtlMoveMemory\" (d As Any, s As Any, ByVal "
               u"n As "
               "Integer)"_s
            << false << false
            << u"Declare Sub CopyMemory Lib \"kernel32\" Alias \"RtlMoveMemory\" (d As Any, s As Any, ByVal "
               u"n As "
               "Long)"_s;
        // Only the types change, so HwndFrom keeps its capital H. The expected text holds the
        // comment after End Type, but not the one after the replaced member.
        QTest::newRow("Type members replaced in the user's spelling")
            << u"Private Type NMHDR\n  HwndFrom As Long ' from\n  idFrom As Long\n  code As Long\nEnd Type ' done"_s
            << true << false
            << u"Private Type NMHDR\n  HwndFrom As LongPtr\n  idFrom As LongPtr\n  code As Long\nEnd Type ' done"_s;
        // PtrSafe and LongPtr go into the first branch only, and #Else repeats the statement as it
        // was. ptrSafe is off here, so vba7 alone is enough to bring in the 64-bit form.
        QTest::newRow("--vba7 wraps one statement")
            << u"Option Explicit\nDeclare Function FindWindow Lib \"user32\" Alias \"FindWindowA\" (ByVal a "
               u"As "
               "String, ByVal b As String) As Long\n"_s
            << false << true
            << u"Option Explicit\n#If VBA7 Then\nDeclare PtrSafe Function FindWindow Lib \"user32\" Alias "
               "\"FindWindowA\" (ByVal a As String, ByVal b As String) As LongPtr\n#Else\nDeclare Function "
               "FindWindow Lib \"user32\" Alias \"FindWindowA\" (ByVal a As String, ByVal b As String) As "
               "Long\n#End If\n"_s;
        // The blank line ends the first run, so three statements give two blocks. The directives
        // take the two-space indentation of the statements they enclose. GetCursorPos needs no
        // LongPtr and is wrapped all the same, for PtrSafe.
        QTest::newRow("--vba7: statements that follow each other share a block")
            << u"  Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\n"
               "  Declare Function GetTickCount Lib \"kernel32\" () As Long\n"
               "\n"
               "  Declare Function GetCursorPos Lib \"user32\" (p As POINTAPI) As Long"_s
            << false << true
            << u"  #If VBA7 Then\n"
               "  Declare PtrSafe Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\n"
               "  Declare PtrSafe Function GetTickCount Lib \"kernel32\" () As Long\n"
               "  #Else\n"
               "  Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\n"
               "  Declare Function GetTickCount Lib \"kernel32\" () As Long\n"
               "  #End If\n"
               "\n"
               "  #If VBA7 Then\n"
               "  Declare PtrSafe Function GetCursorPos Lib \"user32\" (p As POINTAPI) As Long\n"
               "  #Else\n"
               "  Declare Function GetCursorPos Lib \"user32\" (p As POINTAPI) As Long\n"
               "  #End If"_s;
        // The missing ByVal is wrong at either width, so both branches get it, and the trailing
        // comment is repeated in both.
        QTest::newRow("--vba7: the older branch put right where it is wrong for 32 bits too")
            << u"Declare Sub Sleep Lib \"kernel32\" (ms As Long) ' pause"_s << false << true
            << u"#If VBA7 Then\nDeclare PtrSafe Sub Sleep Lib \"kernel32\" (ByVal ms As Long) ' "
               u"pause\n#Else\n"
               "Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long) ' pause\n#End If"_s;
        // Each branch is corrected by its own rules: the first lacks only PtrSafe, the one under
        // #Else only ByVal, and no PtrSafe is added there.
        QTest::newRow("--vba7: a statement in a VBA7 block is put right in place, never wrapped again")
            << u"#If VBA7 Then\nDeclare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\n#Else\n"
               "Declare Sub Sleep Lib \"kernel32\" (ms As Long)\n#End If"_s
            << false << true
            << u"#If VBA7 Then\nDeclare PtrSafe Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\n#Else\n"
               "Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\n#End If"_s;
        // A Type has no PtrSafe keyword, so the branches differ only in the two members that
        // become LongPtr.
        QTest::newRow("--vba7 wraps a Type")
            << u"Type NMHDR\n    hwndFrom As Long\n    idFrom As Long\n    code As Long\nEnd Type"_s << false
            << true
            << u"#If VBA7 Then\nType NMHDR\n    hwndFrom As LongPtr\n    idFrom As LongPtr\n    code As "
               u"Long\n"
               "End Type\n#Else\nType NMHDR\n    hwndFrom As Long\n    idFrom As Long\n    code As Long\nEnd "
               "Type\n"
               "#End If"_s;
    }
    void upgrade()
    {
        QFETCH(QString, module);
        QFETCH(bool, ptrSafe);
        QFETCH(bool, vba7);
        QFETCH(QString, expected);
        const ItemStore store = storeOf(QString::fromUtf8(Database64));
        // ptrSafe comes first, vba7 second. Both are bool, so a swap would still compile, also in
        // the bare {true, false} lists further down.
        const DeclarationUpgrade::Options options{ptrSafe, vba7};
        const QString upgraded = upgradeText(store, module, options);
        QCOMPARE(upgraded, expected);
        // Twice changes nothing, and the check then finds no error.
        QVERIFY(planText(store, upgraded, options).edits.isEmpty());
        // Either option brings PtrSafe into the text, so the check has to run with it on. A
        // wrapped result still holds Declares without PtrSafe under #Else, and these must not
        // count as errors.
        QVERIFY(!checkText(store, upgraded, ptrSafe || vba7).anyError);
        // Every Declare of both branches still reads as one.
        for (const ModuleStatement& s : ReadModuleStatements(linesOf(upgraded)))
            if (s.kind == ModuleStatement::Kind::Declare)
                QVERIFY2(s.declare, qPrintable(s.code));
    }

    void moduleWithoutFindingsGetsNoEdit()
    {
        const ItemStore store = storeOf(QString::fromUtf8(Database64));
        const QString module =
            u"Private Declare PtrSafe Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\n"
            "Private Declare PtrSafe Function Mine Lib \"mine\" (ByVal n As Long) As Long\n"_s;
        // Sleep already matches and Mine is unknown to the database, so neither gives a reason to
        // edit. The second call shows that vba7 does not wrap a Declare that is already right.
        QVERIFY(planText(store, module, {true, false}).edits.isEmpty());
        QVERIFY(planText(store, module, {true, true}).edits.isEmpty());
    }

    // The edits go through the module's own line operations: header, hidden lines, line
    // breaks and characters outside the statements stay as they were.
    void keepsEveryOtherByte()
    {
        // CRLF and bare LF are mixed on purpose, and one comment has a letter outside ASCII, so
        // normalising the breaks or losing a character would show in the comparison.
        const QString text = u"VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1\r\nEND\r\n"
                             "Attribute VB_Name = \"CWin\"\r\n"
                             "Option Explicit\n"
                             "' ľahký\r\n"
                             "Private Declare Sub Sleep Lib \"kernel32\" _\r\n"
                             "   (ms As Long)\r\n"
                             "Attribute Sleep.VB_Description = \"x\"\r\n"
                             "Private Declare Function GetTickCount Lib \"kernel32\" () As Integer\n"
                             "Public Sub A()\r\nEnd Sub"_s;
        CodeModuleFile module(text);
        // The plan counts lines in this list, which leaves out the header and the Attribute lines,
        // so ApplyEditsTo has to map its positions back to the full text.
        const QStringList lines = module.codeLines();
        const QList<ModuleStatement> statements = ReadModuleStatements(lines);
        const ItemStore store = storeOf(QString::fromUtf8(Database64));
        const DeclarationCheck::DatabaseIndex index(store);
        DeclarationCheck::ProjectDeclarations project;
        // The empty options leave PtrSafe and the VBA7 blocks off, as the expected text shows.
        const auto plan = DeclarationUpgrade::PlanUpgrade(lines, statements, index, project, {});
        QCOMPARE(plan.edits.size(), 2);
        QVERIFY(DeclarationUpgrade::ApplyEditsTo(module, plan.edits));
        // Sleep shrinks from two lines to one, which moves GetTickCount up, yet the second edit
        // must still hit its own line. The joined line ends in CRLF and GetTickCount keeps its
        // bare LF.
        QCOMPARE(module.text(), u"VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1\r\nEND\r\n"
                                "Attribute VB_Name = \"CWin\"\r\n"
                                "Option Explicit\n"
                                "' ľahký\r\n"
                                "Private Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\r\n"
                                "Attribute Sleep.VB_Description = \"x\"\r\n"
                                "Private Declare Function GetTickCount Lib \"kernel32\" () As Long\n"
                                "Public Sub A()\r\nEnd Sub"_s);
        // Editing the module and editing a plain list of its visible lines have to agree.
        QCOMPARE(module.codeLines(), DeclarationUpgrade::ApplyEdits(lines, plan.edits));
    }

    void wrappingAtTheEndOfAFile()
    {
        // The last line has no line break. One line grows into five here, so four breaks must be
        // made in the module's CRLF style, with none added after #End If.
        CodeModuleFile module(
            u"Attribute VB_Name = \"M\"\r\nDeclare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)"_s);
        const QStringList lines = module.codeLines();
        const QList<ModuleStatement> statements = ReadModuleStatements(lines);
        const ItemStore store = storeOf(QString::fromUtf8(Database64));
        const DeclarationCheck::DatabaseIndex index(store);
        const auto plan = DeclarationUpgrade::PlanUpgrade(lines, statements, index, {}, {true, true});
        QVERIFY(DeclarationUpgrade::ApplyEditsTo(module, plan.edits));
        QCOMPARE(module.text(), u"Attribute VB_Name = \"M\"\r\n#If VBA7 Then\r\n"
                                "Declare PtrSafe Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\r\n#Else\r\n"
                                "Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\r\n#End If"_s);
    }

    void leftForTheProgrammer()
    {
        // The calls cover the cases apart: h takes a result and is passed as a handle, hMain and
        // hw are only passed, p and v have types wide enough, n is a plain number, and hOther
        // never meets an API call.
        const QString module =
            u"Private Declare Function FindWindow Lib \"user32\" Alias \"FindWindowA\" (ByVal a As String, "
            u"ByVal b "
            "As String) As Long\n"
            "Private Declare Function SetWindowPos Lib \"user32\" (ByVal hWnd As Long, ByVal after As Long, "
            "ByVal X "
            "As Long, ByVal Y As Long, ByVal cx As Long, ByVal cy As Long, ByVal f As Long) As Long\n"
            "Private Declare Function MessageBoxW Lib \"user32\" (ByVal h As Long, ByVal t As String, ByVal "
            "c As "
            "Long, ByVal u As Long) As Long\n"
            "Private hMain As Long, hOther As Long\n"
            "Private vMain\n"
            "Public Sub Place(ByVal hw As Long, ByVal n As Long)\n"
            "    Dim h As Long, p As LongPtr, v As Variant\n"
            "    h = FindWindow(vbNullString, \"x\"): v = FindWindow(\"a\", \"b\")\n"
            "    Call SetWindowPos(hMain, hw, n, 0, 0, 0, 0)\n"
            "    SetWindowPos ByVal h, p, 0, 0, 0, 0, h\n"
            "    hOther = 5\n"
            "End Sub\n"
            "Public Sub Other()\n"
            "    SetWindowPos h, 0, 0, 0, 0, 0, 0 ' h is not Place's here\n"
            "End Sub"_s;
        const ItemStore store = storeOf(QString::fromUtf8(Database64));
        const auto plan = planText(store, module, {true, false});
        QStringList left;
        for (const auto& l : plan.left)
            left.append(u"%1:%2: %3"_s.arg(l.line + 1).arg(l.name, l.reason));
        // h appears once with both of its uses joined in one reason. Other() adds no entry, since
        // its h is not the local of Place. For hw the reason gives the database's parameter name,
        // hWndInsertAfter, where the module says after.
        QCOMPARE(left,
                 QStringList({
                     u"3:MessageBoxW: databáza nepozná MessageBoxW z knižnice user32; parameter 2 (t): ByVal "
                     "As String do funkcie W odovzdá reťazec v ANSI"_s,
                     u"4:hMain: As Long drží ukazovateľ alebo handle pre SetWindowPos (hWnd)"_s,
                     u"6:hw: As Long drží ukazovateľ alebo handle pre SetWindowPos (hWndInsertAfter)"_s,
                     u"7:h: As Long drží ukazovateľ alebo handle pre FindWindow (výsledok), SetWindowPos "
                     "(hWnd)"_s,
                 }));
        // Without 64 bits there is nothing to say about Longs.
        QCOMPARE(planText(store, module, {false, false}).left.size(), 1);
    }
};

// Q_OBJECT stands in a source file here, so the moc output has to be included below the class.
QUILLORY_TEST(DeclarationUpgradeTest);
#include "DeclarationUpgradeTest.moc"
