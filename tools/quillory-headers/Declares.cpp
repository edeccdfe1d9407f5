#include "Declares.h"

#include "Exceptions.h"
#include "Text.h"

#include <algorithm>

namespace headers {

namespace {

const ParameterException* exceptionFor(const std::string& function, const std::string& parameter)
{
    for (const ParameterException& e : ParameterExceptions())
        if (function == e.function && parameter == e.parameter)
            return &e;
    return nullptr;
}

void addDeclares(const Exports& exports, int bits, DeclareSet& set)
{
    for (const AddedDeclare& a : AddedDeclares()) {
        const auto dlls = exports.dllsOf.find(a.alias);
        if (dlls == exports.dllsOf.end() || set.declared.count(Lower(a.name)))
            continue;
        BasicDeclare d{a.name, BasicLibraryName(PreferredDll(dlls->second)), a.alias, {}, {}};
        d.parameters = ParseParameterList(bits == 64 ? a.parameters64 : a.parameters32);
        set.declared.insert(Lower(d.name));
        set.declares.push_back(std::move(d));
    }
}

} // namespace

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

std::string ParameterName(const std::string& spelled, int index, std::set<std::string>& used)
{
    std::string name = spelled;
    name.erase(0, std::min(name.find_first_not_of('_'), name.size())); // Basic names begin with a letter
    if (name.empty())
        name = "arg" + std::to_string(index + 1);
    if (IsBasicKeyword(name))
        name += KeywordNameSuffix;
    std::string candidate = name;
    for (int n = 2; used.count(Lower(candidate)); ++n)
        candidate = name + std::to_string(n);
    used.insert(Lower(candidate));
    return candidate;
}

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
        const std::string name = ParameterName(spelled, i, used);
        if (const ParameterException* e = exceptionFor(exportName, spelled)) {
            parameters.push_back({name, e->byVal, bits == 64 ? e->type64 : e->type32});
            continue;
        }
        const CXType type = clang_getCursorType(argument);
        if (clang_getCanonicalType(type).kind == CXType_Pointer && IsReservedPointerName(spelled)) {
            parameters.push_back({name, true, pointerValue});
            continue;
        }
        const auto mapped = mapping.Parameter(type, name);
        if (!mapped)
            return std::nullopt;
        parameters.insert(parameters.end(), mapped->begin(), mapped->end());
    }
    return parameters;
}

DeclareSet BuildDeclares(const std::vector<Function>& functions, const Exports& exports,
                         const std::set<std::string>& macros, const TypeMapping& mapping, int bits)
{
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
        d.lib = BasicLibraryName(PreferredDll(dlls->second));
        // Basic strings go to the ANSI form under the plain name.
        switch (TwinFormOf(f.name, macros, functionNames)) {
        case TwinForm::Wide:
            ++set.wideTwins;
            continue;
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
        if (result)
            parameters = DeclareParameters(f.cursor, f.name, mapping, bits);
        if (!parameters) {
            ++set.unmappable;
            set.unmappableNames.push_back(f.name);
            continue;
        }
        d.result = *result;
        d.parameters = std::move(*parameters);
        if (!d.name.empty() && d.name[0] == '_') {
            // _lopen is declared as lopen with its export name as the alias.
            if (d.alias.empty())
                d.alias = f.name;
            d.name.erase(0, d.name.find_first_not_of('_'));
        }
        if (d.name.empty() || IsBasicKeyword(d.name) || !set.declared.insert(Lower(d.name)).second)
            continue;
        set.declares.push_back(std::move(d));
    }
    addDeclares(exports, bits, set);
    std::sort(set.declares.begin(), set.declares.end(),
              [](const BasicDeclare& a, const BasicDeclare& b) { return Lower(a.name) < Lower(b.name); });
    return set;
}

size_t DropConstantsNamedAsDeclares(std::vector<BasicConstant>& constants,
                                    const std::set<std::string>& declared)
{
    const size_t before = constants.size();
    std::erase_if(constants,
                  [&declared](const BasicConstant& c) { return declared.count(Lower(c.name)) != 0; });
    return before - constants.size();
}

} // namespace headers
