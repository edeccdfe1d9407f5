/*
 * Turns names, values and signatures into the text of Basic statements. The keyword test feeds the
 * renaming of names, and MakeLiteral picks both the type and the spelling of a constant. The line
 * builders only join the pieces they are given and check none of them, so names, types and
 * literals must be settled before they get there. Apart from the keyword table nothing is kept
 * between calls; the set of used names belongs to the caller.
 */
#include "Basic.h"

#include "Exceptions.h"
#include "Text.h"

#include <cstdio>
#include <set>

namespace headers {

std::string UniqueBasicName(std::string name, std::set<std::string>& used)
{
    // The suffix goes on before the search below, so that a renamed keyword is checked for
    // duplicates as well.
    if (IsBasicKeyword(name))
        name += KeywordNameSuffix;
    std::string candidate = name;
    // Each try appends to the base name, not to the last try: with item and item2 taken, the
    // result is item3 and not item23.
    for (int n = 2; used.count(Lower(candidate)); ++n)
        candidate = name + std::to_string(n);
    used.insert(Lower(candidate));
    return candidate;
}

namespace {

std::string hexDigits(uint64_t value)
{
    // 64 bits take at most 16 hexadecimal digits plus the terminator, so the text is never cut.
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(value));
    return buffer;
}

} // namespace

bool IsBasicKeyword(const std::string& word)
{
    // Built once, on the first call. The word is lowered before the lookup, so an entry with a
    // capital letter would never match.
    static const std::set<std::string> keywords = [] {
        const char* const words[] = {
            "and",        "any",        "as",         "attribute", "boolean",   "byref",     "byte",
            "byval",      "call",       "case",       "cbool",     "cbyte",     "ccur",      "cdate",
            "cdbl",       "cdec",       "cint",       "clng",      "clnglng",   "clngptr",   "close",
            "const",      "csng",       "cstr",       "currency",  "cvar",      "cverr",     "date",
            "debug",      "decimal",    "declare",    "defbool",   "defbyte",   "defcur",    "defdate",
            "defdbl",     "defdec",     "defint",     "deflng",    "deflnglng", "deflngptr", "defobj",
            "defsng",     "defstr",     "defvar",     "dim",       "do",        "double",    "each",
            "else",       "elseif",     "empty",      "end",       "endif",     "enum",      "eqv",
            "erase",      "error",      "event",      "exit",      "false",     "for",       "friend",
            "function",   "get",        "global",     "gosub",     "goto",      "if",        "imp",
            "implements", "in",         "input",      "integer",   "is",        "lbound",    "len",
            "let",        "like",       "line",       "lock",      "long",      "longlong",  "longptr",
            "loop",       "lset",       "me",         "mod",       "new",       "next",      "not",
            "nothing",    "null",       "object",     "on",        "open",      "option",    "optional",
            "or",         "paramarray", "preserve",   "print",     "private",   "ptrsafe",   "public",
            "put",        "raiseevent", "redim",      "rem",       "resume",    "return",    "rset",
            "seek",       "select",     "set",        "single",    "spc",       "static",    "step",
            "stop",       "string",     "sub",        "tab",       "then",      "to",        "true",
            "type",       "typeof",     "ubound",     "unlock",    "until",     "variant",   "wend",
            "while",      "with",       "withevents", "write",     "xor"};
        return std::set<std::string>(std::begin(words), std::end(words));
    }();
    return keywords.count(Lower(word)) != 0;
}

BasicLiteral MakeLiteral(int64_t value, bool unsignedValue, bool hex, bool allow64)
{
    const uint64_t bits = uint64_t(value);
    // A signed value may go up to UINT32_MAX because hexadecimal can carry its bit pattern:
    // 4294967295 becomes &HFFFFFFFF, which Basic reads as the Long -1.
    const bool fits32 =
        unsignedValue ? bits <= 0xFFFFFFFFull : (value >= INT32_MIN && value <= int64_t(UINT32_MAX));
    if (!fits32) {
        if (!allow64)
            return {};
        return {"LongLong", "&H" + hexDigits(bits) + "^"};
    }
    // Dropping the upper half removes the sign extension: -1 in hexadecimal gives FFFFFFFF, not
    // sixteen digits.
    const uint32_t pattern = uint32_t(bits);
    // A decimal above the largest Long would read as a Double.
    if (hex || (!unsignedValue && value > INT32_MAX) || (unsignedValue && bits > uint64_t(INT32_MAX))) {
        std::string text = "&H" + hexDigits(pattern);
        if (pattern >= 0x8000 && pattern <= 0xFFFF)
            text += '&';
        return {"Long", text};
    }
    // Only values up to INT32_MAX get here, so the decimal text stays within a Long.
    return {"Long", std::to_string(unsignedValue ? int64_t(bits) : value)};
}

std::string DeclareLine(const BasicDeclare& declare, bool ptrSafe)
{
    std::string line = "Public Declare ";
    if (ptrSafe)
        line += "PtrSafe ";
    line += declare.result.empty() ? "Sub " : "Function ";
    line += declare.name + " Lib \"" + declare.lib + "\"";
    if (!declare.alias.empty())
        line += " Alias \"" + declare.alias + "\"";
    line += " (";
    for (size_t i = 0; i < declare.parameters.size(); ++i) {
        const BasicParameter& p = declare.parameters[i];
        if (i > 0)
            line += ", ";
        // Without the word the parameter goes by reference, the default in Basic.
        if (p.byVal)
            line += "ByVal ";
        line += p.name + " As " + p.type;
    }
    line += ")";
    if (!declare.result.empty())
        line += " As " + declare.result;
    return line;
}

std::string ConstantLine(const BasicConstant& constant)
{
    return "Public Const " + constant.name + " As " + constant.literal.type + " = " + constant.literal.text;
}

std::vector<std::string> TypeLines(const BasicType& type)
{
    std::vector<std::string> lines;
    lines.push_back("Public Type " + type.name + (type.header.empty() ? "" : " " + type.header));
    // Members keep their order, since it decides the layout of the Type in memory.
    for (const std::string& member : type.members)
        lines.push_back("    " + member);
    lines.push_back("End Type");
    return lines;
}

} // namespace headers
