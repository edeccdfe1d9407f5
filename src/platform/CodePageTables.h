#pragma once
// The upper halves of the supported single-byte code pages; bytes 0x00 to 0x7F are
// ASCII in all of them.
namespace CodePage::tables {

inline constexpr int PageCount = 6;
extern const int Pages[PageCount]; // 1250, 1251, ...
extern const char16_t High[PageCount][128];

} // namespace CodePage::tables
