#pragma once
// The Basic side: names as Basic accepts them, literals that keep their value, and the
// statements the module is made of.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace headers {

// True for a word that Basic reserves (letter case ignored), which no declared name may be.
bool IsBasicKeyword(const std::string& word);

// The name as one of a set that must differ to Basic: a keyword takes the suffix, a name
// already used (letter case ignored) a number from 2 up; the result joins `used`.
std::string UniqueBasicName(std::string name, std::set<std::string>& used);

// A constant's value as a Basic literal: "&H..." when the source wrote it in hexadecimal,
// with the "&" that keeps &H8000 to &HFFFF from reading as a negative Integer; "^" and
// LongLong for a value that needs 64 bits. Empty when the value does not fit the target
// (64 bits in a 32-bit database).
struct BasicLiteral {
    std::string type; // "Long" or "LongLong"
    std::string text;
};
BasicLiteral MakeLiteral(int64_t value, bool unsignedValue, bool hex, bool allow64);

struct BasicParameter {
    std::string name;
    bool byVal = false;
    std::string type;
};

struct BasicDeclare {
    std::string name;
    std::string lib;
    std::string alias; // "" when the name is the export's
    std::vector<BasicParameter> parameters;
    std::string result; // "" for a Sub
};

struct BasicType {
    std::string name;
    std::string header; // a comment, or ""
    std::vector<std::string> members;
    // For the layout check: the C type the Type stands for, and for each member line the C
    // member it lays out (a designator for offsetof) or "" (padding, bit fields).
    std::string cType;
    std::vector<std::string> designators;
};

struct BasicConstant {
    std::string name;
    BasicLiteral literal;
};

// One statement, as the module holds it ("Public Declare ..." with PtrSafe for 64-bit VBA).
std::string DeclareLine(const BasicDeclare& declare, bool ptrSafe);
std::string ConstantLine(const BasicConstant& constant);
std::vector<std::string> TypeLines(const BasicType& type);

} // namespace headers
