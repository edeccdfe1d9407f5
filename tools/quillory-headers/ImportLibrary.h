#pragma once
// Which DLL exports which function, read from MinGW-w64 import libraries: archives whose
// members each import one symbol from one DLL.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace headers {

struct Exports {
    // Export name -> the DLLs (file names as the libraries spell them) that export it.
    std::map<std::string, std::set<std::string>> dllsOf;
    // Export name -> DLL -> the bytes of arguments that its 32-bit stdcall decoration
    // (_Name@N) says; DLLs of one name may differ (svrapi's NetShareEnum is Windows 9x's).
    std::map<std::string, std::map<std::string, int>> stackBytes;
};

// Reads one lib<name>.a into `exports`; false when it is not an archive. Both kinds of
// member are understood: dlltool's small objects (.idata$6 holds the name, a head object
// and a tail object the DLL) and the short import format.
bool ReadImportLibrary(const std::string& path, Exports& exports);

// The DLL as Basic writers name it in Lib: lower case, ".dll" dropped, other extensions
// kept ("KERNEL32.dll" -> "kernel32", "WINSPOOL.DRV" -> "winspool.drv").
std::string BasicLibraryName(const std::string& dll);

// The one DLL a Declare names when several export the symbol: a common system DLL
// before an API set or an extension DLL, a kernel-mode driver (.sys) last, then the
// shorter name.
std::string PreferredDll(const std::set<std::string>& dlls);

} // namespace headers
