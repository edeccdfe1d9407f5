// The generator's Declare rules called directly: the A/W pairing, parameter names, the
// parameter list of an added Declare, pointers passed otherwise than their type says.
#include "common/TestRegistry.h"

#include "Constants.h"
#include "Declares.h"
#include "Text.h"

#include <QTest>

using namespace headers;
using namespace Qt::StringLiterals;

namespace {

// One small C unit for the rules that need libclang's view of a function.
struct Unit {
    // The two zeros keep declarations from precompiled headers in and stop libclang from printing
    // diagnostics itself. The index is made before the constructor body runs, because ParseUnit
    // needs it.
    CXIndex index = clang_createIndex(0, 0);
    // Stays null if parsing fails, which the destructor and the test's first check both rely on.
    CXTranslationUnit unit = nullptr;
    Unit(const std::string& source, int bits)
    {
        ParseSetup setup;
        setup.bits = bits;
        // The target sets the pointer width, while long stays 32 bits on both, as Windows has it.
        // Any value of bits other than 64 selects the 32-bit target.
        setup.args = {"-x", "c", "-target", bits == 64 ? "x86_64-w64-mingw32" : "i686-w64-mingw32",
                      "-nostdlibinc"};
        unit = ParseUnit(index, setup, source);
    }
    // Releases in reverse order of creation: a translation unit belongs to its index and must go
    // first. The struct owns both handles, so keep it as one local rather than copying it.
    ~Unit()
    {
        if (unit)
            clang_disposeTranslationUnit(unit);
        clang_disposeIndex(index);
    }
    // Returns a null cursor when no function has the name. With several declarations of one name
    // the last one wins, as the visit does not stop at a match. The cursor is usable only while
    // this Unit lives.
    CXCursor function(const std::string& name) const
    {
        struct Search {
            std::string name;
            CXCursor found = clang_getNullCursor();
        } search{name};
        // libclang takes a plain function pointer, so the lambda can capture nothing; the wanted
        // name and the result travel through the client data pointer.
        clang_visitChildren(
            clang_getTranslationUnitCursor(unit),
            [](CXCursor cursor, CXCursor, CXClientData data) {
                auto* s = static_cast<Search*>(data);
                if (clang_getCursorKind(cursor) == CXCursor_FunctionDecl &&
                    TakeString(clang_getCursorSpelling(cursor)) == s->name)
                    s->found = cursor;
                // Continue moves on to the next sibling without descending, so only top-level
                // declarations are compared.
                return CXChildVisit_Continue;
            },
            &search);
        return search.found;
    }
};

// Puts the parameters into a throwaway Declare and cuts the printed line at its first parenthesis.
// Neither "F" nor "x" holds one, so that is where the list opens. The last field is empty and
// nothing follows the closing parenthesis, so expected texts end there.
QString parametersText(const std::vector<BasicParameter>& parameters)
{
    BasicDeclare d{"F", "x", "", parameters, ""};
    const std::string line = DeclareLine(d, false);
    return QString::fromStdString(line.substr(line.find('(')));
}

} // namespace

// Lets the enum travel through the test table's QVariant cells. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(TwinForm)

class HeadersRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void twinForms_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("macros");
        QTest::addColumn<QStringList>("functions");
        QTest::addColumn<TwinForm>("form");
        // Both forms exist as functions; rows that use this list vary only the macro, the name or
        // an extra function.
        const QStringList pair{u"GetTextA"_s, u"GetTextW"_s};
        // GetTextA without its last letter is GetText, which is a macro and not a function, and
        // GetTextW exists too: all the conditions for a pair hold.
        QTest::newRow("ANSI form of a macro pair")
            << u"GetTextA"_s << QStringList{u"GetText"_s} << pair << TwinForm::Ansi;
        QTest::newRow("wide form of a macro pair")
            << u"GetTextW"_s << QStringList{u"GetText"_s} << pair << TwinForm::Wide;
        QTest::newRow("no macro of the plain name")
            << u"GetTextA"_s << QStringList{} << pair << TwinForm::None;
        // Here GetText is itself a function, so the plain name is taken and the A form must not
        // claim it.
        QTest::newRow("the plain name is a function too")
            << u"GetTextA"_s << QStringList{u"GetText"_s} << (pair + QStringList{u"GetText"_s})
            << TwinForm::None;
        // The macro is there but GetTextA is not, so there is no pair and the W form counts as an
        // ordinary name.
        QTest::newRow("wide only") << u"GetTextW"_s << QStringList{u"GetText"_s} << QStringList{u"GetTextW"_s}
                                   << TwinForm::None;
        QTest::newRow("other last letter")
            << u"GetTextX"_s << QStringList{u"GetText"_s} << pair << TwinForm::None;
    }
    void twinForms()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, macros);
        QFETCH(QStringList, functions);
        QFETCH(TwinForm, form);
        std::set<std::string> m, f;
        for (const QString& s : macros)
            m.insert(s.toStdString());
        for (const QString& s : functions)
            f.insert(s.toStdString());
        QCOMPARE(TwinFormOf(name.toStdString(), m, f), form);
    }

    void parameterNames_data()
    {
        QTest::addColumn<QStringList>("spelled");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QStringList>("names");
        // Only leading underscores go, since a Basic name cannot begin with one; the trailing one
        // of _In_ stays.
        QTest::newRow("leading underscores")
            << QStringList{u"__hWnd"_s, u"_In_"_s} << QStringList{u"HWND"_s, u"int"_s}
            << QStringList{u"hWnd"_s, u"In_"_s};
        // The keyword check ignores letter case: "string" gets its underscore although Basic
        // writes String.
        QTest::newRow("keyword") << QStringList{u"Type"_s, u"string"_s} << QStringList{u"int"_s, u"int"_s}
                                 << QStringList{u"Type_"_s, u"string_"_s};
        // Basic does not tell value from Value, so later ones get a number. Each keeps its own
        // spelling: the second becomes Value2, the third VALUE3.
        QTest::newRow("same name, letter case ignored")
            << QStringList{u"value"_s, u"Value"_s, u"VALUE"_s} << QStringList{u"int"_s, u"int"_s, u"int"_s}
            << QStringList{u"value"_s, u"Value2"_s, u"VALUE3"_s};
        // Names made from types pass through the same check for duplicates: the first DWORD gives
        // dw, the second dw2. The array WCHAR[32] is named as a pointer, which is what an array
        // parameter is in C.
        QTest::newRow("unnamed: from the type")
            << QStringList{u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}
            << QStringList{u"HWND"_s,
                           u"LPSECURITY_ATTRIBUTES"_s,
                           u"DWORD"_s,
                           u"void *"_s,
                           u"const struct tagRECT *"_s,
                           u"HKEY"_s,
                           u"DWORD"_s,
                           u"LPCSTR"_s,
                           u"WCHAR[32]"_s}
            << QStringList{u"hWnd"_s, u"lpsa"_s, u"dw"_s,   u"pv"_s,  u"pRect"_s,
                           u"hKey"_s, u"dw2"_s,  u"lpsz"_s, u"pWch"_s};
    }
    void parameterNames()
    {
        QFETCH(QStringList, spelled);
        QFETCH(QStringList, types);
        QFETCH(QStringList, names);
        // Shared by all parameters of one row, and new for each row. A set made inside the loop
        // would never see a duplicate, and the numbering would be lost.
        std::set<std::string> used;
        QStringList got;
        for (int i = 0; i < spelled.size(); ++i)
            got << QString::fromStdString(
                ParameterName(spelled[i].toStdString(), types[i].toStdString(), used));
        QCOMPARE(got, names);
    }

    void parameterListOfAnAddedDeclare()
    {
        const std::vector<BasicParameter> p =
            ParseParameterList("Destination As Any, ByVal Length As LongPtr, ByVal Fill As Byte");
        QCOMPARE(p.size(), size_t(3));
        QCOMPARE(parametersText(p), u"(Destination As Any, ByVal Length As LongPtr, ByVal Fill As Byte)"_s);
        // An empty list must give no parameters at all, not one without a name.
        QVERIFY(ParseParameterList("").empty());
    }

    void constantsNamedAsDeclaresGo()
    {
        std::vector<BasicConstant> constants{{"ABORTDOC", {"Long", "2"}}, {"SETABORTPROC", {"Long", "9"}}};
        // The constant ABORTDOC goes although the given name is in lower case, because Basic would
        // see both as one name in the module. The vector is changed in place and the count of
        // dropped entries is returned.
        QCOMPARE(DropConstantsNamedAsDeclares(constants, {"abortdoc"}), size_t(1));
        QCOMPARE(constants.size(), size_t(1));
        QCOMPARE(QString::fromStdString(constants.front().name), u"SETABORTPROC"_s);
    }

    // The pointer-value rule: what the caller holds as a value goes ByVal, its own
    // variables and buffers by reference.
    void pointerParameters_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("parameters");
        for (int bits : {32, 64}) {
            // The type that holds a pointer's value: Basic's LongPtr in the 64-bit module, a plain
            // Long in the 32-bit one. It replaces %1 in the rows below.
            const QString value = bits == 64 ? u"LongPtr"_s : u"Long"_s;
            // Two pointers with different fates: lpReserved goes ByVal so that a caller can pass 0
            // as a null pointer, while lpData points to a number and stays a reference.
            QTest::addRow("%d/reserved pointer", bits)
                << bits << u"Reserved"_s << u"(ByVal lpReserved As %1, lpData As Long)"_s.arg(value);
            // wParam and lParam are both pointer-sized integers in C, yet only lParam becomes As
            // Any, so that a caller can hand over a structure or a string there.
            QTest::addRow("%d/message argument as any", bits)
                << bits << u"SendMessageA"_s
                << u"(ByVal hWnd As %1, ByVal Msg As Long, ByVal wParam As %1, lParam As Any)"_s.arg(value);
            // SHBrowseForFolderA returns an LPITEMIDLIST, so callers hold such a pointer as a
            // value. The parameter's type adds const, which must not hide that it is the same
            // structure.
            QTest::addRow("%d/pidl that a function returns, const or not", bits)
                << bits << u"SHGetPathFromIDListA"_s
                << u"(ByVal pidl As %1, ByVal pszPath As String)"_s.arg(value);
            // By reference, the function would receive the address of the caller's variable
            // instead of the address to free.
            QTest::addRow("%d/freed memory", bits)
                << bits << u"CoTaskMemFree"_s << u"(ByVal pv As %1)"_s.arg(value);
            QTest::addRow("%d/memory of the process by its address", bits)
                << bits << u"VirtualFree"_s
                << u"(ByVal lpAddress As %1, ByVal dwFreeType As Long)"_s.arg(value);
            QTest::addRow("%d/opaque handle typedef, byte buffer", bits)
                << bits << u"BCryptDecrypt"_s << u"(ByVal hKey As %1, pbInput As Any)"_s.arg(value);
            // The unit never defines struct OPAQUE, so no Type could be written for it and only
            // the pointer's value can be passed.
            QTest::addRow("%d/pointer to an incomplete structure", bits)
                << bits << u"UseOpaque"_s << u"(ByVal p As %1)"_s.arg(value);
            QTest::addRow("%d/buffer and the caller's structure", bits)
                << bits << u"ReadInto"_s << u"(lpBuffer As Any, lprc As RECT)"_s;
            // PSID * is a place to write a pointer to, so the variable goes by reference and has
            // the pointer-sized type.
            QTest::addRow("%d/out-parameter, and its type as a value", bits)
                << bits << u"GetSid"_s << u"(ppSid As %1)"_s.arg(value);
            // GetSid writes a PSID through its parameter, which makes PSID a value the caller
            // holds; FreeSid then takes it ByVal.
            QTest::addRow("%d/a type an out-parameter writes", bits)
                << bits << u"FreeSid"_s << u"(ByVal pSid As %1)"_s.arg(value);
            // This function returns a PDWORD, which by the rule for returned pointers would turn
            // pcb into a value. Pointers to numbers are exempt, so pcb stays a Long by reference.
            QTest::addRow("%d/a pointer to a number stays a reference", bits)
                << bits << u"GetSidSubAuthority"_s << u"(ByVal pSid As %1, pcb As Long)"_s.arg(value);
            // GetQueuedCompletionStatus writes an LPOVERLAPPED, which alone would make the type a
            // value as with PSID. The exception keeps it the caller's own structure.
            QTest::addRow("%d/the caller's structure of the exception table", bits)
                << bits << u"ReadFile"_s << u"(lpOverlapped As OVERLAPPED)"_s;
        }
    }
    void pointerParameters()
    {
        QFETCH(int, bits);
        QFETCH(QString, function);
        QFETCH(QString, parameters);
        // One source serves every row, because the mapping of one function depends on what others
        // return or write. A function added here can therefore change the expected text of another
        // row. The __INTPTR_TYPE__ macros are built into clang, so pointer-sized types follow the
        // target without any header.
        const Unit unit("typedef struct HWND__ *HWND; typedef unsigned long DWORD; typedef DWORD *PDWORD;"
                        "typedef unsigned int UINT; typedef __INTPTR_TYPE__ LONG_PTR;"
                        "typedef __UINTPTR_TYPE__ UINT_PTR; typedef UINT_PTR WPARAM; typedef LONG_PTR LPARAM;"
                        "int Reserved(void *lpReserved, DWORD *lpData);"
                        "LONG_PTR SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);"
                        "typedef struct _ITEMIDLIST { unsigned short cb; } ITEMIDLIST, *LPITEMIDLIST;"
                        "typedef const ITEMIDLIST *LPCITEMIDLIST;"
                        "LPITEMIDLIST SHBrowseForFolderA(void *lpbi);"
                        "int SHGetPathFromIDListA(LPCITEMIDLIST pidl, char *pszPath);"
                        "void CoTaskMemFree(void *pv);"
                        "int VirtualFree(void *lpAddress, DWORD dwFreeType);"
                        "typedef void *BCRYPT_KEY_HANDLE;"
                        "long BCryptDecrypt(BCRYPT_KEY_HANDLE hKey, unsigned char *pbInput);"
                        "struct OPAQUE; void UseOpaque(struct OPAQUE *p);"
                        "typedef struct _RECT { int left; } RECT, *LPRECT;"
                        "int ReadInto(void *lpBuffer, LPRECT lprc);"
                        "typedef void *PSID; int GetSid(PSID *ppSid); void *FreeSid(PSID pSid);"
                        "PDWORD GetSidSubAuthority(PSID pSid, PDWORD pcb);"
                        "typedef struct _OVERLAPPED { DWORD Internal; } OVERLAPPED, *LPOVERLAPPED;"
                        "int ReadFile(LPOVERLAPPED lpOverlapped);"
                        "int GetQueuedCompletionStatus(LPOVERLAPPED *lpOverlapped);",
                        bits);
        QVERIFY(unit.unit);
        // Takes the whole unit, since the FreeSid and SHGetPathFromIDListA rows cannot be decided
        // from their own declarations alone.
        const TypeMapping mapping(unit.unit, bits);
        const CXCursor f = unit.function(function.toStdString());
        // Tells a row whose function is absent from the source apart from one that fails in the
        // mapping.
        QVERIFY(!clang_Cursor_isNull(f));
        const auto mapped = DeclareParameters(f, function.toStdString(), mapping, bits);
        QVERIFY(mapped);
        QCOMPARE(parametersText(*mapped), parameters);
    }

    void apiSetsAreTheirDlls_data()
    {
        QTest::addColumn<QStringList>("dlls");
        QTest::addColumn<QString>("lib");
        // The real DLL wins over the API set, then loses its .dll and its capitals.
        QTest::newRow("a system DLL first")
            << QStringList{u"api-ms-win-core-synch-l1-2-0.dll"_s, u"KERNEL32.dll"_s} << u"kernel32"_s;
        QTest::newRow("core API set")
            << QStringList{u"api-ms-win-core-synch-l1-2-0.dll"_s} << u"kernelbase"_s;
        QTest::newRow("COM API set") << QStringList{u"api-ms-win-core-com-l1-1-0.dll"_s} << u"ole32"_s;
        // The name also begins with api-ms-win-core, so the version case has to be told apart from
        // the general one that gives kernelbase.
        QTest::newRow("version API set")
            << QStringList{u"api-ms-win-core-versionansi-l1-1-0.dll"_s} << u"version"_s;
        // Only .dll is dropped; another extension is part of the name that Lib needs, and is
        // merely put in lower case.
        QTest::newRow("other extension kept") << QStringList{u"WINSPOOL.DRV"_s} << u"winspool.drv"_s;
    }
    void apiSetsAreTheirDlls()
    {
        QFETCH(QStringList, dlls);
        QFETCH(QString, lib);
        std::set<std::string> set;
        for (const QString& d : dlls)
            set.insert(d.toStdString());
        QCOMPARE(QString::fromStdString(DeclareLibrary(set)), lib);
    }
};

// The moc file is included below because the class with Q_OBJECT is defined in this source file,
// not in a header.
QUILLORY_TEST(HeadersRulesTest);
#include "HeadersRulesTest.moc"
