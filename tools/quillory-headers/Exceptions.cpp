/*
 * Holds the hand-written exceptions to the mapping rules as tables, with two small tests over
 * parameter names. Each table is a function-local static, built on the first call and returned by
 * const reference, so pointers to its entries stay valid. DeclareParameters consults the parameter
 * tables before the general mapping, DeclareLibrary goes through the API sets, and addDeclares
 * goes through the added Declares. Some tables depend on the order or the exact spelling of their
 * entries, as noted at each.
 */
#include "Exceptions.h"

#include "Text.h"

namespace headers {

const std::vector<BuiltInRecord>& BuiltInRecords()
{
    static const std::vector<BuiltInRecord> table{
        {"VARIANT", "Variant", "Basic's Variant is the OLE VARIANT, 16 bytes of the same layout"},
    };
    return table;
}

bool IsReservedPointerName(const std::string& parameter)
{
    // Looks for the word anywhere and in any letter case, so "lpReserved" and "pvReserved2" both
    // match. A plain number such as dwReserved matches too, which is why DeclareParameters asks
    // only about pointers.
    return Lower(parameter).find("reserved") != std::string::npos;
}

// Entries are keyed by the Type name, so one entry covers the structure for all functions that
// take it.
const std::vector<CallerStructure>& CallerStructures()
{
    static const std::vector<CallerStructure> table{
        {"OVERLAPPED", "ReadFile and the other I/O calls take the caller's OVERLAPPED; only "
                       "GetQueuedCompletionStatus hands one out"},
        {"CONTEXT", "GetThreadContext and SetThreadContext take the caller's CONTEXT"},
        {"SID_IDENTIFIER_AUTHORITY",
         "AllocateAndInitializeSid takes the caller's authority (SECURITY_NT_AUTHORITY)"},
        {"CRYPT_CONTEXT_CONFIG",
         "BCryptCreateContext and BCryptConfigureContext take the caller's configuration"},
        {"CRYPT_CONTEXT_FUNCTION_CONFIG", "BCryptConfigureContextFunction takes the caller's configuration"},
        {"CTL_ENTRY", "the CTL entry functions fill or read the caller's entry"},
        {"CRYPT_ATTRIBUTE", "the caller's attributes"},
        {"CRYPT_OID_INFO", "CryptRegisterOIDInfo takes the caller's description"},
        {"RAWINPUT", "GetRawInputBuffer fills the caller's buffer"},
    };
    return table;
}

const std::vector<ValuePointerParameter>& ValuePointerParameters()
{
    // Distinctive names stand with an empty function and hold everywhere. Short ones such as "pv"
    // and "lp" are tied to single functions, because a general entry would pass every void pointer
    // of that name ByVal, including buffers the callee fills.
    static const std::vector<ValuePointerParameter> table{
        {"", "lpAddress",
         "an address of the process's memory (VirtualFree, VirtualProtect, VirtualQuery, ...)"},
        {"", "lpBaseAddress", "the address a mapping or another process's memory starts at"},
        {"", "lpMem", "a heap block that HeapAlloc returned (HeapFree, HeapReAlloc, HeapSize)"},
        {"", "pMem", "a block that GlobalLock or LocalLock returned"},
        {"CoTaskMemFree", "pv", "the block that CoTaskMemAlloc or a function returned, handed back"},
        {"CoTaskMemRealloc", "pv", "the block that CoTaskMemAlloc returned"},
        {"IsBadReadPtr", "lp", "the address to test"},
        {"IsBadWritePtr", "lp", "the address to test"},
        {"FreeEnvironmentStringsA", "penv", "the block that GetEnvironmentStrings returned"},
        {"FreeEnvironmentStringsW", "penv", "the block that GetEnvironmentStringsW returned"},
        {"RtlQueryHeapInformation", "HeapHandle", "the heap handle, which ntdll declares as a PVOID"},
        {"RtlSetHeapInformation", "HeapHandle", "the heap handle, which ntdll declares as a PVOID"},
    };
    return table;
}

bool IsValuePointerParameter(const std::string& function, const std::string& parameter)
{
    // An entry's empty function name matches any function. Parameter names are compared with
    // letter case, so "lpaddress" would not match "lpAddress".
    for (const ValuePointerParameter& v : ValuePointerParameters())
        if (parameter == v.parameter && (!*v.function || function == v.function))
            return true;
    return false;
}

const std::vector<ParameterException>& ParameterExceptions()
{
    // Functions are matched by export name, so the SendMessageA entry does not touch SendMessageW.
    // Parameters must be spelled as the header has them, leading underscores included. An entry
    // replaces the mapping outright and thus works even for a type that has no mapping. With byVal
    // false the callee gets an address, which lets it write the needed size back through cb.
    static const std::vector<ParameterException> table{
        {"SendMessageA", "lParam", false, "Any", "Any",
         "by message a number, a string or a structure: As Any lets the caller pass each (ByVal for values)"},
        {"SendDlgItemMessageA", "lParam", false, "Any", "Any", "the same message argument as SendMessage's"},
        {"SendMessageTimeoutA", "lParam", false, "Any", "Any", "the same message argument as SendMessage's"},
        {"GetWsChangesEx", "cb", false, "Long", "Long", "as K32GetWsChangesEx's"},
        {"K32GetWsChangesEx", "cb", false, "Long", "Long",
         "a PDWORD in the documented prototype (in: the buffer's size, out: the size needed); the MinGW-w64 "
         "header says DWORD"},
    };
    return table;
}

const std::vector<ApiSetLibrary>& ApiSetLibraries()
{
    // Narrow prefixes must stay above "api-ms-win-core-", since the first match wins: below it,
    // "api-ms-win-core-version-l1-1-0" would become kernelbase instead of version. Prefixes are in
    // lower case because the name compared has been lowered. A name that fits no entry is kept as
    // it is.
    static const std::vector<ApiSetLibrary> table{
        {"api-ms-win-core-com-", "ole32", "ole32 exports the COM functions (forwarded to combase)"},
        {"api-ms-win-core-version", "version", "GetFileVersionInfoEx and its kin are version.dll's"},
        {"api-ms-win-core-timezone-", "advapi32", "the dynamic time zone functions are advapi32's"},
        {"api-ms-win-security-", "advapi32", "the security functions are advapi32's"},
        {"api-ms-win-core-", "kernelbase",
         "the core functions that kernel32 does not export are kernelbase's, which implements the core API "
         "sets"},
    };
    return table;
}

const std::vector<AddedDeclare>& AddedDeclares()
{
    // ParseParameterList reads the parameter texts, so their separators must be exactly ", " and "
    // As ". The alias must be the exported name, because addDeclares looks it up among the
    // exports. Length is a SIZE_T, hence Long in 32 bits and LongPtr in 64. FillMemory takes the
    // length before the fill byte, the reverse of memset.
    static const std::vector<AddedDeclare> table{
        {"CopyMemory", "kernel32", "RtlMoveMemory", "Destination As Any, Source As Any, ByVal Length As Long",
         "Destination As Any, Source As Any, ByVal Length As LongPtr",
         "the headers make CopyMemory a macro over memcpy; kernel32 exports it as RtlMoveMemory"},
        {"MoveMemory", "kernel32", "RtlMoveMemory", "Destination As Any, Source As Any, ByVal Length As Long",
         "Destination As Any, Source As Any, ByVal Length As LongPtr", "a macro over memmove, as CopyMemory"},
        {"FillMemory", "kernel32", "RtlFillMemory",
         "Destination As Any, ByVal Length As Long, ByVal Fill As Byte",
         "Destination As Any, ByVal Length As LongPtr, ByVal Fill As Byte", "a macro over memset"},
        {"ZeroMemory", "kernel32", "RtlZeroMemory", "Destination As Any, ByVal Length As Long",
         "Destination As Any, ByVal Length As LongPtr", "a macro over memset"},
    };
    return table;
}

} // namespace headers
