/*
 * Offers registry calls on top of the hive file. Each call builds the full key path, finds the
 * hive's file name afresh and reads the file again, so nothing is cached between calls. Writers
 * turn the value into bytes first and then change the hive inside HiveFile::update(), where they
 * look once more at what is stored and skip the write if nothing would change. Reading goes the
 * other way, from stored bytes to the kind the caller expects.
 */
#include "settings/Registry.h"

#include "platform/CodePage.h"
#include "settings/HiveFile.h"

#include <QDir>
#include <cmath>
#include <limits>
#include <optional>

namespace {

QString rootName(RootKey root)
{
    switch (root) {
    case RootKey::CurrentUser:
        break;
    }
    return QStringLiteral("HKEY_CURRENT_USER");
}

// An empty `path` means the root key itself. A leading, trailing or doubled backslash leaves an
// empty part and gives nullopt.
std::optional<QString> fullPath(RootKey root, const QString& path)
{
    const QString full = path.isEmpty() ? rootName(root) : rootName(root) + u'\\' + path;
    if (!IsValidKeyPath(full))
        return std::nullopt;
    return full;
}

// The signed 32-bit number a value stands for; numbers from -2^31 to 2^32 - 1 are
// taken as their low 32 bits, so that unsigned colours and -1 alike are kept.
std::optional<qint32> toDword(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    qint64 number = 0;
    const int id = value.typeId();
    if (id == QMetaType::Double || id == QMetaType::Float) {
        const double real = value.toDouble();
        // The bound keeps the conversion to qint64 defined; the exact 32-bit range is tested
        // below. A real 2.5 becomes 2 and 3.5 becomes 4.
        if (!std::isfinite(real) || std::fabs(real) > 1e11)
            return std::nullopt;
        number = qint64(std::nearbyint(real)); // to even, as Basic rounds
    } else {
        bool ok = false;
        number = value.toString().trimmed().toLongLong(&ok);
        // Values that are not texts get a second try: true reads as "true", which is no number,
        // but converts to 1. A text such as "1.5" is refused.
        if (!ok && id != QMetaType::QString)
            number = value.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (number < std::numeric_limits<qint32>::min() || number > qint64(std::numeric_limits<quint32>::max()))
        return std::nullopt;
    // 4294967295 and -1 both have the low bits FFFFFFFF and so both give -1.
    return qint32(quint32(quint64(number) & 0xFFFFFFFFu));
}

// Lowest byte first, whatever the machine's own order: 258 gives 02 01 00 00. dwordOf reads the
// same order back.
QByteArray dwordBytes(qint32 number)
{
    QByteArray data;
    const quint32 bits = quint32(number);
    for (int shift = 0; shift < 32; shift += 8)
        data.append(char((bits >> shift) & 0xFF));
    return data;
}

// Needs at least four bytes; convert() tests the size before each call.
qint32 dwordOf(const QByteArray& data)
{
    quint32 bits = 0;
    for (int b = 3; b >= 0; --b)
        bits = (bits << 8) | uchar(data.at(b));
    return qint32(bits);
}

// Drops one final zero at most, and accepts data that has none.
QString textOf(const QByteArray& data)
{
    return CodePage::toUnicode(data.endsWith('\0') ? data.first(data.size() - 1) : data);
}

// The stored value in the kind the caller expects: a number for type 4, a text for
// the others; nullopt when the stored value cannot stand for one.
std::optional<QVariant> convert(const HiveValue& stored, int expected)
{
    const bool storedText = stored.type == REG_SZ || stored.type == 2; // 2: text with variables
    if (expected == REG_DWORD) {
        if ((stored.type == REG_DWORD || stored.type == REG_BINARY) && stored.data.size() == 4)
            return QVariant(dwordOf(stored.data));
        if (storedText) {
            bool ok = false;
            // The text must fit the signed range: "-1" is read, while "4294967295" gives nullopt
            // although toDword would take it.
            const qint32 number = textOf(stored.data).trimmed().toInt(&ok);
            if (ok)
                return QVariant(number);
        }
        return std::nullopt;
    }
    if (storedText)
        return QVariant(textOf(stored.data));
    // Binary data is decoded whole, with no final zero taken off as textOf does.
    if (stored.type == REG_BINARY)
        return QVariant(CodePage::toUnicode(stored.data));
    if (stored.type == REG_DWORD && stored.data.size() == 4)
        return QVariant(QString::number(dwordOf(stored.data)));
    return std::nullopt;
}

} // namespace

QString RegistryHivePath()
{
    const QString custom = qEnvironmentVariable("QUILLORY_HIVE");
    if (!custom.isEmpty())
        return custom;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative base would make the hive's place depend on the working directory, so it is passed
    // over like an empty one.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/" QUILLORY_VENDOR "/" QUILLORY_PRODUCT ".reg");
}

bool CreateRegistryKey(RootKey root, const QString& path)
{
    const std::optional<QString> full = fullPath(root, path);
    if (!full)
        return false;
    const QString hivePath = RegistryHivePath();
    // A key that exists is the common end here, and this look needs no lock and no write.
    if (HiveFile::load(hivePath).findKey(*full))
        return true;
    return HiveFile::update(hivePath, [&](RegistryHive& hive) {
        // Another process may have made the key since the look above. False leaves the file alone,
        // and update() still reports success.
        if (hive.findKey(*full))
            return false;
        hive.createKey(*full);
        return true;
    });
}

bool WriteRegistryValue(RootKey root, const QString& path, const QString& name, int type,
                        const QVariant& value)
{
    const std::optional<QString> full = fullPath(root, path);
    // A negative type has no sensible spelling in the file: -1 would be written as hex(ffffffff).
    if (!full || !IsValidValueName(name) || type < 0)
        return false;
    QByteArray data;
    if (type == REG_DWORD) {
        const std::optional<qint32> number = toDword(value);
        if (!number)
            return false;
        data = dwordBytes(*number);
    } else {
        data = CodePage::fromUnicode(value.toString());
        data.append('\0');
    }
    return HiveFile::update(RegistryHivePath(), [&](RegistryHive& hive) {
        const HiveValue* old = hive.findValue(*full, name);
        // Besides saving a write, this keeps the text as the file spelled it, which setValue would
        // clear.
        if (old && old->type == type && old->data == data)
            return false;
        hive.setValue(*full, name, type, data);
        return true;
    });
}

QVariant ReadRegistryValue(RootKey root, const QString& path, const QString& name, int& type,
                           const QVariant& fallback)
{
    const std::optional<QString> full = fullPath(root, path);
    if (!full)
        return fallback;
    const RegistryHive hive = HiveFile::load(RegistryHivePath());
    const HiveValue* stored = hive.findValue(*full, name);
    if (!stored)
        return fallback;
    // `type` carries the expected type in and the stored type out, so it is saved before being
    // overwritten. The caller gets the stored type even when the conversion fails and the fallback
    // is returned.
    const int expected = type;
    type = stored->type;
    return convert(*stored, expected).value_or(fallback);
}
