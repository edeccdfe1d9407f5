/*
 * Copies libclang strings into std::string, reading a null one as empty, and lowers text byte by
 * byte through unsigned char.
 */
#include "Text.h"

#include <algorithm>
#include <cctype>

namespace headers {

std::string TakeString(CXString s)
{
    const char* c = clang_getCString(s);
    std::string text = c ? c : "";
    clang_disposeString(s);
    return text;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace headers
