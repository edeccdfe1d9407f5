/*
 * Holds the declaration check against a small database through tables of module texts and expected
 * summaries, and covers the reading and writing of single Declare statements. A module goes
 * through checkText(), and its findings come back as one string, so a row fixes the line, name,
 * severity, wording and order of the differences at once. Stores are built anew inside the tests,
 * which therefore share nothing. The expected messages are Slovak, while severity names and layout
 * errors are English.
 */
#include "check/CheckFixture.h"
#include "common/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace check_fixture;

class DeclarationCheckTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before findings() and then calls findings() once per row. Values must be
    // streamed in the order of the columns, with exactly their types, or QFETCH fails.
    void findings_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<bool>("ptrSafe");
        QTest::addColumn<QString>("expected"); // summary(); "" for nothing reported

        // FindWindow returns LongPtr in the database, but with ptrSafe false that is 4 bytes, so
        // As Long is right. The names a and b differ from the database's and are not compared.
        QTest::newRow("32-bit module already right")
            << u"Option Explicit\n"
               "Private Declare Function GetTickCount Lib \"kernel32\" () As Long\n"
               "Public Declare Function FindWindow Lib \"user32\" Alias \"FindWindowA\" (ByVal a As String, "
               "ByVal b "
               "As String) As Long"_s
            << false << u""_s;
        QTest::newRow("64-bit module already right") << u"Private Declare PtrSafe Function FindWindow Lib "
                                                        u"\"user32\" Alias \"FindWindowA\" (ByVal a As "
                                                        "String, ByVal b As String) As LongPtr"_s
                                                     << true << u""_s;
        // Two differences of one declaration make one finding, joined by "; ", with PtrSafe first.
        QTest::newRow("missing PtrSafe and a handle result in a Long")
            << u"Declare Function FindWindow Lib \"user32\" Alias \"FindWindowA\" (ByVal a As String, ByVal "
               u"b As "
               "String) As Long"_s
            << true
            << u"1:FindWindow:error: chýba PtrSafe; výsledok: As Long skráti ukazovateľ alebo handle, "
               u"databáza má "
               "As LongPtr"_s;
        // Just the result is lost, so this stays below an error.
        QTest::newRow("Sub against Function is a warning")
            << u"Declare Sub GetTickCount Lib \"kernel32\" ()"_s << false
            << u"1:GetTickCount:warning: Sub, databáza má Function"_s;
        QTest::newRow("number of parameters")
            << u"Declare Sub Sleep Lib \"kernel32\" (ByVal a As Long, ByVal b As Long)"_s << false
            << u"1:Sleep:error: počet parametrov 2, databáza má 1"_s;
        // VBA passes ByRef when no keyword is written, so the message says ByRef though the module
        // does not. Parameters are counted from 1 and carry the module's name for them.
        QTest::newRow("ByRef against ByVal")
            << u"Declare Sub Sleep Lib \"kernel32\" (ms As Long)"_s << false
            << u"1:Sleep:error: parameter 1 (ms): ByRef, databáza má ByVal"_s;
        QTest::newRow("explicit ByRef against ByVal")
            << u"Declare Sub Sleep Lib \"kernel32\" (ByRef ms As Long)"_s << false
            << u"1:Sleep:error: parameter 1 (ms): ByRef, databáza má ByVal"_s;
        // The word for bytes follows the number: "bajty" for 2 and 4 here, "bajtov" for 8, 16 and
        // 24 below.
        QTest::newRow("narrower value")
            << u"Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Integer)"_s << false
            << u"1:Sleep:error: parameter 1 (ms): As Integer (2 bajty), databáza má As Long (4 bajty)"_s;
        // 8 bytes where 4 are wanted cut nothing off, unlike the opposite case, hence a warning.
        QTest::newRow("LongPtr where the database has Long is a warning")
            << u"Declare PtrSafe Sub Sleep Lib \"kernel32\" (ByVal ms As LongPtr)"_s << true
            << u"1:Sleep:warning: parameter 1 (ms): As LongPtr, databáza má As Long"_s;
        // The declaration of the row above with the other option: LongPtr is now 4 bytes, and
        // PtrSafe itself is no difference in 32-bit code.
        QTest::newRow("LongPtr in 32-bit code is as wide as Long")
            << u"Declare PtrSafe Sub Sleep Lib \"kernel32\" (ByVal ms As LongPtr)"_s << false << u""_s;
        // phkResult has no ByVal, so the DLL would write an 8-byte handle into a 4-byte variable.
        // hKey is LongPtr and right, so parameter 5 alone is named.
        QTest::newRow("a handle written into a Long")
            << u"Declare PtrSafe Function RegOpenKeyEx Lib \"advapi32\" Alias \"RegOpenKeyExA\" (ByVal hKey "
               u"As "
               "LongPtr, ByVal lpSubKey As String, ByVal ulOptions As Long, ByVal samDesired As Long, "
               "phkResult As "
               "Long) As Long"_s
            << true
            << u"1:RegOpenKeyEx:error: parameter 5 (phkResult): As Long skráti ukazovateľ alebo handle, "
               u"databáza má "
               "As LongPtr"_s;
        // Currency takes 8 bytes, as do the two Longs of POINTAPI; behind a ByRef the size
        // decides, not the type's name.
        QTest::newRow("a pointee of the same size behind a ByRef")
            << u"Declare Function GetCursorPos Lib \"user32\" (p As Currency) As Long"_s << false << u""_s;
        QTest::newRow("a Type of the module's own behind a ByRef")
            << u"Private Type PT\n x As Integer\n y As Integer\nEnd Type\n"
               "Declare Function GetCursorPos Lib \"user32\" (p As PT) As Long"_s
            << false
            << u"5:GetCursorPos:error: parameter 1 (p): ukazuje na 4 bajty, databáza na 8 bajtov (As POINTAPI)"_s;
        QTest::newRow("As Any of the user's is the caller's business")
            << u"Declare Function GetCursorPos Lib \"user32\" (p As Any) As Long"_s << false << u""_s;
        // The database passes Destination and Source ByRef, which hands over an address. A LongPtr
        // or a String passed ByVal hands over an address too, so the differing keyword is
        // accepted.
        QTest::newRow("a pointer ByVal into the database's As Any")
            << u"Declare PtrSafe Sub CopyMemory Lib \"kernel32\" Alias \"RtlMoveMemory\" (ByVal d As "
               u"LongPtr, "
               "ByVal s As String, ByVal n As LongPtr)"_s
            << true << u""_s;
        // The same idea with 4 bytes, which cannot hold a 64-bit address.
        QTest::newRow("a Long ByVal into the database's As Any on 64-bit")
            << u"Declare PtrSafe Sub CopyMemory Lib \"kernel32\" Alias \"RtlMoveMemory\" (ByVal d As Long, s "
               u"As "
               "Any, ByVal n As LongPtr)"_s
            << true
            << u"1:CopyMemory:error: parameter 1 (d): ByVal As Long skráti ukazovateľ, databáza má As Any"_s;
        // VBA converts a ByVal String to ANSI for a Declare. String and LongPtr are both 4 bytes
        // here, so comparing widths would not notice it.
        QTest::newRow("ANSI string into a W function")
            << u"Declare Function GetWindowTextW Lib \"user32\" (ByVal hWnd As Long, ByVal s As String, "
               u"ByVal n As "
               "Long) As Long"_s
            << false
            << u"1:GetWindowTextW:error: parameter 2 (s): ByVal As String do funkcie W odovzdá reťazec v ANSI"_s;
        // The database has just the A form of MessageBox. A missing entry alone gives "unknown";
        // the string rule needs no entry and raises the finding to an error.
        QTest::newRow("ANSI string into a W function the database does not know")
            << u"Declare Function MessageBoxW Lib \"user32\" (ByVal h As Long, ByVal t As String, ByVal c As "
               u"Long, "
               "ByVal u As Long) As Long"_s
            << false
            << u"1:MessageBoxW:error: databáza nepozná MessageBoxW z knižnice user32; parameter 2 (t): ByVal "
               u"As "
               "String do funkcie W odovzdá reťazec v ANSI"_s;
        // The last letter is a small w, so the string rule is not applied despite the ByVal
        // String, and the severity stays "unknown".
        QTest::newRow("a name ending in W is no W function")
            << u"Declare Function ShowWindow Lib \"user32\" (ByVal h As Long, ByVal s As String) As Long"_s
            << false << u"1:ShowWindow:unknown: databáza nepozná ShowWindow z knižnice user32"_s;
        // The export is looked up together with its library: GetTickCount is known from kernel32,
        // not from mylib.
        QTest::newRow("unknown DLL")
            << u"Private Declare Function GetTickCount Lib \"mylib\" () As Long"_s << false
            << u"1:GetTickCount:unknown: databáza nepozná GetTickCount z knižnice mylib"_s;
        // The library is reduced to kernel32, and GetTickCount is looked up instead of Ticks.
        QTest::newRow("DLL letter case, .dll and a path ignored; the Alias is the export")
            << u"Declare Function Ticks Lib \"C:\\Windows\\KERNEL32.DLL\" Alias \"GetTickCount\" () As Long"_s
            << false << u""_s;
        QTest::newRow("continuation lines and a comment")
            << u"' header\nPrivate Declare Sub Sleep _\n    Lib \"kernel32\" _\n    (ms As Long) ' wait\n"_s
            << false << u"2:Sleep:error: parameter 1 (ms): ByRef, databáza má ByVal"_s;
        // Read as code, the first line would give a ByRef error and the second a wrong number of
        // parameters.
        QTest::newRow("a comment that looks like a Declare")
            << u"' Declare Sub Sleep Lib \"kernel32\" (ms As Long)\nRem Declare Sub Sleep Lib \"kernel32\" ()"_s
            << false << u""_s;
        QTest::newRow("#If VBA7: Then checked for 64 bits, Else for 32, whatever the option")
            << u"#If VBA7 Then\n"
               "Declare PtrSafe Function FindWindow Lib \"user32\" Alias \"FindWindowA\" (ByVal a As String, "
               "ByVal "
               "b As String) As Long\n"
               "#Else\n"
               "Declare Function FindWindow Lib \"user32\" Alias \"FindWindowA\" (ByVal a As String, ByVal b "
               "As "
               "String) As Long\n"
               "#End If"_s
            << false
            << u"2:FindWindow:error: výsledok: As Long skráti ukazovateľ alebo handle, databáza má As LongPtr"_s;
        QTest::newRow("#If Not Win64: its Else branch is the 64-bit one")
            << u"#If Not Win64 Then\n"
               "Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\n"
               "#Else\n"
               "Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\n"
               "#End If"_s
            << false << u"4:Sleep:error: chýba PtrSafe"_s;
        // DEBUG_ON says nothing about the width, so ptrSafe = true applies and PtrSafe is missed.
        QTest::newRow("another #If leaves the option to decide")
            << u"#If DEBUG_ON Then\nDeclare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\n#End If"_s << true
            << u"2:Sleep:error: chýba PtrSafe"_s;
        // The Long is followed by 4 bytes of padding before the 8-byte idFrom, so offsets and the
        // size of 24 stay the same and one member is reported.
        QTest::newRow("Type with a wrong member")
            << u"Public Type NMHDR\n    hwndFrom As Long\n    idFrom As LongPtr\n    code As Long\nEnd Type"_s
            << true << u"1:NMHDR:error: člen hwndFrom: 4 bajty, databáza má 8 bajtov"_s;
        // The module's layout is 8 + 4 + 4 = 16 bytes; the database's is 8 + 8 + 4 and 4 of
        // padding, 24. With idFrom narrower, code starts at 12 instead of 16. The size comes
        // first, then the members in order.
        QTest::newRow("Type with a wrong member that moves the others")
            << u"Public Type NMHDR\n    hwndFrom As LongPtr\n    idFrom As Long\n    code As Long\nEnd Type"_s
            << true
            << u"1:NMHDR:error: veľkosť 16 bajtov, databáza má 24 bajtov; člen idFrom: 4 bajty, databáza má "
               u"8 "
               "bajtov; člen code: posun 12, databáza má 16"_s;
        // FACE - 1 is 31 and the lower bound defaults to 0, so the array has 32 bytes, like 0 To
        // LF_FACESIZE - 1 in the database.
        QTest::newRow("Type right, members named in another case, the module's own constant")
            << u"Private Const FACE = 32\nPrivate Type LOGFONT\n    LFHEIGHT As Long\n    lfWeight As Long\n"
               "    lfItalic As Byte\n    lfFaceName(FACE - 1) As Byte\nEnd Type"_s
            << false << u""_s;
        // z has no counterpart to compare with, and both Types are 8 bytes.
        QTest::newRow("Type whose member the database lacks: only the size counts")
            << u"Type POINTAPI\n    x As Long\n    z As Long\nEnd Type"_s << false << u""_s;
        // Unlike an unknown Declare, this is no finding: a module may have structures of its own.
        QTest::newRow("Type the database does not know")
            << u"Type MINE\n    a As Byte\nEnd Type"_s << false << u""_s;
        // Without a size for y there is nothing to compare, so the result is "unknown" rather than
        // an error.
        QTest::newRow("Type that cannot be laid out")
            << u"Type POINTAPI\n    x As Long\n    y As UNKNOWNTYPE\nEnd Type"_s << false
            << u"1:POINTAPI:unknown: Type sa nedá rozložiť: y: unknown type UNKNOWNTYPE"_s;
    }
    void findings()
    {
        QFETCH(QString, module);
        QFETCH(bool, ptrSafe);
        QFETCH(QString, expected);
        // Rows for 32 bits use the 64-bit database too; the check itself then takes LongPtr as 4
        // bytes.
        const ItemStore store = storeOf(QString::fromUtf8(Database64));
        QCOMPARE(summary(checkText(store, module, ptrSafe).findings), expected);
    }

    void expectedTextIsTheDatabasesFormForTheTarget()
    {
        // Both declarations are wrong on purpose, since the expected text is read from a finding
        // and a right declaration gives none.
        const QString module =
            u"Declare Function GetTickCount Lib \"kernel32\" () As Integer\n"
            "Declare Function FindWindow Lib \"user32\" Alias \"FindWindowA\" (ByVal a As String, "
            "ByVal b As Integer) As Long"_s;
        const ItemStore store = storeOf(QString::fromUtf8(Database64));
        const auto for32 = checkText(store, module, false).findings;
        // A failed QCOMPARE leaves the test, so the indexing below is not reached with fewer
        // findings.
        QCOMPARE(for32.size(), 2);
        QCOMPARE(for32[0].expected, u"Declare Function GetTickCount Lib \"kernel32\" () As Long"_s);
        // LongPtr is written as Long and PtrSafe left out, though the database says LongPtr; the
        // parameter names are the database's, not a and b.
        QCOMPARE(for32[1].expected,
                 u"Declare Function FindWindow Lib \"user32\" Alias \"FindWindowA\" (ByVal "
                 "lpClassName As String, ByVal lpWindowName As String) As Long"_s);
        const auto for64 = checkText(store, module, true).findings;
        // For 64 bits the same entry keeps LongPtr and gains PtrSafe, which the database text does
        // not contain.
        QCOMPARE(for64[1].expected,
                 u"Declare PtrSafe Function FindWindow Lib \"user32\" Alias \"FindWindowA\" "
                 "(ByVal lpClassName As String, ByVal lpWindowName As String) As LongPtr"_s);
    }

    void databaseWithoutLongPtr()
    {
        // The temporary store lives until the end of the statement, so the index can still use it
        // in this call.
        QVERIFY(!DeclarationCheck::DatabaseIndex(storeOf(database32())).hasLongPtr());
        QVERIFY(DeclarationCheck::DatabaseIndex(storeOf(QString::fromUtf8(Database64))).hasLongPtr());
        // The VBA7 branch is then held against the only form there is.
        const QString module =
            u"#If VBA7 Then\nDeclare PtrSafe Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\n"
            "#End If"_s;
        // The branch asks for 64 bits although the option is false; PtrSafe is present and Long
        // matches the database, so nothing is left to report.
        QCOMPARE(summary(checkText(storeOf(database32()), module, false).findings), u""_s);
    }

    // Each row gives a statement and the form it has after being read and written again, so reader
    // and writer are tested together.
    void declareStatementsRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written"); // "" when it does not read
        QTest::newRow("plain") << u"Declare Sub A Lib \"k\" ()"_s << u"Declare Sub A Lib \"k\" ()"_s;
        // Keywords get their usual case and blanks shrink to one. The type characters become
        // words: & after the name is the result As Long, % is As Integer. y gets neither a type
        // nor a ByRef it did not have.
        QTest::newRow("blanks and case")
            << u"private   declare   ptrsafe function  B&  lib \"k\"  alias  \"BB\" ( byval x% , y ) "_s
            << u"Private Declare PtrSafe Function B Lib \"k\" Alias \"BB\" (ByVal x As Integer, y) As Long"_s;
        QTest::newRow("optional, arrays, dotted types")
            << u"Declare Function C Lib \"k\" (Optional ByVal n As Long = -1, a() As Byte) As stdole.IPicture"_s
            << u"Declare Function C Lib \"k\" (Optional ByVal n As Long = -1, a() As Byte) As stdole.IPicture"_s;
        // Missing brackets are remembered and not written as "()", unlike in the plain row.
        QTest::newRow("no brackets") << u"Declare Sub D Lib \"k\""_s << u"Declare Sub D Lib \"k\""_s;
        // A doubled quote does not end the string, and it is doubled again on writing.
        QTest::newRow("quotes doubled")
            << u"Declare Sub E Lib \"a\"\"b\" ()"_s << u"Declare Sub E Lib \"a\"\"b\" ()"_s;
        QTest::newRow("no Lib") << u"Declare Sub F ()"_s << u""_s;
        QTest::newRow("unclosed bracket") << u"Declare Sub G Lib \"k\" (ByVal x As Long"_s << u""_s;
        // The string swallows the brackets and runs to the end of the text.
        QTest::newRow("unclosed string") << u"Declare Sub H Lib \"k ()"_s << u""_s;
        // Anything after the closing bracket rejects the whole statement, not just the rest.
        QTest::newRow("trailing words") << u"Declare Sub I Lib \"k\" () Extra"_s << u""_s;
        // A type character gives a result type, which a Sub cannot have.
        QTest::newRow("Sub with a type character") << u"Declare Sub J& Lib \"k\" ()"_s << u""_s;
        // VBA allows a fixed-length string in a Type or a variable, not as a parameter.
        QTest::newRow("fixed-length parameter") << u"Declare Sub K Lib \"k\" (s As String * 4)"_s << u""_s;
    }
    void declareStatementsRead()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        const auto read = ReadDeclareStatement(text);
        // A failed read becomes a null QString, which compares equal to the "" of the table.
        QCOMPARE(read ? WriteDeclareStatement(*read) : QString(), written);
    }
};

// The .moc include has to follow because the Q_OBJECT class is defined in this source file;
// without it the meta-object code, through which Qt Test finds the slots, would be missing.
QUILLORY_TEST(DeclarationCheckTest);
#include "DeclarationCheckTest.moc"
