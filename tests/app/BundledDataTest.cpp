// The bundled declarations modules, generated from the Windows headers: parsed by the
// program's own parser each must give a usable database, everything a shown item asks for
// must be in it, and its Declares must read as a Basic programmer writes them.
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"
#include "language/DeclarationText.h"
#include "language/ItemRecord.h"
#include "language/SourceParser.h"
#include "language/SyntaxColour.h"
#include "selection/ItemList.h"
#include "selection/NeededItems.h"
#include "selection/SharedItems.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The path ends in a slash, so a bundle's file name is appended as it stands.
const QString DataDir = QStringLiteral(QUILLORY_FIXTURES "/../../data/");

// The first three fields are fixed in the class below. The bytes and the parsed items stay empty
// until initTestCase() fills them in.
struct Bundle {
    QString file;     // in data/
    QString module;   // its Attribute VB_Name
    // Also the first part of the data tags: useBundle() compares it with the text before the
    // slash, so a changed name here needs the same change in the tags.
    QString database; // the name the build gives it
    QByteArray bytes;
    NewItems items;
};

// Control characters that structure a stored definition. A Declare begins with one of the two
// markers, which is why the tests drop its first character before reading the library. The other
// three divide a type's header from its members, one member from the next, and a constant's head
// from its value.
constexpr QChar FunctionMarker{11};
constexpr QChar SubMarker{10};
constexpr QChar HeaderSeparator{12};
constexpr QChar MemberSeparator{13};
constexpr QChar ValueSeparator{14};

// One pass halves a run of spaces instead of removing it: four become two, and a second pass makes
// them one. The loop therefore runs until no pair is left.
QString collapseSpaces(QString text)
{
    while (text.contains(u"  "_s))
        text.replace(u"  "_s, u" "_s);
    return text;
}

// Basic names ignore letter case. The set holds lower-case names only, so a caller must lower the
// name it looks up as well, or a present item would be reported missing.
QSet<QString> lowerCased(const QStringList& names)
{
    QSet<QString> result;
    for (const QString& name : names)
        result.insert(name.toLower());
    return result;
}

// What showing the item lists as its shared items, by category icon (1 constants, 3 types):
// the program's own resolution, so that every name a user can click is checked.
struct Needs {
    QStringList constants;
    QStringList types;
};

// Runs the resolver that belongs to the category. A constant is resolved from its value alone,
// split off first; a Declare or a type hands over its whole definition. A category other than
// Constants and Declares is taken as a type.
Needs neededBy(int category, const QString& definition)
{
    ItemList shared;
    if (category == Constants)
        CreateShared_Const(ItemRecord::splitConstant(definition).value, shared);
    else if (category == Declares)
        CreateShared_Declare(definition, shared);
    else
        CreateShared_Type(definition, shared);
    Needs needs;
    // Icon 1 goes to the constants and any other icon to the types.
    for (const ItemEntry& entry : shared.entries())
        (entry.icon == 1 ? needs.constants : needs.types).append(entry.text);
    return needs;
}

// Members with "To" bounds are not resolved for their type when shown; adding an item
// with everything it needs takes those types as well, so the module must hold them.
QStringList typesAfterBounds(const QString& definition)
{
    // Takes the wider list of NeededNames() and leaves out what neededBy() already found, so
    // adding this result to the shown types does not count a reference twice.
    QStringList types;
    const Needs shown = neededBy(Types, definition);
    for (const NeededName& needed : NeededNames(Types, definition))
        if (needed.category == Types && !shown.types.contains(needed.name))
            types.append(needed.name);
    return types;
}

// Cuts at the first separator. A definition without one and a definition with nothing after it
// both give an empty string, and everyDefinitionIsComplete() treats both as a fault.
QString valueOf(const QString& definition)
{
    const qsizetype at = definition.indexOf(ValueSeparator);
    return at < 0 ? QString() : definition.mid(at + 1);
}

} // namespace

// Both modules are read and parsed once, and the tests then work on the parsed lists. A test's
// data rows carry the bundle in their tag, so its body starts with useBundle(); until that call
// names() and definitions() have no bundle to read from. Most tests gather their faults in a list
// and fail once at the end, so that one run names all the offending items.
class BundledDataTest : public QObject {
    Q_OBJECT

private:
    // The two empty members of each entry are filled in place later. bundle_ points into this
    // list, so the list must not grow or be replaced while a test runs.
    QList<Bundle> bundles_{{u"win32api.bas"_s, u"Win32API"_s, u"Win32 API"_s, {}, {}},
                           {u"win64api.bas"_s, u"Win64API"_s, u"Win64 API"_s, {}, {}}};
    // Null until useBundle() has found a match; names(), definitions() and declareText() follow it
    // without a test.
    const Bundle* bundle_ = nullptr;

    // Runs parallel to definitions(): the same index in both lists means the same item. The loops
    // below rely on it, and countsReachTheMinimum() compares the lengths.
    const QStringList& names(int category) const { return bundle_->items.Names[size_t(category)]; }
    const QStringList& definitions(int category) const
    {
        return bundle_->items.Definitions[size_t(category)];
    }

    // Picks the bundle of the current data row.
    void useBundle()
    {
        // The tag "Win32 API/SendMessage" gives "Win32 API"; a tag without a slash is taken whole,
        // so plain bundle rows work too.
        const QString file = QString::fromLatin1(QTest::currentDataTag()).section(u'/', 0, 0);
        // Cleared first, so that a tag matching no bundle fails here instead of going on with the
        // bundle of the row before.
        bundle_ = nullptr;
        for (const Bundle& b : bundles_)
            if (b.database == file)
                bundle_ = &b;
        QVERIFY(bundle_);
    }

    // Qt Test accepts a row only after a column has been added, hence the dummy column. The tests
    // that use these rows read nothing but the tag.
    static void bundleRows()
    {
        QTest::addColumn<int>("unused");
        QTest::newRow("Win32 API") << 0;
        QTest::newRow("Win64 API") << 0;
    }

    // The name must match in letter case too. An unknown name gives an empty text, which then
    // shows up as a plain mismatch in declaresReadAsWritten().
    QString declareText(const QString& name) const
    {
        const qsizetype i = names(Declares).indexOf(name);
        return i < 0 ? QString() : DeclarationText(Declares, name, definitions(Declares).at(i));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The reference is not const because the entries are completed in place.
        for (Bundle& b : bundles_) {
            QFile file(DataDir + b.file);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            b.bytes = file.readAll();
            // Latin-1 turns each byte into exactly one character, so the parser sees the file
            // unchanged whatever it holds; whether it is pure ASCII is tested separately on the
            // raw bytes.
            b.items = ParseSourceText(QString::fromLatin1(b.bytes));
        }
    }

    void fileIsAsciiWithCrLfLines_data() { bundleRows(); }
    void fileIsAsciiWithCrLfLines()
    {
        useBundle();
        const QByteArray& bytes = bundle_->bytes;
        // char may be signed, and a byte from 128 up would then compare as negative; the cast
        // makes the comparison hold on every platform.
        const auto nonAscii = std::find_if(bytes.cbegin(), bytes.cend(),
                                           [](char c) { return static_cast<unsigned char>(c) >= 128; });
        QVERIFY2(nonAscii == bytes.cend(),
                 qPrintable(u"non-ASCII byte at offset %1"_s.arg(nonAscii - bytes.cbegin())));
        // Looks at the byte before each LF. The test for at > 0 comes first because an LF at
        // offset 0 has no byte before it.
        for (qsizetype at = bytes.indexOf('\n'); at >= 0; at = bytes.indexOf('\n', at + 1))
            QVERIFY2(at > 0 && bytes.at(at - 1) == '\r', qPrintable(u"bare LF at offset %1"_s.arg(at)));
        // The attribute must be the very first bytes, so a byte order mark or a leading blank line
        // fails as well.
        QVERIFY(bytes.startsWith("Attribute VB_Name = \"" + bundle_->module.toLatin1() + "\"\r\n"));
        QVERIFY(bytes.contains("\r\nOption Explicit\r\n"));
    }

    void countsReachTheMinimum_data() { bundleRows(); }
    void countsReachTheMinimum()
    {
        useBundle();
        // Lower bounds, not exact counts: the module may gain or lose some items, but losing a
        // large part of them fails. The message gives the number actually found.
        QVERIFY2(names(Constants).size() >= 20000, qPrintable(QString::number(names(Constants).size())));
        QVERIFY2(names(Declares).size() >= 4000, qPrintable(QString::number(names(Declares).size())));
        QVERIFY2(names(Types).size() >= 400, qPrintable(QString::number(names(Types).size())));
        // Later tests take a position from the names and use it in the definitions, so the two
        // lists must be equally long in every category.
        for (int category = 0; category < CategoryCount; ++category)
            QCOMPARE(definitions(category).size(), names(category).size());
    }

    // The common DLLs each declare a good part of what they export.
    void commonLibrariesAreCovered_data() { bundleRows(); }
    void commonLibrariesAreCovered()
    {
        useBundle();
        QMap<QString, int> perLibrary;
        // After the marker a definition reads "user32" Alias "SendMessageA" (..., with the quotes.
        // Split at the quotes, field 0 is the empty text before the first one and field 1 is
        // user32, the library.
        for (const QString& definition : definitions(Declares))
            ++perLibrary[definition.mid(1).section(u'"', 1, 1)];
        // Spelt as the Declares spell them, in lower case. The printer library keeps its
        // extension, the others stand without one.
        const QStringList common{u"kernel32"_s, u"user32"_s,   u"gdi32"_s,   u"advapi32"_s,     u"shell32"_s,
                                 u"comdlg32"_s, u"comctl32"_s, u"winmm"_s,   u"ole32"_s,        u"oleaut32"_s,
                                 u"version"_s,  u"ws2_32"_s,   u"wininet"_s, u"winspool.drv"_s, u"shlwapi"_s};
        // value() gives 0 for a library that was never counted, so an absent library fails in the
        // same way as a thin one.
        for (const QString& library : common)
            QVERIFY2(perLibrary.value(library) >= 5, qPrintable(library));
    }

    // Declares as Basic programmers write them: Sub or Function, library, alias, the
    // parameters with ByVal where the value itself is passed.
    void declaresReadAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // This row and the next show the difference between the modules: hWnd, wParam and the
        // result are Long here and LongPtr there, while Msg stays Long in both.
        QTest::newRow("Win32 API/SendMessage") << u"SendMessage"_s
                                               << u"Declare Function SendMessage Lib \"user32\" Alias "
                                                  u"\"SendMessageA\" (ByVal hWnd As Long, ByVal Msg "
                                                  u"As Long, ByVal wParam As Long, lParam As Any) As Long"_s;
        QTest::newRow("Win64 API/SendMessage")
            << u"SendMessage"_s
            << u"Declare Function SendMessage Lib \"user32\" Alias \"SendMessageA\" (ByVal hWnd As LongPtr, "
               u"ByVal "
               u"Msg As Long, ByVal wParam As LongPtr, lParam As Any) As LongPtr"_s;
        QTest::newRow("Win32 API/GetWindowText") << u"GetWindowText"_s
                                                 << u"Declare Function GetWindowText Lib \"user32\" Alias "
                                                    u"\"GetWindowTextA\" (ByVal hWnd As Long, ByVal "
                                                    u"lpString As String, ByVal nMaxCount As Long) As Long"_s;
        // No Alias, because the declared name is already the exported one, and no result type,
        // because it is a Sub.
        QTest::newRow("Win32 API/Sleep")
            << u"Sleep"_s << u"Declare Sub Sleep Lib \"kernel32\" (ByVal dwMilliseconds As Long)"_s;
        QTest::newRow("Win64 API/GetWindowLongPtr") << u"GetWindowLongPtr"_s
                                                    << u"Declare Function GetWindowLongPtr Lib \"user32\" "
                                                       u"Alias \"GetWindowLongPtrA\" (ByVal hWnd As LongPtr, "
                                                       u"ByVal nIndex As Long) As LongPtr"_s;
        QTest::newRow("Win32 API/OpenPrinter")
            << u"OpenPrinter"_s
            << u"Declare Function OpenPrinter Lib \"winspool.drv\" Alias \"OpenPrinterA\" (ByVal "
               u"pPrinterName As "
               u"String, phPrinter As Long, pDefault As PRINTER_DEFAULTS) As Long"_s;
        // The declared name and the exported name are unrelated here, so the alias must survive.
        // The two As Any parameters have no ByVal and so pass addresses, while the length is
        // passed as a value.
        QTest::newRow("Win32 API/CopyMemory") << u"CopyMemory"_s
                                              << u"Declare Sub CopyMemory Lib \"kernel32\" Alias "
                                                 u"\"RtlMoveMemory\" (Destination As Any, Source As "
                                                 u"Any, ByVal Length As Long)"_s;
        // The handle widens to LongPtr and the 64-bit size is a LongLong passed by reference, but
        // the result remains Long: pointer-sized and plain integers must be kept apart.
        QTest::newRow("Win64 API/GetFileSizeEx") << u"GetFileSizeEx"_s
                                                 << u"Declare Function GetFileSizeEx Lib \"kernel32\" (ByVal "
                                                    u"hFile As LongPtr, lpFileSize As LongLong) "
                                                    u"As Long"_s;
    }
    void declaresReadAsWritten()
    {
        useBundle();
        QFETCH(QString, name);
        QFETCH(QString, text);
        QCOMPARE(declareText(name), text);
    }

    // The 64-bit module is written for VBA 7: every Declare carries PtrSafe, which the
    // importer drops; the 32-bit one has none.
    void ptrSafeOnlyInTheWin64Module_data() { bundleRows(); }
    void ptrSafeOnlyInTheWin64Module()
    {
        useBundle();
        const bool win64 = bundle_->module == u"Win64API";
        // Counted in the raw bytes, independently of the parser. The text is also the start of a
        // PtrSafe line, so this is the total of both forms. The leading line break ties the match
        // to the start of a line.
        const qsizetype declares = bundle_->bytes.count("\r\nPublic Declare ");
        QCOMPARE(bundle_->bytes.count("\r\nPublic Declare PtrSafe "), win64 ? declares : 0);
        // Ties the raw count to the parsed one, so a Declare that the parser skips or reads twice
        // is noticed.
        QCOMPARE(declares, names(Declares).size());
    }

    // Every statement of the module is one item: no line is lost to the parser.
    void everyStatementIsAnItem_data() { bundleRows(); }
    void everyStatementIsAnItem()
    {
        useBundle();
        // The equality also means one constant to a statement: a line declaring two would give two
        // items for one match.
        QCOMPARE(bundle_->bytes.count("\r\nPublic Const "), names(Constants).size());
        QCOMPARE(bundle_->bytes.count("\r\nPublic Type "), names(Types).size());
    }

    // The store finds names without regard to letter case, so two names that differ
    // only in case would lose one of them in the merge.
    void noNameTwiceInACategory_data()
    {
        QTest::addColumn<int>("category");
        for (const char* bundle : {"Win32 API", "Win64 API"}) {
            // The tag starts with the bundle name for useBundle(), and the category travels in the
            // column. Two bundles with three categories make six rows.
            QTest::addRow("%s/constants", bundle) << int(Constants);
            QTest::addRow("%s/declares", bundle) << int(Declares);
            QTest::addRow("%s/types", bundle) << int(Types);
        }
    }
    void noNameTwiceInACategory()
    {
        useBundle();
        QFETCH(int, category);
        QSet<QString> seen;
        QStringList twice;
        for (const QString& name : names(category)) {
            QVERIFY(!name.isEmpty());
            // The first spelling is kept silently and each later one is reported as written: Foo,
            // FOO, foo would list FOO and foo.
            if (seen.contains(name.toLower()))
                twice.append(name);
            seen.insert(name.toLower());
        }
        QVERIFY2(twice.isEmpty(), qPrintable(twice.join(u", "_s)));
    }

    void everyDefinitionIsComplete_data() { bundleRows(); }
    void everyDefinitionIsComplete()
    {
        useBundle();
        QStringList faults;
        for (qsizetype i = 0; i < names(Constants).size(); ++i) {
            const QString& definition = definitions(Constants).at(i);
            if (!definition.contains(ValueSeparator) || valueOf(definition).trimmed().isEmpty())
                faults.append(u"Const "_s + names(Constants).at(i));
        }
        // What must follow the marker: a quoted library in lower case, perhaps an Alias, and the
        // opening bracket. "kernel32" ( passes, while "Kernel32" ( fails on its capital. The
        // pattern is not tied to the end, so it says nothing about the parameters.
        static const QRegularExpression libraryAndList(
            u"^\"[a-z0-9_.\\-]+\" (Alias \"[A-Za-z0-9_]+\" )?\\("_s);
        for (qsizetype i = 0; i < names(Declares).size(); ++i) {
            const QString& definition = definitions(Declares).at(i);
            const QString rest = definition.mid(1);
            const bool marked = definition.startsWith(FunctionMarker) || definition.startsWith(SubMarker);
            // a function returns a value; a wide ("W") entry point would garble Basic strings
            const bool returns =
                definition.startsWith(FunctionMarker) == collapseSpaces(rest).contains(u") As "_s);
            // returns compares two truths: a Function must have a result after the closing bracket
            // and a Sub must not, so a mismatch either way is a fault. Spaces were collapsed
            // before, so a result set off by several spaces still counts.
            if (!marked || !libraryAndList.match(rest).hasMatch() || !returns || rest.contains(u"W\" ("_s))
                faults.append(u"Declare "_s + names(Declares).at(i));
        }
        for (qsizetype i = 0; i < names(Types).size(); ++i) {
            const QString& definition = definitions(Types).at(i);
            // an unclosed block leaves the definition empty; a closing line that is not
            // plain "End Type" lets the block swallow the statements after it
            bool swallowed = false;
            for (const QString& member : definition.section(HeaderSeparator, 1).split(MemberSeparator)) {
                static const QSet<QString> statements{u"end"_s,     u"type"_s,  u"public"_s,
                                                      u"private"_s, u"const"_s, u"declare"_s};
                // Tests the first word of each member: "hwnd As Long" gives hwnd and passes,
                // "Public Const X" gives public and marks the block. Once set, the flag stays set
                // for the remaining members.
                swallowed = swallowed || statements.contains(member.section(u' ', 0, 0).toLower());
            }
            if (!definition.contains(HeaderSeparator) || definition.section(HeaderSeparator, 1).isEmpty() ||
                swallowed)
                faults.append(u"Type "_s + names(Types).at(i));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u", "_s)));
    }

    void declaresNeedOnlyPresentTypes_data() { bundleRows(); }
    void declaresNeedOnlyPresentTypes()
    {
        useBundle();
        const QSet<QString> types = lowerCased(names(Types));
        QStringList missing;
        // Counted so that the test cannot pass merely because the resolver found nothing to look
        // up.
        int references = 0;
        for (qsizetype i = 0; i < names(Declares).size(); ++i) {
            for (const QString& type : neededBy(Declares, definitions(Declares).at(i)).types) {
                ++references;
                if (!types.contains(type.toLower()))
                    missing.append(names(Declares).at(i) + u" needs "_s + type);
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", "_s)));
        QVERIFY(references > 0);
    }

    void typesNeedOnlyPresentTypesAndConstants_data() { bundleRows(); }
    void typesNeedOnlyPresentTypesAndConstants()
    {
        useBundle();
        const QSet<QString> types = lowerCased(names(Types));
        const QSet<QString> constants = lowerCased(names(Constants));
        QStringList missing;
        int constantReferences = 0;
        int typeReferences = 0;
        for (qsizetype i = 0; i < names(Types).size(); ++i) {
            // Joins the types listed when the item is shown with those behind "To" bounds, so both
            // kinds go through the same lookup.
            Needs needs = neededBy(Types, definitions(Types).at(i));
            needs.types += typesAfterBounds(definitions(Types).at(i));
            for (const QString& type : needs.types) {
                ++typeReferences;
                if (!types.contains(type.toLower()))
                    missing.append(names(Types).at(i) + u" needs the type "_s + type);
            }
            for (const QString& constant : needs.constants) {
                ++constantReferences;
                // An empty name is reported too, since it means that a bound was recognised as a
                // constant but its name was lost.
                if (constant.isEmpty() || !constants.contains(constant.toLower()))
                    missing.append(names(Types).at(i) + u" needs the constant "_s + constant);
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", "_s)));
        // Separate counters, because plenty of type references would otherwise hide that no
        // constant was ever resolved.
        QVERIFY(typeReferences > 0);
        QVERIFY(constantReferences > 0);
    }

    void constantValuesNeedOnlyPresentConstants_data() { bundleRows(); }
    void constantValuesNeedOnlyPresentConstants()
    {
        useBundle();
        const QSet<QString> constants = lowerCased(names(Constants));
        QStringList missing;
        for (qsizetype i = 0; i < names(Constants).size(); ++i) {
            // Only the constants are looked at, that is, the names a value such as A Or B refers
            // to.
            for (const QString& name : neededBy(Constants, definitions(Constants).at(i)).constants) {
                if (!constants.contains(name.toLower()))
                    missing.append(names(Constants).at(i) + u" needs "_s + name);
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", "_s)));
    }

    // The build makes the bundled database with the command-line importer; every parsed
    // item must arrive in it.
    void importKeepsEveryItem_data() { bundleRows(); }
    void importKeepsEveryItem()
    {
        useBundle();
        ScratchDir scratch;
        const QString database = scratch.file(bundle_->database + u".api"_s);
        // Runs the built program as a separate process. The code page given to it makes no
        // difference to the result, as the module is ASCII and windows-1250 agrees with Latin-1
        // there; the counts can thus be compared with those from initTestCase().
        QProcess import;
        import.start(QStringLiteral(QUILLORY_CLI),
                     {u"import"_s, database, DataDir + bundle_->file, u"--name"_s, bundle_->database,
                      u"--codepage"_s, u"windows-1250"_s, u"--json"_s});
        // False when the program did not start or took longer than a minute. It must come before
        // the exit code and the output are read.
        QVERIFY(import.waitForFinished(60000));
        QVERIFY2(import.exitCode() == 0, import.readAllStandardError().constData());
        const QJsonObject counts = QJsonDocument::fromJson(import.readAllStandardOutput()).object();
        // The default of -1 can never equal a list length, so output that is not JSON or lacks the
        // key fails here.
        QCOMPARE(counts.value(u"constants"_s).toInt(-1), int(names(Constants).size()));
        QCOMPARE(counts.value(u"declares"_s).toInt(-1), int(names(Declares).size()));
        QCOMPARE(counts.value(u"types"_s).toInt(-1), int(names(Types).size()));

        // The import only reported its counts; a second process now reads the file back, which
        // shows that the items were really stored.
        QProcess dump;
        dump.start(QStringLiteral(QUILLORY_CLI), {u"dump"_s, database, u"--json"_s});
        QVERIFY(dump.waitForFinished(60000));
        QCOMPARE(dump.exitCode(), 0);
        const QJsonObject stored = QJsonDocument::fromJson(dump.readAllStandardOutput()).object();
        QCOMPARE(stored.value(u"name"_s).toString(), bundle_->database);
        QCOMPARE(stored.value(u"types"_s).toArray().size(), names(Types).size());
    }
};

// The class is defined in a .cpp file, so the code moc generates for it is included below by hand;
// without it Qt would have no meta-object through which to find the test slots.
QUILLORY_TEST(BundledDataTest);
#include "BundledDataTest.moc"
