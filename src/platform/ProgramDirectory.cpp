/*
 * Decides which folder the databases are used from and, for an installed program, fills the user's
 * data folder first. The search goes from the binary's folder to the bundled one and on to the
 * user's, with the bundled folder as the fallback. The result is worked out once and remembered,
 * while an override is looked at on each call. The application object must exist before the first
 * call without an override, as the binary's folder comes from it.
 */
#include "platform/ProgramDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

namespace {
QString& overrideDirectory()
{
    static QString directory;
    return directory;
}

const QStringList DatabasePattern{QStringLiteral("*.api")};

// A missing folder gives an empty list, just like a folder without databases.
QStringList databasesIn(const QString& directory)
{
    return QDir(directory).entryList(DatabasePattern, QDir::Files, QDir::Name);
}

// Through a temporary file, so that a copy cut short leaves no half database under the
// name that would keep the bundled one out for good.
bool copyDatabase(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    // Blocks of 1 << 20 bytes (1 MiB) keep a big database out of memory. An empty block before the
    // end is a read error; that or a short write gives the copy up.
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty() || target.write(block) != block.size()) {
            target.cancelWriting();
            return false;
        }
    }
    if (!target.commit())
        return false;
    return QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ReadGroup | QFileDevice::ReadOther);
}
} // namespace

QString ProgramDirectory()
{
    // Tested before the remembered result, so an override works even after that was worked out,
    // and clearing it brings the result back.
    if (!overrideDirectory().isEmpty())
        return overrideDirectory();
    static const QString resolved = ResolveProgramDirectory(QCoreApplication::applicationDirPath());
    return resolved;
}

void SetProgramDirectory(const QString& directory)
{
    overrideDirectory() = directory;
}

QString DatabaseDataDirectory()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/quillory"));
}

QString BundledDatabaseDirectory(const QString& binDirectory)
{
    if (!databasesIn(binDirectory).isEmpty())
        return {};
    // "/usr/bin" gives "/usr/share/quillory" once the ".." is cleaned away.
    const QString bundled = QDir::cleanPath(binDirectory + QStringLiteral("/../share/quillory"));
    return databasesIn(bundled).isEmpty() ? QString() : bundled;
}

QStringList CopyBundledDatabases(const QString& bundled, const QString& target, bool* ok)
{
    bool allCopied = QDir().mkpath(target);
    QStringList copied;
    if (allCopied) {
        for (const QString& name : databasesIn(bundled)) {
            // exists() follows links and is false for a dangling one, so the link itself is tested
            // too.
            const QString to = QDir(target).filePath(name);
            // A name taken by anything (a file, a link, a folder) is the user's.
            if (QFileInfo(to).exists() || QFileInfo(to).isSymLink())
                continue;
            // A failed copy does not stop the others; it just turns the overall result false.
            if (copyDatabase(QDir(bundled).filePath(name), to))
                copied.append(name);
            else
                allCopied = false;
        }
    }
    if (ok)
        *ok = allCopied;
    return copied;
}

QString ResolveProgramDirectory(const QString& binDirectory)
{
    const QString bundled = BundledDatabaseDirectory(binDirectory);
    if (bundled.isEmpty())
        return binDirectory;
    const QString target = DatabaseDataDirectory();
    bool ok = false;
    CopyBundledDatabases(bundled, target, &ok);
    // The folder is judged by itself, not by `ok`: when some copies failed but it is writable, it
    // is still used, with a warning.
    if (QFileInfo(target).isDir() && QFileInfo(target).isWritable()) {
        if (!ok)
            std::fprintf(stderr, "quillory: not every bundled database could be copied to %s\n",
                         qPrintable(target));
        return target;
    }
    std::fprintf(stderr, "quillory: cannot use %s; the bundled databases are read-only\n",
                 qPrintable(target));
    return bundled;
}
