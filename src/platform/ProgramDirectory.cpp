#include "platform/ProgramDirectory.h"

#include <QCoreApplication>

namespace {
QString& overrideDirectory()
{
    static QString directory;
    return directory;
}
} // namespace

QString ProgramDirectory()
{
    if (!overrideDirectory().isEmpty())
        return overrideDirectory();
    return QCoreApplication::applicationDirPath();
}

void SetProgramDirectory(const QString& directory)
{
    overrideDirectory() = directory;
}
