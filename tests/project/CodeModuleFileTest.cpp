/*
 * Tests a model that splits a Basic source file into the code lines a user sees and the header and
 * Attribute lines kept hidden from him. The table-driven tests cover reading, inserting at a line
 * and replacing all the code, and the last test goes through a file on disk in a fixed code page.
 * Line numbers and counts refer to the visible lines, while text() gives the whole file, so each
 * edit is checked for what it does to the hidden lines too.
 */
#include "project/CodeModuleFile.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"
#include "platform/CodePage.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One hidden line, then six visible ones. The first three are declarations; the blank line after
// "Private x As Long" belongs to the procedure below it.
const QString StandardModule = u"Attribute VB_Name = \"Module1\"\r\n"
                               "Option Explicit\r\n"
                               "\r\n"
                               "Private x As Long\r\n"
                               "\r\n"
                               "Public Sub Foo()\r\n"
                               "End Sub\r\n"_s;

// Eight hidden lines, the block from VERSION to END and four attributes, come before the four
// visible ones.
const QString ClassModule = u"VERSION 1.0 CLASS\r\n"
                            "BEGIN\r\n"
                            "  MultiUse = -1  'True\r\n"
                            "END\r\n"
                            "Attribute VB_Name = \"Class1\"\r\n"
                            "Attribute VB_GlobalNameSpace = False\r\n"
                            "Attribute VB_Creatable = True\r\n"
                            "Attribute VB_Exposed = False\r\n"
                            "Option Explicit\r\n"
                            "Private m As Long\r\n"
                            "Private Sub Class_Initialize()\r\n"
                            "End Sub\r\n"_s;

// Begin blocks nest three deep here, so the header ends at the third End and not at the first. The
// indented End inside cmdOK_Click is a statement and has to stay visible, which means End lines
// can't simply be dropped wherever they occur. The two Object lines differ in the spacing around
// the equals sign, and both are header.
const QString FormModule = u"VERSION 5.00\r\n"
                           "Object = \"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCTL.OCX\"\r\n"
                           "Object=\"{F9043C88-F6F2-101A-A3C9-08002B2F49FB}#1.2#0\"; \"COMDLG32.OCX\"\r\n"
                           "Begin VB.Form frmMain\r\n"
                           "   Caption         =   \"Main\"\r\n"
                           "   BeginProperty Font\r\n"
                           "      Name            =   \"Arial\"\r\n"
                           "   EndProperty\r\n"
                           "   Begin VB.Frame fraBox\r\n"
                           "      Begin VB.CommandButton cmdOK\r\n"
                           "         Caption         =   \"OK\"\r\n"
                           "      End\r\n"
                           "   End\r\n"
                           "End\r\n"
                           "Attribute VB_Name = \"frmMain\"\r\n"
                           "Attribute VB_PredeclaredId = True\r\n"
                           "Option Explicit\r\n"
                           "Private Sub cmdOK_Click()\r\n"
                           "   End\r\n"
                           "End Sub\r\n"_s;

const QString ProcedureAttributes = u"Attribute VB_Name = \"Props\"\r\n"
                                    "Dim v As Long\r\n"
                                    "Public Property Get Value() As Long\r\n"
                                    "Attribute Value.VB_UserMemId = 0\r\n"
                                    "    Value = v\r\n"
                                    "End Property\r\n"
                                    "  attribute Value.VB_Description = \"x\"\r\n"_s;

} // namespace

class CodeModuleFileTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void moduleRules_data()
    {
        // The columns are the input, its visible lines, how many of those are declarations, and
        // the module's name, which is empty when there is no VB_Name line.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("code");
        QTest::addColumn<int>("declarations");
        QTest::addColumn<QString>("vbName");

        QTest::newRow("standard module")
            << StandardModule
            << QStringList{u"Option Explicit"_s,  u""_s,       u"Private x As Long"_s, u""_s,
                           u"Public Sub Foo()"_s, u"End Sub"_s}
            << 3 << u"Module1"_s;
        QTest::newRow("class") << ClassModule
                               << QStringList{u"Option Explicit"_s, u"Private m As Long"_s,
                                              u"Private Sub Class_Initialize()"_s, u"End Sub"_s}
                               << 2 << u"Class1"_s;
        QTest::newRow("form with nested blocks, End inside code kept")
            << FormModule
            << QStringList{u"Option Explicit"_s, u"Private Sub cmdOK_Click()"_s, u"   End"_s, u"End Sub"_s}
            << 1 << u"frmMain"_s;
        QTest::newRow("procedure attributes hidden anywhere")
            << ProcedureAttributes
            << QStringList{u"Dim v As Long"_s, u"Public Property Get Value() As Long"_s, u"    Value = v"_s,
                           u"End Property"_s}
            << 1 << u"Props"_s;
        QTest::newRow("no line break at the end")
            << u"Attribute VB_Name = \"M\"\r\nOption Explicit\r\nPrivate Const A = 1"_s
            << QStringList{u"Option Explicit"_s, u"Private Const A = 1"_s} << 2 << u"M"_s;
        // Blank and comment lines after the last declaration are not counted even when no
        // procedure follows: four visible lines, two declarations.
        QTest::newRow("no procedures, blank and comment at the end")
            << u"Attribute VB_Name = \"M\"\r\nOption Explicit\r\nPublic x As Long\r\n\r\n' end\r\n"_s
            << QStringList{u"Option Explicit"_s, u"Public x As Long"_s, u""_s, u"' end"_s} << 2 << u"M"_s;
        // The blank line, both comment forms and the line holding just a tab go with the
        // procedure, so the count stops after "Dim a" at 2.
        QTest::newRow("comments above the first procedure")
            << u"Option Explicit\r\nDim a\r\n\r\n  ' does foo\r\nREM more\r\n\t\r\nFriend Static Function "
               u"Foo()\r\n"
               "End Function\r\n"_s
            << QStringList{u"Option Explicit"_s,
                           u"Dim a"_s,
                           u""_s,
                           u"  ' does foo"_s,
                           u"REM more"_s,
                           u"\t"_s,
                           u"Friend Static Function Foo()"_s,
                           u"End Function"_s}
            << 2 << u""_s;
        // Sub after Declare starts no procedure, and Subtotal and Remark merely begin like Sub and
        // Rem, so whole words have to be compared. Those four lines are declarations; the indented
        // lower-case "property let" ends them.
        QTest::newRow("Declare, Event and a Sub-like word are declarations")
            << u"Private Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\r\nPublic Event Changed()\r\n"
               "Subtotal = 1\r\nRemark = 2\r\n  property let Name(v As String)\r\nEnd Property\r\n"_s
            << QStringList{u"Private Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)"_s,
                           u"Public Event Changed()"_s,
                           u"Subtotal = 1"_s,
                           u"Remark = 2"_s,
                           u"  property let Name(v As String)"_s,
                           u"End Property"_s}
            << 4 << u""_s;
        QTest::newRow("procedure lines with free spacing")
            << u"Const A = 1\r\nprivate   sub  lower()\r\nEnd Sub\r\n"_s
            << QStringList{u"Const A = 1"_s, u"private   sub  lower()"_s, u"End Sub"_s} << 1 << u""_s;
        QTest::newRow("tabs between the words")
            << u"Dim a\r\nPublic\tSub TabbedSub()\r\nEnd Sub\r\n"_s
            << QStringList{u"Dim a"_s, u"Public\tSub TabbedSub()"_s, u"End Sub"_s} << 1 << u""_s;
        QTest::newRow("Property and its kind apart, Static after a tab")
            << u"Dim a\r\nDim b\r\n\tFriend\t Static  Property \t Let  X(v)\r\nEnd Property\r\n"_s
            << QStringList{u"Dim a"_s, u"Dim b"_s, u"\tFriend\t Static  Property \t Let  X(v)"_s,
                           u"End Property"_s}
            << 2 << u""_s;
        // Without a name after the keyword, trailing white space included, no procedure starts.
        // All three lines therefore count as declarations.
        QTest::newRow("a keyword without a name is no procedure line")
            << u"Sub\r\nPublic Sub \t\r\nSubs x\r\n"_s
            << QStringList{u"Sub"_s, u"Public Sub \t"_s, u"Subs x"_s} << 3 << u""_s;
        QTest::newRow("line feeds only")
            << u"Attribute VB_Name = \"L\"\nDim a\nSub X()\nEnd Sub\n"_s
            << QStringList{u"Dim a"_s, u"Sub X()"_s, u"End Sub"_s} << 1 << u"L"_s;
        // An empty file has no lines at all, not one empty line.
        QTest::newRow("empty file") << u""_s << QStringList{} << 0 << u""_s;
    }
    void moduleRules()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, code);
        QFETCH(int, declarations);
        QFETCH(QString, vbName);
        const CodeModuleFile file(text);
        QCOMPARE(file.codeLines(), code);
        QCOMPARE(file.CountOfLines(), int(code.size()));
        QCOMPARE(file.CountOfDeclarationLines(), declarations);
        QCOMPARE(file.vbName(), vbName);
        // Reading loses nothing: hidden lines and the original line breaks come back exactly as
        // they were.
        QCOMPARE(file.text(), text);
    }

    // The inserted text is split at its line breaks, and a break is added after the last piece
    // when code follows. Text that already ends in a break thus brings an extra empty line:
    // "X\r\n" counts as two lines, "A\r\nB" also as two.
    void insertLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("count");

        QTest::newRow("after the declarations of a standard module")
            << StandardModule << 4 << u"Private Const A = 1\r\n"_s
            << u"Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n\r\nPrivate x As Long\r\n"
               "Private Const A = 1\r\n\r\n\r\nPublic Sub Foo()\r\nEnd Sub\r\n"_s
            << 2;
        QTest::newRow("first code line of a class goes after its attributes")
            << ClassModule << 1 << u"A\r\nB"_s
            << QString(ClassModule).replace(u"Option Explicit"_s, u"A\r\nB\r\nOption Explicit"_s) << 2;
        // The count is 3 because of the empty piece after the last break, although at the end of
        // the file no further break is written for it.
        QTest::newRow("past the end of a file ending in a line break")
            << u"Attribute VB_Name = \"M\"\r\nDim a\r\n"_s << 2 << u"X\r\nY\r\n"_s
            << u"Attribute VB_Name = \"M\"\r\nDim a\r\nX\r\nY\r\n"_s << 3;
        // A number far past the end means appending. "Dim a" first receives the line break it
        // lacks, or X would run on in the same line.
        QTest::newRow("past the end of a file without a final line break")
            << u"Attribute VB_Name = \"M\"\r\nDim a"_s << 9 << u"X\r\n"_s
            << u"Attribute VB_Name = \"M\"\r\nDim a\r\nX\r\n"_s << 2;
        // There is no visible line to insert before, so the text goes after the hidden ones.
        QTest::newRow("a module of hidden lines only")
            << u"Attribute VB_Name = \"M\"\r\n"_s << 1 << u"X\r\n"_s
            << u"Attribute VB_Name = \"M\"\r\nX\r\n"_s << 2;
        // The inserted lines end in "\r\n" while the old ones keep their "\n", so a file can end
        // up with both kinds.
        QTest::newRow("other line breaks stay as they were")
            << u"Dim a\nSub X()\nEnd Sub"_s << 2 << u"Dim b\r\n"_s
            << u"Dim a\nDim b\r\n\r\nSub X()\nEnd Sub"_s << 2;
        QTest::newRow("after a procedure's attribute line")
            << ProcedureAttributes << 3 << u"' x\r\n"_s
            << QString(ProcedureAttributes).replace(u"    Value = v"_s, u"' x\r\n\r\n    Value = v"_s) << 2;
    }
    void insertLines()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, inserted);
        QFETCH(QString, expected);
        QFETCH(int, count);
        CodeModuleFile file(text);
        int insertedCount = 0;
        // The row's line number is one-based, and the count comes back through the pointer, which
        // may be left out as the next test does.
        QVERIFY(file.InsertLines(line, inserted, &insertedCount));
        QCOMPARE(file.text(), expected);
        QCOMPARE(insertedCount, count);
        // The model after an insertion is what reading the written file gives.
        QCOMPARE(file.codeLines(), CodeModuleFile(expected).codeLines());
    }

    // Zero is refused rather than taken as the first line, and a refused insertion leaves the text
    // untouched.
    void insertBelowFirstLineFails()
    {
        CodeModuleFile file(StandardModule);
        QVERIFY(!file.InsertLines(0, u"X\r\n"_s));
        QCOMPARE(file.text(), StandardModule);
    }

    // setCodeLines receives all the visible lines at once and has to match them with the old ones,
    // so that hidden lines and line breaks stay where they belong.
    void editedCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("code");
        QTest::addColumn<QString>("expected");

        QTest::newRow("one line changed keeps the other breaks")
            << u"Dim a\nDim b\r\nDim c"_s << QStringList{u"Dim a"_s, u"Dim bb"_s, u"Dim c"_s}
            << u"Dim a\nDim bb\r\nDim c"_s;
        // The search text runs into the next line to hit the Property line: "Dim v As Long" also
        // ends in "As Long", but no Attribute line follows it.
        QTest::newRow("renamed property keeps its attribute")
            << ProcedureAttributes
            << QStringList{u"Dim v As Long"_s, u"Public Property Get Value() As Integer"_s,
                           u"    Value = v"_s, u"End Property"_s}
            << QString(ProcedureAttributes).replace(u"As Long\r\nAttr"_s, u"As Integer\r\nAttr"_s);
        // Deleting visible lines never deletes hidden ones. Both attribute lines remain, in their
        // old order, after the single line that is left.
        QTest::newRow("procedure removed, its attribute kept")
            << ProcedureAttributes << QStringList{u"Dim v As Long"_s}
            << u"Attribute VB_Name = \"Props\"\r\nDim v As Long\r\nAttribute Value.VB_UserMemId = 0\r\n"
               "  attribute Value.VB_Description = \"x\"\r\n"_s;
        // "Dim a" gains a line break to make room, and the file still ends without one.
        QTest::newRow("line added at the end of a file without a final break")
            << u"Attribute VB_Name = \"M\"\r\nDim a"_s << QStringList{u"Dim a"_s, u"Dim b"_s}
            << u"Attribute VB_Name = \"M\"\r\nDim a\r\nDim b"_s;
        QTest::newRow("class header stays when code is typed in")
            << ClassModule
            << QStringList{u"Option Explicit"_s, u"Private m As Long"_s, u"Private n As Long"_s,
                           u"Private Sub Class_Initialize()"_s, u"End Sub"_s}
            << QString(ClassModule).replace(u"m As Long\r\n"_s, u"m As Long\r\nPrivate n As Long\r\n"_s);
        // An empty list is valid input and leaves just the hidden line.
        QTest::newRow("everything deleted")
            << StandardModule << QStringList{} << u"Attribute VB_Name = \"Module1\"\r\n"_s;
    }
    void editedCode()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, code);
        QFETCH(QString, expected);
        CodeModuleFile file(text);
        file.setCodeLines(code);
        QCOMPARE(file.text(), expected);
        // The model must agree with the list just set, so a caller can go on using the same line
        // numbers.
        QCOMPARE(file.codeLines(), code);
    }

    // Bytes outside ASCII pass through the code page both ways, and a write that cannot
    // happen leaves the file alone.
    void fileThroughCodePage()
    {
        ScratchDir dir;
        // Fixes the code page so that the expected bytes do not depend on the machine's settings.
        // It applies beyond this object and is cleared at the end of the test.
        CodePage::setOverride(u"windows-1250"_s);
        const QByteArray bytes = "Attribute VB_Name = \"M\"\r\n' \x9a\xe8\r\nDim a\r\n";
        const QString path = dir.write(u"m.bas"_s, bytes);
        std::optional<CodeModuleFile> file = CodeModuleFile::read(path);
        QVERIFY(file);
        QCOMPARE(file->codeLines().first(), u"' šč"_s);
        QVERIFY(file->InsertLines(2, u"Const Ž = 1\r\n"_s));
        QVERIFY(file->write(path));
        QCOMPARE(dir.read(path),
                 QByteArray("Attribute VB_Name = \"M\"\r\n' \x9a\xe8\r\nConst \x8e = 1\r\n\r\nDim a\r\n"));
        // The parent folder does not exist, so writing reports false; reading an absent file
        // likewise gives an empty optional.
        QVERIFY(!file->write(dir.file(u"missing/m.bas"_s)));
        QVERIFY(!CodeModuleFile::read(dir.file(u"none.bas"_s)));
        CodePage::clearOverride();
    }
};

QUILLORY_TEST(CodeModuleFileTest);
#include "CodeModuleFileTest.moc"
