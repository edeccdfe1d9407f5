/*
 * Runs the insert command on a scratch Visual Basic project and compares the modules it rewrites
 * byte for byte. One database is composed from an ItemStore before the first test and shared by
 * the rest, while the project and its main modules are written anew before each test and each data
 * row, because insertion changes them in place. Some of those modules are hard to read or write on
 * purpose, for the rows of failures. Tests that need other modules write further projects into the
 * same folder under names of their own.
 */
#include "app/CliRun.h"
#include "common/ClassModuleText.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"
#include "store/DatabaseFile.h"
#include "store/FileText.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The two bytes above 0x7F and the missing line end after End Sub are deliberate test material: an
// insertion must carry both through unchanged.
const QByteArray ClassText = CWindowClassHead + "\r\n"
                                                "' keeps the window \xe8\x9a\r\n"
                                                "Public Sub Show()\r\n"
                                                "End Sub";
const QByteArray ModuleText = "Attribute VB_Name = \"M\"\r\nOption Explicit\r\n";

} // namespace

class CliInsertTest : public QObject {
    Q_OBJECT
    ScratchDir dir;
    // Path of the shared database, set in initTestCase.
    QString db;
    // Path of App.vbp, set again by init before each test.
    QString project;

private Q_SLOTS:
    void initTestCase()
    {
        // Index 0 holds constants, 1 declares and 2 types, and each name has its definition at the
        // same position in the other list. If this slot fails, Qt Test runs none of the tests.
        ItemStore store;
        store.Names[0] = {u"SW_SHOW"_s};
        // The separator is a QChar of its own because the literal "\x0e5" would be read as the
        // single character 0xE5. The parts are type, 0x0E, value.
        store.Definitions[0] = {u"Long"_s + QChar(14) + u"5"_s};
        store.Names[1] = {u"GetWindowRect"_s};
        // The parameter of type RECT is what makes --with-needed bring in the RECT below.
        store.Definitions[1] = {QChar(11) + u"\"user32\" (ByVal hWnd As Long, lpRect As RECT) As Long"_s};
        store.Names[2] = {u"RECT"_s};
        store.Definitions[2] = {QChar(12) + u"Left As Long"_s};
        store.CurrentDatabaseName = u"Test"_s;
        db = dir.file(u"test.api"_s);
        QVERIFY(WriteFileText(db, ComposeDatabaseText(store)));
    }

    // Qt Test calls this before each test function and each data row, so it has to cope with the
    // files that the previous round left behind.
    void init()
    {
        QDir(dir.path()).mkpath(u"src"_s);
        // The class path has a backslash, as Visual Basic writes it, yet must lead to
        // src/CWindow.cls on disk. Gone.bas is listed but never created.
        project = dir.write(u"App.vbp"_s, "Type=Exe\r\n"
                                          "Class=CWindow; src\\CWindow.cls\r\n"
                                          "Module=Gone; Gone.bas\r\n"
                                          "Module=Proc; /proc/version\r\n"
                                          "Module=Zero; /dev/zero\r\n"
                                          "Module=Fifo; fifo.bas\r\n"
                                          "Module=Locked; locked.bas\r\n"
                                          "Module=Linked; linked.bas\r\n"
                                          "RelatedDoc=notes.txt\r\n"
                                          "Name=\"App\"\r\n");
        dir.write(u"src/CWindow.cls"_s, ClassText);
        dir.write(u"notes.txt"_s, "x");
        const QByteArray fifo = QFile::encodeName(dir.file(u"fifo.bas"_s));
        // The FIFO stays from one round to the next, and mkfifo fails on a name that exists.
        if (!QFileInfo::exists(dir.file(u"fifo.bas"_s)))
            QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
        const QString locked = dir.write(u"locked.bas"_s, ModuleText);
        // Takes the write permission from everybody, the owner included.
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QString linked = dir.write(u"linked.bas"_s, ModuleText);
        // The second name has to go first, since link() does not replace an existing file. After
        // the call linked.bas has a link count of 2.
        QFile::remove(dir.file(u"second-name.bas"_s));
        QVERIFY(link(QFile::encodeName(linked).constData(),
                     QFile::encodeName(dir.file(u"second-name.bas"_s)).constData()) == 0);
    }
    // Gives the owner write permission again, without which the next init could not rewrite
    // locked.bas.
    void cleanup() { QFile::setPermissions(dir.file(u"locked.bas"_s), QFile::ReadOwner | QFile::WriteOwner); }

    // The module is rewritten through a symlink with its owner, group and mode.
    void keepsOwnerModeAndLink()
    {
        // The project names alias.bas, a symlink to shared/Target.bas, so the command meets the
        // real file only through the link.
        QDir(dir.path()).mkpath(u"shared"_s);
        const QString target = dir.write(u"shared/Target.bas"_s, ModuleText);
        QVERIFY(QFile::link(target, dir.file(u"alias.bas"_s)));
        const QByteArray name = QFile::encodeName(target);
        // Only root may give a file to another user. Other users run the test with the mode and
        // link checks alone.
        const bool root = geteuid() == 0;
        if (root)
            QCOMPARE(chown(name.constData(), 4321, 8765), 0);
        // Follows the chown because a change of owner can clear the set-user-ID bit, here the
        // leading 4 of 04750.
        QCOMPARE(chmod(name.constData(), 04750), 0);
        const QString aliasProject = dir.write(u"Alias.vbp"_s, "Module=Target; alias.bas\r\n");
        const CliRun run = runCli({u"insert"_s, db, aliasProject, u"Target"_s, u"constants:SW_SHOW"_s});
        QCOMPARE(run.exitCode, 0);
        // A new file renamed over alias.bas would hold the right text but turn the link into a
        // plain file.
        QVERIFY(QFileInfo(dir.file(u"alias.bas"_s)).isSymLink());
        QVERIFY(dir.read(target).contains("SW_SHOW"));
        // The word struct is needed because stat also names the function called below.
        struct stat status {};
        QCOMPARE(stat(name.constData(), &status), 0);
        // The mask drops the file type and keeps the permissions with the three special bits.
        QCOMPARE(int(status.st_mode & 07777), 04750);
        if (root) {
            QCOMPARE(status.st_uid, uid_t(4321));
            QCOMPARE(status.st_gid, gid_t(8765));
        }
    }

    // A class takes only Private declarations, whatever --scope says.
    void insertsAfterTheDeclarations()
    {
        // The component is given in lower case and the type before the declare. The name still
        // matches CWindow, and the output puts the declare first, so the order of the arguments
        // does not decide the order in the module.
        const CliRun run =
            runCli({u"insert"_s, db, project, u"cwindow"_s, u"--scope"_s, u"Public"_s, u"types:RECT"_s,
                    u"declares:GetWindowRect"_s, u"--json"_s, u"--codepage"_s, u"windows-1250"_s});
        QCOMPARE(run.exitCode, 0);
        const QJsonObject result = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(result.value(u"component"_s).toString(), u"CWindow"_s);
        QCOMPARE(result.value(u"file"_s).toString(), dir.file(u"src/CWindow.cls"_s));
        QCOMPARE(result.value(u"line"_s).toInt(), 2);
        // One line for the Declare, a blank one, three for the Type and a closing blank one make
        // 6.
        QCOMPARE(result.value(u"lines"_s).toInt(), 6);
        QCOMPARE(result.value(u"skipped"_s).toArray(), QJsonArray());
        // The replacement acts on a copy and on each match, so the class head must hold Option
        // Explicit exactly once.
        const QByteArray expected = QByteArray(ClassText).replace(
            "Option Explicit\r\n", "Option Explicit\r\n"
                                   "Private Declare Function GetWindowRect Lib \"user32\" (ByVal hWnd As "
                                   "Long, lpRect As RECT) As Long\r\n"
                                   "\r\n"
                                   "Private Type RECT\r\n"
                                   "\tLeft As Long\r\n"
                                   "End Type\r\n"
                                   "\r\n");
        QCOMPARE(dir.read(u"src/CWindow.cls"_s), expected);
    }

    // The line for people keeps a name and a path that hold "%1" as they are.
    void plainOutputKeepsPercentSigns()
    {
        // Project, component and module file all carry a percent marker. Chained QString::arg
        // calls would fill the markers that earlier values bring in, and the printed name or path
        // would change.
        const QString percentProject = dir.write(u"P%1.vbp"_s, "Module=M%1; m%2.bas\r\n");
        dir.write(u"m%2.bas"_s, "Attribute VB_Name = \"M%1\"\r\nOption Explicit\r\n");
        const CliRun run = runCli({u"insert"_s, db, percentProject, u"M%1"_s, u"constants:SW_SHOW"_s});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QString::fromUtf8(run.out),
                 u"2 lines inserted into M%1 ("_s + dir.file(u"m%2.bas"_s) + u") at line 2\n"_s);
    }

    // The project: the target component, a standard module Shared and a class Other,
    // whose Private declarations and Public-less Consts no other module sees.
    void leavesOutDeclaredNames_data()
    {
        // The columns target and shared are appended to the fixed first lines of Target.bas and
        // Shared.bas. The column items may hold options as well as items, and block is the exact
        // text that has to be added.
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("shared");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("skipped");
        QTest::addColumn<QByteArray>("block");
        const QByteArray rectType = "Private Type RECT\r\n\tLeft As Long\r\nEnd Type\r\n";
        const QByteArray getWindowRect =
            "Private Declare Function GetWindowRect Lib \"user32\" (ByVal hWnd As "
            "Long, lpRect As RECT) As Long\r\n";
        // The present declaration differs in case and in its parameters. The name alone decides,
        // and the skipped list shows it as the database spells it.
        QTest::newRow("in the module")
            << QByteArray("Public Declare Function getwindowrect Lib \"user32\" () As Long\r\n")
            << QByteArray() << QStringList{u"declares:GetWindowRect"_s, u"constants:SW_SHOW"_s}
            << QStringList{u"GetWindowRect"_s} << QByteArray("Private Const SW_SHOW As Long = 5\r\n");
        // A Type without a scope word is public, so the RECT in Shared already serves Target and
        // only the Declare is added.
        QTest::newRow("in a public module of the project, without a scope word")
            << QByteArray() << QByteArray("Type RECT\r\n  Left As Long\r\nEnd Type\r\n")
            << QStringList{u"--with-needed"_s, u"declares:GetWindowRect"_s} << QStringList{u"RECT"_s}
            << getWindowRect;
        // A Const without a scope word is private to its module, unlike a Type, so both items are
        // still inserted. The block has constants before types and a blank line between them.
        QTest::newRow("private in another module is not a duplicate")
            << QByteArray()
            << QByteArray("Private Type RECT\r\n  Left As Long\r\nEnd Type\r\nConst SW_SHOW = 5\r\n")
            << QStringList{u"types:RECT"_s, u"constants:SW_SHOW"_s} << QStringList{}
            << "Private Const SW_SHOW As Long = 5\r\n\r\n" + rectType;
        // RECT arrives three times: chosen, needed by GetWindowRect, and chosen again as rect. It
        // is written once, and the repeats are not reported as skipped.
        QTest::newRow("twice in one selection")
            << QByteArray() << QByteArray()
            << QStringList{u"--with-needed"_s, u"types:RECT"_s, u"declares:GetWindowRect"_s, u"types:rect"_s}
            << QStringList{} << getWindowRect + "\r\n" + rectType;
        // A comment after the type's name and a space after End Type must not hide the
        // declaration.
        QTest::newRow("a needed item already present")
            << QByteArray("Private Type RECT ' mine\r\n  Left As Long\r\nEnd Type \r\n") << QByteArray()
            << QStringList{u"--with-needed"_s, u"declares:GetWindowRect"_s} << QStringList{u"RECT"_s}
            << getWindowRect;
        // Global counts as public, and Shared comes after Target in the project, so all modules
        // have to be looked through before anything is inserted. The uneven spaces in the Sub line
        // must not keep it from being seen as a procedure.
        QTest::newRow("public in a later module beside a procedure")
            << QByteArray("Private   Sub  Lower()\r\nEnd Sub\r\n")
            << QByteArray("Global Const SW_SHOW = 5\r\nPublic Sub Main()\r\nEnd Sub\r\n")
            << QStringList{u"constants:SW_SHOW"_s, u"types:RECT"_s} << QStringList{u"SW_SHOW"_s} << rectType;
    }
    void leavesOutDeclaredNames()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, shared);
        QFETCH(QStringList, items);
        QFETCH(QStringList, skipped);
        QFETCH(QByteArray, block);
        const QString vbp =
            dir.write(u"Dup.vbp"_s, "Module=Target; Target.bas\r\nModule=Shared; Shared.bas\r\n"
                                    "Class=Other; Other.cls\r\n");
        const QByteArray head = "Attribute VB_Name = \"Target\"\r\nOption Explicit\r\n";
        dir.write(u"Target.bas"_s, head + target);
        dir.write(u"Shared.bas"_s, "Attribute VB_Name = \"Shared\"\r\n" + shared);
        // Written for each row, so the private SW_SHOW and RECT in Other are there throughout and
        // must never appear among the skipped names.
        dir.write(u"Other.cls"_s,
                  CWindowClassHead + "Private Const SW_SHOW = 1\r\nPrivate Type RECT\r\nEnd Type\r\n");

        const CliRun run = runCli(QStringList{u"insert"_s, db, vbp, u"Target"_s, u"--json"_s} + items);
        QCOMPARE(run.exitCode, 0);
        const QJsonObject result = QJsonDocument::fromJson(run.out).object();
        QCOMPARE(result.value(u"skipped"_s).toVariant().toStringList(), skipped);
        // The block goes after the declarations: before a procedure line, else at the end.
        const bool beforeProcedure = target.startsWith("Private   Sub");
        // Before a procedure the block is followed by a blank line, at the end of the module it is
        // not.
        const QByteArray expected = beforeProcedure ? head + block + "\r\n" + target : head + target + block;
        QCOMPARE(dir.read(u"Target.bas"_s), expected);
    }

    // Inserting the same items twice gives one declaration of each.
    void secondInsertionAddsNothing()
    {
        const QStringList items{u"--with-needed"_s, u"declares:GetWindowRect"_s, u"constants:SW_SHOW"_s};
        QCOMPARE(runCli(QStringList{u"insert"_s, db, project, u"CWindow"_s} + items).exitCode, 0);
        const QByteArray once = dir.read(u"src/CWindow.cls"_s);
        // Makes sure that the first run inserted something, as the final comparison would also
        // hold if neither run did.
        QVERIFY(once != ClassText);
        const CliRun again = runCli(QStringList{u"insert"_s, db, project, u"CWindow"_s, u"--json"_s} + items);
        QCOMPARE(again.exitCode, 0);
        const QJsonObject result = QJsonDocument::fromJson(again.out).object();
        QCOMPARE(result.value(u"lines"_s).toInt(), 0);
        // The constant comes first although it was asked for last, so the list goes by category.
        // RECT is in it only through --with-needed.
        QCOMPARE(result.value(u"skipped"_s).toVariant().toStringList(),
                 (QStringList{u"SW_SHOW"_s, u"GetWindowRect"_s, u"RECT"_s}));
        QCOMPARE(dir.read(u"src/CWindow.cls"_s), once);
    }

    // Every object module gets Private; a standard module keeps --scope.
    void scopeByComponentKind_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("scope");
        // This row shows that Public is honoured where it is allowed. The others pass the same
        // option and must get Private.
        QTest::newRow("standard module") << QByteArray("Module=K; K.bas") << u"K.bas"_s << u"Public"_s;
        QTest::newRow("class") << QByteArray("Class=K; K.cls") << u"K.cls"_s << u"Private"_s;
        // From here on the project line gives a file and no component name. K is both the file's
        // base name and its VB_Name, so the lookup finds it either way.
        QTest::newRow("form") << QByteArray("Form=K.frm") << u"K.frm"_s << u"Private"_s;
        QTest::newRow("user control") << QByteArray("UserControl=K.ctl") << u"K.ctl"_s << u"Private"_s;
        QTest::newRow("property page") << QByteArray("PropertyPage=K.pag") << u"K.pag"_s << u"Private"_s;
        QTest::newRow("user document") << QByteArray("UserDocument=K.dob") << u"K.dob"_s << u"Private"_s;
        QTest::newRow("designer") << QByteArray("Designer=K.dsr") << u"K.dsr"_s << u"Private"_s;
    }
    void scopeByComponentKind()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, file);
        QFETCH(QString, scope);
        const QString vbp = dir.write(u"Kinds.vbp"_s, line + "\r\n");
        // The module has no code after its Attribute line, so the constant becomes its first line
        // of code.
        dir.write(file, "Attribute VB_Name = \"K\"\r\n");
        const CliRun run =
            runCli({u"insert"_s, db, vbp, u"K"_s, u"--scope"_s, u"Public"_s, u"constants:SW_SHOW"_s});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QString::fromLatin1(dir.read(file)),
                 u"Attribute VB_Name = \"K\"\r\n"_s + scope + u" Const SW_SHOW As Long = 5\r\n"_s);
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // In these rows 1 stands for something not found, 2 for a request that cannot be carried
        // out as given, and 3 for a file that cannot be read or written.
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such project")
            << QStringList{u"none.vbp"_s, u"CWindow"_s, u"constants:SW_SHOW"_s} << 1 << u"no such project"_s;
        QTest::newRow("no such component") << QStringList{u"@"_s, u"Nothing"_s, u"constants:SW_SHOW"_s} << 1
                                           << u"no such component: Nothing"_s;
        QTest::newRow("no such item")
            << QStringList{u"@"_s, u"CWindow"_s, u"constants:SW_HIDE"_s} << 1 << u"no such item: SW_HIDE"_s;
        // The document is listed in the project and therefore found, which is why this is 2 and
        // not 1.
        QTest::newRow("component without code") << QStringList{u"@"_s, u"notes.txt"_s, u"constants:SW_SHOW"_s}
                                                << 2 << u"notes.txt nemá modul kódu."_s;
        QTest::newRow("no items") << QStringList{u"@"_s, u"CWindow"_s} << 2 << u"usage: insert"_s;
        QTest::newRow("bad scope") << QStringList{u"@"_s, u"CWindow"_s, u"--scope"_s, u"Friend"_s,
                                                  u"constants:SW_SHOW"_s}
                                   << 2 << u"the scope is Private or Public"_s;
        // The component is found in the project, again without regard to case, and only its file
        // is absent, so this is a read error and not the 1 of an unknown component.
        QTest::newRow("module file missing") << QStringList{u"@"_s, u"gone"_s, u"constants:SW_SHOW"_s} << 3
                                             << u"Chyba pri čítaní zo súboru. "_s + dir.file(u"Gone.bas"_s);
        // This file can be read but not written, so the run gets past loading and fails at the
        // last step.
        QTest::newRow("module file not writable") << QStringList{u"@"_s, u"Proc"_s, u"constants:SW_SHOW"_s}
                                                  << 3 << u"Chyba pri zápise do súboru. /proc/version"_s;
        // Reading to the end would never finish, so the command has to refuse the device or stop
        // by itself.
        QTest::newRow("module is an endless device") << QStringList{u"@"_s, u"Zero"_s, u"constants:SW_SHOW"_s}
                                                     << 3 << u"Chyba pri čítaní zo súboru. /dev/zero"_s;
        // Opening a FIFO for reading waits for a writer, and there is none, so a plain open would
        // hang the test.
        QTest::newRow("module is a FIFO") << QStringList{u"@"_s, u"Fifo"_s, u"constants:SW_SHOW"_s} << 3
                                          << u"Chyba pri čítaní zo súboru. "_s + dir.file(u"fifo.bas"_s);
        // Root can open a file for writing in spite of its mode, so the refusal cannot depend on a
        // failed open.
        QTest::newRow("read-only module, also for root")
            << QStringList{u"@"_s, u"Locked"_s, u"constants:SW_SHOW"_s} << 3 << u"the file is read-only"_s;
        // If the file were replaced by a new one, second-name.bas would keep the old text and the
        // two names would part.
        QTest::newRow("module with a second name")
            << QStringList{u"@"_s, u"Linked"_s, u"constants:SW_SHOW"_s} << 3 << u"hard links"_s;
        QTest::newRow("database is an endless device")
            << QStringList{u"#/dev/zero"_s, u"@"_s, u"CWindow"_s, u"constants:SW_SHOW"_s} << 3
            << u"Chyba pri čítaní zo súboru."_s;
    }
    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // Replaces the mark inside longer strings too, so no other argument may contain an @.
        arguments.replaceInStrings(u"@"_s, project);
        // "#PATH" first: that database instead of the test's.
        const QString database = arguments.first().startsWith(u'#') ? arguments.takeFirst().mid(1) : db;
        const CliRun run = runCli(QStringList{u"insert"_s, database} + arguments);
        QCOMPARE(run.exitCode, exitCode);
        // Only a part is looked for, since stderr may hold more, such as the rest of the usage
        // text.
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        // Checked in each row, whichever module it aimed at: a failed insertion leaves all of
        // these files as init wrote them.
        QCOMPARE(dir.read(u"src/CWindow.cls"_s), ClassText);
        QCOMPARE(dir.read(u"locked.bas"_s), ModuleText);
        QCOMPARE(dir.read(u"linked.bas"_s), ModuleText);
        QCOMPARE(dir.read(u"second-name.bas"_s), ModuleText);
    }
};

QUILLORY_TEST(CliInsertTest);
#include "CliInsertTest.moc"
