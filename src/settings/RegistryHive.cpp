/*
 * Holds the hive in memory and turns it into the text of the file. Lookups walk the lists in file
 * order and ignore letter case, and changes go through createKey and setValue, which reuse an
 * entry that is there. serialize() writes the keys in that same order and puts the lines that were
 * not understood back at their recorded places. The two validity checks are for callers to make
 * beforehand, since createKey and setValue accept a path or name as it comes.
 */
#include "settings/RegistryHive.h"

#include "platform/CodePage.h"

#include <QStringList>

namespace {

constexpr QLatin1StringView Header("Windows Registry Editor Version 5.00");

// Works on single UTF-16 units, so a character outside the basic plane counts as a control even
// when its surrogate pair is complete. Line ends and tabs count too.
bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control || c.isSurrogate();
}

bool hasControl(const QString& text)
{
    for (const QChar c : text) {
        if (isControl(c))
            return true;
    }
    return false;
}

// Both characters have a meaning inside quotes: C:\Temp is written as C:\\Temp.
QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == u'\\' || c == u'"')
            out += u'\\';
        out += c;
    }
    return out;
}

QByteArray textData(const QString& text)
{
    QByteArray data = CodePage::fromUnicode(text);
    data.append('\0');
    return data;
}

// The text a value of type 1 shows in the quoted form, or nullopt when its bytes need
// the hex(1) form: a missing or inner zero, or characters a text line cannot hold.
std::optional<QString> quotedText(const HiveValue& value)
{
    if (value.data.isEmpty() || !value.data.endsWith('\0'))
        return std::nullopt;
    const QByteArray bytes = value.data.first(value.data.size() - 1);
    if (bytes.contains('\0'))
        return std::nullopt;
    // The file's own spelling is used only while it still encodes to exactly the stored bytes.
    if (value.fileText && !hasControl(*value.fileText) && textData(*value.fileText) == value.data)
        return value.fileText;
    const QString text = CodePage::toUnicode(bytes);
    // Decoding and encoding again must return the same bytes; otherwise the quoted form would
    // alter the value, and hex is used.
    if (hasControl(text) || CodePage::fromUnicode(text) != bytes)
        return std::nullopt;
    return text;
}

void appendHex(QString& out, const QString& start, const QByteArray& data)
{
    // The editor's own layout: lines of about 80 columns, continued with a backslash.
    QString line = start;
    // Breaks fall between bytes, after the comma. A continuation line holds 25 bytes: 2 + 25 * 3 =
    // 77 columns, and one more would pass 78. After a very long name the bytes start on the next
    // line. Empty data leaves just the start.
    for (qsizetype i = 0; i < data.size(); ++i) {
        QString piece = QString::number(uchar(data.at(i)), 16).rightJustified(2, u'0');
        if (i + 1 < data.size())
            piece += u',';
        if (line.size() + piece.size() > 78 && line.size() > 2) {
            out += line + QStringLiteral("\\\r\n");
            line = QStringLiteral("  ");
        }
        line += piece;
    }
    out += line + QStringLiteral("\r\n");
}

void appendValue(QString& out, const HiveValue& value)
{
    // A value really named @ is written in quotes and so stays distinct from the default value.
    const QString name = value.name.isEmpty() ? QStringLiteral("@") : u'"' + escaped(value.name) + u'"';
    if (value.type == 1) {
        if (const std::optional<QString> text = quotedText(value)) {
            out += name + QStringLiteral("=\"") + escaped(*text) + QStringLiteral("\"\r\n");
            return;
        }
    }
    // The bytes are stored lowest first but shown as a number: 01 00 00 00 gives 00000001. A dword
    // of another size falls through to hex(4).
    if (value.type == 4 && value.data.size() == 4) {
        quint32 number = 0;
        for (int b = 3; b >= 0; --b)
            number = (number << 8) | uchar(value.data.at(b));
        out += name + QStringLiteral("=dword:") + QString::number(number, 16).rightJustified(8, u'0') +
               QStringLiteral("\r\n");
        return;
    }
    // The type number is in hexadecimal as well, so type 10 becomes hex(a).
    const QString kind = value.type == 3 ? QStringLiteral("hex:")
                                         : QStringLiteral("hex(") + QString::number(uint(value.type), 16) +
                                               QStringLiteral("):");
    appendHex(out, name + u'=' + kind, value.data);
}

} // namespace

bool IsValidKeyPath(const QString& path)
{
    static const QStringList roots{QStringLiteral("HKEY_CLASSES_ROOT"), QStringLiteral("HKEY_CURRENT_USER"),
                                   QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("HKEY_USERS"),
                                   QStringLiteral("HKEY_CURRENT_CONFIG")};
    if (hasControl(path))
        return false;
    const QStringList parts = path.split(u'\\');
    if (!roots.contains(parts.front(), Qt::CaseInsensitive))
        return false;
    // An empty part comes from a doubled or trailing backslash; a leading one already failed the
    // root test, since its first part is empty.
    for (const QString& part : parts) {
        if (part.isEmpty())
            return false;
    }
    return true;
}

bool IsValidValueName(const QString& name)
{
    return !hasControl(name);
}

QByteArray RegistryHive::serialize() const
{
    QString out = Header + QStringLiteral("\r\n");
    const auto appendLines = [&out](const QStringList& lines) {
        for (const QString& line : lines)
            out += line + QStringLiteral("\r\n");
    };
    const auto appendForeign = [&](const QString& after) {
        for (const HiveForeignLines& foreign : foreign_) {
            if (foreign.after.compare(after, Qt::CaseInsensitive) == 0)
                appendLines(foreign.lines);
        }
    };
    appendForeign(QString());
    for (const HiveKey& key : keys_) {
        out += QStringLiteral("\r\n[") + key.path + QStringLiteral("]\r\n");
        qsizetype kept = 0;
        // Runs one step past the last value so that lines after it are written too. Lines with
        // position 1 come out between the first and second value. In the last step all that remain
        // are written, even if their position lies beyond the values. The kept lines must be in
        // order of position, as `kept` only moves forward.
        for (qsizetype i = 0; i <= key.values.size(); ++i) {
            for (; kept < key.kept.size() && (key.kept.at(kept).position <= i || i == key.values.size());
                 ++kept)
                appendLines(key.kept.at(kept).lines);
            if (i < key.values.size())
                appendValue(out, key.values.at(i));
        }
        appendForeign(key.path);
    }
    // Lines that followed a key removed since stay, at the end.
    for (const HiveForeignLines& foreign : foreign_) {
        // Lines with an empty `after` were written at the start, and those whose key exists were
        // written behind it; without both tests they would appear twice.
        if (!foreign.after.isEmpty() && !findKey(foreign.after))
            appendLines(foreign.lines);
    }
    out += QStringLiteral("\r\n");
    // Comes last and gets no line end, so a cut line is still a cut line when the file is next
    // read.
    out += cut_.join(QStringLiteral("\r\n"));
    return out.toUtf8();
}

// The pointer holds only until the hive changes, since adding a key can move the list.
const HiveKey* RegistryHive::findKey(const QString& path) const
{
    for (const HiveKey& key : keys_) {
        if (key.path.compare(path, Qt::CaseInsensitive) == 0)
            return &key;
    }
    return nullptr;
}

// An existing key is returned with the spelling it has. Parent keys are not added, and the
// reference must not be used after another key is created.
HiveKey& RegistryHive::createKey(const QString& path)
{
    for (HiveKey& key : keys_) {
        if (key.path.compare(path, Qt::CaseInsensitive) == 0)
            return key;
    }
    keys_.append(HiveKey{path, {}, {}});
    return keys_.back();
}

const HiveValue* RegistryHive::findValue(const QString& path, const QString& name) const
{
    const HiveKey* key = findKey(path);
    if (!key)
        return nullptr;
    for (const HiveValue& value : key->values) {
        if (value.name.compare(name, Qt::CaseInsensitive) == 0)
            return &value;
    }
    return nullptr;
}

// Creates the key if needed. A value found is replaced in its place and keeps its old spelling of
// the name, so the positions of kept lines stay right; a new one goes to the end. Leaving fileText
// empty makes the next save take the text from the new bytes.
void RegistryHive::setValue(const QString& path, const QString& name, int type, const QByteArray& data)
{
    HiveKey& key = createKey(path);
    for (HiveValue& value : key.values) {
        if (value.name.compare(name, Qt::CaseInsensitive) == 0) {
            value = HiveValue{value.name, type, data, std::nullopt};
            return;
        }
    }
    key.values.append(HiveValue{name, type, data, std::nullopt});
}
