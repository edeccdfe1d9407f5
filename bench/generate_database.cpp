// Writes a synthetic database for the whole-process figures: ITEMS items, 70% constants,
// 20% Declares, 10% types, in the store's order; optionally a Basic source file that
// declares NEW further items (shuffled, as a header delivers them) for an import.
//
//   bench_generate_database ITEMS OUT.api [NEW OUT.bas]
//
// The same ITEMS always give the same bytes. About 76 bytes per item.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

const char* const Prefixes[] = {"WM_",      "ERROR_", "SM_", "CB_",    "LB_",   "EM_",    "WS_",  "VK_",
                                "HKEY_",    "FILE_",  "SW_", "MB_",    "IDC_",  "DRIVE_", "PS_",  "SPI_",
                                "GENERIC_", "TOKEN_", "SE_", "CRYPT_", "NERR_", "RAS_",   "DNS_", "WSA"};
const char* const Words[] = {"WINDOW", "TEXT",   "CLOSE", "PAINT",  "ACCESS", "DENIED",  "INVALID",
                             "HANDLE", "BUFFER", "SIZE",  "NAME",   "PATH",   "FILE",    "NOT",
                             "FOUND",  "DEVICE", "ALL",   "READ",   "WRITE",  "EXECUTE", "SHARE",
                             "MODE",   "FLAG",   "STATE", "CHANGE", "NOTIFY", "ITEM",    "DATA",
                             "PARAM",  "LIMIT",  "USER",  "GROUP",  "KEY",    "VALUE"};
const char* const Verbs[] = {"Get",  "Set",      "Create", "Delete", "Open", "Close", "Find", "Query",
                             "Enum", "Register", "Load",   "Free",   "Read", "Write", "Copy", "Move"};
const char* const Nouns[] = {"Window",  "Text",     "File",    "Process",   "Thread",    "Module",
                             "Key",     "Value",    "Object",  "Menu",      "Icon",      "Cursor",
                             "Printer", "Service",  "Event",   "Handle",    "Directory", "Volume",
                             "Token",   "Security", "Desktop", "Clipboard", "Font"};
const char* const Libraries[] = {"kernel32", "user32", "gdi32", "advapi32", "shell32", "comdlg32"};
const char* const Types[] = {"Long", "Integer", "String", "Byte", "Boolean"};
const char* const Params[] = {"hwnd",  "lpString", "cch",       "dwFlags", "hKey",   "lpBuffer",
                              "nSize", "lpName",   "hInstance", "wParam",  "lParam", "dwAccess"};

// A small fixed generator, so that the bytes do not depend on the library.
struct Random {
    uint64_t state;
    uint32_t next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return uint32_t(state >> 33);
    }
    int bounded(int n) { return int(next() % uint32_t(n)); }
    template <size_t N> const char* pick(const char* const (&list)[N]) { return list[bounded(int(N))]; }
};

std::string lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return text;
}

struct Item {
    std::string name;
    std::string definition;
};

struct Names {
    std::unordered_set<std::string> taken; // lower-cased, over all categories of one kind
    bool claim(const std::string& name) { return taken.insert(lower(name)).second; }
};

std::string constantName(Random& random)
{
    std::string name = random.pick(Prefixes);
    const int words = 1 + random.bounded(4);
    for (int w = 0; w < words; ++w)
        name += std::string(w ? "_" : "") + random.pick(Words);
    return name + std::to_string(random.bounded(1000000));
}

std::string declareName(Random& random)
{
    return std::string(random.pick(Verbs)) + random.pick(Nouns) + random.pick(Nouns) +
           (random.bounded(2) ? "A" : "W") + std::to_string(random.bounded(10000));
}

std::string typeName(Random& random)
{
    return lower(random.pick(Nouns)) + "_" + random.pick(Words) + std::to_string(random.bounded(100000));
}

std::string hex(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "&H%X", value);
    return text;
}

// Constant values: numbers, sometimes another constant plus an offset, sometimes a comment.
std::string constantValue(Random& random, const std::vector<Item>& earlier)
{
    std::string value;
    const int kind = random.bounded(6);
    if (kind == 0 && !earlier.empty())
        value = earlier[size_t(random.bounded(int(earlier.size())))].name + " + " +
                std::to_string(random.bounded(100));
    else if (kind < 3)
        value = hex(int(random.next() >> 1));
    else
        value = std::to_string(random.bounded(100000));
    if (random.bounded(2) == 0)
        value += std::string(" '") + random.pick(Words) + " " + lower(random.pick(Words));
    return value;
}

std::string declareRest(Random& random, const std::string& name, bool function)
{
    std::string rest = std::string("\"") + random.pick(Libraries) + "\" Alias \"" + name + "\" (";
    const int params = random.bounded(8);
    for (int p = 0; p < params; ++p)
        rest += std::string(p ? ", " : "") + "ByVal " + random.pick(Params) + " As " + random.pick(Types);
    rest += ')';
    if (function)
        rest += " As Long";
    return rest;
}

// Member lines of a type; a few name an earlier type or a constant as a length.
std::vector<std::string> typeMembers(Random& random, const std::vector<Item>& types,
                                     const std::vector<Item>& constants)
{
    std::vector<std::string> members;
    const int count = 3 + random.bounded(6);
    for (int m = 0; m < count; ++m) {
        std::string member = std::string(random.pick(Params)) + std::to_string(m) + " As ";
        const int kind = random.bounded(10);
        if (kind == 0 && !types.empty())
            member += types[size_t(random.bounded(int(types.size())))].name;
        else if (kind == 1 && !constants.empty())
            member += "String * " + constants[size_t(random.bounded(int(constants.size())))].name;
        else
            member += random.pick(Types);
        members.push_back(member);
    }
    return members;
}

struct Database {
    std::vector<Item> constants, declares, types;
};

void sortByStoreOrder(std::vector<Item>& items)
{
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return lower(a.name) < lower(b.name); });
}

// `count` items split 70/20/10, names unique ignoring case among all that `names` holds.
Database makeItems(Random& random, long count, Names& names)
{
    Database db;
    const long constants = count * 7 / 10, declares = count * 2 / 10;
    const long types = count - constants - declares;
    while (long(db.constants.size()) < constants) {
        std::string name = constantName(random);
        if (!names.claim(name))
            continue;
        std::string definition = std::string(random.bounded(5) ? "Long" : "") + '\x0e';
        db.constants.push_back({name, definition + constantValue(random, db.constants)});
    }
    while (long(db.declares.size()) < declares) {
        std::string name = declareName(random);
        if (!names.claim(name))
            continue;
        const bool function = random.bounded(4) != 0;
        db.declares.push_back({name, std::string(1, function ? '\x0b' : '\x0a') +
                                         declareRest(random, name, function)});
    }
    while (long(db.types.size()) < types) {
        std::string name = typeName(random);
        if (!names.claim(name))
            continue;
        std::string definition = random.bounded(3) == 0 ? std::string("'") + random.pick(Words) : "";
        definition += '\x0c';
        const std::vector<std::string> members = typeMembers(random, db.types, db.constants);
        for (size_t m = 0; m < members.size(); ++m)
            definition += (m ? "\x0d" : "") + members[m];
        db.types.push_back({name, definition});
    }
    return db;
}

std::string databaseBytes(Database& db)
{
    sortByStoreOrder(db.constants);
    sortByStoreOrder(db.declares);
    sortByStoreOrder(db.types);
    const std::vector<Item>* lists[] = {&db.constants, &db.declares, &db.types};
    std::string bytes = "Synthetic database\x02";
    for (int section = 0; section < 2; ++section) {
        if (section)
            bytes += '\x02';
        for (int k = 0; k < 3; ++k) {
            if (k)
                bytes += '\x01';
            for (size_t i = 0; i < lists[k]->size(); ++i) {
                if (i)
                    bytes += '\0';
                const Item& item = (*lists[k])[i];
                bytes += section == 0 ? item.name : item.definition;
            }
        }
    }
    return bytes;
}

// The items as Basic source lines, in a shuffled order.
std::string sourceText(Random& random, const Database& db)
{
    std::vector<std::string> blocks;
    for (const Item& c : db.constants) {
        const size_t mark = c.definition.find('\x0e');
        const std::string type = c.definition.substr(0, mark);
        blocks.push_back("Public Const " + c.name + (type.empty() ? "" : " As " + type) + " = " +
                         c.definition.substr(mark + 1));
    }
    for (const Item& d : db.declares)
        blocks.push_back(std::string("Public Declare ") + (d.definition[0] == '\x0b' ? "Function " : "Sub ") +
                         d.name + " Lib " + d.definition.substr(1));
    for (const Item& t : db.types) {
        const size_t mark = t.definition.find('\x0c');
        std::string block = "Public Type " + t.name;
        if (mark > 0)
            block += " " + t.definition.substr(0, mark);
        std::string members = t.definition.substr(mark + 1);
        size_t from = 0;
        for (;;) {
            const size_t to = members.find('\x0d', from);
            block += "\r\n    " + members.substr(from, to == std::string::npos ? to : to - from);
            if (to == std::string::npos)
                break;
            from = to + 1;
        }
        blocks.push_back(block + "\r\nEnd Type");
    }
    for (size_t i = blocks.size(); i > 1; --i)
        std::swap(blocks[i - 1], blocks[size_t(random.bounded(int(i)))]);
    std::string text = "Attribute VB_Name = \"NewItems\"\r\nOption Explicit\r\n\r\n";
    for (const std::string& block : blocks)
        text += block + "\r\n";
    return text;
}

bool writeFile(const char* path, const std::string& bytes)
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s ITEMS OUT.api [NEW OUT.bas]\n", argv[0]);
        return 2;
    }
    const long count = std::atol(argv[1]);
    Random random{uint64_t(count) * 2654435761ULL + 2026};
    Names names;
    Database db = makeItems(random, count, names);
    const std::string bytes = databaseBytes(db);
    if (!writeFile(argv[2], bytes)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 3;
    }
    std::printf("%s: %ld items, %zu bytes\n", argv[2], count, bytes.size());
    if (argc == 5) {
        const Database fresh = makeItems(random, std::atol(argv[3]), names);
        const std::string source = sourceText(random, fresh);
        if (!writeFile(argv[4], source)) {
            std::fprintf(stderr, "cannot write %s\n", argv[4]);
            return 3;
        }
        std::printf("%s: %s new items, %zu bytes\n", argv[4], argv[3], source.size());
    }
    return 0;
}
