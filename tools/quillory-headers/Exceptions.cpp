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
    return Lower(parameter).find("reserved") != std::string::npos;
}

const std::vector<ParameterException>& ParameterExceptions()
{
    static const std::vector<ParameterException> table{
        {"SendMessageA", "lParam", false, "Any", "Any",
         "by message a number, a string or a structure: As Any lets the caller pass each (ByVal for values)"},
        {"SendDlgItemMessageA", "lParam", false, "Any", "Any", "the same message argument as SendMessage's"},
        {"SendMessageTimeoutA", "lParam", false, "Any", "Any", "the same message argument as SendMessage's"},
    };
    return table;
}

const std::vector<AddedDeclare>& AddedDeclares()
{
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
