/*
 * Lists the database files of a directory and finds entries in such a list by name or by file. The
 * scan returns a new list and leaves the process-wide one untouched, so a caller that wants it
 * there has to store it. Both searches work on whatever list they are given.
 */
#include "store/DatabaseCatalog.h"

#include "store/DatabaseFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

QList<DatabaseEntry>& DatabaseCatalog()
{
    static QList<DatabaseEntry> catalog;
    return catalog;
}

QList<DatabaseEntry> ScanDatabaseFiles(const QString& directory)
{
    QDir dir(directory);
    // Windows matches "*.api" without regard to case; do the same here.
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.api")}, QDir::Files | QDir::Readable, QDir::NoSort);
    QStringList fileNames;
    for (const QFileInfo& info : files) {
        // The suffix is what follows the last dot, so "a.b.API" passes.
        if (info.suffix().compare(QLatin1String("api"), Qt::CaseInsensitive) == 0 && info.isFile())
            fileNames << info.fileName();
    }
    // The file system's own order differs between machines; a binary sort keeps it stable.
    std::sort(fileNames.begin(), fileNames.end());

    QList<DatabaseEntry> catalog;
    for (const QString& fileName : std::as_const(fileNames)) {
        const QString full = dir.filePath(fileName);
        bool found = false;
        const QString name = ReadDatabaseName(full, &found);
        if (found)
            catalog.append(DatabaseEntry{name, full});
    }
    return catalog;
}

int FindDatabaseByName(const QList<DatabaseEntry>& catalog, const QString& name)
{
    for (int i = 0; i < catalog.size(); ++i) {
        if (catalog[i].Name == name)
            return i;
    }
    return -1;
}

int FindDatabaseByFile(const QList<DatabaseEntry>& catalog, const QString& fileName)
{
    // Cleaning works on the text alone: "data/../x.api" becomes "x.api", but a relative path still
    // does not match an absolute one.
    const QString wanted = QDir::cleanPath(fileName);
    for (int i = 0; i < catalog.size(); ++i) {
        if (QDir::cleanPath(catalog[i].FileName) == wanted)
            return i;
    }
    return -1;
}
