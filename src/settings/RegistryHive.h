#pragma once
// The keys and values of the current user, as kept in the hive file: the text format of
// the registry editor's export files, so that a person can read and edit it.
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Kestrelon\Quillory 3.0]
//   "LastDatabaseName"="Win32 API"
//   "Selector"=dword:00000001
//   "Blob"=hex:01,02,03
//   "Odd"=hex(1):41,0a,42,00
//
// Text values are kept as the ANSI bytes the registry procedures see, terminating zero
// included. The file shows a text in the quoted form when it is one zero-terminated line
// of printable characters, and otherwise its bytes in the hex(1) form (ANSI bytes, not
// the UTF-16 of the Windows editor's files).
//
// A file that another program, a person or a cut write has spoilt in places is read as
// far as it can be: a line the reader does not understand is kept and written back as it
// was, so that a save loses nothing that stood in the file.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct HiveValue {
    QString name; // "" is the key's default value, written as @
    int type = 0;
    QByteArray data;
    // The text as the file spelled it, kept so that rewriting the file does not pass
    // characters outside the code page through the ANSI bytes; cleared by a change.
    std::optional<QString> fileText;
};

// Lines of a key that the reader did not understand (or comments), standing after the
// first `position` values of the key.
struct HiveKeptLines {
    qsizetype position = 0;
    QStringList lines; // the file's lines, continuation lines included, without line ends
    bool operator==(const HiveKeptLines&) const = default;
};

struct HiveKey {
    QString path; // full path with the root: HKEY_CURRENT_USER\Software\...
    QList<HiveValue> values;
    QList<HiveKeptLines> kept;
};

// Lines outside every readable key: those before the first key, and a key line that the
// reader did not understand together with the lines under it. They are written after
// the key they followed (`after`, "" for the start of the file), or at the end when that
// key was removed.
struct HiveForeignLines {
    QString after;
    QStringList lines;
    bool operator==(const HiveForeignLines&) const = default;
};

class RegistryHive {
public:
    // nullopt only when nothing in the bytes can be read as a hive; an empty file is an
    // empty hive.
    static std::optional<RegistryHive> parse(const QByteArray& bytes);
    // UTF-8 text with CR LF line ends; kept lines as they were.
    QByteArray serialize() const;

    // Key paths and value names compare without regard to letter case, as in the registry.
    const HiveKey* findKey(const QString& path) const;
    HiveKey& createKey(const QString& path);
    const HiveValue* findValue(const QString& path, const QString& name) const;
    void setValue(const QString& path, const QString& name, int type, const QByteArray& data);

    const QList<HiveKey>& keys() const { return keys_; }
    const QList<HiveForeignLines>& foreignLines() const { return foreign_; }
    // The last line of a file that ends in the middle of it, cut by a write that never
    // finished: kept, and written last without a line end, so that it never becomes a
    // line that reads as a shorter value.
    const QStringList& cutLine() const { return cut_; }

private:
    friend class HiveReader;
    QList<HiveKey> keys_;
    QList<HiveForeignLines> foreign_;
    QStringList cut_;
};

// A key path that the file can hold: a root key's name first, no empty parts, no
// control characters, no leading or trailing backslash.
bool IsValidKeyPath(const QString& path);
// A value name that the file can hold: no control characters.
bool IsValidValueName(const QString& name);
