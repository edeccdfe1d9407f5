#pragma once
// The catalogue of database files: every ordinary *.api file of the program's directory
// with the name read from its head.
#include <QList>
#include <QString>

struct DatabaseEntry {
    QString Name;     // the name before the file's first 0x02
    QString FileName; // full path
};

// The process-wide catalogue, as the last enumeration left it.
QList<DatabaseEntry>& DatabaseCatalog();

// The ordinary (not hidden, not system) files of `directory` whose names end in ".api"
// in any letter case, sorted by file name (binary) so that every run lists them in the
// same order. A file whose head holds no 0x02 (or that cannot be read) is left out:
// it could not be loaded anyway.
QList<DatabaseEntry> ScanDatabaseFiles(const QString& directory);

// Index of the first entry with exactly this name (or file), or -1.
int FindDatabaseByName(const QList<DatabaseEntry>& catalog, const QString& name);
int FindDatabaseByFile(const QList<DatabaseEntry>& catalog, const QString& fileName);
