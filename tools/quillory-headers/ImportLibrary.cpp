/*
 * Reads import libraries to learn which DLLs export each function and how many bytes of arguments
 * a stdcall name states. ReadImportLibrary walks the archive and hands each member to readMember.
 * A short import member names its function and DLL itself and goes straight into Exports. In the
 * long form these facts are spread over a stub, a head and a tail object, so they are gathered in
 * ArchiveImports and joined once the whole archive has been read. BasicLibraryName and
 * PreferredDll then serve the choice of one library for a Declare.
 */
#include "ImportLibrary.h"

#include "Text.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace headers {

namespace {

// Little-endian, whatever the host. A read past the end gives 0 instead of failing, so header
// fields can be read before their meaning is checked.
uint16_t u16(const std::string& data, size_t at)
{
    if (at + 2 > data.size())
        return 0;
    return uint16_t(uint8_t(data[at]) | uint8_t(data[at + 1]) << 8);
}

uint32_t u32(const std::string& data, size_t at)
{
    // Checks all four bytes first; otherwise a cut-off value would come back with only its lower
    // half.
    if (at + 4 > data.size())
        return 0;
    return uint32_t(u16(data, at)) | uint32_t(u16(data, at + 2)) << 16;
}

// Ends at the NUL, at `limit` or at the end of the data, whichever comes first. The limit matters
// for 8-byte COFF names, which have no NUL when they fill the field, as ".idata$6" does.
std::string cString(const std::string& data, size_t at, size_t limit)
{
    limit = std::min(limit, data.size());
    if (at >= limit)
        return {};
    const size_t end = data.find('\0', at);
    return data.substr(at, std::min(end, limit) - at);
}

struct CoffSymbol {
    std::string name;
    int section = 0; // 0 undefined, 1-based otherwise
};

struct CoffSection {
    std::string name;
    std::string raw;
};

// Just what the import members use: section names and contents, symbol names.
struct CoffObject {
    std::vector<CoffSection> sections;
    std::vector<CoffSymbol> symbols;

    const CoffSection* section(const std::string& name) const
    {
        for (const CoffSection& s : sections)
            if (s.name == name)
                return &s;
        return nullptr;
    }
};

// False means that the headers do not fit into the data. Contents that point outside it leave that
// section's `raw` empty, and a symbol table that does not fit leaves `symbols` empty, while the
// sections read so far remain usable.
bool readCoff(const std::string& data, CoffObject& object)
{
    if (data.size() < 20)
        return false;
    const uint16_t sectionCount = u16(data, 2);
    const uint32_t symbolTable = u32(data, 8);
    const uint32_t symbolCount = u32(data, 12);
    const uint16_t optionalHeader = u16(data, 16);
    const size_t sectionsAt = 20 + size_t(optionalHeader);
    if (sectionsAt + size_t(sectionCount) * 40 > data.size())
        return false;
    // The string table directly follows the symbol table, whose entries have 18 bytes. This one
    // offset therefore also bounds the symbols: once it lies within the data, every entry read
    // below does too.
    const size_t stringTable = size_t(symbolTable) + size_t(symbolCount) * 18;
    for (uint16_t i = 0; i < sectionCount; ++i) {
        const size_t at = sectionsAt + size_t(i) * 40;
        CoffSection section;
        section.name = cString(data, at, at + 8);
        const uint32_t size = u32(data, at + 16);
        const uint32_t pointer = u32(data, at + 20);
        if (pointer != 0 && size_t(pointer) + size <= data.size())
            section.raw = data.substr(pointer, size);
        object.sections.push_back(std::move(section));
    }
    if (stringTable > data.size())
        return true;
    for (uint32_t i = 0; i < symbolCount; ++i) {
        const size_t at = size_t(symbolTable) + size_t(i) * 18;
        CoffSymbol symbol;
        // Four zero bytes mark a long name; the next four are then its offset from the start of
        // the string table. Otherwise the name sits in the 8 bytes themselves.
        if (u32(data, at) == 0)
            symbol.name = cString(data, stringTable + u32(data, at + 4), data.size());
        else
            symbol.name = cString(data, at, at + 8);
        // Signed on purpose: 0xFFFF becomes -1, an absolute symbol, which readMember counts as
        // defined because it is not 0.
        symbol.section = int16_t(u16(data, at + 12));
        object.symbols.push_back(std::move(symbol));
        // Auxiliary records fill slots of the same table and would be misread as symbols. With one
        // such record after symbol 4, the loop goes on at 6.
        i += uint8_t(data[at + 17]); // auxiliary records
    }
    return true;
}

// The export name of a short import member from its symbol and its name type.
std::string shortImportName(std::string symbol, unsigned nameType)
{
    if (nameType == 2 || nameType == 3) { // no prefix, undecorated
        // The prefix goes before the search for '@': the fastcall name "@f@8" becomes "f@8" and
        // then "f", whereas searching first would leave nothing.
        if (!symbol.empty() && (symbol[0] == '_' || symbol[0] == '@' || symbol[0] == '?'))
            symbol.erase(0, 1);
        if (nameType == 3)
            symbol = symbol.substr(0, symbol.find('@'));
    }
    return symbol;
}

// N of a stdcall decoration "_Name@N" (or "__imp__Name@N"), -1 without one.
int decoratedBytes(const std::string& symbol, const std::string& name)
{
    // The name must end right at the last '@', with only digits behind it. "__imp__Sleep@4" with
    // "Sleep" gives 4; the size test keeps the subtraction below from wrapping.
    const size_t at = symbol.rfind('@');
    if (at == std::string::npos || at < name.size() || at + 1 >= symbol.size() ||
        symbol.compare(at - name.size(), name.size(), name) != 0)
        return -1;
    for (size_t i = at + 1; i < symbol.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(symbol[i])))
            return -1;
    return std::atoi(symbol.c_str() + at + 1);
}

// The link from a function to its DLL takes two steps: a stub refers to a head symbol, the head
// refers to an iname symbol, and the tail that defines this one holds the DLL's name.
struct ArchiveImports {
    std::map<std::string, std::string> dllOfIname;  // tail: iname symbol -> DLL
    std::map<std::string, std::string> inameOfHead; // head symbol -> iname symbol
    struct Stub {
        std::string name;
        std::vector<std::string> undefined;
        int bytes = -1; // of its decoration
    };
    std::vector<Stub> stubs;
};

void readMember(const std::string& data, ArchiveImports& imports, Exports& exports)
{
    // Zero followed by 0xFFFF, where an object has its machine and section count, marks a short
    // import member.
    if (data.size() >= 20 && u16(data, 0) == 0 && u16(data, 2) == 0xFFFF) {
        const uint16_t typeInfo = u16(data, 18);
        const std::string symbol = cString(data, 20, data.size());
        const std::string dll = cString(data, 20 + symbol.size() + 1, data.size());
        // Bits 2 to 4 hold the name type: a typeInfo of 12 gives 3, the undecorated form. Type 0
        // is an import by ordinal, which has no name to record.
        const unsigned nameType = (typeInfo >> 2) & 7;
        if (nameType != 0 && !symbol.empty() && !dll.empty()) {
            const std::string name = shortImportName(symbol, nameType);
            exports.dllsOf[name].insert(dll);
            // The symbol's own front part serves as the name, so the call just reads the digits:
            // "_Sleep@4" gives 4. Only type 3 counts, because in the other types the "@N" remains
            // part of the export name.
            if (const int bytes = decoratedBytes(symbol, symbol.substr(0, symbol.rfind('@')));
                bytes >= 0 && nameType == 3)
                exports.stackBytes[name][dll] = bytes;
        }
        return;
    }
    CoffObject object;
    if (!readCoff(data, object))
        return;
    std::vector<std::string> defined, undefined;
    for (const CoffSymbol& s : object.symbols)
        (s.section == 0 ? undefined : defined).push_back(s.name);
    // A section .idata$6 makes the member a function's stub, whatever else it contains, so it is
    // tested before .idata$7. The name follows a two-byte hint, hence the offset 2.
    if (const CoffSection* hintName = object.section(".idata$6")) {
        if (hintName->raw.size() > 2) {
            ArchiveImports::Stub stub{cString(hintName->raw, 2, hintName->raw.size()), undefined};
            for (const std::string& symbol : defined)
                if (const int bytes = decoratedBytes(symbol, stub.name);
                    bytes >= 0 && symbol.compare(0, 6, "__imp_") == 0)
                    stub.bytes = bytes;
            imports.stubs.push_back(std::move(stub));
        }
        return;
    }
    if (const CoffSection* dllName = object.section(".idata$7")) {
        const std::string dll = cString(dllName->raw, 0, dllName->raw.size());
        for (const std::string& name : defined)
            if (name.find("_iname") != std::string::npos && !dll.empty())
                imports.dllOfIname[name] = dll;
    }
    for (const std::string& head : defined) {
        if (head.find("_head_") == std::string::npos)
            continue;
        // The head defines its own symbol but leaves the iname symbol undefined, and that
        // reference is the link to the tail.
        for (const std::string& name : undefined)
            if (name.find("_iname") != std::string::npos)
                imports.inameOfHead[head] = name;
    }
}

} // namespace

// Adds to `exports`, so several libraries can be read into one. An unreadable file gives an empty
// archive, fails the signature test and returns false.
bool ReadImportLibrary(const std::string& path, Exports& exports)
{
    std::ifstream file(path, std::ios::binary);
    const std::string archive((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (archive.compare(0, 8, "!<arch>\n") != 0)
        return false;
    ArchiveImports imports;
    for (size_t at = 8; at + 60 <= archive.size();) {
        const std::string name = archive.substr(at, 16);
        const size_t size = std::strtoul(archive.substr(at + 48, 10).c_str(), nullptr, 10);
        const size_t body = at + 60;
        // A member cut off by the end of the file stops the walk; the members before it still
        // count, and the result is true.
        if (body + size > archive.size())
            break;
        // "/" and "//" are the symbol and name tables, not objects.
        if (name.compare(0, 2, "/ ") != 0 && name.compare(0, 2, "//") != 0)
            readMember(archive.substr(body, size), imports, exports);
        // Bodies are padded to an even length, so one of 61 bytes takes 62.
        at = body + size + (size & 1);
    }
    // Joined only now because a stub may come before its head or tail in the archive. A stub whose
    // chain has a gap adds no DLL.
    for (const ArchiveImports::Stub& stub : imports.stubs) {
        for (const std::string& symbol : stub.undefined) {
            const auto head = imports.inameOfHead.find(symbol);
            if (head == imports.inameOfHead.end())
                continue;
            const auto tail = imports.dllOfIname.find(head->second);
            if (tail == imports.dllOfIname.end())
                continue;
            exports.dllsOf[stub.name].insert(tail->second);
            if (stub.bytes >= 0)
                exports.stackBytes[stub.name][tail->second] = stub.bytes;
        }
    }
    return true;
}

// Only ".dll" is dropped: "KERNEL32.dll" gives "kernel32", while "winspool.drv" and drivers keep
// their endings, which PreferredDll relies on.
std::string BasicLibraryName(const std::string& dll)
{
    std::string name = Lower(dll);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dll") == 0)
        name.resize(name.size() - 4);
    return name;
}

std::string PreferredDll(const std::set<std::string>& dlls)
{
    static const char* const common[] = {
        "kernel32", "user32",   "gdi32",   "advapi32",     "shell32",  "comdlg32", "comctl32", "winmm",
        "ole32",    "oleaut32", "version", "winspool.drv", "ws2_32",   "wininet",  "shlwapi",  "netapi32",
        "crypt32",  "secur32",  "hid",     "iphlpapi",     "winscard", "wintrust"};
    // The lowest rank wins: a common DLL by its place in the list, any other DLL 100, an API set
    // 1000, a driver 2000. Of KERNEL32.dll (0) and KERNELBASE.dll (100), the first is chosen.
    const auto rank = [](const std::string& dll) {
        const std::string name = BasicLibraryName(dll);
        for (size_t i = 0; i < std::size(common); ++i)
            if (name == common[i])
                return int(i);
        if (name.compare(0, 7, "api-ms-") == 0 || name.compare(0, 7, "ext-ms-") == 0)
            return 1000;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".sys") == 0)
            return 2000; // a kernel-mode driver, which no program can load
        return 100;
    };
    std::string best;
    for (const std::string& dll : dlls) {
        // Between equal ranks the shorter name wins, and between equal lengths the first in the
        // set's order. The DLL keeps its original spelling, and an empty set gives an empty
        // string.
        if (best.empty() || rank(dll) < rank(best) || (rank(dll) == rank(best) && dll.size() < best.size()))
            best = dll;
    }
    return best;
}

} // namespace headers
