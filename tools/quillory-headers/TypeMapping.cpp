#include "TypeMapping.h"

#include "Exceptions.h"
#include "Text.h"

#include <algorithm>
#include <cctype>

namespace headers {

namespace {

CXType plain(CXType t)
{
    while (t.kind == CXType_Elaborated)
        t = clang_Type_getNamedType(t);
    return t;
}

std::vector<std::string> typedefChain(CXType t)
{
    std::vector<std::string> names;
    for (int guard = 0; guard < 64; ++guard) {
        t = plain(t);
        if (t.kind != CXType_Typedef)
            break;
        names.push_back(TakeString(clang_getTypedefName(t)));
        t = clang_getTypedefDeclUnderlyingType(clang_getTypeDeclaration(t));
    }
    return names;
}

// The pointer type itself with its pointee's typedefs kept, so that LPCWSTR still says WCHAR.
CXType sugaredPointer(CXType t)
{
    for (int guard = 0; guard < 64; ++guard) {
        t = plain(t);
        if (t.kind != CXType_Typedef)
            break;
        t = clang_getTypedefDeclUnderlyingType(clang_getTypeDeclaration(t));
    }
    return t;
}

bool isInteger(CXTypeKind kind)
{
    return (kind >= CXType_Bool && kind <= CXType_Int128) || kind == CXType_Enum;
}

bool isPlainChar(CXType t)
{
    const CXTypeKind kind = clang_getCanonicalType(t).kind;
    return kind == CXType_Char_S || kind == CXType_Char_U;
}

bool isWideChar(CXType t)
{
    if (clang_getCanonicalType(t).kind == CXType_WChar)
        return true;
    for (const std::string& name : typedefChain(t))
        if (name == "WCHAR" || name == "wchar_t" || name == "OLECHAR")
            return true;
    return false;
}

CXCursor definitionOf(CXType recordType)
{
    const CXCursor declaration = clang_getTypeDeclaration(clang_getCanonicalType(recordType));
    const CXCursor definition = clang_getCursorDefinition(declaration);
    return clang_Cursor_isNull(definition) ? declaration : definition;
}

std::string usrOf(CXCursor record)
{
    return TakeString(clang_getCursorUSR(record));
}

std::vector<CXCursor> fieldsOf(CXType record)
{
    std::vector<CXCursor> fields;
    clang_Type_visitFields(
        clang_getCanonicalType(record),
        [](CXCursor field, CXClientData data) {
            static_cast<std::vector<CXCursor>*>(data)->push_back(field);
            return CXVisit_Continue;
        },
        &fields);
    return fields;
}

bool isHandleStruct(CXType pointee)
{
    const std::string name = TakeString(clang_getCursorSpelling(definitionOf(pointee)));
    return name.size() > 2 && name.compare(name.size() - 2, 2, "__") == 0;
}

bool isInterface(CXType record)
{
    const std::vector<CXCursor> fields = fieldsOf(record);
    return !fields.empty() && TakeString(clang_getCursorSpelling(fields.front())) == "lpVtbl";
}

bool isUnion(CXType record)
{
    return clang_getCursorKind(definitionOf(record)) == CXCursor_UnionDecl;
}

std::string uniqueName(std::string name, std::set<std::string>& used)
{
    while (!name.empty() && name[0] == '_')
        name.erase(0, 1); // Basic names begin with a letter
    if (name.empty())
        name = "u";
    if (!std::isalpha(static_cast<unsigned char>(name[0])))
        name = "x" + name;
    if (IsBasicKeyword(name))
        name += KeywordNameSuffix;
    std::string candidate = name;
    for (int n = 2; used.count(Lower(candidate)); ++n)
        candidate = name + std::to_string(n);
    used.insert(Lower(candidate));
    return candidate;
}

// A structure of the headers' pshpack sections, whose members Basic would place on their
// natural boundaries instead.
bool isPacked(CXType record)
{
    for (const CXCursor& field : fieldsOf(record)) {
        if (clang_Cursor_isBitField(field))
            continue;
        const long long align = clang_Type_getAlignOf(clang_getCanonicalType(clang_getCursorType(field)));
        const long long offset = clang_Cursor_getOffsetOfField(field);
        if (align > 0 && offset >= 0 && (offset / 8) % align != 0)
            return true;
    }
    return false;
}

} // namespace

bool IsHandle(CXType type)
{
    if (clang_getCanonicalType(type).kind != CXType_Pointer)
        return false;
    for (const std::string& name : typedefChain(type)) {
        if (name == "HANDLE")
            return true;
        const bool upper =
            name.size() > 1 && name[0] == 'H' && std::all_of(name.begin(), name.end(), [](unsigned char c) {
                return std::isupper(c) || std::isdigit(c) || c == '_';
            });
        if (upper)
            return true;
    }
    const CXType pointee = clang_getPointeeType(clang_getCanonicalType(type));
    return pointee.kind == CXType_Record && isHandleStruct(pointee);
}

TypeMapping::TypeMapping(CXTranslationUnit unit, int bits) : unit_(unit), bits_(bits)
{
    clang_visitChildren(
        clang_getTranslationUnitCursor(unit),
        [](CXCursor cursor, CXCursor, CXClientData data) {
            if (clang_getCursorKind(cursor) != CXCursor_TypedefDecl)
                return CXChildVisit_Continue;
            auto* self = static_cast<TypeMapping*>(data);
            const std::string name = TakeString(clang_getCursorSpelling(cursor));
            self->typedefNames_.insert(name);
            const CXType underlying = clang_getCanonicalType(clang_getTypedefDeclUnderlyingType(cursor));
            if (underlying.kind == CXType_Record) {
                std::vector<std::string>& names = self->typedefNamesOf_[usrOf(definitionOf(underlying))];
                if (std::find(names.begin(), names.end(), name) == names.end())
                    names.push_back(name);
            }
            return CXChildVisit_Continue;
        },
        this);
}

bool TypeMapping::isPointerSized(CXType type) const
{
    static const std::set<std::string> names{"SIZE_T",    "SSIZE_T",   "size_t", "ssize_t", "intptr_t",
                                             "uintptr_t", "ptrdiff_t", "WPARAM", "LPARAM",  "LRESULT"};
    for (const std::string& name : typedefChain(type)) {
        if (names.count(name))
            return true;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, "_PTR") == 0 &&
            name.find("HALF") == std::string::npos)
            return true;
    }
    return false;
}

bool TypeMapping::isInt64Union(CXType record) const
{
    if (!isUnion(record) || clang_Type_getSizeOf(clang_getCanonicalType(record)) != 8)
        return false;
    for (const CXCursor& field : fieldsOf(record)) {
        const CXType t = clang_getCanonicalType(clang_getCursorType(field));
        if (isInteger(t.kind) && clang_Type_getSizeOf(t) == 8)
            return true;
    }
    return false;
}

std::optional<std::string> TypeMapping::scalar(CXType type) const
{
    const CXType c = clang_getCanonicalType(type);
    if (c.kind == CXType_Pointer)
        return pointerValue();
    if (c.kind == CXType_Float)
        return "Single";
    if (c.kind == CXType_Double)
        return "Double";
    if (!isInteger(c.kind))
        return std::nullopt;
    switch (clang_Type_getSizeOf(c)) {
    case 1:
        return "Byte";
    case 2:
        return "Integer";
    case 4:
        return "Long";
    case 8:
        if (bits_ == 64)
            return isPointerSized(type) ? "LongPtr" : "LongLong";
        return "Currency";
    default:
        return std::nullopt;
    }
}

std::string TypeMapping::recordName(CXCursor record) const
{
    const auto found = typedefNamesOf_.find(usrOf(record));
    std::string name;
    if (found != typedefNamesOf_.end() && !found->second.empty()) {
        const std::vector<std::string>& names = found->second;
        name = names.front();
        // WNDCLASSEXA is WNDCLASSEX to a Basic programmer, as the ANSI functions are.
        const std::string plain = name.substr(0, name.size() - 1);
        if (name.size() > 1 && name.back() == 'A' &&
            (std::find(names.begin(), names.end(), plain) != names.end() ||
             (macros_ && macros_->count(plain))))
            name.pop_back();
    } else {
        name = TakeString(clang_getCursorSpelling(record));
        while (!name.empty() && name[0] == '_')
            name.erase(0, 1);
    }
    if (name.empty() || name.find(' ') != std::string::npos || name.find('(') != std::string::npos)
        name = "STRUCT";
    return name;
}

std::optional<std::string> TypeMapping::builtIn(CXCursor record) const
{
    const std::string name = recordName(record);
    for (const BuiltInRecord& r : BuiltInRecords())
        if (name == r.record)
            return std::string(r.basicType);
    return std::nullopt;
}

const TypeMapping::Record& TypeMapping::reach(CXCursor record) const
{
    const std::string usr = usrOf(record);
    const auto found = reached_.find(usr);
    if (found != reached_.end())
        return found->second;
    std::string name = recordName(record);
    std::string header;
    if (IsBasicKeyword(name)) {
        // The comment also keeps the suffix from ending the line, where "_" would
        // continue it.
        header = "'" + name + " in the headers";
        name += KeywordNameSuffix;
    }
    std::string candidate = name;
    for (int n = 2;; ++n) {
        const auto owner = usrOfName_.find(Lower(candidate));
        if (owner == usrOfName_.end() || owner->second == usr)
            break;
        candidate = name + "_" + std::to_string(n);
    }
    usrOfName_[Lower(candidate)] = usr;
    return reached_.emplace(usr, Record{candidate, record, header}).first->second;
}

std::optional<BasicParameter> TypeMapping::pointer(CXType type, const std::string& name) const
{
    if (IsHandle(type))
        return BasicParameter{name, true, pointerValue()};
    const CXType pointee = clang_getPointeeType(sugaredPointer(type));
    const CXType c = clang_getCanonicalType(pointee);
    switch (c.kind) {
    case CXType_Char_S:
    case CXType_Char_U:
        return BasicParameter{name, true, "String"};
    case CXType_Void:
        return BasicParameter{name, false, "Any"};
    case CXType_FunctionProto:
    case CXType_FunctionNoProto:
    case CXType_Pointer:
        // A callback is a value (AddressOf); a pointer to a pointer receives one.
        return BasicParameter{name, c.kind != CXType_Pointer, pointerValue()};
    case CXType_Record: {
        if (isHandleStruct(c) || isInterface(c) || clang_Type_getSizeOf(c) < 0)
            return BasicParameter{name, true, pointerValue()};
        if (isUnion(c)) {
            if (isInt64Union(c))
                return BasicParameter{name, false, bits_ == 64 ? "LongLong" : "Currency"};
            return BasicParameter{name, false, "Any"};
        }
        if (const std::optional<std::string> basic = builtIn(definitionOf(c)))
            return BasicParameter{name, false, *basic};
        return BasicParameter{name, false, reach(definitionOf(c)).name};
    }
    default:
        break;
    }
    if (isInteger(c.kind) && isWideChar(pointee))
        return BasicParameter{name, true, pointerValue()}; // StrPtr of a Basic string
    if (isInteger(c.kind) && clang_Type_getSizeOf(c) == 1)
        return BasicParameter{name, false, "Any"}; // a buffer of bytes
    if (const std::optional<std::string> t = scalar(pointee))
        return BasicParameter{name, false, *t};
    return BasicParameter{name, false, "Any"};
}

std::optional<std::vector<BasicParameter>> TypeMapping::Parameter(CXType type, const std::string& name) const
{
    const CXType c = clang_getCanonicalType(type);
    if (c.kind == CXType_Pointer) {
        if (std::optional<BasicParameter> p = pointer(type, name))
            return std::vector<BasicParameter>{*p};
        return std::nullopt;
    }
    if (c.kind == CXType_ConstantArray || c.kind == CXType_IncompleteArray)
        return std::vector<BasicParameter>{{name, false, "Any"}};
    if (c.kind == CXType_Record) {
        const long long size = clang_Type_getSizeOf(c);
        if (isInt64Union(c))
            return std::vector<BasicParameter>{{name, true, bits_ == 64 ? "LongLong" : "Currency"}};
        if (bits_ == 64) {
            // Up to 8 bytes travel in a register, larger structures as a reference.
            if (size == 8)
                return std::vector<BasicParameter>{{name, true, "LongLong"}};
            if (size == 4)
                return std::vector<BasicParameter>{{name, true, "Long"}};
            if (size > 8)
                return std::vector<BasicParameter>{{name, false, reach(definitionOf(c)).name}};
            return std::nullopt;
        }
        // On the 32-bit stack a structure is its members one after another.
        if (size <= 0 || size % 4 != 0)
            return std::nullopt;
        std::vector<BasicParameter> split;
        const std::vector<CXCursor> fields = fieldsOf(c);
        const bool longs = !fields.empty() && static_cast<long long>(fields.size()) * 4 == size &&
                           std::all_of(fields.begin(), fields.end(), [this](CXCursor f) {
                               const CXType t = clang_getCanonicalType(clang_getCursorType(f));
                               return isInteger(t.kind) && clang_Type_getSizeOf(t) == 4;
                           });
        for (long long i = 0; i < size / 4; ++i)
            split.push_back(
                {name + "_" +
                     (longs ? TakeString(clang_getCursorSpelling(fields[size_t(i)])) : std::to_string(i + 1)),
                 true, "Long"});
        return split;
    }
    if (const std::optional<std::string> t = scalar(type))
        return std::vector<BasicParameter>{{name, true, *t}};
    return std::nullopt;
}

std::optional<std::string> TypeMapping::Result(CXType type) const
{
    const CXType c = clang_getCanonicalType(type);
    if (c.kind == CXType_Void)
        return std::string();
    if (c.kind == CXType_Record) {
        // A small structure comes back in the registers, as a number of its size (COORD).
        const long long size = clang_Type_getSizeOf(c);
        if (size == 4)
            return std::string("Long");
        if (size == 8)
            return std::string(bits_ == 64 ? "LongLong" : "Currency");
        return std::nullopt;
    }
    return scalar(type);
}

std::optional<std::string> TypeMapping::memberType(CXType type, std::vector<std::string>& needs) const
{
    const CXType c = clang_getCanonicalType(type);
    if (c.kind == CXType_Pointer)
        return isPlainChar(clang_getPointeeType(c)) ? "String" : pointerValue();
    if (c.kind == CXType_Record) {
        if (isInt64Union(c))
            return std::string(bits_ == 64 ? "LongLong" : "Currency");
        const CXCursor record = definitionOf(c);
        if (isUnion(c) || clang_Cursor_isAnonymousRecordDecl(record) || clang_Type_getSizeOf(c) <= 0)
            return std::nullopt;
        if (const std::optional<std::string> basic = builtIn(record))
            return *basic;
        const Record& reached = reach(record);
        needs.push_back(usrOf(record));
        return reached.name;
    }
    return scalar(type);
}

std::string TypeMapping::bound(CXCursor field, size_t dimension, long long size) const
{
    CXToken* tokens = nullptr;
    unsigned count = 0;
    clang_tokenize(unit_, clang_getCursorExtent(field), &tokens, &count);
    std::string named;
    size_t seen = 0;
    for (unsigned i = 0; i + 2 < count; ++i) {
        if (TakeString(clang_getTokenSpelling(unit_, tokens[i])) != "[")
            continue;
        if (seen++ != dimension)
            continue;
        const std::string word = TakeString(clang_getTokenSpelling(unit_, tokens[i + 1]));
        const bool closes = TakeString(clang_getTokenSpelling(unit_, tokens[i + 2])) == "]";
        if (closes && constants_ && clang_getTokenKind(tokens[i + 1]) == CXToken_Identifier) {
            const auto found = constants_->find(word);
            if (found != constants_->end() && found->second == size)
                named = word;
        }
        break;
    }
    clang_disposeTokens(unit_, tokens, count);
    return named;
}

void TypeMapping::members(CXCursor record, std::vector<std::string>& lines, std::set<std::string>& used,
                          std::vector<std::string>& needs) const
{
    const std::vector<CXCursor> fields = fieldsOf(clang_getCursorType(record));
    long long bitUnit = -1;
    for (size_t f = 0; f < fields.size(); ++f) {
        const CXCursor field = fields[f];
        const CXType type = clang_getCursorType(field);
        const CXType c = clang_getCanonicalType(type);
        const std::string spelled = TakeString(clang_getCursorSpelling(field));
        const long long size = clang_Type_getSizeOf(c);

        if (clang_Cursor_isBitField(field)) {
            // Bit fields share their storage unit; Basic sees the unit.
            const long long unit = clang_Cursor_getOffsetOfField(field) / (size * 8);
            if (unit == bitUnit && !lines.empty()) {
                lines.back() += ", " + spelled;
                continue;
            }
            bitUnit = unit;
            lines.push_back(uniqueName(spelled, used) + " As " + scalar(type).value_or("Long") +
                            " 'bits: " + spelled);
            continue;
        }
        bitUnit = -1;

        if (c.kind == CXType_Record) {
            const CXCursor nested = definitionOf(c);
            if (!isUnion(c) && (spelled.empty() || clang_Cursor_isAnonymousRecordDecl(nested))) {
                members(nested, lines, used, needs); // an unnamed structure lends its members
                continue;
            }
            if (isUnion(c) && !isInt64Union(c)) {
                std::string first = "'first member: ";
                const std::vector<CXCursor> inner = fieldsOf(c);
                std::vector<std::string> ignored;
                if (!inner.empty()) {
                    const std::string innerName = TakeString(clang_getCursorSpelling(inner.front()));
                    const std::optional<std::string> innerType =
                        memberType(clang_getCursorType(inner.front()), ignored);
                    first += (innerName.empty() ? std::string("(unnamed)") : innerName) + " As " +
                             innerType.value_or(
                                 std::to_string(clang_Type_getSizeOf(clang_getCursorType(inner.front()))) +
                                 " bytes");
                }
                lines.push_back(uniqueName(spelled, used) + "(0 To " + std::to_string(size - 1) +
                                ") As Byte " + first);
                continue;
            }
        }
        if (c.kind == CXType_IncompleteArray)
            continue; // a trailing array of any length has no Basic form
        if (c.kind == CXType_ConstantArray) {
            std::vector<long long> dims;
            CXType element = c;
            while (element.kind == CXType_ConstantArray) {
                dims.push_back(clang_getArraySize(element));
                element = clang_getCanonicalType(clang_getArrayElementType(element));
            }
            const std::string name = uniqueName(spelled, used);
            const CXType sugaredElement = clang_getArrayElementType(type);
            if (dims.size() == 1 && isPlainChar(element)) {
                const std::string named = bound(field, 0, dims[0]);
                lines.push_back(name + " As String * " + (named.empty() ? std::to_string(dims[0]) : named));
                continue;
            }
            std::optional<std::string> elementType =
                memberType(dims.size() == 1 ? sugaredElement : element, needs);
            if (!elementType || size <= 0) {
                lines.push_back(name + "(0 To " + std::to_string(std::max(size, 1LL) - 1) + ") As Byte");
                continue;
            }
            std::string bounds;
            for (size_t d = 0; d < dims.size(); ++d) {
                const std::string named = bound(field, d, dims[d]);
                if (d > 0)
                    bounds += ", ";
                bounds += "0 To " + (named.empty() ? std::to_string(dims[d] - 1) : named + " - 1");
            }
            lines.push_back(name + "(" + bounds + ") As " + *elementType);
            continue;
        }
        const std::string name = uniqueName(spelled, used);
        if (const std::optional<std::string> t = memberType(type, needs))
            lines.push_back(name + " As " + *t);
        else if (size > 0)
            lines.push_back(name + "(0 To " + std::to_string(size - 1) + ") As Byte");
    }
}

std::vector<BasicType> TypeMapping::ReachedTypes()
{
    std::map<std::string, BasicType> built;
    std::map<std::string, std::vector<std::string>> needsOf;
    for (bool grew = true; grew;) {
        grew = false;
        std::vector<std::string> pending;
        for (const auto& [usr, record] : reached_)
            if (!built.count(usr))
                pending.push_back(usr);
        for (const std::string& usr : pending) {
            const Record record = reached_.at(usr);
            BasicType type{record.name, record.header, {}};
            std::set<std::string> used;
            members(record.cursor, type.members, used, needsOf[usr]);
            if (type.header.empty() && isPacked(clang_getCursorType(record.cursor)))
                type.header = "'packed in C: Basic aligns the members, so the layout differs";
            if (type.members.empty()) // all of it was of no Basic form: keep its size
                type.members.push_back(
                    "Data(0 To " +
                    std::to_string(std::max(clang_Type_getSizeOf(clang_getCursorType(record.cursor)), 1LL) -
                                   1) +
                    ") As Byte");
            built[usr] = std::move(type);
            grew = true;
        }
    }
    // Depth first by name, each Type after the ones it names.
    std::vector<std::pair<std::string, std::string>> byName;
    for (const auto& [usr, type] : built)
        byName.push_back({Lower(type.name), usr});
    std::sort(byName.begin(), byName.end());
    std::vector<BasicType> ordered;
    std::set<std::string> done;
    std::function<void(const std::string&)> visit = [&](const std::string& usr) {
        if (!done.insert(usr).second)
            return;
        for (const std::string& need : needsOf[usr])
            visit(need);
        ordered.push_back(built.at(usr));
    };
    for (const auto& entry : byName)
        visit(entry.second);
    return ordered;
}

} // namespace headers
