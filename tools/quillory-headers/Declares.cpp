/*
 * Turns C functions taken from the headers into Basic Declares. BuildDeclares drives the work: it
 * looks a function up among the exports, picks its Lib, settles the A/W twin, maps the result and
 * the parameters, and then cleans the name. The lower-case names in DeclareSet::declared are the
 * shared state that keeps two Declares from having one name. The order matters: the headers'
 * functions claim names first, addDeclares fills what is left, and the sort comes last.
 * DropConstantsNamedAsDeclares takes such a set of names, so it belongs after BuildDeclares.
 */
#include "Declares.h"

#include "Exceptions.h"
#include "Text.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

namespace headers {

namespace {

// Only the first letter changes, so "hWnd" becomes "HWnd". The cast is needed because toupper is
// undefined for negative char values.
std::string Capitalized(std::string word)
{
    if (!word.empty())
        word[0] = char(std::toupper(static_cast<unsigned char>(word[0])));
    return word;
}

// Both names must match exactly, letter case included. The pointer leads into a static table, so
// it stays valid until the program ends; null means that the parameter follows the ordinary rules.
const ParameterException* exceptionFor(const std::string& function, const std::string& parameter)
{
    for (const ParameterException& e : ParameterExceptions())
        if (function == e.function && parameter == e.parameter)
            return &e;
    return nullptr;
}

// Runs after the headers' functions, so a name they already declared wins over the table's entry.
// An entry whose alias no DLL exports is left out, since Lib is worked out from the DLLs found
// under that alias.
void addDeclares(const Exports& exports, int bits, DeclareSet& set)
{
    for (const AddedDeclare& a : AddedDeclares()) {
        const auto dlls = exports.dllsOf.find(a.alias);
        if (dlls == exports.dllsOf.end() || set.declared.count(Lower(a.name)))
            continue;
        BasicDeclare d{a.name, DeclareLibrary(dlls->second), a.alias, {}, {}};
        d.parameters = ParseParameterList(bits == 64 ? a.parameters64 : a.parameters32);
        set.declared.insert(Lower(d.name));
        set.declares.push_back(std::move(d));
    }
}

} // namespace

// The first matching prefix wins, so the table's order decides: "api-ms-win-core-com-l1-1-0" gives
// ole32 although the later "api-ms-win-core-" fits as well. PreferredDll ranks API sets behind
// ordinary DLLs, so one gets this far only when no ordinary DLL exports the function.
std::string DeclareLibrary(const std::set<std::string>& dlls)
{
    const std::string lib = BasicLibraryName(PreferredDll(dlls));
    for (const ApiSetLibrary& a : ApiSetLibraries())
        if (lib.compare(0, std::strlen(a.apiSet), a.apiSet) == 0)
            return a.dll;
    return lib;
}

// A trailing A or W proves nothing alone, so three facts must agree: the base name is a macro, no
// function has the base name, and the other twin exists. GetWindowTextA passes when GetWindowText
// is a macro and GetWindowTextW is in `functions`.
TwinForm TwinFormOf(const std::string& name, const std::set<std::string>& macros,
                    const std::set<std::string>& functions)
{
    if (name.size() < 2 || (name.back() != 'A' && name.back() != 'W'))
        return TwinForm::None;
    const std::string base = name.substr(0, name.size() - 1);
    const bool ansi = name.back() == 'A';
    if (!macros.count(base) || functions.count(base) || !functions.count(base + (ansi ? "W" : "A")))
        return TwinForm::None;
    return ansi ? TwinForm::Ansi : TwinForm::Wide;
}

// Reduces the type to one base word and a count of pointer levels, then tries in turn void
// pointers, the table of known types, H handles, pointer typedefs and finally the word itself.
// "const struct tagRECT *" leaves "RECT" with one level and ends as "pRect"; "HKEY" becomes
// "hKey".
std::string NameFromType(const std::string& typeSpelling)
{
    // "const struct tagRECT *" -> base "tagRECT", one level of pointer
    std::string text = typeSpelling;
    int pointers = 0;
    // an array parameter (WCHAR[32]) is a pointer; any other character no name has
    const size_t bracket = text.find('[');
    if (bracket != std::string::npos) {
        text.resize(bracket);
        ++pointers;
    }
    for (char& ch : text) {
        if (ch == '*')
            ++pointers;
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_')
            ch = ' ';
    }
    // The last word that is not a qualifier or a struct keyword wins, so "unsigned int" gives
    // "int". A bare "unsigned" leaves the base empty, which ends as "value" further down.
    std::string base;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, end - at);
        if (!word.empty() && word != "const" && word != "struct" && word != "union" && word != "enum" &&
            word != "volatile" && word != "unsigned" && word != "signed")
            base = word;
        at = end + 1;
    }
    if (base.compare(0, 3, "tag") == 0 && base.size() > 3)
        base.erase(0, 3);
    while (!base.empty() && base[0] == '_')
        base.erase(0, 1);
    static const std::map<std::string, std::string> known{
        {"HWND", "hWnd"},       {"HANDLE", "h"},       {"WPARAM", "wParam"},   {"LPARAM", "lParam"},
        {"LPSTR", "lpsz"},      {"LPCSTR", "lpsz"},    {"LPWSTR", "lpsz"},     {"LPCWSTR", "lpsz"},
        {"PSTR", "psz"},        {"PCSTR", "psz"},      {"PWSTR", "psz"},       {"PCWSTR", "psz"},
        {"LPOLESTR", "psz"},    {"LPCOLESTR", "psz"},  {"BOOL", "f"},          {"BOOLEAN", "f"},
        {"DWORD", "dw"},        {"WORD", "w"},         {"BYTE", "b"},          {"UINT", "u"},
        {"INT", "n"},           {"int", "n"},          {"LONG", "l"},          {"long", "l"},
        {"ULONG", "ul"},        {"SHORT", "s"},        {"short", "s"},         {"USHORT", "us"},
        {"LONGLONG", "ll"},     {"ULONGLONG", "ull"},  {"__int64", "ll"},      {"DWORD_PTR", "dw"},
        {"ULONG_PTR", "ul"},    {"UINT_PTR", "u"},     {"LONG_PTR", "l"},      {"INT_PTR", "n"},
        {"SIZE_T", "cb"},       {"size_t", "cb"},      {"float", "flt"},       {"FLOAT", "flt"},
        {"double", "dbl"},      {"DOUBLE", "dbl"},     {"void", "v"},          {"VOID", "v"},
        {"PVOID", "pv"},        {"LPVOID", "pv"},      {"LPCVOID", "pv"},      {"REFIID", "riid"},
        {"REFCLSID", "rclsid"}, {"REFGUID", "rguid"},  {"BSTR", "bstr"},       {"VARIANT", "var"},
        {"HRESULT", "hr"},      {"char", "ch"},        {"CHAR", "ch"},         {"WCHAR", "wch"},
        {"wchar_t", "wch"},     {"LCID", "lcid"},      {"ULONG64", "ull"},     {"DWORD64", "dw"},
        {"UINT64", "u"},        {"LPUNKNOWN", "punk"}, {"IUnknown", "unk"},    {"ATOM", "atom"},
        {"COLORREF", "clr"},    {"LANGID", "langid"},  {"HMODULE", "hModule"}, {"HINSTANCE", "hInstance"}};
    std::string prefix(size_t(pointers), 'p');
    // The "p" of "pv" already stands for one level, so one fewer is put in front: void * gives
    // "pv" and void ** gives "ppv".
    if (pointers > 0 && (base == "void" || base == "VOID"))
        return std::string(size_t(pointers - 1), 'p') + "pv";
    const auto found = known.find(base);
    // Names in h keep their small letter behind a prefix, the others are capitalized: HWND * gives
    // "phWnd", while WCHAR[32] gives "pWch".
    if (found != known.end())
        return prefix +
               (prefix.empty() || found->second[0] == 'h' ? found->second : Capitalized(found->second));
    const auto upper = [](const std::string& w) {
        return !w.empty() && std::all_of(w.begin(), w.end(), [](unsigned char c) {
            return std::isupper(c) || std::isdigit(c) || c == '_';
        });
    };
    if (upper(base) && base.size() > 1 && base[0] == 'H')
        return prefix + "h" + Capitalized(Lower(base.substr(1)));
    // LPSECURITY_ATTRIBUTES: "lp" for the pointer typedef, then the structure's initials
    for (const char* p : {"LPC", "LP", "PC", "P"}) {
        // The prefixes are tried longest first; with "LP" ahead of "LPC", LPCRECT would leave
        // "CRECT". The size test demands at least two characters after the prefix.
        const size_t n = std::strlen(p);
        if (upper(base) && base.size() > n + 1 && base.compare(0, n, p) == 0) {
            prefix += n >= 2 && p[0] == 'L' ? "lp" : "p";
            base.erase(0, n);
            break;
        }
    }
    std::string name;
    const bool initials = upper(base) && base.find('_') != std::string::npos;
    if (initials) {
        // Takes the letter after each underscore: SECURITY_ATTRIBUTES yields 's' at 0 and 'a' at
        // 9, then stops because no underscore follows. With the "lp" from above the result is
        // "lpsa".
        for (size_t at = 0; at < base.size(); at = base.find('_', at) + 1) {
            if (base[at] != '_')
                name += char(std::tolower(static_cast<unsigned char>(base[at])));
            if (base.find('_', at) == std::string::npos)
                break;
        }
    } else
        name = upper(base) ? Lower(base) : base;
    // Must come before the last step, which writes to name[0] and so needs a name that is not
    // empty.
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0])))
        name = "value";
    if (!prefix.empty())
        name = prefix + (initials ? name : Capitalized(name));
    else
        name[0] = char(std::tolower(static_cast<unsigned char>(name[0])));
    return name;
}

std::string ParameterName(const std::string& spelled, const std::string& typeSpelling,
                          std::set<std::string>& used)
{
    std::string name = spelled;
    // A name made of underscores alone has no other character to find; the min turns that into
    // erasing the whole name, and the type then supplies one.
    name.erase(0, std::min(name.find_first_not_of('_'), name.size())); // Basic names begin with a letter
    if (name.empty())
        name = NameFromType(typeSpelling);
    return UniqueBasicName(name, used);
}

// Splits at exactly ", " and " As ", so the text must use that spacing. "ByVal Length As Long"
// gives byVal, the name "Length" and the type "Long"; a piece without " As " gets an empty type.
std::vector<BasicParameter> ParseParameterList(const std::string& text)
{
    std::vector<BasicParameter> parameters;
    for (size_t from = 0; from < text.size();) {
        const size_t comma = text.find(", ", from);
        std::string piece = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        BasicParameter p;
        if (piece.compare(0, 6, "ByVal ") == 0) {
            p.byVal = true;
            piece.erase(0, 6);
        }
        const size_t as = piece.find(" As ");
        p.name = piece.substr(0, as);
        p.type = as == std::string::npos ? std::string() : piece.substr(as + 4);
        parameters.push_back(p);
        from = comma == std::string::npos ? text.size() : comma + 2;
    }
    return parameters;
}

// The special cases go from narrow to broad: a listed exception, a void pointer that holds an
// address, a reserved pointer, and only then the general mapping. The tables are asked with the
// header's own spelling, not with the Basic name. One parameter without a mapping gives up the
// whole function.
std::optional<std::vector<BasicParameter>> DeclareParameters(CXCursor function, const std::string& exportName,
                                                             const TypeMapping& mapping, int bits)
{
    std::vector<BasicParameter> parameters;
    std::set<std::string> used;
    const std::string pointerValue = bits == 64 ? "LongPtr" : "Long";
    const int count = clang_Cursor_getNumArguments(function);
    for (int i = 0; i < count; ++i) {
        const CXCursor argument = clang_Cursor_getArgument(function, unsigned(i));
        const std::string spelled = TakeString(clang_getCursorSpelling(argument));
        // Named before any case is chosen, so that `used` knows each parameter whichever branch
        // handles it.
        const std::string name =
            ParameterName(spelled, TakeString(clang_getTypeSpelling(clang_getCursorType(argument))), used);
        if (const ParameterException* e = exceptionFor(exportName, spelled)) {
            parameters.push_back({name, e->byVal, bits == 64 ? e->type64 : e->type32});
            continue;
        }
        const CXType type = clang_getCursorType(argument);
        const CXType canonical = clang_getCanonicalType(type);
        // Both the type and its pointee are resolved through typedefs, so LPVOID counts as a void
        // pointer too.
        const bool voidPointer = canonical.kind == CXType_Pointer &&
                                 clang_getCanonicalType(clang_getPointeeType(canonical)).kind == CXType_Void;
        if (voidPointer && IsValuePointerParameter(exportName, spelled)) {
            parameters.push_back({name, true, pointerValue});
            continue;
        }
        if (canonical.kind == CXType_Pointer && IsReservedPointerName(spelled)) {
            parameters.push_back({name, true, pointerValue});
            continue;
        }
        const auto mapped = mapping.Parameter(type, name);
        if (!mapped)
            return std::nullopt;
        // The mapping returns a list, and all of it is added in place of the one C parameter.
        parameters.insert(parameters.end(), mapped->begin(), mapped->end());
    }
    return parameters;
}

DeclareSet BuildDeclares(const std::vector<Function>& functions, const Exports& exports,
                         const std::set<std::string>& macros, const TypeMapping& mapping, int bits)
{
    // Collected in full before the main loop, because a twin may come later in `functions` than
    // the form being tested.
    std::set<std::string> functionNames;
    for (const Function& f : functions)
        functionNames.insert(f.name);
    DeclareSet set;
    for (const Function& f : functions) {
        const auto dlls = exports.dllsOf.find(f.name);
        if (dlls == exports.dllsOf.end()) {
            ++set.noDll;
            continue;
        }
        BasicDeclare d;
        d.name = f.name;
        d.lib = DeclareLibrary(dlls->second);
        // PreferredDll ranks drivers last, so a .sys name here means that no other kind of library
        // exports the function.
        if (d.lib.size() > 4 && d.lib.compare(d.lib.size() - 4, 4, ".sys") == 0) {
            ++set.kernelOnly; // only a driver exports it: no Basic program can call it
            continue;
        }
        // Basic strings go to the ANSI form under the plain name; the W form is an item of
        // its own (FooW), whose strings the caller passes as StrPtr.
        switch (TwinFormOf(f.name, macros, functionNames)) {
        case TwinForm::Wide:
            ++set.wideForms;
            break;
        case TwinForm::Ansi:
            d.name.pop_back();
            d.alias = f.name;
            break;
        case TwinForm::None:
            break;
        }
        const CXType type = clang_getCursorType(f.cursor);
        const std::optional<std::string> result = mapping.Result(clang_getResultType(type));
        std::optional<std::vector<BasicParameter>> parameters;
        // When the result has no mapping, `parameters` stays empty, so the one test below catches
        // both failures.
        if (result)
            parameters = DeclareParameters(f.cursor, f.name, mapping, bits);
        if (!parameters) {
            ++set.unmappable;
            set.unmappableNames.push_back(f.name);
            continue;
        }
        d.result = *result;
        d.parameters = std::move(*parameters);
        // A W function's ANSI buffers too (CharToOemW's destination) go as addresses:
        // Basic would convert a String it hands a W form.
        if (TwinFormOf(f.name, macros, functionNames) == TwinForm::Wide)
            for (BasicParameter& p : d.parameters)
                if (p.type == "String")
                    p.type = bits == 64 ? "LongPtr" : "Long";
        if (!d.name.empty() && d.name[0] == '_') {
            // _lopen is declared as lopen with its export name as the alias.
            if (d.alias.empty())
                d.alias = f.name;
            // A name of underscores alone is erased completely and dropped by the empty test that
            // follows.
            d.name.erase(0, d.name.find_first_not_of('_'));
        }
        // The insertion stands last so that an empty name or a keyword is rejected without being
        // recorded. Of two names that differ only in letter case, the first function keeps the
        // name.
        if (d.name.empty() || IsBasicKeyword(d.name) || !set.declared.insert(Lower(d.name)).second)
            continue;
        set.declares.push_back(std::move(d));
    }
    addDeclares(exports, bits, set);
    // The lower-case names are unique by now, so the order does not depend on how the sort treats
    // equal items.
    std::sort(set.declares.begin(), set.declares.end(),
              [](const BasicDeclare& a, const BasicDeclare& b) { return Lower(a.name) < Lower(b.name); });
    return set;
}

// `declared` must hold lower-case names, as DeclareSet::declared does; only the constants' names
// are lowered here.
size_t DropConstantsNamedAsDeclares(std::vector<BasicConstant>& constants,
                                    const std::set<std::string>& declared)
{
    const size_t before = constants.size();
    std::erase_if(constants,
                  [&declared](const BasicConstant& c) { return declared.count(Lower(c.name)) != 0; });
    return before - constants.size();
}

} // namespace headers
