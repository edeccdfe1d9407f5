/*
 * Finds the integer constants of the API headers and turns them into Basic constants. A first walk
 * over the parsed unit gathers macros and enumerators from the files that count as API. Macros
 * have no value in the syntax tree, so they are written into a second source as initializers,
 * parsed again, and their folded values read back by index. Enumerators already carry theirs. Both
 * kinds then pass through one filter for names, duplicates and width, and the result is sorted by
 * name. The caller keeps ownership of the index and the first unit; the second unit is released
 * here.
 */
#include "Constants.h"

#include "Text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>

namespace headers {

namespace {

// An object-like macro that may turn out to be a constant. The two vectors run in parallel:
// literal[t] tells whether clang saw body[t] as a literal token.
struct Macro {
    std::string name;
    std::vector<std::string> body;
    std::vector<bool> literal;
};

bool isHexLiteral(const std::string& token)
{
    return token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X');
}

// Used for the integer type beneath an enum, to choose between clang's signed and unsigned
// readers. Expects a canonical type, because a typedef has a kind of its own that is not in this
// list.
bool isUnsignedKind(CXTypeKind kind)
{
    return kind == CXType_Bool || kind == CXType_Char_U || kind == CXType_UChar || kind == CXType_UShort ||
           kind == CXType_UInt || kind == CXType_ULong || kind == CXType_ULongLong || kind == CXType_WChar;
}

// Bodies made of numbers, names, parentheses and operators only: anything else (a brace,
// a string, a keyword of a declaration) is no integer and could upset the compilation of
// the candidates that follow it.
bool looksLikeExpression(const std::vector<std::string>& body)
{
    // Names and numbers are judged by their first character alone, so 1.5f or the type name in a
    // cast passes too. Such a body is sorted out later, when its evaluated type is known.
    static const std::set<std::string> operators{"(", ")", "+",  "-",  "*", "/", "%",  "|",  "&",  "^",
                                                 "~", "!", "<<", ">>", "<", ">", "<=", ">=", "==", "!="};
    int depth = 0;
    for (const std::string& token : body) {
        const unsigned char first = static_cast<unsigned char>(token[0]);
        // A closing parenthesis without an opening one fails at once, so ")(" is refused although
        // its counts balance. One left open is caught by the final test; it would otherwise
        // swallow the lines of the next candidates.
        if (token == "(")
            ++depth;
        else if (token == ")" && --depth < 0)
            return false;
        if (std::isalnum(first) || first == '_' || operators.count(token))
            continue;
        return false;
    }
    return depth == 0;
}

} // namespace

std::string FileOf(CXCursor cursor)
{
    CXFile file = nullptr;
    // The expansion location is the place in a file where the text ends up, even for a cursor that
    // comes out of a macro. Built-in macros have no file and give an empty string, which IsApiFile
    // refuses.
    clang_getExpansionLocation(clang_getCursorLocation(cursor), &file, nullptr, nullptr, nullptr);
    return file ? TakeString(clang_getFileName(file)) : std::string();
}

bool IsApiFile(const std::string& file, const std::string& root)
{
    // A plain prefix comparison, case-sensitive. The tests below look for "/sys/" and "/psdk_inc/"
    // with their leading slash, so the root should come without a trailing one and paths with
    // forward slashes.
    if (root.empty() || file.compare(0, root.size(), root) != 0)
        return false;
    const std::string rest = file.substr(root.size());
    // psdk_inc holds dbghelp's functions and winsock's types beside the intrinsics
    if (rest.find("/sys/") != std::string::npos || rest.find("psdk_inc/intrin") != std::string::npos ||
        rest.find("sec_api") != std::string::npos || rest.find("intrin") != std::string::npos)
        return false;
    // Without a slash find_last_of gives npos, and adding 1 wraps to 0, so the whole remainder is
    // taken as the base name.
    const std::string base = rest.substr(rest.find_last_of('/') + 1);
    static const std::set<std::string> runtime{"assert.h",
                                               "conio.h",
                                               "crtdefs.h",
                                               "ctype.h",
                                               "direct.h",
                                               "dos.h",
                                               "errno.h",
                                               "fcntl.h",
                                               "float.h",
                                               "inttypes.h",
                                               "io.h",
                                               "limits.h",
                                               "locale.h",
                                               "malloc.h",
                                               "math.h",
                                               "mbctype.h",
                                               "mbstring.h",
                                               "memory.h",
                                               "new.h",
                                               "process.h",
                                               "search.h",
                                               "setjmp.h",
                                               "signal.h",
                                               "stdarg.h",
                                               "stddef.h",
                                               "stdint.h",
                                               "stdio.h",
                                               "stdlib.h",
                                               "string.h",
                                               "tchar.h",
                                               "time.h",
                                               "vadefs.h",
                                               "wchar.h",
                                               "corecrt.h",
                                               "corecrt_wstdlib.h",
                                               "corecrt_stdio_config.h"};
    // _mingw.h and its kin are the runtime's; psdk_inc's files are the API's
    const bool psdk = rest.find("/psdk_inc/") != std::string::npos;
    return base.empty() || ((base[0] != '_' || psdk) && !runtime.count(base));
}

// Parses the text from memory under a made-up file name, which CollectConstants compares with when
// it reads diagnostics; the two must stay the same. Errors in the C code do not make the parse
// fail, so a unit that comes back may still hold them. The caller disposes of the unit and has to
// expect null.
CXTranslationUnit ParseUnit(CXIndex index, const ParseSetup& setup, const std::string& source)
{
    // These pointers borrow from setup.args, which must stay unchanged until the parse returns.
    std::vector<const char*> args;
    for (const std::string& a : setup.args)
        args.push_back(a.c_str());
    CXUnsavedFile file{"quillory_headers.c", source.c_str(), static_cast<unsigned long>(source.size())};
    CXTranslationUnit unit = nullptr;
    // Macro definitions appear as cursors only with the detailed preprocessing record; without it
    // both macro walks would find nothing. Function bodies are skipped because no constant is read
    // from them.
    const CXErrorCode code = clang_parseTranslationUnit2(
        index, "quillory_headers.c", args.data(), int(args.size()), &file, 1,
        CXTranslationUnit_DetailedPreprocessingRecord | CXTranslationUnit_SkipFunctionBodies, &unit);
    return code == CXError_Success ? unit : nullptr;
}

// Wider than the candidates of CollectConstants: function-like macros, names with a leading
// underscore and macros without a body are included.
std::set<std::string> MacroNames(CXTranslationUnit unit, const std::string& root)
{
    struct State {
        std::set<std::string> names;
        const std::string* root;
    } state{{}, &root};
    // libclang takes a plain function pointer, so the lambda cannot capture and gets its state
    // through the data pointer.
    clang_visitChildren(
        clang_getTranslationUnitCursor(unit),
        [](CXCursor cursor, CXCursor, CXClientData data) {
            auto* s = static_cast<State*>(data);
            if (clang_getCursorKind(cursor) == CXCursor_MacroDefinition &&
                IsApiFile(FileOf(cursor), *s->root))
                s->names.insert(TakeString(clang_getCursorSpelling(cursor)));
            return CXChildVisit_Continue;
        },
        &state);
    return state.names;
}

ConstantSet CollectConstants(CXIndex index, CXTranslationUnit unit, const ParseSetup& setup)
{
    struct State {
        CXTranslationUnit unit;
        const std::string* root;
        std::vector<Macro> macros;
        // Name, then value, then the pair of unsigned and hexadecimal flags.
        std::vector<std::pair<std::string, std::pair<int64_t, std::pair<bool, bool>>>> enumerators;
    } state{unit, &setup.root, {}, {}};

    // Candidates: object-like macros with a body, and every enumerator.
    clang_visitChildren(
        clang_getTranslationUnitCursor(unit),
        [](CXCursor cursor, CXCursor parent, CXClientData data) {
            auto* s = static_cast<State*>(data);
            const CXCursorKind kind = clang_getCursorKind(cursor);
            if (kind == CXCursor_MacroDefinition) {
                if (clang_Cursor_isMacroFunctionLike(cursor) || !IsApiFile(FileOf(cursor), *s->root))
                    return CXChildVisit_Continue;
                Macro macro{TakeString(clang_getCursorSpelling(cursor)), {}, {}};
                if (macro.name.empty() || macro.name[0] == '_')
                    return CXChildVisit_Continue;
                CXToken* tokens = nullptr;
                unsigned count = 0;
                clang_tokenize(s->unit, clang_getCursorExtent(cursor), &tokens, &count);
                // Token 0 is the macro's own name, so the body starts at 1.
                for (unsigned i = 1; i < count; ++i) {
                    macro.body.push_back(TakeString(clang_getTokenSpelling(s->unit, tokens[i])));
                    macro.literal.push_back(clang_getTokenKind(tokens[i]) == CXToken_Literal);
                }
                clang_disposeTokens(s->unit, tokens, count);
                if (!macro.body.empty() && looksLikeExpression(macro.body))
                    s->macros.push_back(std::move(macro));
                return CXChildVisit_Continue;
            }
            if (kind == CXCursor_EnumConstantDecl) {
                if (!IsApiFile(FileOf(cursor), *s->root))
                    return CXChildVisit_Continue;
                // The walk reaches an enumerator through its enum, so the parent is the
                // declaration that holds the integer type.
                const CXType integer = clang_getCanonicalType(clang_getEnumDeclIntegerType(parent));
                const bool isUnsigned = isUnsignedKind(integer.kind);
                // An unsigned value above INT64_MAX turns negative here but keeps its bits, and
                // MakeLiteral casts them back.
                const int64_t value = isUnsigned ? int64_t(clang_getEnumConstantDeclUnsignedValue(cursor))
                                                 : clang_getEnumConstantDeclValue(cursor);
                bool hex = false;
                CXToken* tokens = nullptr;
                unsigned count = 0;
                clang_tokenize(s->unit, clang_getCursorExtent(cursor), &tokens, &count);
                for (unsigned i = 0; i < count; ++i)
                    hex = hex || isHexLiteral(TakeString(clang_getTokenSpelling(s->unit, tokens[i])));
                clang_disposeTokens(s->unit, tokens, count);
                s->enumerators.push_back(
                    {TakeString(clang_getCursorSpelling(cursor)), {value, {isUnsigned, hex}}});
                return CXChildVisit_Continue;
            }
            // Recursion finds enums nested inside structs. Function declarations are left out, as
            // their children are not searched for constants.
            return kind == CXCursor_FunctionDecl ? CXChildVisit_Continue : CXChildVisit_Recurse;
        },
        &state);

    // Hexadecimal when the body writes a hexadecimal number or is made of a constant that
    // was written so (WM_USER + 1).
    std::map<std::string, size_t> macroIndex;
    // With a macro defined twice, emplace keeps the index of the first.
    for (size_t i = 0; i < state.macros.size(); ++i)
        macroIndex.emplace(state.macros[i].name, i);
    std::function<int(size_t, int)> hexness = [&](size_t i, int depth) -> int {
        const Macro& m = state.macros[i];
        for (size_t t = 0; t < m.body.size(); ++t)
            if (m.literal[t] && isHexLiteral(m.body[t]))
                return 1;
        // Ends the search for macros that name each other in a circle, which the test against the
        // macro's own index does not catch.
        if (depth > 8)
            return 0;
        for (const std::string& body : m.body) {
            // __MINGW_NAME_AW(LVM_GETITEM) names LVM_GETITEMA.
            const std::string token = body == m.name ? body + "A" : body;
            const auto found = macroIndex.find(token);
            if (found != macroIndex.end() && found->second != i && hexness(found->second, depth + 1) == 1)
                return 1;
        }
        return 0;
    };

    // Each candidate twice, on lines of its own: its value with its own type, and, for a
    // pointer such as ((HKEY)0x80000002), the number it holds, which only an enumerator
    // makes the compiler fold.
    std::string source = setup.source + "\n";
    // The newline added above makes the first candidate start on a fresh line. Candidate i then
    // takes lines firstLine + 2i and firstLine + 2i + 1, and the diagnostics below rely on exactly
    // two lines each.
    const unsigned firstLine = unsigned(std::count(source.begin(), source.end(), '\n')) + 1;
    for (size_t i = 0; i < state.macros.size(); ++i) {
        const std::string& n = state.macros[i].name;
        source += "static const __auto_type qhA_" + std::to_string(i) + " = (" + n + ");\n";
        source += "enum { qhB_" + std::to_string(i) + " = (long long)(__INTPTR_TYPE__)(" + n + ") };\n";
    }
    CXTranslationUnit evaluation = ParseUnit(index, setup, source);
    // Clang keeps an enumerator whose initializer failed and gives it a default value, so only the
    // error tells that the number is worthless. An error at firstLine + 7 has an odd offset, hence
    // a pointer line, and 7 / 2 marks candidate 3. Warnings do not count.
    std::set<size_t> failedPointers;
    if (evaluation) {
        for (unsigned d = 0; d < clang_getNumDiagnostics(evaluation); ++d) {
            CXDiagnostic diagnostic = clang_getDiagnostic(evaluation, d);
            CXFile file = nullptr;
            unsigned line = 0;
            clang_getSpellingLocation(clang_getDiagnosticLocation(diagnostic), &file, &line, nullptr,
                                      nullptr);
            const bool error = clang_getDiagnosticSeverity(diagnostic) >= CXDiagnostic_Error;
            if (error && file && TakeString(clang_getFileName(file)) == "quillory_headers.c" &&
                line >= firstLine && (line - firstLine) % 2 == 1)
                failedPointers.insert((line - firstLine) / 2);
            clang_disposeDiagnostic(diagnostic);
        }
    }

    // What the second parse found for one macro. The qhA_ variable fills the type flags and value,
    // the qhB_ enumerator the pointer fields. If that parse gave no unit, the defaults stand and
    // no macro is added.
    struct Value {
        bool evaluated = false;
        bool isPointer = false;
        bool isInteger = false;
        bool isUnsigned = false;
        int64_t value = 0;
        int64_t pointerValue = 0;
        bool pointerEvaluated = false;
    };
    std::vector<Value> values(state.macros.size());
    if (evaluation) {
        clang_visitChildren(
            clang_getTranslationUnitCursor(evaluation),
            [](CXCursor cursor, CXCursor, CXClientData data) {
                const CXCursorKind kind = clang_getCursorKind(cursor);
                if (kind == CXCursor_EnumDecl)
                    return CXChildVisit_Recurse;
                auto& values = *static_cast<std::vector<Value>*>(data);
                const std::string name = TakeString(clang_getCursorSpelling(cursor));
                // The index follows the four-character prefix. For a shorter name min stops at the
                // terminator and strtoul gives 0; the prefix tests below keep such names from
                // touching entry 0.
                const size_t i = std::strtoul(name.c_str() + std::min<size_t>(4, name.size()), nullptr, 10);
                if (kind == CXCursor_EnumConstantDecl && name.compare(0, 4, "qhB_") == 0 &&
                    i < values.size()) {
                    values[i].pointerValue = clang_getEnumConstantDeclValue(cursor);
                    values[i].pointerEvaluated = true;
                    return CXChildVisit_Continue;
                }
                if (kind != CXCursor_VarDecl || name.compare(0, 4, "qhA_") != 0 || i >= values.size())
                    return CXChildVisit_Continue;
                Value& v = values[i];
                const CXType type = clang_getCanonicalType(clang_getCursorType(cursor));
                v.isPointer = type.kind == CXType_Pointer;
                // The range relies on the order of CXTypeKind, where the integer kinds lie between
                // Bool and Int128 and the floating ones after them. A cast to an enum type counts
                // as an integer too.
                v.isInteger =
                    (type.kind >= CXType_Bool && type.kind <= CXType_Int128) || type.kind == CXType_Enum;
                CXEvalResult result = clang_Cursor_Evaluate(cursor);
                // Null means clang could not fold the initializer; evaluated stays false and there
                // is nothing to dispose.
                if (!result)
                    return CXChildVisit_Continue;
                const bool isInt = clang_EvalResult_getKind(result) == CXEval_Int;
                if (isInt && v.isInteger) {
                    v.isUnsigned = clang_EvalResult_isUnsignedInt(result);
                    v.value = v.isUnsigned ? int64_t(clang_EvalResult_getAsUnsigned(result))
                                           : clang_EvalResult_getAsLongLong(result);
                    v.evaluated = true;
                }
                clang_EvalResult_dispose(result);
                return CXChildVisit_Continue;
            },
            &values);
        clang_disposeTranslationUnit(evaluation);
    }

    ConstantSet set;
    std::set<std::string> taken;
    // The common filter for both sources. The first of several names that differ only in case
    // wins. A name is marked as taken only once its literal exists, so a value that is too wide
    // does not block a later candidate of the same name.
    auto add = [&](const std::string& name, int64_t value, bool isUnsigned, bool hex,
                   const char* pointerType) {
        // Keywords are dropped and counted, not renamed as UniqueBasicName would do.
        if (IsBasicKeyword(name)) {
            ++set.skippedKeyword;
            return;
        }
        if (!std::isalpha(static_cast<unsigned char>(name[0])))
            return; // Basic names begin with a letter
        if (taken.count(Lower(name)))
            return;
        BasicLiteral literal = MakeLiteral(value, isUnsigned, hex, setup.bits == 64);
        if (literal.text.empty()) {
            ++set.skippedWide;
            return;
        }
        // Only the type changes, the text stays. For a pointer both -2147483646 and 2147483650 are
        // written &H80000002 when hexadecimal, whichever way the address was widened.
        if (pointerType)
            literal.type = pointerType;
        taken.insert(Lower(name));
        set.values[name] = value;
        set.constants.push_back({name, literal});
    };
    // Macros go first, so they win over enumerators of the same name. The typed value is
    // preferred; the pointer reading serves only pointers whose enumerator compiled, which leaves
    // out addresses that are no constant number, such as that of a string.
    for (size_t i = 0; i < state.macros.size(); ++i) {
        const Value& v = values[i];
        const bool hex = hexness(i, 0) == 1;
        if (v.evaluated)
            add(state.macros[i].name, v.value, v.isUnsigned, hex, nullptr);
        else if (v.isPointer && v.pointerEvaluated && !failedPointers.count(i))
            add(state.macros[i].name, v.pointerValue, false, hex, setup.bits == 64 ? "LongPtr" : nullptr);
    }
    for (const auto& [name, info] : state.enumerators)
        add(name, info.first, info.second.first, info.second.second, nullptr);
    // No two names are equal in lower case by now, so the order is fully determined.
    std::sort(set.constants.begin(), set.constants.end(),
              [](const BasicConstant& a, const BasicConstant& b) { return Lower(a.name) < Lower(b.name); });
    return set;
}

} // namespace headers
