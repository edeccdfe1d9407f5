/*
 * Turns a database source text and a module text into something a test can compare: findings, an
 * upgrade plan or the upgraded text. The usual path is storeOf() for the store, then checkText()
 * or upgradeText() with that store and the module. Both the check and the plan read the module
 * into statements, index the store and register the module's own declarations before they judge
 * anything. No state is kept between calls, so tests can run in any order.
 */
#pragma once
// A small database of both widths' forms, as the bundled ones write them, and helpers that
// run the check and the upgrade over a module written with "\n" between its lines.
#include "check/DeclarationCheck.h"
#include "check/DeclarationUpgrade.h"
#include "language/SourceParser.h"
#include "store/ItemStore.h"

#include <QString>
#include <QStringList>

namespace check_fixture {

// 64-bit forms: handles and pointers LongPtr. The W form of GetWindowText is its own item.
inline const char* const Database64 =
    "Declare Function GetWindowText Lib \"user32\" Alias \"GetWindowTextA\" (ByVal hWnd As LongPtr, ByVal "
    "lpString As String, ByVal nMaxCount As Long) As Long\n"
    "Declare Function GetWindowTextW Lib \"user32\" (ByVal hWnd As LongPtr, ByVal lpString As LongPtr, ByVal "
    "nMaxCount As Long) As Long\n"
    "Declare Function FindWindow Lib \"user32\" Alias \"FindWindowA\" (ByVal lpClassName As String, ByVal "
    "lpWindowName As String) As LongPtr\n"
    "Declare Function MessageBox Lib \"user32\" Alias \"MessageBoxA\" (ByVal hWnd As LongPtr, ByVal lpText "
    "As "
    "String, ByVal lpCaption As String, ByVal uType As Long) As Long\n"
    "Declare Sub CopyMemory Lib \"kernel32\" Alias \"RtlMoveMemory\" (Destination As Any, Source As Any, "
    "ByVal "
    "Length As LongPtr)\n"
    "Declare Function RegOpenKeyEx Lib \"advapi32\" Alias \"RegOpenKeyExA\" (ByVal hKey As LongPtr, ByVal "
    "lpSubKey As String, ByVal ulOptions As Long, ByVal samDesired As Long, phkResult As LongPtr) As Long\n"
    "Declare Function GetTickCount Lib \"kernel32\" () As Long\n"
    "Declare Sub Sleep Lib \"kernel32\" (ByVal dwMilliseconds As Long)\n"
    "Declare Function GetCursorPos Lib \"user32\" (lpPoint As POINTAPI) As Long\n"
    "Declare Function SetWindowPos Lib \"user32\" (ByVal hWnd As LongPtr, ByVal hWndInsertAfter As LongPtr, "
    "ByVal X As Long, ByVal Y As Long, ByVal cx As Long, ByVal cy As Long, ByVal uFlags As Long) As Long\n"
    "Const LF_FACESIZE As Long = 32\n"
    "Type POINTAPI\nx As Long\ny As Long\nEnd Type\n"
    "Type NMHDR\nhwndFrom As LongPtr\nidFrom As LongPtr\ncode As Long\nEnd Type\n"
    "Type LOGFONT\nlfHeight As Long\nlfWeight As Long\nlfItalic As Byte\nlfFaceName(0 To LF_FACESIZE - 1) As "
    "Byte\nEnd Type\n";

// The 32-bit forms, without LongPtr.
inline QString database32()
{
    // A plain text replacement, so Declares and Types change together: NMHDR goes from 8 + 8 + 4
    // bytes with padding to three Longs, 12 bytes.
    return QString::fromUtf8(Database64).replace(QStringLiteral("LongPtr"), QStringLiteral("Long"));
}

// Expects "\n" alone between lines; text that already had "\r\n" would end up with "\r\r\n".
inline ItemStore storeOf(const QString& source)
{
    // replace() works in place, so the caller's const text is copied first.
    QString text = source;
    text.replace(u'\n', QStringLiteral("\r\n"));
    ItemStore store;
    MergeItems(store, ParseSourceText(text), false);
    return store;
}

inline QStringList linesOf(const QString& module)
{
    // Empty parts are kept: a final "\n" gives an empty last line, so line numbers stay true and
    // join() restores the module exactly.
    return module.split(u'\n');
}

// Each finding as "line:name:severity: difference; difference", findings joined by " / ".
inline QString summary(const QList<DeclarationCheck::Finding>& findings)
{
    // An empty list of findings gives "", which is how the tables say that nothing is reported.
    QStringList parts;
    // Lines are counted from 0 in a finding and from 1 in the summary. The three texts go into one
    // arg() call, so a "%" sequence inside a name or a difference is not taken for a placeholder.
    for (const DeclarationCheck::Finding& f : findings)
        parts.append(QStringLiteral("%1:%2:%3: %4")
                         .arg(f.line + 1)
                         .arg(f.name, DeclarationCheck::SeverityName(f.severity),
                              f.differences.join(QStringLiteral("; "))));
    return parts.join(QStringLiteral(" / "));
}

struct Checked {
    QList<DeclarationCheck::Finding> findings;
    // Set by severity Error alone; a warning or an unknown declaration leaves it false.
    bool anyError = false;
};

inline Checked checkText(const ItemStore& store, const QString& module, bool ptrSafe)
{
    const QList<ModuleStatement> statements = ReadModuleStatements(linesOf(module));
    const DeclarationCheck::DatabaseIndex index(store);
    DeclarationCheck::ProjectDeclarations project;
    // Must come before CheckModule(): the sizes of the module's own Types and the values of its
    // constants are needed to measure its declarations.
    project.add(statements);
    Checked result;
    result.findings = DeclarationCheck::CheckModule(statements, index, project, {ptrSafe});
    for (const auto& f : result.findings)
        result.anyError = result.anyError || f.severity == DeclarationCheck::Severity::Error;
    return result;
}

inline DeclarationUpgrade::Plan planText(const ItemStore& store, const QString& module,
                                         const DeclarationUpgrade::Options& options)
{
    // Kept in a variable because the statements and the planner must both work from the same
    // lines.
    const QStringList lines = linesOf(module);
    const QList<ModuleStatement> statements = ReadModuleStatements(lines);
    const DeclarationCheck::DatabaseIndex index(store);
    DeclarationCheck::ProjectDeclarations project;
    project.add(statements);
    return DeclarationUpgrade::PlanUpgrade(lines, statements, index, project, options);
}

inline QString upgradeText(const ItemStore& store, const QString& module,
                           const DeclarationUpgrade::Options& options)
{
    // The module is split here and again inside planText(); the same split gives the same line
    // numbers, so the edits meet the lines they were planned for.
    return DeclarationUpgrade::ApplyEdits(linesOf(module), planText(store, module, options).edits)
        .join(u'\n');
}

} // namespace check_fixture
