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
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

struct HiveValue {
    QString name; // "" is the key's default value, written as @
    int type = 0;
    QByteArray data;
    // The text as the file spelled it, kept so that rewriting the file does not pass
    // characters outside the code page through the ANSI bytes; cleared by a change.
    std::optional<QString> fileText;
};

struct HiveKey {
    QString path; // full path with the root: HKEY_CURRENT_USER\Software\...
    QList<HiveValue> values;
};

class RegistryHive {
public:
    // nullopt when the bytes are not a hive file; an empty file is an empty hive.
    static std::optional<RegistryHive> parse(const QByteArray& bytes);
    // UTF-8 text with CR LF line ends.
    QByteArray serialize() const;

    // Key paths and value names compare without regard to letter case, as in the registry.
    const HiveKey* findKey(const QString& path) const;
    HiveKey& createKey(const QString& path);
    const HiveValue* findValue(const QString& path, const QString& name) const;
    void setValue(const QString& path, const QString& name, int type, const QByteArray& data);

    const QList<HiveKey>& keys() const { return keys_; }

private:
    QList<HiveKey> keys_;
};

// A key path that the file can hold: no empty parts, no control characters, no
// leading or trailing backslash.
bool IsValidKeyPath(const QString& path);
// A value name that the file can hold: no control characters.
bool IsValidValueName(const QString& name);
