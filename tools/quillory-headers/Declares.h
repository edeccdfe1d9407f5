#pragma once
// The rules by which the functions of the headers become Declares: the A/W twins, the
// parameter names, the pointers passed otherwise than their type says, the Declares
// added beside the headers' macros, and the constants that clash with a Declare.
#include "Basic.h"
#include "ImportLibrary.h"
#include "TypeMapping.h"

#include <clang-c/Index.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace headers {

struct Function {
    std::string name; // the export name
    CXCursor cursor;
};

// What a function is to the A/W pairing: GetWindowText is a macro over GetWindowTextA and
// GetWindowTextW, so the A form goes under the plain name and the W form is its twin.
enum class TwinForm { None, Ansi, Wide };
TwinForm TwinFormOf(const std::string& name, const std::set<std::string>& macros,
                    const std::set<std::string>& functions);

// Basic's name for a parameter: unique among `used` (lower case names, which it extends),
// a letter first, no keyword. An unnamed parameter is named from its C type
// (`typeSpelling`, as the headers write it) the way the headers' own prototypes name one.
std::string ParameterName(const std::string& spelled, const std::string& typeSpelling,
                          std::set<std::string>& used);

// The name the headers' prototypes would give a parameter of this C type: "hWnd" for
// HWND, "lpsa" for LPSECURITY_ATTRIBUTES, "dw" for DWORD, "pv" for void *.
std::string NameFromType(const std::string& typeSpelling);

// The Lib of a Declare whose function these DLLs export: an API set (which loads only on
// Windows 8 and later) as the DLL that implements it.
std::string DeclareLibrary(const std::set<std::string>& dlls);

// "[ByVal ]name As type, ..." as the parameters it lists.
std::vector<BasicParameter> ParseParameterList(const std::string& text);

// The Basic parameters of one function; nullopt when one of them has no Basic form.
std::optional<std::vector<BasicParameter>> DeclareParameters(CXCursor function, const std::string& exportName,
                                                             const TypeMapping& mapping, int bits);

struct DeclareSet {
    std::vector<BasicDeclare> declares; // sorted by name, letter case ignored
    std::set<std::string> declared;     // their names in lower case
    int noDll = 0;
    int unmappable = 0;
    int wideForms = 0;  // the W forms of A/W pairs, declared under their own names
    int kernelOnly = 0; // exported by kernel-mode drivers alone
    std::vector<std::string> unmappableNames;
};

// The Declares of `functions` that a library exports, with the added ones.
DeclareSet BuildDeclares(const std::vector<Function>& functions, const Exports& exports,
                         const std::set<std::string>& macros, const TypeMapping& mapping, int bits);

// A constant and a Declare of one name clash in a Basic module (ABORTDOC, the escape
// code, beside AbortDoc): the Declare stays. Returns how many constants went.
size_t DropConstantsNamedAsDeclares(std::vector<BasicConstant>& constants,
                                    const std::set<std::string>& declared);

} // namespace headers
