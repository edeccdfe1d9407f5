/*
 * Checks how declarations are read out of a module's lines and used as a set of taken names.
 * ScanDeclarations turns lines into names with their visibility, DeclaredNames collects them from
 * one or more modules for lookup, and the file name decides through IsObjectModuleFile and
 * ScopeForModule which scope word fits.
 */
#include "selection/DeclaredNames.h"
#include "common/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;

class DeclaredNamesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each found name as "name" (private) or "name+" (seen by the other modules).
    void scan_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("names");
        // PtrSafe is passed over and not taken for the name, and keywords may be in any letter
        // case with any blanks or tabs between them. The last line is neither Sub nor Function, so
        // it gives no name.
        QTest::newRow("Declares: scope words, PtrSafe, default public")
            << QStringList{u"Private Declare Function SendMessage Lib \"user32\" Alias \"SendMessageA\" ()"_s,
                           u"Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)"_s,
                           u"public  declare\tptrsafe function GetTickCount Lib \"kernel32\" () As Long"_s,
                           u"Declare Property X Lib \"k\" ()"_s}
            << QStringList{u"SendMessage"_s, u"Sleep+"_s, u"GetTickCount+"_s};
        // AFTER shows that the scan has left both types; an End Type that was not recognised would
        // swallow it as a member.
        QTest::newRow("Types: members are not names, End Type with blanks closes")
            << QStringList{u"Type RECT"_s, u"    Left As Long"_s, u"  End   Type  ' c"_s, u"Private Type P"_s,
                           u"x As Long"_s, u"End Type"_s,         u"Const AFTER = 1"_s}
            << QStringList{u"RECT+"_s, u"P"_s, u"AFTER"_s};
        // Members take the visibility of their Enum: Red is private, Round is public. The brackets
        // are not part of a name, and empty or comment lines give none.
        QTest::newRow("Enums and their members, bracketed names")
            << QStringList{u"Private Enum Colour"_s,
                           u"    Red = 1 ' first"_s,
                           u""_s,
                           u"    ' a comment"_s,
                           u"    [_Hidden]"_s,
                           u"End Enum"_s,
                           u"Enum Shape"_s,
                           u"Round"_s,
                           u"End Enum"_s}
            << QStringList{u"Colour"_s, u"Red"_s, u"_Hidden"_s, u"Shape+"_s, u"Round+"_s};
        // A comma divides the list only outside strings, parentheses and comments. The scope word
        // covers the whole list, so T is public like S, and Global counts as public.
        QTest::newRow("Consts: each of a list, commas in strings and calls, default private")
            << QStringList{u"Const A = 1, B As Long = 2"_s, u"Public Const S = \"x, y\", T = Chr$(1, 2)"_s,
                           u"Global Const G = 1 ' , H = 2"_s}
            << QStringList{u"A"_s, u"B"_s, u"S+"_s, u"T+"_s, u"G+"_s};
        QTest::newRow("continued lines are one statement")
            << QStringList{u"Public Declare Function _"_s, u"    FindWindow Lib \"user32\" () As Long"_s,
                           u"Const C1 = 1, _"_s, u"      C2 = 2"_s}
            << QStringList{u"FindWindow+"_s, u"C1"_s, u"C2"_s};
        // Keywords must be whole words, so the variable Const1 is no constant, and #Const belongs
        // to the preprocessor.
        QTest::newRow("comments, variables and other statements declare nothing")
            << QStringList{u"' Const X = 1"_s,         u"Rem Declare Sub Y Lib \"k\" ()"_s,
                           u"Option Explicit"_s,       u"Public Z As Long"_s,
                           u"Dim Const1 As Long"_s,    u"#Const DEBUGGING = 1"_s,
                           u"Public Event Changed()"_s}
            << QStringList{};
    }
    void scan()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, names);
        QStringList found;
        for (const ModuleDeclaration& declaration : ScanDeclarations(lines))
            found.append(declaration.name + (declaration.isPublic ? u"+"_s : QString()));
        QCOMPARE(found, names);
    }

    void namesIgnoreLetterCase()
    {
        DeclaredNames declared;
        declared.addModule({u"Private Const Alpha = 1"_s});
        // Takes only what other modules can see: Shown has no scope word and is public, Hidden is
        // dropped. addModule above also took the private Alpha.
        declared.addPublicOf({u"Private Type Hidden"_s, u"End Type"_s, u"Type Shown"_s, u"End Type"_s});
        QVERIFY(declared.contains(u"ALPHA"_s));
        QVERIFY(declared.contains(u"shown"_s));
        QVERIFY(!declared.contains(u"Hidden"_s));
    }

    void objectModules_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("object");
        for (const char* name : {"C.cls", "F.FRM", "U.ctl", "P.pag", "D.dob", "X.Dsr"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        QTest::newRow("standard module") << u"M.bas"_s << false;
        QTest::newRow("text file") << u"out.txt"_s << false;
        // Only the last ending counts.
        QTest::newRow("ending only in the middle") << u"a.cls.bas"_s << false;
    }
    void objectModules()
    {
        QFETCH(QString, file);
        QFETCH(bool, object);
        QCOMPARE(IsObjectModuleFile(file), object);
        QCOMPARE(ScopeForModule(u"Public"_s, IsObjectModuleFile(file)), object ? u"Private"_s : u"Public"_s);
    }
};

QUILLORY_TEST(DeclaredNamesTest);
#include "DeclaredNamesTest.moc"
