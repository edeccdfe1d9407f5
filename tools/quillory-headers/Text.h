#pragma once
// The two text helpers every part of the tool uses.
#include <clang-c/Index.h>

#include <string>

namespace headers {

// A libclang string as text; the libclang string is disposed of.
std::string TakeString(CXString s);

// ASCII letters in lower case, as Basic compares names.
std::string Lower(std::string text);

} // namespace headers
