// The statement reader of check and upgrade: whatever a module holds, its statements
// cover its lines in order, the check and the upgrade finish, an upgrade of a module
// without errors changes no byte, and a second upgrade changes nothing.
#include "FuzzInput.h"
#include "check/DeclarationCheck.h"
#include "check/DeclarationUpgrade.h"
#include "language/SourceParser.h"
#include "project/CodeModuleFile.h"

namespace {

// Both widths' forms of a few Declares and Types, as the bundled databases write them.
const char* const Source =
    "Declare Function GetWindowText Lib \"user32\" Alias \"GetWindowTextA\" (ByVal hWnd As LongPtr, ByVal "
    "lpString As String, ByVal nMaxCount As Long) As Long\r\n"
    "Declare Function GetWindowTextW Lib \"user32\" (ByVal hWnd As LongPtr, ByVal lpString As LongPtr, ByVal "
    "nMaxCount As Long) As Long\r\n"
    "Declare Function FindWindow Lib \"user32\" Alias \"FindWindowA\" (ByVal lpClassName As String, ByVal "
    "lpWindowName As String) As LongPtr\r\n"
    "Declare Sub CopyMemory Lib \"kernel32\" Alias \"RtlMoveMemory\" (Destination As Any, Source As Any, "
    "ByVal "
    "Length As LongPtr)\r\n"
    "Declare Function GetTickCount Lib \"kernel32\" () As Long\r\n"
    "Declare Sub Sleep Lib \"kernel32\" (ByVal dwMilliseconds As Long)\r\n"
    "Declare Function GetCursorPos Lib \"user32\" (lpPoint As POINTAPI) As Long\r\n"
    "Declare Function GetMsg Lib \"user32\" Alias \"GetMessageA\" (lpMsg As MSG, ByVal hWnd As LongPtr, "
    "ByVal "
    "a As Long, ByVal b As Long) As Long\r\n"
    "Const NAMELEN As Long = 8\r\n"
    "Type POINTAPI\r\nx As Long\r\ny As Long\r\nEnd Type\r\n"
    "Type MSG\r\nhwnd As LongPtr\r\nmessage As Long\r\nwParam As LongPtr\r\nlParam As LongPtr\r\ntime As "
    "Long\r\npt As POINTAPI\r\nEnd Type\r\n"
    "Type NAMED\r\nname As String * NAMELEN\r\nn(0 To NAMELEN - 1) As Integer\r\nv As Variant\r\nEnd "
    "Type\r\n";

ItemStore storeOf(const QString& source)
{
    ItemStore store;
    MergeItems(store, ParseSourceText(source), false);
    return store;
}

// Both stores are function-local statics, so they are built on the first call, whichever width is
// asked for, and later runs share them as const. The narrow one comes from replacing every
// "LongPtr" in the source text before parsing, so "ByVal hWnd As LongPtr" is read there as "ByVal
// hWnd As Long".
const ItemStore& database(bool wide)
{
    static const ItemStore narrow =
        storeOf(QString::fromLatin1(Source).replace(QStringLiteral("LongPtr"), QStringLiteral("Long")));
    static const ItemStore full = storeOf(QString::fromLatin1(Source));
    return wide ? full : narrow;
}

// Works on a fresh module built from the text, which UpgradeModules edits through the pointer, so
// the caller's string stays as it was and can be compared with the result. One module goes in, so
// exactly one result that has not failed must come back.
QString upgraded(const QString& text, const DeclarationCheck::DatabaseIndex& index,
                 const DeclarationUpgrade::Options& options)
{
    CodeModuleFile module(text);
    const auto results = DeclarationUpgrade::UpgradeModules({&module}, index, options);
    FUZZ_CHECK(results.size() == 1 && !results.first().failed, text);
    return module.text();
}

} // namespace

// Input: a byte of flags (bit 0 the 64-bit database, bit 1 --ptrsafe, bit 2 --vba7), then
// the module, one UTF-16 unit per byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The flags byte must exist before data[0] is read; it counts towards the limit, so a module
    // has at most 4095 units.
    if (size < 1 || size > 4096)
        return 0;
    const bool wide = data[0] & 1;
    DeclarationUpgrade::Options options;
    // Both options need the wide database: a flags byte of 6 leaves them off because bit 0 is
    // clear, while 7 turns both on.
    options.ptrSafe = wide && (data[0] & 2);
    options.vba7 = wide && (data[0] & 4);
    const QString text = Latin1Text(data + 1, size - 1);

    const CodeModuleFile module(text);
    const QStringList lines = module.codeLines();
    const QList<ModuleStatement> statements = ReadModuleStatements(lines);
    int next = 0;
    for (const ModuleStatement& s : statements) {
        FUZZ_CHECK(s.firstLine == next && s.lineCount >= 1, text);
        next = s.firstLine + s.lineCount;
    }
    // Catches lines left over after the last statement, which the loop cannot see.
    FUZZ_CHECK(next == lines.size(), text);

    const DeclarationCheck::DatabaseIndex index(database(wide));
    DeclarationCheck::ProjectDeclarations project;
    project.add(statements);
    const auto findings =
        DeclarationCheck::CheckModule(statements, index, project, {options.ptrSafe || options.vba7});
    bool anyError = false;
    for (const auto& f : findings) {
        FUZZ_CHECK(f.statement >= 0 && f.statement < statements.size(), text);
        // Only Error severity counts; findings of other severities still require the upgrade to
        // leave the text alone.
        anyError = anyError || f.severity == DeclarationCheck::Severity::Error;
    }
    const auto plan = DeclarationUpgrade::PlanUpgrade(lines, statements, index, project, options);
    int end = 0;
    for (const auto& edit : plan.edits) {
        FUZZ_CHECK(edit.line >= end && edit.line + edit.lineCount <= lines.size() && !edit.changes.isEmpty(),
                   text);
        end = edit.line + edit.lineCount;
    }

    const QString once = upgraded(text, index, options);
    // With an error found the text may change, so then only the second pass below is held to
    // changing nothing.
    if (!anyError)
        FUZZ_CHECK(once == text, text);
    FUZZ_CHECK(upgraded(once, index, options) == once, once);
    return 0;
}
