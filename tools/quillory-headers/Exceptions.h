#pragma once
// Where the mapping rules give a declaration no Basic programmer writes. Each entry says
// why in one line; the rules themselves live in TypeMapping.
#include <string>
#include <vector>

namespace headers {

// A parameter passed otherwise than its C type says.
struct ParameterException {
    const char* function; // the export name
    const char* parameter;
    bool byVal;
    const char* type32;
    const char* type64;
    const char* reason;
};
const std::vector<ParameterException>& ParameterExceptions();

// A Declare that the headers spell as a macro over the C runtime, while the DLL exports
// the function Basic programmers call under the macro's name.
struct AddedDeclare {
    const char* name;
    const char* dll;
    const char* alias;
    const char* parameters32; // the text between the parentheses
    const char* parameters64;
    const char* reason;
};
const std::vector<AddedDeclare>& AddedDeclares();

// A structure that Basic has as a type of its own.
struct BuiltInRecord {
    const char* record; // the Type name the rules would give it
    const char* basicType;
    const char* reason;
};
const std::vector<BuiltInRecord>& BuiltInRecords();

// A pointer parameter whose name says it is reserved is passed ByVal, so that the caller
// can pass 0 for the NULL the callee wants: a reference would point at a zero instead.
bool IsReservedPointerName(const std::string& parameter);

// A parameter or member name that Basic reserves gets this suffix ("Type" -> "Type_").
inline constexpr const char* KeywordNameSuffix = "_";

} // namespace headers
