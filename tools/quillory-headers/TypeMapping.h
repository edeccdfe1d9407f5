#pragma once
// The rules by which C types of the Windows headers become Basic types: parameters,
// results and the members of the Types that the Declares reach.
#include "Basic.h"

#include <clang-c/Index.h>

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace headers {

class TypeMapping {
public:
    // `bits` is 32 (Long for handles and pointers) or 64 (LongPtr, LongLong).
    TypeMapping(CXTranslationUnit unit, int bits);

    // The parameters of one C parameter (a structure passed by value may become several);
    // nullopt when Basic cannot pass it.
    std::optional<std::vector<BasicParameter>> Parameter(CXType type, const std::string& name) const;
    // "" for void; nullopt when Basic cannot receive it.
    std::optional<std::string> Result(CXType type) const;

    // Named integer constants, by name, so that array bounds and string lengths can name
    // the constant the header wrote.
    void SetConstants(const std::map<std::string, int64_t>* constants) { constants_ = constants; }
    // Macro names, which map the A and W forms of a structure (BROWSEINFO to BROWSEINFOA).
    void SetMacroNames(const std::set<std::string>* macros) { macros_ = macros; }

    // Whether a pointer parameter of this type is a value the caller holds (a pidl, a
    // PSID): a pointer typedef that some function returns or writes through an
    // out-parameter.
    bool IsValuePointer(CXType type) const;
    const std::set<std::string>& ValuePointerTypes() const { return valuePointers_; }

    // Reaches every structure that a typedef of the API files names (the message structures
    // of SendMessage no Declare names among them), COM's interfaces and vtables left out.
    void ReachAllStructures(const std::string& root);

    // The Types reached so far, the ones they reach in turn included, in an order where a
    // Type comes after those its members name.
    std::vector<BasicType> ReachedTypes();

private:
    struct Record {
        std::string name;
        CXCursor cursor;
        std::string header; // says what the headers call a Type renamed for Basic
        std::string cType;  // how C names it, for sizeof and offsetof
    };
    // One member line in the making, with where C puts the member.
    struct Slot {
        std::string name;
        std::string declaration; // after the name: " As Long", "(0 To 3) As Byte"
        std::string comment;     // "'..." or ""
        long long offset = 0;    // in the record, bytes
        long long size = 0;
        std::string designator; // "" when C has no member to point at
    };

    std::string pointerValue() const { return bits_ == 64 ? "LongPtr" : "Long"; }
    std::optional<std::string> scalar(CXType type) const;
    std::optional<BasicParameter> pointer(CXType type, const std::string& name) const;
    std::string recordName(CXCursor record) const;
    // `context` names an unnamed record after its place (INPUT_u); `cType` is its C type.
    const Record& reach(CXCursor record, const std::string& context = {},
                        const std::string& cType = {}) const;
    bool isInt64Union(CXType record) const;
    bool isPointerSized(CXType type) const;
    void members(CXCursor record, long long base, const std::string& path, const std::string& owner,
                 const std::string& ownerC, std::vector<Slot>& slots, std::set<std::string>& used,
                 std::vector<std::string>& needs) const;
    std::optional<std::string> memberType(CXType type, std::vector<std::string>& needs,
                                          const std::string& context, const std::string& cType) const;
    std::optional<std::string> unionType(CXType type, std::vector<std::string>& needs,
                                         const std::string& context, const std::string& ownerC,
                                         const std::string& designator, std::string& comment) const;
    void fit(BasicType& type, long long size, std::vector<Slot> slots) const;
    std::string bound(CXCursor field, size_t dimension, long long size) const;

    CXTranslationUnit unit_;
    int bits_;
    const std::map<std::string, int64_t>* constants_ = nullptr;
    const std::set<std::string>* macros_ = nullptr;
    std::optional<std::string> builtIn(CXCursor record) const;
    std::map<std::string, std::vector<std::string>> typedefNamesOf_; // record USR -> typedef names
    std::set<std::string> typedefNames_;
    std::set<std::string> valuePointers_;           // pointer typedef names, without their C of const
    mutable std::map<std::string, Record> reached_; // by record USR
    mutable std::map<std::string, std::string> usrOfName_;
    mutable std::map<std::string, QString> fitted_; // lower-case Type name -> its definition, laid out
};

// Whether the type, through its typedefs, is one of the Windows handle types.
bool IsHandle(CXType type);

} // namespace headers
