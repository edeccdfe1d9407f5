// quillory-headers: writes a Basic module of Declares, Types and constants from the
// MinGW-w64 Windows headers and import libraries, for the program's own importer.
#include "Basic.h"
#include "Constants.h"
#include "Declares.h"
#include "ImportLibrary.h"
#include "Text.h"
#include "TypeMapping.h"

#include <clang-c/Index.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>

using namespace headers;

namespace {

// Values of one run, filled by parseOptions. Bits, module and resource directory have usable
// defaults; includes, headers and the output path must come from the command line.
struct Options {
    int bits = 32;
    std::vector<std::string> includes;
    std::vector<std::string> headers;
    std::vector<std::string> defines;
    std::vector<std::string> libs;
    std::string module = "Win32API";
    std::string title;
    std::string out;
    std::string layout; // the layout manifest for the check against the C compiler
    std::string resourceDir = QUILLORY_CLANG_RESOURCE_DIR;
};

const char* const Usage =
    "usage: quillory-headers --bits 32|64 --include DIR [--include DIR ...] --header FILE [--header FILE "
    "...]\n"
    "       [--define NAME[=VALUE] ...] (--lib FILE | --libdir DIR) ... [--module NAME] [--title TEXT]\n"
    "       --out FILE [--layout FILE]\n"
    "QUILLORY_HEADERS_VERBOSE=1 names the functions that have no Basic form.\n";

// Returns false on an unknown option, an option without its value, or a set that fails the closing
// test; main then prints the usage text. The list options gather one entry per use, while a
// repeated single option keeps its last value.
bool parseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Options come in pairs of name and value, so a name at the very end fails here before its
        // value is read past the array. With argc 4, i = 3 is such a lone name.
        if (i + 1 >= argc)
            return false;
        const std::string v = argv[++i];
        // atoi gives 0 for text that is no number, which the closing test turns away along with
        // sizes such as 16.
        if (a == "--bits")
            o.bits = std::atoi(v.c_str());
        else if (a == "--include")
            o.includes.push_back(v);
        else if (a == "--header")
            o.headers.push_back(v);
        else if (a == "--define")
            o.defines.push_back(v);
        else if (a == "--lib")
            o.libs.push_back(v);
        else if (a == "--libdir") {
            // With the error code passed in, a folder that cannot be opened gives an empty range
            // instead of an exception, so it adds no libraries.
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(v, error)) {
                const std::string name = entry.path().filename().string();
                // "lib" and ".a" take five characters together, so a length of six or more keeps
                // the two from overlapping and leaves at least one character between them:
                // "libx.a" passes, "lib.a" does not.
                if (name.size() > 5 && name.compare(0, 3, "lib") == 0 &&
                    name.compare(name.size() - 2, 2, ".a") == 0)
                    o.libs.push_back(entry.path().string());
            }
            // Directory iteration has no defined order; sorting makes the order in which the
            // libraries are read repeatable. It sorts the whole list so far, including files given
            // earlier with --lib.
            std::sort(o.libs.begin(), o.libs.end());
        } else if (a == "--module")
            o.module = v;
        else if (a == "--title")
            o.title = v;
        else if (a == "--out")
            o.out = v;
        else if (a == "--layout")
            o.layout = v;
        else if (a == "--resource-dir")
            o.resourceDir = v;
        else
            return false;
    }
    // Libraries are not required here: without them main hands an empty export table on to
    // BuildDeclares.
    return (o.bits == 32 || o.bits == 64) && !o.includes.empty() && !o.headers.empty() && !o.out.empty();
}

// Takes the bits apart from the options because a 64-bit run also parses the same headers as
// 32-bit code.
ParseSetup makeSetup(const Options& o, int bits)
{
    ParseSetup setup;
    setup.bits = bits;
    // The first --include folder is the root that decides which files count as API files, so its
    // order on the command line matters. The path is made canonical here as it is for the -isystem
    // arguments, so both spell the folder alike.
    setup.root = std::filesystem::weakly_canonical(o.includes.front()).string();
    // The source is a small text of #include lines in command-line order; a header that relies on
    // another must be named after it.
    for (const std::string& header : o.headers)
        setup.source += "#include <" + header + ">\n";
    // The target sets pointer size, record layout and calling conventions. -nostdlibinc keeps the
    // host's own system headers out, and -ferror-limit=0 lets clang go on past its usual limit of
    // errors so that later declarations are still seen. The two NONAMELESS macros make the headers
    // name their inner unions and structures, which gives C a path to the members.
    setup.args = {"-x",
                  "c",
                  "-target",
                  bits == 64 ? "x86_64-w64-mingw32" : "i686-w64-mingw32",
                  "-nostdlibinc",
                  "-ferror-limit=0",
                  "-w",
                  "-DNONAMELESSUNION",
                  "-DNONAMELESSSTRUCT"};
    // The resource directory holds clang's own headers, such as stddef.h, which -nostdlibinc
    // leaves in the search path.
    if (!o.resourceDir.empty())
        setup.args.insert(setup.args.end(), {"-resource-dir", o.resourceDir});
    for (const std::string& dir : o.includes)
        setup.args.insert(setup.args.end(), {"-isystem", std::filesystem::weakly_canonical(dir).string()});
    for (const std::string& d : o.defines)
        setup.args.push_back("-D" + d);
    return setup;
}

// The functions of the API files in declaration order, each name once.
std::vector<Function> collectFunctions(CXTranslationUnit unit, const std::string& root, bool stdcallOnly,
                                       const std::set<std::string>* onlyThese, int* variadic = nullptr)
{
    // libclang takes a plain function pointer, so the lambda can capture nothing and reaches its
    // inputs and results through this structure. The initializer below follows the field order.
    struct State {
        const std::string* root;
        bool stdcallOnly;
        const std::set<std::string>* only;
        std::vector<Function> functions;
        std::set<std::string> seen;
        int variadic = 0;
    } state{&root, stdcallOnly, onlyThese, {}, {}, 0};
    clang_visitChildren(
        clang_getTranslationUnitCursor(unit),
        [](CXCursor cursor, CXCursor, CXClientData data) {
            auto* s = static_cast<State*>(data);
            if (clang_getCursorKind(cursor) == CXCursor_LinkageSpec)
                return CXChildVisit_Recurse;
            if (clang_getCursorKind(cursor) != CXCursor_FunctionDecl)
                return CXChildVisit_Continue;
            const std::string name = TakeString(clang_getCursorSpelling(cursor));
            // A name enters `seen` only once it is taken or counted as variadic. One turned down
            // by a later test stays out, so another declaration of it can still qualify.
            if (s->seen.count(name) || !IsApiFile(FileOf(cursor), *s->root))
                return CXChildVisit_Continue;
            const CXType type = clang_getCursorType(cursor);
            // This test stands before the two filters, so the count covers variadic functions
            // whatever their calling convention and even when `onlyThese` lacks them. Marking the
            // name as seen keeps a redeclaration from being counted twice.
            if (clang_isFunctionTypeVariadic(type)) {
                s->seen.insert(name);
                ++s->variadic; // Basic passes a fixed list
                return CXChildVisit_Continue;
            }
            // This test only makes sense for a 32-bit unit: for x64 clang ignores __stdcall, and
            // the filter would turn the functions away.
            if (s->stdcallOnly && clang_getFunctionTypeCallingConv(type) != CXCallingConv_X86StdCall)
                return CXChildVisit_Continue;
            if (s->only && !s->only->count(name))
                return CXChildVisit_Continue;
            s->seen.insert(name);
            // The cursor points into the translation unit, so a Function may be used only until
            // that unit is disposed.
            s->functions.push_back({name, cursor});
            return CXChildVisit_Continue;
        },
        &state);
    if (variadic)
        *variadic = state.variadic;
    return state.functions;
}

// Writes the attribute line first, then the comments and Option Explicit, then constants, Declares
// and Types. Line ends are written out as CR LF, which relies on the caller opening the stream in
// binary mode.
void writeModule(const Options& o, const std::vector<BasicConstant>& constants,
                 const std::vector<BasicDeclare>& declares, const std::vector<BasicType>& types,
                 std::ostream& out)
{
    const char* crlf = "\r\n";
    out << "Attribute VB_Name = \"" << o.module << "\"" << crlf;
    out << "'" << crlf;
    if (!o.title.empty())
        out << "' " << o.title << crlf;
    out << "' Written by quillory-headers from the MinGW-w64 Windows headers and import libraries;" << crlf;
    out << "' regenerate it with scripts/generate-databases rather than editing it." << crlf;
    out << "'" << crlf << "Option Explicit" << crlf << crlf;
    for (const BasicConstant& c : constants)
        out << ConstantLine(c) << crlf;
    out << crlf;
    for (const BasicDeclare& d : declares)
        out << DeclareLine(d, o.bits == 64) << crlf;
    for (const BasicType& t : types) {
        out << crlf;
        for (const std::string& line : TypeLines(t))
            out << line << crlf;
    }
}

// What the layout check compiles: the headers and defines, then per Type its C type and the
// C member of each member line, tab-separated.
void writeLayout(const Options& o, const std::vector<BasicType>& types, const std::set<std::string>& macros,
                 std::ostream& out)
{
    // lmaudit.h defines its members' names as numbers too: the check undefines them
    // (and ras.h its structure tags as "struct TAG")
    std::set<std::string> undefine;
    // Splits a C path into identifiers and keeps those that are also macro names. For "u.name",
    // the first pass looks up "u" and moves past the dot, the second looks up "name". Where two
    // separators meet, `end` equals `at` and the scan just steps on by one.
    const auto words = [&](const std::string& text) {
        for (size_t at = 0; at < text.size();) {
            size_t end = at;
            while (end < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
                ++end;
            if (end > at && macros.count(text.substr(at, end - at)))
                undefine.insert(text.substr(at, end - at));
            at = end + 1;
        }
    };
    for (const BasicType& t : types) {
        // Skips the seven characters of "struct " so that only the tag is looked up; a C type
        // without that prefix is not searched.
        if (t.cType.compare(0, 7, "struct ") == 0)
            words(t.cType.substr(7));
        for (const std::string& d : t.designators)
            words(d);
    }
    for (const std::string& name : undefine)
        out << "undef\t" << name << "\n";
    // the first folder is the compiler's own (the MinGW-w64 headers), the others ours
    for (size_t i = 1; i < o.includes.size(); ++i)
        out << "include\t" << std::filesystem::weakly_canonical(o.includes[i]).string() << "\n";
    for (const std::string& header : o.headers)
        out << "header\t" << header << "\n";
    // These must match the two macros that makeSetup defines, or the check would compile
    // structures whose inner unions have other names than the designators use.
    for (const std::string& d : {std::string("NONAMELESSUNION"), std::string("NONAMELESSSTRUCT")})
        out << "define\t" << d << "\n";
    for (const std::string& d : o.defines)
        out << "define\t" << d << "\n";
    for (const BasicType& t : types) {
        // An empty designator still writes its tab, so the later fields keep their positions.
        out << "type\t" << t.name << "\t" << t.cType;
        for (const std::string& d : t.designators)
            out << "\t" << d;
        out << "\n";
    }
}

} // namespace

// Exit codes are 2 for a bad command line and 3 when parsing or writing fails. A library that
// cannot be read or an error inside the headers is reported, and the run goes on.
int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::cerr << Usage;
        return 2;
    }
    Exports exports;
    for (const std::string& lib : options.libs)
        if (!ReadImportLibrary(lib, exports))
            std::cerr << "not an import library: " << lib << "\n";

    // The second 0 stops libclang from printing diagnostics by itself; the loop after the parse
    // prints those of error severity and above.
    CXIndex index = clang_createIndex(0, 0);
    const ParseSetup setup = makeSetup(options, options.bits);
    CXTranslationUnit unit = ParseUnit(index, setup, setup.source);
    if (!unit) {
        std::cerr << "the headers could not be parsed\n";
        return 3;
    }
    for (unsigned i = 0; i < clang_getNumDiagnostics(unit); ++i) {
        CXDiagnostic d = clang_getDiagnostic(unit, i);
        if (clang_getDiagnosticSeverity(d) >= CXDiagnostic_Error)
            std::cerr << TakeString(clang_formatDiagnostic(d, clang_defaultDiagnosticDisplayOptions()))
                      << "\n";
        clang_disposeDiagnostic(d);
    }

    // Only 32-bit code tells the Windows calling convention apart; the 64-bit database
    // takes the same functions.
    std::set<std::string> stdcall;
    {
        const ParseSetup setup32 = makeSetup(options, 32);
        // A 32-bit run uses its one unit for both purposes, so the unit is disposed below only
        // when it is a second one.
        CXTranslationUnit unit32 = options.bits == 32 ? unit : ParseUnit(index, setup32, setup32.source);
        if (!unit32) {
            std::cerr << "the headers could not be parsed for 32 bits\n";
            return 3;
        }
        for (const Function& f : collectFunctions(unit32, setup32.root, true, nullptr))
            stdcall.insert(f.name);
        // x64 has one calling convention: what only 64-bit code declares (GetWindowLongPtrA)
        // is callable as it is.
        if (unit32 != unit) {
            // Holds the 32-bit functions of any calling convention. A function declared in both
            // units but not stdcall in 32 bits therefore stays out, while one missing from the
            // 32-bit unit is added.
            std::set<std::string> in32;
            for (const Function& f : collectFunctions(unit32, setup32.root, false, nullptr))
                in32.insert(f.name);
            for (const Function& f : collectFunctions(unit, setup.root, false, nullptr))
                if (!in32.count(f.name))
                    stdcall.insert(f.name);
            // Only names were copied out of this unit, so no cursor into it is left.
            clang_disposeTranslationUnit(unit32);
        }
    }
    int variadic = 0;
    // Collected again from the unit of the requested size, so that the cursors and their types
    // have the right widths; the name set carries over the choice made in 32 bits.
    const std::vector<Function> functions = collectFunctions(unit, setup.root, false, &stdcall, &variadic);
    const std::set<std::string> macros = MacroNames(unit, setup.root);

    // The mapping keeps pointers to these constant values and to the macro names, so both must
    // outlive it.
    ConstantSet constants = CollectConstants(index, unit, setup);
    TypeMapping mapping(unit, options.bits);
    mapping.SetConstants(&constants.values);
    mapping.SetMacroNames(&macros);

    // Comes before ReachedTypes because mapping the parameters is what reaches the structures the
    // Declares need.
    DeclareSet declares = BuildDeclares(functions, exports, macros, mapping, options.bits);
    if (std::getenv("QUILLORY_HEADERS_VERBOSE"))
        for (const std::string& name : declares.unmappableNames)
            std::cerr << "no Basic form: " << name << "\n";
    mapping.ReachAllStructures(setup.root);
    const std::vector<BasicType> types = mapping.ReachedTypes();
    // lmaudit.h's AE_ACLMOD is a code and a structure: the Type stays, as the Declare does
    std::set<std::string> taken = declares.declared;
    // Basic ignores case in names, so the Type names are compared in lower case.
    for (const BasicType& t : types)
        taken.insert(Lower(t.name));
    const size_t clashing = DropConstantsNamedAsDeclares(constants.constants, taken);

    // Binary mode keeps the written CR LF from becoming CR CR LF on Windows.
    std::ofstream out(options.out, std::ios::binary);
    writeModule(options, constants.constants, declares.declares, types, out);
    // Closing flushes what is still buffered, so the test that follows also catches a write that
    // fails at the very end, such as on a full disk.
    out.close();
    if (!out) {
        std::cerr << "cannot write " << options.out << "\n";
        return 3;
    }
    if (!options.layout.empty()) {
        std::ofstream layout(options.layout, std::ios::binary);
        writeLayout(options, types, macros, layout);
        if (!layout) {
            std::cerr << "cannot write " << options.layout << "\n";
            return 3;
        }
    }
    std::fprintf(stderr,
                 "%s: %zu constants, %zu declares (%d W forms), %zu types; passed over: %d variadic, %d "
                 "without a DLL, %d of drivers only, %d "
                 "without a Basic form, %d constants named as keywords, %d constants of 64 bits, %zu "
                 "constants named "
                 "as Declares or Types\n",
                 options.out.c_str(), constants.constants.size(), declares.declares.size(),
                 declares.wideForms, types.size(), variadic, declares.noDll, declares.kernelOnly,
                 declares.unmappable, constants.skippedKeyword, constants.skippedWide, clashing);
    // The cursors held by the functions and the mapping end with the unit, so this waits until
    // both output files are written; the unit goes before the index that made it.
    clang_disposeTranslationUnit(unit);
    clang_disposeIndex(index);
    return 0;
}
