/*
 * Answers the two information requests of a command line by printing a text and returning an exit
 * code, or returns nothing so that the caller goes on with its normal start.
 */
#include "product/ProgramInfo.h"

#include "product/Product.h"

#include <cstdio>
#include <cstring>

QString VersionLine(const char* program)
{
    return QString::fromUtf8(program) + QStringLiteral(" " QUILLORY_VERSION);
}

std::optional<int> AnswerInfoRequest(int argc, const char* const* argv, const char* program,
                                     const QString& usage)
{
    if (argc != 2)
        return std::nullopt;
    QString text;
    if (std::strcmp(argv[1], "--help") == 0)
        text = usage;
    else if (std::strcmp(argv[1], "--version") == 0)
        text = VersionLine(program);
    else
        return std::nullopt;
    if (!text.endsWith(u'\n'))
        text += u'\n';
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // A failed flush, as on a full disk, gives exit code 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
