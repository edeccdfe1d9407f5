/*
 * Maps C types parsed by libclang to Basic declarations for parameters, results and structure
 * members, for a 32-bit or a 64-bit target. The constructor scans the translation unit for typedef
 * names and for pointer typedefs that act as values, and the later queries read both tables.
 * Mapping a structure enters it in reached_ under its USR and settles its Basic name, so Parameter
 * and ReachAllStructures have to run before ReachedTypes. ReachedTypes follows members until no
 * new structure turns up, then has fit lay out each Type after the ones it contains, comparing
 * member offsets with C's.
 */
#include "TypeMapping.h"

#include "Constants.h"
#include "Exceptions.h"
#include "Text.h"
#include "language/BasicLayout.h"
#include "language/ItemRecord.h"

#include <algorithm>
#include <cctype>

namespace headers {

namespace {

// Removes the elaborated layers but stops at a typedef, whose name the callers still want; the
// canonical type would have lost it.
CXType plain(CXType t)
{
    while (t.kind == CXType_Elaborated)
        t = clang_Type_getNamedType(t);
    return t;
}

// The typedef names from the outside in: DWORD_PTR defined as ULONG_PTR gives both, in that order.
// The walk ends at the first type that is no typedef, so a pointer's chain says nothing of its
// pointee's names. A type without typedefs gives an empty list.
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

// Relies on the order of CXTypeKind, where bool, the character types and the signed and unsigned
// integers lie between Bool and Int128. Enums stand outside that range and are added by hand.
bool isInteger(CXTypeKind kind)
{
    return (kind >= CXType_Bool && kind <= CXType_Int128) || kind == CXType_Enum;
}

// Plain char is Char_S or Char_U depending on whether the target signs it. signed char and
// unsigned char are other kinds, so a BYTE is not taken for text.
bool isPlainChar(CXType t)
{
    const CXTypeKind kind = clang_getCanonicalType(t).kind;
    return kind == CXType_Char_S || kind == CXType_Char_U;
}

// In C wchar_t is itself a typedef of an integer, so the canonical kind may be just a 16-bit
// number. Then the typedef names alone tell text from numbers, and callers must pass a type that
// still has them.
bool isWideChar(CXType t)
{
    if (clang_getCanonicalType(t).kind == CXType_WChar)
        return true;
    for (const std::string& name : typedefChain(t))
        if (name == "WCHAR" || name == "wchar_t" || name == "OLECHAR")
            return true;
    return false;
}

// Falls back to the declaration when the record is only declared, so callers get a cursor with a
// name and USR for opaque structures too.
CXCursor definitionOf(CXType recordType)
{
    const CXCursor declaration = clang_getTypeDeclaration(clang_getCanonicalType(recordType));
    const CXCursor definition = clang_getCursorDefinition(declaration);
    return clang_Cursor_isNull(definition) ? declaration : definition;
}

// The USR is the same for each declaration of one record, which makes it the key that
// typedefNamesOf_, reached_ and usrOfName_ share.
std::string usrOf(CXCursor record)
{
    return TakeString(clang_getCursorUSR(record));
}

// Fields come in declaration order, which the slots in members depend on. A record without a
// definition gives an empty list. The callback cannot capture, so the vector travels through the
// client data.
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

// DECLARE_HANDLE(HWND) makes a dummy structure called HWND__; the two closing underscores are what
// is recognised. A tag of just "__" does not count.
bool isHandleStruct(CXType pointee)
{
    const std::string name = TakeString(clang_getCursorSpelling(definitionOf(pointee)));
    return name.size() > 2 && name.compare(name.size() - 2, 2, "__") == 0;
}

// In C a COM interface is a structure whose first field is lpVtbl. A record that is only declared
// has no fields and so is not recognised here.
bool isInterface(CXType record)
{
    const std::vector<CXCursor> fields = fieldsOf(record);
    return !fields.empty() && TakeString(clang_getCursorSpelling(fields.front())) == "lpVtbl";
}

bool isUnion(CXType record)
{
    return clang_getCursorKind(definitionOf(record)) == CXCursor_UnionDecl;
}

// Turns a C member name into a legal Basic one: "_reserved" becomes "reserved", "_3d" becomes
// "x3d", and an unnamed member or one of underscores alone becomes "u". UniqueBasicName gets the
// result together with the names in use, so the set must be the same one for a whole Type.
std::string uniqueName(std::string name, std::set<std::string>& used)
{
    while (!name.empty() && name[0] == '_')
        name.erase(0, 1); // Basic names begin with a letter
    if (name.empty())
        name = "u";
    if (!std::isalpha(static_cast<unsigned char>(name[0])))
        name = "x" + name;
    return UniqueBasicName(name, used);
}

} // namespace

// Decides by typedef names first, then by the tag of the structure pointed to. PHANDLE is not a
// handle: it points to a pointer rather than to void, its name does not begin with H, and its
// pointee is no record. It therefore stays a reference that receives one.
bool IsHandle(CXType type)
{
    if (clang_getCanonicalType(type).kind != CXType_Pointer)
        return false;
    const bool toVoid =
        clang_getCanonicalType(clang_getPointeeType(clang_getCanonicalType(type))).kind == CXType_Void;
    for (const std::string& name : typedefChain(type)) {
        if (name == "HANDLE")
            return true;
        // BCRYPT_KEY_HANDLE, RPC_BINDING_HANDLE: opaque handles typedef'd as void *
        if (toVoid && name.size() > 6 && name.compare(name.size() - 6, 6, "HANDLE") == 0)
            return true;
        // HWND and HKEY pass because all their characters are capitals, digits or underscores. The
        // pointee plays no part in this test, so it also covers handles whose structure has an
        // ordinary tag.
        const bool upper =
            name.size() > 1 && name[0] == 'H' && std::all_of(name.begin(), name.end(), [](unsigned char c) {
                return std::isupper(c) || std::isdigit(c) || c == '_';
            });
        if (upper)
            return true;
    }
    // Reached when no name in the chain settled it, as for a pointer written out as struct HWND__
    // *.
    const CXType pointee = clang_getPointeeType(clang_getCanonicalType(type));
    return pointee.kind == CXType_Record && isHandleStruct(pointee);
}

namespace {

// PCIDLIST_ABSOLUTE and PIDLIST_ABSOLUTE, LPCITEMIDLIST and LPITEMIDLIST are one kind of value.
std::string withoutConst(const std::string& name)
{
    // The longer prefix is tried first. The cut goes by spelling alone, so PCOORD becomes POORD as
    // well; that does no harm because the names stored in valuePointers_ and the names looked up
    // there both pass through here.
    if (name.compare(0, 3, "LPC") == 0)
        return "LP" + name.substr(3);
    if (name.compare(0, 2, "PC") == 0)
        return "P" + name.substr(2);
    return name;
}

// The pointer typedef a type names first, when it is a pointer to data (no string, no
// generic void pointer).
std::string valueCandidate(CXType t)
{
    const CXType c = clang_getCanonicalType(t);
    if (c.kind != CXType_Pointer)
        return {};
    const CXType pointee = clang_getCanonicalType(clang_getPointeeType(c));
    // A pointer to a number (PDWORD, which GetSidSubAuthority returns) stays a reference.
    if (pointee.kind != CXType_Record && pointee.kind != CXType_Void)
        return {};
    const std::vector<std::string> chain = typedefChain(t);
    // A pointer written as T * has no name of its own to be remembered by, so it cannot become a
    // value pointer.
    if (chain.empty())
        return {};
    // These names say nothing about what is pointed to, and one function returning a PVOID must
    // not turn every PVOID parameter into a value. The name is compared after its const is
    // dropped, so LPCVOID arrives as LPVOID.
    static const std::set<std::string> generic{"PVOID", "LPVOID", "LPCVOID", "PCVOID", "HANDLE"};
    const std::string name = withoutConst(chain.front());
    return generic.count(name) ? std::string() : name;
}

} // namespace

// The translation unit is kept for later tokenizing and visiting, so it must outlive this object.
// Any bits value other than 64 is treated as 32-bit.
TypeMapping::TypeMapping(CXTranslationUnit unit, int bits) : unit_(unit), bits_(bits)
{
    // A pointer type that a function returns, or writes through an out-parameter, is a
    // value the caller holds (a pidl, a PSID): it is passed by value, not as a reference
    // to a variable of the type.
    clang_visitChildren(
        clang_getTranslationUnitCursor(unit),
        [](CXCursor cursor, CXCursor, CXClientData data) {
            // Functions declared inside an extern "C" block are children of that block rather than
            // of the translation unit, so the visit has to go into it.
            if (clang_getCursorKind(cursor) == CXCursor_LinkageSpec)
                return CXChildVisit_Recurse;
            if (clang_getCursorKind(cursor) != CXCursor_FunctionDecl)
                return CXChildVisit_Continue;
            auto* self = static_cast<TypeMapping*>(data);
            const std::string result = valueCandidate(clang_getResultType(clang_getCursorType(cursor)));
            if (!result.empty())
                self->valuePointers_.insert(result);
            const int count = clang_Cursor_getNumArguments(cursor);
            for (int i = 0; i < count; ++i) {
                const CXType t = clang_getCursorType(clang_Cursor_getArgument(cursor, unsigned(i)));
                const CXType c = clang_getCanonicalType(t);
                if (c.kind != CXType_Pointer)
                    continue;
                // For a parameter of type PSID * the pointee is still called PSID here, and "PSID"
                // is stored. The canonical type would be void ** and have no name to store.
                const std::string out = valueCandidate(clang_getPointeeType(sugaredPointer(t)));
                if (!out.empty())
                    self->valuePointers_.insert(out);
            }
            return CXChildVisit_Continue;
        },
        this);
    clang_visitChildren(
        clang_getTranslationUnitCursor(unit),
        [](CXCursor cursor, CXCursor, CXClientData data) {
            if (clang_getCursorKind(cursor) != CXCursor_TypedefDecl)
                return CXChildVisit_Continue;
            auto* self = static_cast<TypeMapping*>(data);
            const std::string name = TakeString(clang_getCursorSpelling(cursor));
            self->typedefNames_.insert(name);
            // Only typedefs of the record itself count. For "typedef struct tagRECT {...} RECT,
            // *PRECT" the list gets RECT, while PRECT resolves to a pointer and is left out.
            const CXType underlying = clang_getCanonicalType(clang_getTypedefDeclUnderlyingType(cursor));
            if (underlying.kind == CXType_Record) {
                // The order is that of the source, and recordName takes the first entry. C lets a
                // typedef be repeated, so a name already listed is not added again.
                std::vector<std::string>& names = self->typedefNamesOf_[usrOf(definitionOf(underlying))];
                if (std::find(names.begin(), names.end(), name) == names.end())
                    names.push_back(name);
            }
            return CXChildVisit_Continue;
        },
        this);
}

// On 64 bits a DWORD_PTR and a ULONG64 both take 8 bytes, so the size cannot tell LongPtr from
// LongLong; the typedef names do. Give it the type as written, since a canonical type has no chain
// and always yields false.
bool TypeMapping::isPointerSized(CXType type) const
{
    static const std::set<std::string> names{"SIZE_T",    "SSIZE_T",   "size_t", "ssize_t", "intptr_t",
                                             "uintptr_t", "ptrdiff_t", "WPARAM", "LPARAM",  "LRESULT"};
    for (const std::string& name : typedefChain(type)) {
        if (names.count(name))
            return true;
        // Covers ULONG_PTR, DWORD_PTR and their like. The HALF_PTR types end the same way but are
        // half as wide as a pointer.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, "_PTR") == 0 &&
            name.find("HALF") == std::string::npos)
            return true;
    }
    return false;
}

// Recognises LARGE_INTEGER and its like: a union of exactly 8 bytes with at least one 8-byte
// integer in it. Such a union can be one Basic number, where other unions become Any or a block of
// units.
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

// No value means that Basic has no single type for it: records, arrays, void, long double and
// 16-byte integers all end there. Signedness is dropped, so DWORD and LONG are both Long, and an
// enum goes by its size.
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
        // 32-bit Basic has no LongLong. Currency is the 8-byte type that keeps all the bits, but
        // it is scaled by 10000, so a C value of 1 reads as 0.0001.
        if (bits_ == 64)
            return isPointerSized(type) ? "LongPtr" : "LongLong";
        return "Currency";
    default:
        return std::nullopt;
    }
}

// Prefers the first typedef over the tag, and strips leading underscores from a tag: struct _FOO
// without a typedef becomes FOO. An empty result means the record has no name, which callers have
// to handle.
std::string TypeMapping::recordName(CXCursor record) const
{
    const auto found = typedefNamesOf_.find(usrOf(record));
    std::string name;
    if (found != typedefNamesOf_.end() && !found->second.empty()) {
        const std::vector<std::string>& names = found->second;
        name = names.front();
        // WNDCLASSEXA is WNDCLASSEX to a Basic programmer, as the ANSI functions are.
        const std::string plain = name.substr(0, name.size() - 1);
        // The A goes only when the shorter name is known, as another typedef of this record or as
        // a macro. A structure called DATA therefore keeps its last letter unless DAT exists in
        // one of those places. While macros_ is null the typedef list alone decides.
        if (name.size() > 1 && name.back() == 'A' &&
            (std::find(names.begin(), names.end(), plain) != names.end() ||
             (macros_ && macros_->count(plain))))
            name.pop_back();
    } else {
        name = TakeString(clang_getCursorSpelling(record));
        while (!name.empty() && name[0] == '_')
            name.erase(0, 1);
    }
    // libclang may spell an unnamed record as a description with blanks or parentheses, which no C
    // identifier contains.
    if (name.find(' ') != std::string::npos || name.find('(') != std::string::npos)
        name.clear(); // unnamed: the caller names it after its place
    return name;
}

// Compares by the Basic-side name that recordName gives. pointer, memberType and
// ReachAllStructures ask here before they call reach, so that a record with a ready-made Basic
// type gets no Type of its own from them.
std::optional<std::string> TypeMapping::builtIn(CXCursor record) const
{
    const std::string name = recordName(record);
    for (const BuiltInRecord& r : BuiltInRecords())
        if (name == r.record)
            return std::string(r.basicType);
    return std::nullopt;
}

// Enters a record once and settles its name, header and C spelling for good. A later call returns
// the same entry whatever context it passes, so the first place that mentions an unnamed structure
// names it. Anything that writes the name into a declaration must take it from here, because a
// keyword or a clash can change it.
const TypeMapping::Record& TypeMapping::reach(CXCursor record, const std::string& context,
                                              const std::string& cType) const
{
    const std::string usr = usrOf(record);
    const auto found = reached_.find(usr);
    if (found != reached_.end())
        return found->second;
    std::string name = recordName(record);
    // An unnamed record can be reached in C only through the expression the caller built, so that
    // comes first. Otherwise a typedef is looked for, and after that the type's own spelling, such
    // as "struct tagFOO".
    std::string c = name.empty() ? cType : std::string();
    if (c.empty()) {
        // a typedef that no macro hides (lmaudit.h defines AE_ACLMOD as a number too)
        const auto typedefs = typedefNamesOf_.find(usr);
        if (typedefs != typedefNamesOf_.end())
            for (const std::string& t : typedefs->second)
                if (c.empty() && !(macros_ && macros_->count(t)))
                    c = t;
        if (c.empty()) {
            c = TakeString(clang_getTypeSpelling(clang_getCursorType(record)));
            if (c.find('(') != std::string::npos)
                c.clear(); // no C name to check it by
        }
    }
    if (name.empty())
        name = context.empty() ? std::string("UNNAMED") : context;
    std::string header;
    if (IsBasicKeyword(name)) {
        // The comment also keeps the suffix from ending the line, where "_" would
        // continue it.
        header = "'" + name + " in the headers";
        name += KeywordNameSuffix;
    }
    // Basic ignores case, so names are compared in lower case. If POINT is taken by another
    // record, a record named Point becomes Point_2, the next one Point_3. A name this same record
    // already owns is accepted.
    std::string candidate = name;
    for (int n = 2;; ++n) {
        const auto owner = usrOfName_.find(Lower(candidate));
        if (owner == usrOfName_.end() || owner->second == usr)
            break;
        candidate = name + "_" + std::to_string(n);
    }
    usrOfName_[Lower(candidate)] = usr;
    return reached_.emplace(usr, Record{candidate, record, header, c}).first->second;
}

// True when the constructor saw this typedef returned or written through an out-parameter. With
// const dropped, PCIDLIST_ABSOLUTE matches a stored PIDLIST_ABSOLUTE. valueCandidate is asked
// again so that the pointee of this very type is checked as well as its name.
bool TypeMapping::IsValuePointer(CXType type) const
{
    const std::vector<std::string> chain = typedefChain(type);
    if (chain.empty() || !valuePointers_.count(withoutConst(chain.front())) || valueCandidate(type).empty())
        return false;
    const CXType pointee = clang_getCanonicalType(clang_getPointeeType(clang_getCanonicalType(type)));
    // A structure listed in CallerStructures stays a reference even if some function returns a
    // pointer to it.
    if (pointee.kind == CXType_Record) {
        const std::string record = recordName(definitionOf(pointee));
        for (const CallerStructure& c : CallerStructures())
            if (record == c.record)
                return false;
    }
    return true;
}

// The flag in the result is true for passing by value. Handles and value pointers are settled
// before the pointee is looked at: a HANDLE points to void and would otherwise become a reference
// to Any. Each path gives a parameter, with Any as the last resort.
std::optional<BasicParameter> TypeMapping::pointer(CXType type, const std::string& name) const
{
    if (IsHandle(type) || IsValuePointer(type))
        return BasicParameter{name, true, pointerValue()};
    const CXType pointee = clang_getPointeeType(sugaredPointer(type));
    const CXType c = clang_getCanonicalType(pointee);
    switch (c.kind) {
    case CXType_Char_S:
    case CXType_Char_U:
        // A String passed by value reaches the function as the address of its ANSI characters,
        // which is what char * expects.
        return BasicParameter{name, true, "String"};
    case CXType_Void:
        return BasicParameter{name, false, "Any"};
    case CXType_FunctionProto:
    case CXType_FunctionNoProto:
    case CXType_Pointer:
        // A callback is a value (AddressOf); a pointer to a pointer receives one.
        return BasicParameter{name, c.kind != CXType_Pointer, pointerValue()};
    case CXType_Record: {
        // These have no layout that Basic could use, so the address itself is passed. The test
        // must come before reach, which would enter them as Types to be written out.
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
    // Must come before the scalar case: a WCHAR is a 2-byte integer and would otherwise become a
    // reference to one Integer. It looks at the pointee as written, since the canonical type no
    // longer says WCHAR.
    if (isInteger(c.kind) && isWideChar(pointee))
        return BasicParameter{name, true, pointerValue()}; // StrPtr of a Basic string
    if (isInteger(c.kind) && clang_Type_getSizeOf(c) == 1)
        return BasicParameter{name, false, "Any"}; // a buffer of bytes
    if (const std::optional<std::string> t = scalar(pointee))
        return BasicParameter{name, false, *t};
    return BasicParameter{name, false, "Any"};
}

// Gives a list because one C parameter can need several Basic ones: a structure by value on 32
// bits is split. No value means the parameter cannot be declared, which is different from an empty
// list.
std::optional<std::vector<BasicParameter>> TypeMapping::Parameter(CXType type, const std::string& name) const
{
    const CXType c = clang_getCanonicalType(type);
    if (c.kind == CXType_Pointer) {
        if (std::optional<BasicParameter> p = pointer(type, name))
            return std::vector<BasicParameter>{*p};
        return std::nullopt;
    }
    // C passes an array parameter as the address of its first element, hence a reference to Any.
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
            // What is left is a size below 8 other than 4, or a record of unknown size, and
            // neither gets a Basic form here.
            return std::nullopt;
        }
        // On the 32-bit stack a structure is its members one after another.
        if (size <= 0 || size % 4 != 0)
            return std::nullopt;
        std::vector<BasicParameter> split;
        const std::vector<CXCursor> fields = fieldsOf(c);
        // Member names are used only if each field is one 4-byte integer. A POINT called pt has
        // two fields and 8 bytes, so it gives pt_x and pt_y. A GUID has four fields and 16 bytes,
        // which fits the count, but Data2 is 2 bytes wide, so it gives name_1 to name_4.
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

// An empty string stands for void, a function without a result, while no value stands for a result
// Basic cannot declare. The two must not be mixed up. Structures of any size but 4 or 8 bytes fall
// into the second group.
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

// No value asks the caller to find another form, such as plain bytes. For a nested structure the
// USR goes into needs, from which ReachedTypes learns that the nested Type has to be laid out
// first. Pointers return before that, so needs lists only structures held by value.
std::optional<std::string> TypeMapping::memberType(CXType type, std::vector<std::string>& needs,
                                                   const std::string& context, const std::string& cType) const
{
    const CXType c = clang_getCanonicalType(type);
    // Inside a Type a String of variable length takes the space of one pointer, so it can stand
    // for char * without moving the members after it.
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
        const Record& reached = reach(record, context, cType);
        needs.push_back(usrOf(record));
        return reached.name;
    }
    return scalar(type);
}

// A union as one member of its size and alignment: its largest member's type when that
// has both, else an array of its widest integer unit.
std::optional<std::string> TypeMapping::unionType(CXType type, std::vector<std::string>& needs,
                                                  const std::string& context, const std::string& ownerC,
                                                  const std::string& designator, std::string& comment) const
{
    // The caller gets either a type name or a finished array such as "(0 To 3) As Long", and tells
    // them apart by the opening parenthesis. comment is filled once the size is known to be
    // usable, and lists the union's members because Basic shows just one.
    const CXType c = clang_getCanonicalType(type);
    const long long size = clang_Type_getSizeOf(c);
    const long long align = clang_Type_getAlignOf(c);
    if (size <= 0 || align <= 0)
        return std::nullopt;
    const std::vector<CXCursor> fields = fieldsOf(c);
    std::string names;
    const CXCursor* largest = nullptr;
    for (const CXCursor& field : fields) {
        const std::string n = TakeString(clang_getCursorSpelling(field));
        names += (names.empty() ? "" : ", ") + (n.empty() ? std::string("(unnamed)") : n);
        const CXType t = clang_getCanonicalType(clang_getCursorType(field));
        // The first member that matches both size and alignment wins. A member of the right size
        // but lower alignment would let Basic place the union too early; a bit field or an array
        // is no single member type.
        if (!largest && !clang_Cursor_isBitField(field) && clang_Type_getSizeOf(t) == size &&
            clang_Type_getAlignOf(t) == align && t.kind != CXType_ConstantArray)
            largest = &field;
    }
    comment = "'union of " + names;
    if (largest) {
        const std::string n = TakeString(clang_getCursorSpelling(*largest));
        if (const std::optional<std::string> t =
                memberType(clang_getCursorType(*largest), needs, context + "_" + n,
                           "__typeof__(((" + ownerC + "*)0)->" +
                               (designator.empty() ? n : designator + "." + n) + ")")) {
            // A pointer member is no string of Basic's, whatever the union holds.
            return *t == "String" ? pointerValue() : *t;
        }
    }
    // A union of 16 bytes aligned to 8 becomes "(0 To 1) As LongLong" on 64 bits and "(0 To 3) As
    // Long" on 32 bits, where the unit is capped at 4. fit adds padding if the lower alignment
    // leaves a gap.
    long long unit = std::min<long long>(align, bits_ == 64 ? 8 : 4);
    while (size % unit != 0)
        unit /= 2;
    const char* unitType = unit == 8 ? "LongLong" : unit == 4 ? "Long" : unit == 2 ? "Integer" : "Byte";
    if (size == unit)
        return std::string(unitType);
    return "(0 To " + std::to_string(size / unit - 1) + ") As " + unitType;
}

// Finds the constant a dimension was written with, since the type knows just the number. For WCHAR
// name[MAX_PATH] it gives "MAX_PATH", provided constants_ has it with the same value as size.
// [MAX_PATH + 1] gives an empty string, because the token after the word is not the closing
// bracket, and the caller then writes the number.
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
        // Counts opening brackets so that dimension 1 of a[X][Y] reads Y.
        if (seen++ != dimension)
            continue;
        const std::string word = TakeString(clang_getTokenSpelling(unit_, tokens[i + 1]));
        const bool closes = TakeString(clang_getTokenSpelling(unit_, tokens[i + 2])) == "]";
        if (closes && constants_ && clang_getTokenKind(tokens[i + 1]) == CXToken_Identifier) {
            const auto found = constants_->find(word);
            if (found != constants_->end() && found->second == size)
                named = word;
        }
        // Leaves by break rather than return, so that the tokens are disposed of below.
        break;
    }
    clang_disposeTokens(unit_, tokens, count);
    return named;
}

// Appends one slot for each member Basic will see. base and path carry the position and the C
// prefix of an unnamed structure whose members are lifted into the outer one. used is shared
// through that recursion, so lifted names cannot clash with the owner's.
void TypeMapping::members(CXCursor record, long long base, const std::string& path, const std::string& owner,
                          const std::string& ownerC, std::vector<Slot>& slots, std::set<std::string>& used,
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
        // libclang counts in bits from the start of the record that holds the field; base makes it
        // bytes from the start of the outermost one.
        const long long offset = base + clang_Cursor_getOffsetOfField(field) / 8;
        // An empty designator marks a slot that C cannot name, and fit does not check the offset
        // of such a slot.
        const std::string designator = spelled.empty() ? std::string() : path + spelled;
        const std::string context = owner + "_" + spelled;
        const std::string cContext = "__typeof__(((" + ownerC + "*)0)->" + designator + ")";

        if (clang_Cursor_isBitField(field)) {
            // Bit fields share their storage unit; Basic sees the unit.
            const long long bitOffset = clang_Cursor_getOffsetOfField(field);
            // The unit is as wide as the declared type. With a 4-byte type, a field at bit 35
            // gives 35 / 32 = 1: the second unit, 4 bytes past base. Later fields with the same
            // number only add their names to the comment.
            const long long unit = bitOffset / (size * 8);
            if (unit == bitUnit && !slots.empty()) {
                slots.back().comment += ", " + spelled;
                continue;
            }
            bitUnit = unit;
            // The designator stays empty because C has no offsetof for a bit field.
            slots.push_back({uniqueName(spelled, used), " As " + scalar(type).value_or("Long"),
                             "'bits: " + spelled, base + unit * size, size, ""});
            continue;
        }
        bitUnit = -1;

        if (c.kind == CXType_Record) {
            const CXCursor nested = definitionOf(c);
            // If the unnamed structure starts at byte 8 and one of its fields at byte 4, that
            // field gets a slot at byte 12. No Type is entered for the structure itself.
            if (!isUnion(c) && (spelled.empty() || clang_Cursor_isAnonymousRecordDecl(nested))) {
                // an unnamed structure lends its members
                members(nested, offset, designator.empty() ? path : designator + ".", owner, ownerC, slots,
                        used, needs);
                continue;
            }
            if (isUnion(c) && !isInt64Union(c)) {
                std::string comment;
                const std::optional<std::string> t =
                    unionType(type, needs, context, ownerC, designator, comment);
                // An array form follows the member's name directly, as in "u(0 To 1) As Long"; a
                // plain type still needs its " As ".
                const std::string d = t && t->compare(0, 1, "(") == 0 ? *t : " As " + t.value_or("Byte");
                slots.push_back({uniqueName(spelled, used), d, comment, offset, size, designator});
                continue;
            }
        }
        if (c.kind == CXType_IncompleteArray ||
            (c.kind == CXType_ConstantArray && clang_getArraySize(c) == 0))
            continue; // a trailing array of any length ([] or [0]) has no Basic form
        if (c.kind == CXType_ConstantArray) {
            // Outermost dimension first: int m[4][3] gives 4 and 3, later written as "0 To 3, 0 To
            // 2".
            std::vector<long long> dims;
            CXType element = c;
            while (element.kind == CXType_ConstantArray) {
                dims.push_back(clang_getArraySize(element));
                element = clang_getCanonicalType(clang_getArrayElementType(element));
            }
            const std::string name = uniqueName(spelled, used);
            // Keeps the element's typedefs, by which memberType tells an array of ULONG_PTR from
            // one of LongLong. The fully unwrapped element has lost them.
            const CXType sugaredElement = clang_getArrayElementType(type);
            // char name[32] becomes "String * 32", which holds its characters inside the Type. A
            // char array of more dimensions goes on below and becomes an array of Byte.
            if (dims.size() == 1 && isPlainChar(element)) {
                const std::string named = bound(field, 0, dims[0]);
                slots.push_back({name, " As String * " + (named.empty() ? std::to_string(dims[0]) : named),
                                 "", offset, size, designator});
                continue;
            }
            std::optional<std::string> elementType;
            // The C type of one element comes from putting the index before the last parenthesis:
            // "__typeof__(((T*)0)->a)" becomes "__typeof__(((T*)0)->a[0])".
            if (!isUnion(element))
                elementType = memberType(dims.size() == 1 ? sugaredElement : element, needs, context,
                                         cContext.substr(0, cContext.size() - 1) + "[0])");
            // Without an element type the array is kept as bytes of the same total size, so that
            // the members after it can still reach their offsets.
            if (!elementType || size <= 0) {
                slots.push_back({name, "(0 To " + std::to_string(std::max(size, 1LL) - 1) + ") As Byte", "",
                                 offset, size, designator});
                continue;
            }
            std::string bounds;
            for (size_t d = 0; d < dims.size(); ++d) {
                const std::string named = bound(field, d, dims[d]);
                if (d > 0)
                    bounds += ", ";
                bounds += "0 To " + (named.empty() ? std::to_string(dims[d] - 1) : named + " - 1");
            }
            slots.push_back({name, "(" + bounds + ") As " + *elementType, "", offset, size, designator});
            continue;
        }
        const std::string name = uniqueName(spelled, used);
        // A member without a Basic type keeps its size as bytes: a 16-byte integer becomes "(0 To
        // 15) As Byte".
        if (const std::optional<std::string> t = memberType(type, needs, context, cContext))
            slots.push_back({name, " As " + *t, "", offset, size, designator});
        else if (size > 0)
            slots.push_back(
                {name, "(0 To " + std::to_string(size - 1) + ") As Byte", "", offset, size, designator});
    }
}

namespace {

// Builds the one source line that fit both measures and stores. For " As STRING_" the last blank
// is at 3 and the length is 11, so 11 - 3 - 2 = 6 characters are taken and the comment reads
// "'STRING in the headers".
std::string memberLine(const std::string& name, const std::string& declaration, std::string comment)
{
    // "As STRING_" would end the line with Basic's line continuation
    if (comment.empty() && !declaration.empty() && declaration.back() == '_')
        comment =
            "'" +
            declaration.substr(declaration.rfind(' ') + 1, declaration.size() - declaration.rfind(' ') - 2) +
            " in the headers";
    return name + declaration + (comment.empty() ? "" : " " + comment);
}

} // namespace

// Lays the members out as Basic does and mends them until every member sits where C has
// it: padding where C leaves a gap, a member split into smaller units where Basic would
// align it past C's place (packed structures), and padding at the end.
void TypeMapping::fit(BasicType& type, long long size, std::vector<Slot> slots) const
{
    const BasicLayout::Target target =
        bits_ == 64 ? BasicLayout::Target::Vba64 : BasicLayout::Target::Basic32;
    BasicLayout::Resolver resolver;
    // A nested Type can be measured only after its own fit has stored it in fitted_, which is why
    // ReachedTypes visits needs first. An unknown name gives no value.
    resolver.typeDefinition = [this](const QString& name) -> std::optional<QString> {
        const auto found = fitted_.find(Lower(name.toStdString()));
        if (found == fitted_.end())
            return std::nullopt;
        return found->second;
    };
    // Lets the layout work out bounds that members wrote by name, such as "String * MAX_PATH".
    resolver.constantValue = [this](const QString& name) -> std::optional<QString> {
        if (!constants_)
            return std::nullopt;
        const auto found = constants_->find(name.toStdString());
        if (found == constants_->end())
            return std::nullopt;
        return QString::number(found->second);
    };
    std::set<std::string> used;
    for (const Slot& s : slots)
        used.insert(Lower(s.name));
    int pads = 0;
    // Padding has an empty designator, so its offset is not compared with C's. Its names are in
    // lower case, as the ones in used are, and numbers already taken are skipped.
    const auto pad = [&](long long bytes) {
        std::string name;
        do
            name = "pad" + std::to_string(++pads);
        while (used.count(name));
        used.insert(name);
        return Slot{name,  bytes == 1 ? " As Byte" : "(0 To " + std::to_string(bytes - 1) + ") As Byte",
                    "",    0,
                    bytes, ""};
    };
    // Smaller units for a member Basic would place past C's offset: the largest that C's
    // offset, the member's size and the record's size all allow.
    bool split = false;
    // A Long at byte 6 of a 10-byte record cannot stay a Long. Unit 4 is not below its alignment,
    // but 2 divides 6, 4 and 10, so it becomes "(0 To 1) As Integer". The unit must be smaller
    // than the current alignment, so each split lowers it and repeated rounds cannot go in
    // circles. False means no smaller unit is left.
    const auto splitSlot = [&](Slot& s, int alignment) {
        for (long long unit : {4LL, 2LL, 1LL}) {
            if (unit >= alignment || s.offset % unit || s.size % unit || size % unit)
                continue;
            const char* unitType = unit == 4 ? "Long" : unit == 2 ? "Integer" : "Byte";
            const long long count = s.size / unit;
            const std::string was = s.declaration.substr(s.declaration.find(" As ") + 4);
            const bool array = s.declaration.compare(0, 1, "(") == 0;
            s.comment = std::string("'") + (array ? "array of " : "") + was + " in C at byte " +
                        std::to_string(s.offset) + ", unaligned: read as " + std::to_string(count) + " " +
                        unitType + (count > 1 ? "s" : "") + (array ? "" : ", low first");
            s.declaration = count == 1 ? std::string(" As ") + unitType
                                       : "(0 To " + std::to_string(count - 1) + ") As " + unitType;
            split = true;
            return true;
        }
        return false;
    };
    // Each round measures the text anew, because one mend moves the members after it. The limit
    // only keeps the loop finite; running into it ends in the plain bytes below.
    for (int round = 0; round < 4096; ++round) {
        QStringList lines;
        for (const Slot& s : slots)
            lines.append(QString::fromStdString(memberLine(s.name, s.declaration, s.comment)));
        const BasicLayout::Layout layout =
            BasicLayout::LayoutDefinition(ItemRecord::joinType(QString(), lines), resolver, target);
        if (!layout.ok || layout.members.size() != qsizetype(slots.size()))
            break;
        bool changed = false;
        long long end = 0;
        // Stops at the first mend, since the measured offsets no longer hold after it.
        for (size_t i = 0; i < slots.size() && !changed; ++i) {
            const BasicLayout::Member& m = layout.members[qsizetype(i)];
            // If the member before ends at byte 4, Basic puts this one at 4 and C at 8, then 8 - 4
            // = 4 bytes of padding go in between. They are counted from end, because Byte members
            // need no alignment and start right there.
            if (m.offset < slots[i].offset && end < slots[i].offset && !slots[i].designator.empty()) {
                slots.insert(slots.begin() + qsizetype(i), pad(slots[i].offset - end));
                changed = true;
            } else if (m.offset > slots[i].offset && !slots[i].designator.empty()) {
                // If the member cannot be split, changed stays false and the comparison below
                // sends the record to the plain bytes.
                if (!splitSlot(slots[i], m.alignment))
                    break;
                changed = true;
            }
            end = m.offset + m.size;
        }
        if (changed)
            continue;
        bool mismatch = false;
        for (size_t i = 0; i < slots.size(); ++i)
            if (!slots[i].designator.empty() && layout.members[qsizetype(i)].offset != slots[i].offset)
                mismatch = true;
        if (mismatch)
            break;
        // Counted from the last member's end, not from layout.size, which may include rounding.
        // With C's size 12, a last member ending at 6 and a layout of 8, the padding is 6 bytes,
        // not 4.
        if (layout.size < size) {
            slots.push_back(pad(size - end));
            continue;
        }
        if (layout.size > size) {
            // Basic's alignment rounds past C's size: split the most aligned member.
            size_t worst = slots.size();
            // A packed Long and Integer take 6 bytes in C but 8 in Basic. 6 is no multiple of the
            // Long's alignment 4, so the Long becomes two Integers, and the size is then 6.
            for (size_t i = 0; i < slots.size(); ++i)
                if (size % layout.members[qsizetype(i)].alignment &&
                    (worst == slots.size() ||
                     layout.members[qsizetype(i)].alignment > layout.members[qsizetype(worst)].alignment))
                    worst = i;
            if (worst == slots.size() || !splitSlot(slots[worst], layout.members[qsizetype(worst)].alignment))
                break;
            continue;
        }
        // Offsets and size agree with C's here, and nothing is written to type before that.
        // members and designators run in parallel, one entry for each slot, padding included.
        type.members.clear();
        type.designators.clear();
        for (const Slot& s : slots) {
            type.members.push_back(memberLine(s.name, s.declaration, s.comment));
            type.designators.push_back(s.designator);
        }
        if (split && type.header.empty())
            type.header = "'packed in C: members Basic would align are split into smaller units";
        // Stored under the lower-case name that the resolver asks for, so that Types containing
        // this one can be measured.
        fitted_[Lower(type.name)] = ItemRecord::joinType(QString(), lines);
        return;
    }
    // No member by member form: the bytes, so that the size at least is C's.
    type.members = {"Data(0 To " + std::to_string(std::max(size, 1LL) - 1) + ") As Byte"};
    // One empty entry keeps the list as long as members and says that C has no single member to
    // compare it with.
    type.designators = {""};
    if (type.header.empty())
        type.header = "'the C layout has no Basic form member by member: " + std::to_string(size) + " bytes";
    fitted_[Lower(type.name)] =
        ItemRecord::joinType(QString(), {QString::fromStdString(type.members.front())});
}

// Enters the structures that API files under root give a typedef, whether or not a function
// mentions them. Unions, records without a size, interfaces and the Vtbl tables of interfaces are
// passed over. Call it before ReachedTypes, which writes out what is in reached_ by then.
void TypeMapping::ReachAllStructures(const std::string& root)
{
    // The visitor cannot capture, so what it needs goes through one client data pointer.
    struct State {
        const TypeMapping* self;
        const std::string* root;
        std::vector<CXCursor> records;
    } state{this, &root, {}};
    clang_visitChildren(
        clang_getTranslationUnitCursor(unit_),
        [](CXCursor cursor, CXCursor, CXClientData data) {
            auto* s = static_cast<State*>(data);
            if (clang_getCursorKind(cursor) == CXCursor_LinkageSpec)
                return CXChildVisit_Recurse;
            if (clang_getCursorKind(cursor) != CXCursor_TypedefDecl || !IsApiFile(FileOf(cursor), *s->root))
                return CXChildVisit_Continue;
            const CXType record = clang_getCanonicalType(clang_getTypedefDeclUnderlyingType(cursor));
            if (record.kind != CXType_Record || isUnion(record) || clang_Type_getSizeOf(record) <= 0 ||
                isInterface(record))
                return CXChildVisit_Continue;
            const std::string name = TakeString(clang_getCursorSpelling(cursor));
            if (name.size() > 4 && name.compare(name.size() - 4, 4, "Vtbl") == 0)
                return CXChildVisit_Continue;
            s->records.push_back(definitionOf(record));
            return CXChildVisit_Continue;
        },
        &state);
    // A record with several typedefs is in the list more than once; reach returns its existing
    // entry for the repeats.
    for (const CXCursor& record : state.records)
        if (!builtIn(record))
            reach(record);
}

// Builds the slots first and lays them out afterwards, because a layout needs the Types it
// contains to be finished.
std::vector<BasicType> TypeMapping::ReachedTypes()
{
    std::map<std::string, BasicType> built;
    std::map<std::string, std::vector<Slot>> slotsOf;
    std::map<std::string, std::vector<std::string>> needsOf;
    // members can enter further structures through memberType, so the rounds go on until one finds
    // nothing new. The keys are gathered into pending first, so that reached_ is not changed while
    // it is being walked.
    for (bool grew = true; grew;) {
        grew = false;
        std::vector<std::string> pending;
        for (const auto& [usr, record] : reached_)
            if (!built.count(usr))
                pending.push_back(usr);
        for (const std::string& usr : pending) {
            const Record record = reached_.at(usr);
            BasicType type{record.name, record.header, {}, record.cType, {}};
            std::set<std::string> used;
            // Without a C name the Basic name stands in for it in the expressions that members
            // builds.
            members(record.cursor, 0, "", record.name, record.cType.empty() ? record.name : record.cType,
                    slotsOf[usr], used, needsOf[usr]);
            built[usr] = std::move(type);
            grew = true;
        }
    }
    // Depth first by name, each Type after the ones it names, laid out in that order.
    std::vector<std::pair<std::string, std::string>> byName;
    for (const auto& [usr, type] : built)
        byName.push_back({Lower(type.name), usr});
    // Sorting by lower-case name fixes the order of the output, which would otherwise follow the
    // USR keys.
    std::sort(byName.begin(), byName.end());
    std::vector<BasicType> ordered;
    std::set<std::string> done;
    std::function<void(const std::string&)> visit = [&](const std::string& usr) {
        // Marked on entry, so a structure contained in several others is written once, before the
        // first of them. A C structure cannot hold itself by value, so needs has no cycles.
        if (!done.insert(usr).second)
            return;
        for (const std::string& need : needsOf[usr])
            visit(need);
        BasicType& type = built.at(usr);
        const long long size = clang_Type_getSizeOf(clang_getCursorType(reached_.at(usr).cursor));
        // Must follow the visits above: fit looks up the contained Types in fitted_, and one
        // missing there leaves it without their sizes.
        fit(type, size, slotsOf[usr]);
        ordered.push_back(type);
    };
    for (const auto& entry : byName)
        visit(entry.second);
    return ordered;
}

} // namespace headers
