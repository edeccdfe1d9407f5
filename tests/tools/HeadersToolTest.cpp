// quillory-headers over a small header of our own and an import library made here: the
// Basic it writes must import whole and follow the mapping rules.
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"
#include "language/SourceParser.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

const QString FixtureDir = QStringLiteral(QUILLORY_FIXTURES "/headers");
// A 32-bit library, so the test that uses it generates a 32-bit module only.
const QString RealKernel32 = u"/usr/i686-w64-mingw32/lib/libkernel32.a"_s;

// Builds one ar member. The header is fixed-width text of 60 bytes: name 16, time 12, owner 6,
// group 6, mode 8, size 10 and a two-byte end mark. leftJustified pads but does not cut, so a name
// over 16 characters would shift every later field.
QByteArray archiveMember(const QByteArray& name, const QByteArray& data)
{
    QByteArray header = name.leftJustified(16, ' ') + QByteArray("0").leftJustified(12, ' ') +
                        QByteArray("0").leftJustified(6, ' ') + QByteArray("0").leftJustified(6, ' ') +
                        QByteArray("644").leftJustified(8, ' ') +
                        QByteArray::number(data.size()).leftJustified(10, ' ') + "`\n";
    // Members start at even offsets, so odd data gets one newline more. The size field does not
    // count it.
    return header + data + (data.size() % 2 ? "\n" : "");
}

// A member in the short import format: signature, machine, sizes, name type 3
// (undecorated), then the symbol and the DLL.
QByteArray shortImport(const QByteArray& symbol, const QByteArray& dll)
{
    // Both strings keep their terminating zero, as the reader finds the DLL name only by the end
    // of the symbol.
    const QByteArray names = symbol + '\0' + dll + '\0';
    // Fields not set below stay zero, among them the first one, which together with the 0xFFFF
    // after it marks the short format.
    QByteArray header(20, '\0');
    qToLittleEndian<quint16>(0xFFFF, header.data() + 2);
    qToLittleEndian<quint16>(0x14c, header.data() + 6);
    // Counts the strings with their zeros and not the header: _SampleCdecl with SAMPLE.dll gives
    // 12 + 1 + 10 + 1 = 24.
    qToLittleEndian<quint32>(quint32(names.size()), header.data() + 12);
    // The name type sits above the two bits of the import type, hence the shift; those two bits
    // stay 0, which means code.
    qToLittleEndian<quint16>(3 << 2, header.data() + 18);
    return header + names;
}

QByteArray importLibrary()
{
    // The number after @ is the bytes of arguments in a 32-bit call: SampleRead has four 4-byte
    // arguments and one of 8, so 24. _SampleCdecl is exported as well, so its absence from the
    // module cannot be put down to a missing export. The same library serves the 64-bit runs.
    const std::pair<const char*, const char*> exports[] = {
        {"_SampleGetShapeA@12", "SAMPLE.dll"}, {"_SampleGetShapeW@12", "SAMPLE.dll"},
        {"_SampleSleep@4", "SAMPLE.dll"},      {"_SampleSend@16", "SAMPLE.dll"},
        {"_SampleEnum@8", "SAMPLE.dll"},       {"_SampleRead@24", "SAMPLEIO.DRV"},
        {"_SampleFromPoint@8", "SAMPLE.dll"},  {"_SampleWideOnlyW@24", "SAMPLE.dll"},
        {"_SampleCdecl", "SAMPLE.dll"},        {"_SamplePacked@4", "SAMPLE.dll"},
        {"_SampleVariant@8", "SAMPLE.dll"},    {"_SampleOrigin@0", "SAMPLE.dll"}};
    QByteArray archive = "!<arch>\n";
    int n = 0;
    // The running number keeps member names distinct, and the slash ends the name within its
    // padded field.
    for (const auto& [symbol, dll] : exports)
        archive += archiveMember("s" + QByteArray::number(n++) + ".o/", shortImport(symbol, dll));
    return archive;
}

struct Generated {
    // Stays -1 when the tool does not start or does not finish in time, so checks for 0 fail in
    // that case too.
    int exitCode = -1;
    QString text; // CR LF kept
    QString errors;
};

// Runs the tool once in a scratch directory of its own, so no output of an earlier run can be read
// by mistake. The directory goes with the function, which is why the text is returned and not a
// path.
Generated generate(int bits, const QStringList& libs)
{
    ScratchDir dir;
    QStringList args{u"--bits"_s,   QString::number(bits), u"--include"_s, FixtureDir,
                     u"--header"_s, u"sample.h"_s,         u"--module"_s,  u"Sample"_s,
                     u"--out"_s,    dir.file(u"out.bas"_s)};
    for (const QString& lib : libs)
        args << u"--lib"_s << lib;
    QProcess tool;
    tool.start(QStringLiteral(QUILLORY_HEADERS_TOOL), args);
    Generated result;
    if (!tool.waitForFinished(120000))
        return result;
    result.exitCode = tool.exitCode();
    result.errors = QString::fromUtf8(tool.readAllStandardError());
    // Latin-1 turns each byte into one character and leaves line ends alone, so the tests can
    // check for CR LF.
    result.text = QString::fromLatin1(dir.read(u"out.bas"_s));
    return result;
}

} // namespace

class HeadersToolTest : public QObject {
    Q_OBJECT
    ScratchDir scratch;
    // Path of the import library inside scratch; it has to be a member beside it, as the file is
    // needed by all the tests.
    QString library;

private Q_SLOTS:
    // Qt Test calls this once before the first test function.
    void initTestCase() { library = scratch.write(u"libsample.a"_s, importLibrary()); }

    void writesTheRulesLines_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("line");
        // Adds a row for each width under one name, with the width in front to keep the row names
        // distinct.
        const auto both = [](const char* name, const QString& line32, const QString& line64) {
            QTest::addRow("32/%s", name) << 32 << line32;
            QTest::addRow("64/%s", name) << 64 << line64;
        };
        const auto same = [&](const char* name, const QString& line) { both(name, line, line); };
        both("ANSI form under the plain name, handle, struct pointer, string",
             u"Public Declare Function SampleGetShape Lib \"sample\" Alias \"SampleGetShapeA\" (ByVal hwnd "
             u"As Long, "
             u"lpShape As SAMPLESHAPE, ByVal lpszName As String) As Long"_s,
             u"Public Declare PtrSafe Function SampleGetShape Lib \"sample\" Alias \"SampleGetShapeA\" "
             u"(ByVal hwnd As "
             u"LongPtr, lpShape As SAMPLESHAPE, ByVal lpszName As String) As Long"_s);
        // Basic converts a String argument to ANSI on the way into a Declare, which a W function
        // could not read. The text therefore goes as an address, pointer-sized in each module.
        both("W form under its own name, its string by StrPtr",
             u"Public Declare Function SampleGetShapeW Lib \"sample\" (ByVal hwnd As Long, lpShape As Any, "
             u"ByVal lpszName As Long) As Long"_s,
             u"Public Declare PtrSafe Function SampleGetShapeW Lib \"sample\" (ByVal hwnd As LongPtr, "
             u"lpShape As "
             u"Any, ByVal lpszName As LongPtr) As Long"_s);
        both("void result is a Sub",
             u"Public Declare Sub SampleSleep Lib \"sample\" (ByVal dwMilliseconds As Long)"_s,
             u"Public Declare PtrSafe Sub SampleSleep Lib \"sample\" (ByVal dwMilliseconds As Long)"_s);
        // Msg is a plain 32-bit integer and remains Long in both modules; the handle, wParam,
        // lParam and the result grow with the pointer.
        both("pointer-sized integers",
             u"Public Declare Function SampleSend Lib \"sample\" (ByVal hWnd As Long, ByVal Msg As Long, "
             u"ByVal wParam "
             u"As Long, ByVal lParam As Long) As Long"_s,
             u"Public Declare PtrSafe Function SampleSend Lib \"sample\" (ByVal hWnd As LongPtr, ByVal Msg "
             u"As Long, "
             u"ByVal wParam As LongPtr, ByVal lParam As LongPtr) As LongPtr"_s);
        // AddressOf yields the address itself, so the callback goes ByVal; by reference the
        // function would get a pointer to that address.
        both(
            "callback is a value",
            u"Public Declare Function SampleEnum Lib \"sample\" (ByVal lpEnumFunc As Long, ByVal lParam As Long) As Long"_s,
            u"Public Declare PtrSafe Function SampleEnum Lib \"sample\" (ByVal lpEnumFunc As LongPtr, ByVal "
            u"lParam As "
            u"LongPtr) As Long"_s);
        // 32-bit Basic has no LongLong, so Currency stands in as its 8-byte type. It carries the
        // bits unchanged but shows the integer divided by 10000.
        both("other extension kept, void and integer pointers, 64-bit integers",
             u"Public Declare Function SampleRead Lib \"sampleio.drv\" (ByVal hFile As Long, lpBuffer As "
             u"Any, lpRead "
             u"As Long, ByVal llOffset As Currency, pBig As Currency) As Long"_s,
             u"Public Declare PtrSafe Function SampleRead Lib \"sampleio.drv\" (ByVal hFile As LongPtr, "
             u"lpBuffer As "
             u"Any, lpRead As Long, ByVal llOffset As LongLong, pBig As LongLong) As Long"_s);
        // A Declare cannot take a Type by value. In 32 bits the 8 bytes fill two stack slots, so
        // each member becomes a Long; in 64 bits they travel in one register, as a single
        // LongLong.
        both(
            "structure by value",
            u"Public Declare Function SampleFromPoint Lib \"sample\" (ByVal Point_x As Long, ByVal Point_y "
            u"As Long) "
            u"As Long"_s,
            u"Public Declare PtrSafe Function SampleFromPoint Lib \"sample\" (ByVal Point As LongLong) As LongPtr"_s);
        both("wide only: string pointer as a value, byte buffer, 16 bits, floating point",
             u"Public Declare Function SampleWideOnlyW Lib \"sample\" (ByVal lpszText As Long, pData As Any, "
             u"pWord As "
             u"Integer, ByVal dScale As Double, ByVal fScale As Single) As Long"_s,
             u"Public Declare PtrSafe Function SampleWideOnlyW Lib \"sample\" (ByVal lpszText As LongPtr, "
             u"pData As "
             u"Any, pWord As Integer, ByVal dScale As Double, ByVal fScale As Single) As Long"_s);
        // Without the trailing & Basic would read &H8000 as an Integer, which is -32768 and not
        // 32768.
        same("hexadecimal kept, with the & that keeps the value",
             u"Public Const SAMPLE_BASE As Long = &H8000&"_s);
        same("expression evaluated, hexadecimal through its constant",
             u"Public Const SAMPLE_NEXT As Long = &H8001&"_s);
        same("decimal", u"Public Const SAMPLE_DECIMAL As Long = 40000"_s);
        // Eight hexadecimal digits already make a Long literal, here -1, so no suffix is needed.
        same("all bits", u"Public Const SAMPLE_MASK As Long = &HFFFFFFFF"_s);
        same("negative", u"Public Const SAMPLE_NEGATIVE As Long = -2"_s);
        same("enumerator in hexadecimal", u"Public Const SAMPLE_KIND_FLAG As Long = &H10"_s);
        // Follows &H10, which is 16. Only the enumerator written in hexadecimal keeps that
        // notation.
        same("enumerator after it", u"Public Const SAMPLE_KIND_NEXT As Long = 17"_s);
        both("pointer constant", u"Public Const SAMPLE_HANDLE As Long = -1"_s,
             u"Public Const SAMPLE_HANDLE As LongPtr = -1"_s);
        // The value is 2 to the power 32, one more than 32 bits can hold, and ^ marks a LongLong
        // literal. The 32-bit module has no such line, which leavesOut checks.
        QTest::addRow("64/64 bits") << 64 << u"Public Const SAMPLE_WIDE As LongLong = &H100000000^"_s;
        same("array of structures", u"    corners(0 To 3) As SAMPLEPOINT"_s);
        same("character array by its constant", u"    szName As String * SAMPLE_NAME_LEN"_s);
        same("wide character array", u"    szWide(0 To 7) As Integer"_s);
        // Three Longs make 12 bytes aligned to 4. An array of 12 Bytes would have the size but not
        // the alignment, and could shift the members around it.
        same("union as units of its size and alignment",
             u"    value(0 To 2) As Long 'union of number, bytes"_s);
        both("union of a 64-bit integer", u"    big As Currency"_s, u"    big As LongLong"_s);
        same("string pointer member", u"    pszLabel As String"_s);
        // Basic has no bit fields: one Long holds the whole unit, and the remark names the fields
        // that a caller has to mask out of it.
        same("bit fields share their unit", u"    fVisible As Long 'bits: fVisible, fFilled"_s);
        same("keyword member renamed", u"    Type_ As Long"_s);
        both("handle member", u"    hwnd As Long"_s, u"    hwnd As LongPtr"_s);
        both(
            "Basic's own Variant, a reserved pointer ByVal",
            u"Public Declare Sub SampleVariant Lib \"sample\" (pvarg As Variant, ByVal lpReserved As Long)"_s,
            u"Public Declare PtrSafe Sub SampleVariant Lib \"sample\" (pvarg As Variant, ByVal lpReserved As "
            u"LongPtr)"_s);
        both("a small structure comes back as a number",
             u"Public Declare Function SampleOrigin Lib \"sample\" () As Currency"_s,
             u"Public Declare PtrSafe Function SampleOrigin Lib \"sample\" () As LongLong"_s);
        same(
            "a packed structure says so",
            u"Public Type SAMPLEPACKED 'packed in C: members Basic would align are split into smaller units"_s);
        // Only for 32 bits: Basic aligns Currency to 4 bytes there while C puts the 8-byte member
        // at a multiple of 8, so four bytes fill the gap. A LongLong in the 64-bit module is
        // aligned to 8 by itself.
        QTest::addRow("32/padding where C aligns further") << 32 << u"    pad1(0 To 3) As Byte"_s;
        both("the 8-byte member after it", u"    llTime As Currency"_s, u"    llTime As LongLong"_s);
        // Basic would move a Long from byte 2 to byte 4. Two Integers need an alignment of only 2
        // and so stay in place.
        same(
            "an unaligned member in halves",
            u"    dwSize(0 To 1) As Integer 'Long in C at byte 2, unaligned: read as 2 Integers, low first"_s);
    }
    void writesTheRulesLines()
    {
        QFETCH(int, bits);
        QFETCH(QString, line);
        const Generated out = generate(bits, {library});
        QVERIFY2(out.exitCode == 0, qPrintable(out.errors));
        // Compares whole lines, so indentation and trailing remarks count, and a line that ends
        // without CR LF is not found.
        QVERIFY2(out.text.split(u"\r\n"_s).contains(line), qPrintable(out.text));
    }

    // What has no place in the module: a cdecl function, one no library exports, an alias
    // for the W form (it goes by its own name), a constant named as a keyword, texts, floating point, macros
    // with parameters, 64 bits in a 32-bit module.
    void leavesOut_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("word");
        // Some words are narrowed on purpose. The quotes around SampleGetShapeW match an Alias but
        // not the Declare of that name, which must exist; the spaces around TRUE keep it from
        // matching inside a longer word. "Sub Sleep" is absent only because the library here does
        // not export it.
        for (int bits : {32, 64})
            for (const char* word : {"SampleCdecl", "SampleNotExported", "\"SampleGetShapeW\"", " TRUE ",
                                     "SAMPLE_TEXT", "SAMPLE_FLOAT", "SampleFunctionMacro", "Sub Sleep"})
                QTest::addRow("%d/%s", bits, word) << bits << QString::fromLatin1(word);
        QTest::addRow("32/SAMPLE_WIDE") << 32 << u"SAMPLE_WIDE"_s;
    }
    void leavesOut()
    {
        QFETCH(int, bits);
        QFETCH(QString, word);
        const Generated out = generate(bits, {library});
        QCOMPARE(out.exitCode, 0);
        // Without this an empty module would pass every check for absence.
        QVERIFY(out.text.contains(u"SampleGetShape"_s));
        QVERIFY2(!out.text.contains(word), qPrintable(word));
    }

    // Every statement the tool writes is one item for the importer, and each Type a
    // Declare names is there.
    void everyLineImports_data()
    {
        QTest::addColumn<int>("bits");
        QTest::newRow("32") << 32;
        QTest::newRow("64") << 64;
    }
    void everyLineImports()
    {
        QFETCH(int, bits);
        const Generated out = generate(bits, {library});
        QCOMPARE(out.exitCode, 0);
        QVERIFY(out.text.startsWith(u"Attribute VB_Name = \"Sample\"\r\n"_s));
        const NewItems items = ParseSourceText(out.text);
        const QStringList lines = out.text.split(u"\r\n"_s);
        // Counts what the importer found against the lines that begin a statement; a statement it
        // failed to read, or split in two, makes the numbers differ.
        QCOMPARE(items.Names[Constants].size(), lines.filter(QRegularExpression(u"^Public Const "_s)).size());
        QCOMPARE(items.Names[Declares].size(),
                 lines.filter(QRegularExpression(u"^Public Declare "_s)).size());
        QCOMPARE(items.Names[Types].size(), lines.filter(QRegularExpression(u"^Public Type "_s)).size());
        // The library has twelve exports, and all but the cdecl one become a Declare.
        QCOMPARE(items.Names[Declares].size(), 11);
        QCOMPARE(items.Names[Types],
                 (QStringList{u"SAMPLEPACKED"_s, u"SAMPLEPOINT"_s, u"SAMPLEQUOTA"_s, u"SAMPLESHAPE"_s}));
        for (const QString& definition : items.Definitions[Types])
            QVERIFY(!definition.endsWith(QChar(12)));
    }

    // dlltool's import libraries name the DLL in a tail object that each member reaches
    // through its head object.
    void readsARealImportLibrary()
    {
        if (!QFile::exists(RealKernel32))
            QSKIP("mingw-w64-i686-dev is not installed");
        // The sample library stays in the list so that its functions are still found; kernel32
        // adds Sleep, which leavesOut shows to be missing without it.
        const Generated out = generate(32, {library, RealKernel32});
        QCOMPARE(out.exitCode, 0);
        // The line ends on both sides make this a match of the whole line.
        QVERIFY2(out.text.contains(
                     u"\r\nPublic Declare Sub Sleep Lib \"kernel32\" (ByVal dwMilliseconds As Long)\r\n"_s),
                 qPrintable(out.text));
    }

    void refusesBadUsage()
    {
        QProcess tool;
        tool.start(QStringLiteral(QUILLORY_HEADERS_TOOL), {u"--bits"_s, u"16"_s});
        QVERIFY(tool.waitForFinished(60000));
        // Bad usage has its own exit code, so it cannot be mistaken for success.
        QCOMPARE(tool.exitCode(), 2);
        QVERIFY(tool.readAllStandardError().contains("usage"));
    }
};

QUILLORY_TEST(HeadersToolTest);
#include "HeadersToolTest.moc"
