#pragma once
// The integer constants of the headers: object-like #defines whose value the compiler can
// work out (other constants, casts and sizeof included) and the enumerators.
#include "Basic.h"

#include <clang-c/Index.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace headers {

struct ParseSetup {
    std::string source;            // the #include lines the headers are read through
    std::vector<std::string> args; // compiler arguments
    std::string root;              // declarations are taken from files below it
    int bits = 32;
};

// Whether a declaration from this file belongs to the Windows API (not the C runtime).
bool IsApiFile(const std::string& file, const std::string& root);
std::string FileOf(CXCursor cursor);

// Names of every macro defined in the API files, function-like ones included.
std::set<std::string> MacroNames(CXTranslationUnit unit, const std::string& root);

struct ConstantSet {
    std::vector<BasicConstant> constants; // sorted by name, one per name ignoring case
    std::map<std::string, int64_t> values;
    int skippedKeyword = 0;
    int skippedWide = 0; // values that need 64 bits, in a 32-bit database
};

// Evaluates the candidate macros by compiling a second unit over the same headers.
ConstantSet CollectConstants(CXIndex index, CXTranslationUnit unit, const ParseSetup& setup);

CXTranslationUnit ParseUnit(CXIndex index, const ParseSetup& setup, const std::string& source);

} // namespace headers
