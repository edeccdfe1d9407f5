#pragma once
// Helpers shared by the fuzz targets: turning the fuzzer's bytes into the program's texts,
// and stopping at the first broken promise with a message the fuzzer reports.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Each byte one UTF-16 unit (0..255), so every byte value reaches the code.
inline QString Latin1Text(const uint8_t* data, size_t size)
{
    return QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Pairs of bytes as UTF-16 units, so surrogates and letters of every script come in too.
inline QString WideText(const uint8_t* data, size_t size)
{
    QString text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text.append(QChar(char16_t(data[i] | (data[i + 1] << 8))));
    return text;
}

[[noreturn]] inline void FuzzFailure(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "broken: %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

#define FUZZ_CHECK(condition, detail)                                                                        \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            FuzzFailure(#condition, detail);                                                                 \
    } while (false)
