/*
 * Holds the table of commands and the small helpers they share for output, category words and
 * failures. Registration objects fill the table by name, and each handler then reports through out
 * or err and returns an exit code.
 */
#include "app/cli/CliCommand.h"

#include "platform/FileGuard.h"

#include <cstdio>

namespace cli {

QString Arguments::value(const QString& option, const QString& fallback) const
{
    const auto it = options.find(option);
    return it == options.end() ? fallback : it->second;
}

std::map<QString, CommandInfo>& commands()
{
    // Built on first use, so a Registration constructed during static initialisation in another
    // file finds it ready, whatever the order of files.
    static std::map<QString, CommandInfo> table;
    return table;
}

Registration::Registration(const QString& name, CommandInfo info)
{
    // A name registered twice keeps the later entry.
    commands()[name] = std::move(info);
}

void out(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void err(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

int parseCategory(const QString& word)
{
    static const QStringList names{QStringLiteral("constants"), QStringLiteral("declares"),
                                   QStringLiteral("types")};
    const QString lower = word.toLower();
    const qsizetype byName = names.indexOf(lower);
    if (byName >= 0)
        return int(byName);
    // Digits must match exactly: "Types" and "2" both give 2, but "02" gives -1.
    if (word == u"0" || word == u"1" || word == u"2")
        return word.toInt();
    return -1;
}

int usageError(const QString& message)
{
    err(message + u'\n');
    return Usage;
}

int writeFailure(const QString& message, const QString& path)
{
    err(message + u'\n');
    const QString why = FileGuard::refusalText(FileGuard::replacementRefusal(path));
    if (!why.isEmpty())
        err(path + QStringLiteral(": ") + why + u'\n');
    return FileError;
}

} // namespace cli
