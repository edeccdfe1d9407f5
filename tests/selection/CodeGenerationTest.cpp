/*
 * Checks how a Selection becomes source text and how that text gets into a file. CreateSelect
 * builds the statements, InsertIntoModuleText finds their place in a module, and
 * ExportSelectionText joins reading, generating and writing. The generation tests load records
 * into a fresh Selection and compare the whole result, so order, tabs and line ends are part of
 * what is fixed here. The export tests work in their own ScratchDir and share no state. The later
 * tests add DeclaredNames, which makes generation leave out names that are already taken and
 * report them as skipped.
 */
#include "selection/CodeGeneration.h"
#include "common/OrdinaryFileAccess.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"
#include "language/DeclarationText.h"
#include "store/FileText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds a type's definition in its stored layout: the header, character 12, then the members
// separated by character 13. The header is what follows the type's name, so typeDef("'long", {"l
// As Long"}) ends up as "Type RECTL 'long" with one member line. Without members the string ends
// at character 12.
QString typeDef(const QString& header, const QStringList& members)
{
    return header + QChar(12) + members.join(QChar(13));
}

// Category 0 is a constant, 1 a Declare and 2 a type. The definition does not contain the name;
// control characters mark its parts: 14 stands before a constant's value, 10 makes a Declare a
// Sub, 11 makes it a Function, and 12 and 13 divide a type.
struct GenItem {
    int category;
    QString name;
    QString definition;
};
using Items = QList<GenItem>;

void fill(Selection& selection, const Items& items)
{
    for (const GenItem& item : items)
        selection.AddToSelection(item.category, item.name, item.definition, AddVariant::Main);
}

// The smallest module in which an insertion has to pass over something. An insertion row and an
// export test both build on it, so a change here changes the expected text of both.
const QString Module = u"Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n"_s;

} // namespace

// Lets Items pass through a QVariant, which the test table columns need. The macro specialises a
// Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Items)

class CodeGenerationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs the private slots as tests. A slot ending in _data runs first and fills the
    // table for the slot of the same name, which then runs once per row.
    void createSelect_data()
    {
        // QFETCH looks columns up by name and type, so a column and the variable fetched from it
        // must agree in both.
        QTest::addColumn<Items>("items");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("expected");
        // Character 11 chooses Function. The word Lib is not stored: the generator writes it
        // between the name and this text.
        const QString getThing = QChar(11) + u"\"lib\" () As Long"_s;
        // The items stand in the reverse of the expected order: type, Declare, then BETA before
        // ALPHA. The result must be constants, Declares, types, with names sorted inside a kind,
        // so the order of adding must not show.
        const Items example{{2, u"BOX"_s, typeDef({}, {u"x As Long"_s})},
                            {1, u"GetThing"_s, getThing},
                            {0, u"BETA"_s, u"Long"_s + QChar(14) + u"&H10"_s},
                            {0, u"ALPHA"_s, QChar(14) + u"1"_s}};
        // What stands before character 14 is the constant's type: "Long", 14, "&H10" gives "BETA
        // As Long = &H10", while ALPHA has nothing there and gets no As clause. An empty line
        // parts the types from the statements before them.
        QTest::newRow("the four kinds") << example << u"Private"_s
                                        << u"Private Const ALPHA = 1\r\nPrivate Const BETA As Long = &H10\r\n"
                                           u"Private Declare Function GetThing Lib \"lib\" () As Long\r\n\r\n"
                                           u"Private Type BOX\r\n\tx As Long\r\nEnd Type\r\n"_s;
        // Without types there is no empty line after the last Declare.
        QTest::newRow("public scope")
            << Items{{0, u"A"_s, QChar(14) + u"1"_s}, {1, u"S"_s, QChar(10) + u"\"k\" ()"_s}} << u"Public"_s
            << u"Public Const A = 1\r\nPublic Declare Sub S Lib \"k\" ()\r\n"_s;
        // Nothing selected still gives one line break. The form that takes DeclaredNames differs:
        // it gives an empty string when all items are skipped.
        QTest::newRow("empty selection") << Items{} << u"Private"_s << u"\r\n"_s;
        QTest::newRow("one constant") << Items{{0, u"A"_s, QChar(14) + u"5 'five"_s}} << u"Private"_s
                                      << u"Private Const A = 5 'five\r\n"_s;
        // A member that is only a comment is indented by three tabs, others by one, and an empty
        // member still gives a line with its tab. RECT comes before RECTL although it was added
        // second, because a prefix sorts first.
        QTest::newRow("only types, no leading empty line")
            << Items{{2, u"RECTL"_s, typeDef(u"'long"_s, {u"l As Long"_s})},
                     {2, u"RECT"_s, typeDef({}, {u"' edges"_s, u"left As Long"_s, u""_s})}}
            << u"Private"_s
            << u"Private Type RECT\r\n\t\t\t' edges\r\n\tleft As Long\r\n\t\r\nEnd Type\r\n\r\n"
               u"Private Type RECTL 'long\r\n\tl As Long\r\nEnd Type\r\n"_s;
        // Nothing after character 12 means no member line at all, not one line holding a tab.
        QTest::newRow("type without members")
            << Items{{2, u"E"_s, typeDef({}, {})}} << u"Private"_s << u"Private Type E\r\nEnd Type\r\n"_s;
    }
    void createSelect()
    {
        QFETCH(Items, items);
        QFETCH(QString, scope);
        QFETCH(QString, expected);
        Selection selection;
        fill(selection, items);
        QCOMPARE(CreateSelect(selection, scope), expected);
    }

    // Apart from the scope word and the line breaks, a statement is the text that showing
    // the item draws, also for definitions that do not keep to the layout.
    void statementsMatchTheShownText_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("definition");
        QTest::newRow("constant with type") << 0 << u"Long"_s + QChar(14) + u"&H10 ' sixteen"_s;
        // For definitions that lack their separator or marker no literal text is fixed. The row
        // only demands that CreateSelect and DeclarationText read them in the same way.
        QTest::newRow("constant without separator") << 0 << u"5"_s;
        QTest::newRow("sub") << 1 << QChar(10) + u"\"k\" (ByVal a As Long)"_s;
        QTest::newRow("declare without marker") << 1 << u"\"k\" ()"_s;
        QTest::newRow("empty declare") << 1 << u""_s;
        QTest::newRow("type") << 2 << typeDef(u"'c"_s, {u"' note"_s, u"x As Long"_s, u""_s});
    }
    void statementsMatchTheShownText()
    {
        QFETCH(int, category);
        QFETCH(QString, definition);
        Selection selection;
        selection.AddToSelection(category, u"X"_s, definition, AddVariant::Main);
        QString shown = DeclarationText(category, u"X"_s, definition);
        // A type gets the scope word directly before "Type X", wherever that stands in the shown
        // text; the other kinds get it at the very front. "Scope" is no real scope word, which
        // shows that CreateSelect copies the word it is given without checking it.
        if (category == 2)
            shown.replace(u"Type X"_s, u"Scope Type X"_s);
        else
            shown.prepend(u"Scope "_s);
        QCOMPARE(CreateSelect(selection, u"Scope"_s), shown + u"\r\n"_s);
    }

    // PtrSafe goes after "Declare" in every Declare and nowhere else; off, the text is as
    // the plain rows above.
    void createSelectPtrSafe()
    {
        Selection selection;
        // The constant named Declare and the type member named Declare are there on purpose:
        // putting PtrSafe in by replacing the word in the finished text would change them too.
        fill(selection,
             {{0, u"Declare"_s, QChar(14) + u"1"_s},
              {1, u"SendMessage"_s,
               QChar(11) + u"\"user32\" Alias \"SendMessageA\" (ByVal hWnd As LongPtr, ByVal wMsg As Long, "
                           u"ByVal wParam As LongPtr, lParam As Any) As LongPtr"_s},
              {1, u"Sleep"_s, QChar(10) + u"\"kernel32\" (ByVal dwMilliseconds As Long)"_s},
              {2, u"T"_s, typeDef({}, {u"Declare As Long"_s})}});
        const QString expected =
            u"Public Const Declare = 1\r\n"
            u"Public Declare PtrSafe Function SendMessage Lib \"user32\" Alias \"SendMessageA\" (ByVal hWnd "
            u"As "
            u"LongPtr, ByVal wMsg As Long, ByVal wParam As LongPtr, lParam As Any) As LongPtr\r\n"
            u"Public Declare PtrSafe Sub Sleep Lib \"kernel32\" (ByVal dwMilliseconds As Long)\r\n\r\n"
            u"Public Type T\r\n\tDeclare As Long\r\nEnd Type\r\n"_s;
        QCOMPARE(CreateSelect(selection, u"Public"_s, true), expected);
        QString plain = expected;
        // The pattern holds both words, so only the two Declare statements change back. Comparing
        // with a call that leaves the argument out also fixes that PtrSafe is off by default.
        plain.replace(u"Declare PtrSafe "_s, u"Declare "_s);
        QCOMPARE(CreateSelect(selection, u"Public"_s), plain);
    }

    void createSelectUsesRecordsNotTheStore()
    {
        Selection selection;
        selection.AddToSelection(0, u"A"_s, QChar(14) + u"1"_s, AddVariant::Main);
        ItemList shared;
        // Called with an empty list between the two additions of A. The expected text still has A
        // = 1, so the first record must survive this call and must outrank the later value 2.
        selection.DeleteAddItem(shared);
        selection.AddToSelection(0, u"A"_s, QChar(14) + u"2"_s, AddVariant::Main); // first record wins
        selection.AddToSelection(0, u"B"_s, QChar(14) + u"3"_s, AddVariant::Main);
        QCOMPARE(CreateSelect(selection, u"Private"_s), u"Private Const A = 1\r\nPrivate Const B = 3\r\n"_s);
    }

    // The answer decides how an export treats an existing file: a module gets the text inserted,
    // any other file is replaced. This is wider than IsObjectModuleFile, which says false for
    // .bas.
    void moduleFileName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("module");
        QTest::newRow("bas") << u"/x/Module1.bas"_s << true;
        QTest::newRow("upper BAS") << u"M.BAS"_s << true;
        QTest::newRow("form") << u"Form1.frm"_s << true;
        QTest::newRow("class") << u"C.Cls"_s << true;
        QTest::newRow("others") << u"a.ctl"_s << true;
        QTest::newRow("dob") << u"a.dob"_s << true;
        QTest::newRow("pag") << u"a.pag"_s << true;
        QTest::newRow("upper TXT") << u"out.TXT"_s << false;
        QTest::newRow("other") << u"out.vb"_s << false;
        // Only the last three letters are compared, in any letter case, and no point is required
        // before them.
        QTest::newRow("ending without a point") << u"mybas"_s << true;
        // A name shorter than an ending has to give false.
        QTest::newRow("short") << u"as"_s << false;
    }
    void moduleFileName()
    {
        QFETCH(QString, name);
        QFETCH(bool, module);
        QCOMPARE(IsModuleFileName(name), module);
    }

    // The text goes after the first run of Attribute lines, or after the first line if there is no
    // such run. If the line break needed for that is missing, it goes to the front. An empty line
    // is added behind the inserted text, so "T" becomes "T", an empty line, then the rest.
    void insertionPoint_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("expected");
        const QString t = u"T\r\n"_s;
        QTest::newRow("standard module")
            << Module << u"Attribute VB_Name = \"Module1\"\r\nT\r\n\r\nOption Explicit\r\n"_s;
        QTest::newRow("no line break") << u"Option Explicit"_s << u"T\r\n\r\nOption Explicit"_s;
        QTest::newRow("empty file") << u""_s << u"T\r\n\r\n"_s;
        QTest::newRow("no attribute line")
            << u"Option Explicit\r\nDim x\r\n"_s << u"Option Explicit\r\nT\r\n\r\nDim x\r\n"_s;
        // The keyword matches in any letter case, so the lower-case line still belongs to the run.
        // The later Attribute line inside the property must not move the place, or the text would
        // land in the middle of a procedure.
        QTest::newRow("several attribute lines")
            << u"VERSION 1.0 CLASS\r\nBEGIN\r\nEND\r\nAttribute VB_Name = \"C\"\r\nattribute VB_Exposed = "
               u"False\r\n"
               u"Option Explicit\r\nPublic Property Get Item()\r\nAttribute Item.VB_UserMemId = 0\r\nEnd Property\r\n"_s
            << u"VERSION 1.0 CLASS\r\nBEGIN\r\nEND\r\nAttribute VB_Name = \"C\"\r\nattribute VB_Exposed = "
               u"False\r\n"
               u"T\r\n\r\nOption Explicit\r\nPublic Property Get Item()\r\nAttribute Item.VB_UserMemId = "
               u"0\r\n"
               u"End Property\r\n"_s;
        QTest::newRow("attribute block at the end")
            << u"X\r\nAttribute A\r\nAttribute B\r\n"_s << u"X\r\nAttribute A\r\nAttribute B\r\nT\r\n\r\n"_s;
        // The Attribute line has no line break to insert behind, so the text goes to the front and
        // not behind "X".
        QTest::newRow("last attribute line unterminated")
            << u"X\r\nAttribute A"_s << u"T\r\n\r\nX\r\nAttribute A"_s;
        // A line break at the very start does not count as the end of the first line, so the text
        // follows "A".
        QTest::newRow("leading line break skipped") << u"\r\nA\r\nB"_s << u"\r\nA\r\nT\r\n\r\nB"_s;
    }
    void insertionPoint()
    {
        QFETCH(QString, content);
        QFETCH(QString, expected);
        QCOMPARE(InsertIntoModuleText(content, u"T\r\n"_s), expected);
    }

    // The ending is not a module's, so the old content goes and the text is written exactly as
    // given, without the empty line that an insertion adds.
    void exportReplacesOtherFiles()
    {
        ScratchDir dir;
        const QString path = dir.write(u"out.TXT"_s, "old content\r\n");
        const ExportOutcome outcome = ExportSelectionText(path, u"Private Const A = 1\r\n"_s);
        QVERIFY(outcome.written);
        QVERIFY(!outcome.readFailed);
        QCOMPARE(dir.read(path), QByteArray("Private Const A = 1\r\n"));
    }

    void exportInsertsIntoModule()
    {
        ScratchDir dir;
        const QString path = dir.write(u"Module1.BAS"_s, Module.toLatin1());
        const ExportOutcome outcome = ExportSelectionText(path, u"Private Const A = 1\r\n"_s);
        QVERIFY(outcome.written);
        QCOMPARE(
            dir.read(path),
            QByteArray("Attribute VB_Name = \"Module1\"\r\nPrivate Const A = 1\r\n\r\nOption Explicit\r\n"));
    }

    // A module that does not exist counts as empty content, not as a failed read. The result is
    // therefore that of inserting into an empty file, with the added empty line at the end.
    void exportCreatesANewModuleWithoutAMessage()
    {
        ScratchDir dir;
        const QString path = dir.file(u"New.bas"_s);
        const ExportOutcome outcome = ExportSelectionText(path, u"Private Const A = 1\r\n"_s);
        QVERIFY(!outcome.readFailed);
        QVERIFY(outcome.written);
        QCOMPARE(dir.read(path), QByteArray("Private Const A = 1\r\n\r\n"));
    }

    void exportLeavesAnUnreadableModuleWhole()
    {
        ScratchDir dir;
        const QString path =
            dir.write(u"Locked.bas"_s, "Attribute VB_Name = \"Locked\"\r\nSub Main()\r\nEnd Sub\r\n");
        // The file can now be written but not read. An export that went on after the failed read
        // would succeed in writing and would leave only the new constant in the module.
        QFile::setPermissions(path, QFileDevice::WriteOwner);
        ExportOutcome outcome;
        {
            // Lives until the end of this block, so the permissions are given back and the file is
            // compared without it. The outcome is declared outside for the same reason.
            const OrdinaryFileAccess ordinary(dir.path());
            QVERIFY(QFileInfo::exists(path));
            // Checks the setup itself: the file exists and really cannot be read. Without this the
            // test could pass through the missing-file case or by an ordinary insertion.
            QVERIFY(!ReadFileText(path));
            outcome = ExportSelectionText(path, u"Private Const A = 1\r\n"_s);
        }
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(outcome.readFailed);
        QVERIFY(!outcome.written);
        QCOMPARE(dir.read(path), QByteArray("Attribute VB_Name = \"Locked\"\r\nSub Main()\r\nEnd Sub\r\n"));
    }

    void exportDoesNotWriteWhereTheReadFailed()
    {
        ScratchDir dir;
        const QString path = dir.file(u"Folder.bas"_s);
        // A folder with a module's name exists but has no text to read, so the read fails here
        // without any change of permissions.
        QVERIFY(QDir().mkdir(path));
        const ExportOutcome outcome = ExportSelectionText(path, u"x\r\n"_s);
        QVERIFY(outcome.readFailed);
        QVERIFY(!outcome.written);
        QVERIFY(!outcome.writeFailed); // no write was tried
        QVERIFY(QFileInfo(path).isDir());
    }

    // A .txt target is not read for insertion, so the failure reported is that of the write.
    // Missing folders are not created on the way.
    void exportIntoMissingFolderFails()
    {
        ScratchDir dir;
        const ExportOutcome outcome = ExportSelectionText(dir.file(u"no/such/out.txt"_s), u"x\r\n"_s);
        QVERIFY(outcome.writeFailed);
        QVERIFY(!outcome.written);
    }

    // Names are compared without regard to letter case: "alpha" in the module blocks ALPHA and
    // "Box" blocks BOX. The skipped list gives the selection's spelling, in the order of
    // generation.
    void createSelectLeavesOutDeclaredNames()
    {
        Selection selection;
        fill(selection, {{0, u"ALPHA"_s, QChar(14) + u"1"_s},
                         {0, u"Beta"_s, QChar(14) + u"2"_s},
                         {1, u"S"_s, QChar(10) + u"\"k\" ()"_s},
                         {2, u"BOX"_s, typeDef({}, {u"x As Long"_s})}});
        DeclaredNames declared;
        declared.addModule({u"Const alpha = 0"_s, u"Type Box"_s, u"End Type"_s});
        const SelectText partly = CreateSelect(selection, u"Private"_s, false, declared);
        QCOMPARE(partly.text, u"Private Const Beta = 2\r\nPrivate Declare Sub S Lib \"k\" ()\r\n"_s);
        QCOMPARE(partly.skipped, (QStringList{u"ALPHA"_s, u"BOX"_s}));

        // addModule adds to the names already held. Together with alpha and Box from before, all
        // four items are now taken.
        declared.addModule({u"Const BETA = 0"_s, u"Declare Sub s Lib \"k\" ()"_s});
        const SelectText none = CreateSelect(selection, u"Private"_s, false, declared);
        QCOMPARE(none.text, QString());
        QCOMPARE(none.skipped.size(), 4);
    }

    // A name generated once is a declared name for the rest of the text.
    void createSelectGeneratesAnEqualNameOnce()
    {
        Selection selection;
        fill(selection,
             {{0, u"Thing"_s, QChar(14) + u"1"_s}, {2, u"THING"_s, typeDef({}, {u"x As Long"_s})}});
        // The given DeclaredNames is empty, so the skip can only come from this selection.
        // Constants are generated before types, so Thing is written and THING is left out,
        // although the two are of different kinds.
        const SelectText generated = CreateSelect(selection, u"Public"_s, false, DeclaredNames());
        QCOMPARE(generated.text, u"Public Const Thing = 1\r\n"_s);
        QCOMPARE(generated.skipped, QStringList{u"THING"_s});
    }

    void exportIntoAModuleSkipsWhatItDeclares_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray head = "Attribute VB_Name = \"C\"\r\n";
        QTest::newRow("standard module keeps the scope")
            << u"M.bas"_s << head + "Public Const B = 2\r\n\r\nPublic Const A = 1\r\n";
        // Object modules do not accept public constants, so the asked scope Public becomes Private
        // here. The line that was already in the file keeps its own scope.
        QTest::newRow("class module takes Private")
            << u"C.cls"_s << head + "Private Const B = 2\r\n\r\nPublic Const A = 1\r\n";
    }
    void exportIntoAModuleSkipsWhatItDeclares()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, expected);
        ScratchDir dir;
        const QString path = dir.write(file, "Attribute VB_Name = \"C\"\r\nPublic Const A = 1\r\n");
        Selection selection;
        fill(selection, {{0, u"A"_s, QChar(14) + u"1"_s}, {0, u"B"_s, QChar(14) + u"2"_s}});
        // ExportSelectionText calls this after it knows the file's declared names and kind, so
        // both can shape the text. It captures the selection by reference, so the selection must
        // outlive the exports.
        const auto textFor = [&](const DeclaredNames& declared, bool objectModule) {
            return CreateSelect(selection, ScopeForModule(u"Public"_s, objectModule), false, declared);
        };
        ExportOutcome outcome = ExportSelectionText(path, textFor);
        QVERIFY(outcome.written);
        QCOMPARE(outcome.skipped, QStringList{u"A"_s});
        QCOMPARE(dir.read(path), expected);

        // Again: both are there now, and the file is not touched.
        outcome = ExportSelectionText(path, textFor);
        // With both names declared the generated text is empty. That counts as nothing to do:
        // neither written nor writeFailed is set, and only the skipped names tell the caller why.
        QVERIFY(!outcome.written);
        QVERIFY(!outcome.writeFailed);
        QCOMPARE(outcome.skipped, (QStringList{u"A"_s, u"B"_s}));
        QCOMPARE(dir.read(path), expected);
    }

    void insertCommandTexts()
    {
        QCOMPARE(InsertQuestion(u"Module1"_s), u"Vložiť do 'Module1' ?"_s);
        // The result is one more than the line passed in.
        QCOMPARE(InsertLine(3), 4);
        QCOMPARE(SkippedNamesText({u"RECT"_s, u"SendMessage"_s}),
                 u"Už deklarované, nevloží sa: RECT, SendMessage"_s);
    }
};

// Q_OBJECT in a .cpp file needs the generated .moc included after the class definition, so these
// last two lines stay at the end.
QUILLORY_TEST(CodeGenerationTest);
#include "CodeGenerationTest.moc"
