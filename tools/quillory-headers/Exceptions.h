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

// A structure that the pointer-value rule would pass by value (some function hands one
// out) while the usual call passes the caller's own variable: it stays a reference.
struct CallerStructure {
    const char* record; // the Type name
    const char* reason;
};
const std::vector<CallerStructure>& CallerStructures();

// A pointer parameter that holds an address the caller has as a value (memory handed back
// to its owner, an address in another process): ByVal, where its void * alone would make
// it As Any. `function` "" is any function with a parameter of that name and a void *.
struct ValuePointerParameter {
    const char* function;
    const char* parameter;
    const char* reason;
};
const std::vector<ValuePointerParameter>& ValuePointerParameters();
bool IsValuePointerParameter(const std::string& function, const std::string& parameter);

// A pointer parameter whose name says it is reserved is passed ByVal, so that the caller
// can pass 0 for the NULL the callee wants: a reference would point at a zero instead.
bool IsReservedPointerName(const std::string& parameter);

// The DLL that implements an API set's functions, by the API set's name prefix (Basic's
// spelling, lower case): what a Basic programmer names in Lib.
struct ApiSetLibrary {
    const char* apiSet;
    const char* dll;
    const char* reason;
};
const std::vector<ApiSetLibrary>& ApiSetLibraries();

// A parameter or member name that Basic reserves gets this suffix ("Type" -> "Type_").
inline constexpr const char* KeywordNameSuffix = "_";

} // namespace headers
