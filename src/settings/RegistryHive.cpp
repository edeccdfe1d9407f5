#include "settings/RegistryHive.h"

#include "platform/CodePage.h"

#include <QStringDecoder>
#include <QStringList>

namespace {

constexpr QLatin1StringView Header("Windows Registry Editor Version 5.00");
constexpr QLatin1StringView OldHeader("REGEDIT4");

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

// A person may have saved the file with another encoding: UTF-16 as the Windows editor
// does, or the ANSI code page of an older editor.
QString decodeFile(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder utf16(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        return utf16.decode(bytes.sliced(2));
    }
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    return CodePage::toUnicode(body);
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
    if (value.fileText && !hasControl(*value.fileText) && textData(*value.fileText) == value.data)
        return value.fileText;
    const QString text = CodePage::toUnicode(bytes);
    if (hasControl(text) || CodePage::fromUnicode(text) != bytes)
        return std::nullopt;
    return text;
}

struct Cursor {
    const QString& line;
    qsizetype pos = 0;
    bool atEnd() const { return pos >= line.size(); }
    QChar peek() const { return atEnd() ? QChar() : line.at(pos); }
    void skipBlanks()
    {
        while (!atEnd() && (line.at(pos) == u' ' || line.at(pos) == u'\t'))
            ++pos;
    }
    bool take(QLatin1StringView word)
    {
        if (line.mid(pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        pos += word.size();
        return true;
    }
    QString rest() const { return line.mid(pos); }
};

// A quoted text from the opening quote at the cursor; the cursor ends after the closing one.
std::optional<QString> readQuoted(Cursor& cursor)
{
    if (cursor.peek() != u'"')
        return std::nullopt;
    ++cursor.pos;
    QString text;
    while (!cursor.atEnd()) {
        const QChar c = cursor.line.at(cursor.pos++);
        if (c == u'"')
            return text;
        if (c == u'\\' && !cursor.atEnd() && (cursor.peek() == u'\\' || cursor.peek() == u'"')) {
            text += cursor.line.at(cursor.pos++);
            continue;
        }
        text += c;
    }
    return std::nullopt; // no closing quote: a cut line
}

std::optional<QByteArray> readHexBytes(const QString& list)
{
    QByteArray bytes;
    const QString trimmed = list.trimmed();
    if (trimmed.isEmpty())
        return bytes;
    for (const QString& part : trimmed.split(u',')) {
        const QString digits = part.trimmed();
        if (digits.isEmpty() || digits.size() > 2)
            return std::nullopt;
        bool ok = false;
        const uint byte = digits.toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        bytes.append(char(byte));
    }
    return bytes;
}

struct ParsedValue {
    QString name;
    bool remove = false;
    int type = 0;
    QByteArray data;
    std::optional<QString> fileText;
};

std::optional<ParsedValue> parseValueLine(const QString& line)
{
    Cursor cursor{line};
    ParsedValue value;
    if (cursor.peek() == u'@') {
        ++cursor.pos;
    } else {
        const std::optional<QString> name = readQuoted(cursor);
        if (!name)
            return std::nullopt;
        value.name = *name;
    }
    cursor.skipBlanks();
    if (cursor.peek() != u'=')
        return std::nullopt;
    ++cursor.pos;
    cursor.skipBlanks();
    if (cursor.peek() == u'"') {
        const std::optional<QString> text = readQuoted(cursor);
        if (!text || !cursor.rest().trimmed().isEmpty())
            return std::nullopt;
        value.type = 1;
        value.data = textData(*text);
        value.fileText = *text;
        return value;
    }
    if (cursor.peek() == u'-') {
        ++cursor.pos;
        if (!cursor.rest().trimmed().isEmpty())
            return std::nullopt;
        value.remove = true;
        return value;
    }
    if (cursor.take(QLatin1StringView("dword:"))) {
        const QString digits = cursor.rest().trimmed();
        bool ok = false;
        const quint32 number = digits.toUInt(&ok, 16);
        if (!ok || digits.isEmpty() || digits.size() > 8 || digits.startsWith(u'+') ||
            digits.startsWith(u'-'))
            return std::nullopt;
        value.type = 4;
        for (int shift = 0; shift < 32; shift += 8)
            value.data.append(char((number >> shift) & 0xFF));
        return value;
    }
    if (cursor.take(QLatin1StringView("hex"))) {
        value.type = 3;
        if (cursor.peek() == u'(') {
            const qsizetype close = line.indexOf(u')', cursor.pos);
            if (close < 0)
                return std::nullopt;
            bool ok = false;
            const QString digits = line.mid(cursor.pos + 1, close - cursor.pos - 1).trimmed();
            value.type = int(digits.toUInt(&ok, 16));
            if (!ok || digits.isEmpty() || digits.size() > 8 || value.type < 0)
                return std::nullopt;
            cursor.pos = close + 1;
        }
        if (cursor.peek() != u':')
            return std::nullopt;
        ++cursor.pos;
        const std::optional<QByteArray> bytes = readHexBytes(cursor.rest());
        if (!bytes)
            return std::nullopt;
        value.data = *bytes;
        return value;
    }
    return std::nullopt;
}

void appendHex(QString& out, const QString& start, const QByteArray& data)
{
    // The editor's own layout: lines of about 80 columns, continued with a backslash.
    QString line = start;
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

void removeKeyTree(QList<HiveKey>& keys, const QString& path)
{
    const QString prefix = path + u'\\';
    keys.removeIf([&](const HiveKey& key) {
        return key.path.compare(path, Qt::CaseInsensitive) == 0 ||
               key.path.startsWith(prefix, Qt::CaseInsensitive);
    });
}

} // namespace

bool IsValidKeyPath(const QString& path)
{
    if (hasControl(path))
        return false;
    for (const QString& part : path.split(u'\\')) {
        if (part.isEmpty())
            return false;
    }
    return true;
}

bool IsValidValueName(const QString& name)
{
    return !hasControl(name);
}

std::optional<RegistryHive> RegistryHive::parse(const QByteArray& bytes)
{
    RegistryHive hive;
    const QString text = decodeFile(bytes);
    if (text.trimmed().isEmpty())
        return hive;
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    const QString header = lines.front().trimmed();
    if (header != Header && header != OldHeader)
        return std::nullopt;

    HiveKey* current = nullptr;
    bool inKey = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        // A long binary value goes on over the following lines.
        while (line.endsWith(u'\\') && !line.startsWith(u'[')) {
            if (++i >= lines.size())
                return std::nullopt;
            line.chop(1);
            line += lines.at(i).trimmed();
        }
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                return std::nullopt;
            QString path = line.sliced(1, line.size() - 2);
            const bool remove = path.startsWith(u'-');
            if (remove)
                path.remove(0, 1);
            if (!IsValidKeyPath(path))
                return std::nullopt;
            inKey = true;
            if (remove) {
                removeKeyTree(hive.keys_, path);
                current = nullptr;
            } else {
                current = &hive.createKey(path);
            }
            continue;
        }
        if (!line.startsWith(u'"') && !line.startsWith(u'@'))
            return std::nullopt;
        std::optional<ParsedValue> value = parseValueLine(line);
        if (!value || !IsValidValueName(value->name) || !inKey)
            return std::nullopt;
        if (!current)
            continue; // a value of a removed key, as the editor skips it
        const auto same = [&](const HiveValue& v) {
            return v.name.compare(value->name, Qt::CaseInsensitive) == 0;
        };
        if (value->remove) {
            current->values.removeIf(same);
            continue;
        }
        auto found = std::find_if(current->values.begin(), current->values.end(), same);
        HiveValue stored{value->name, value->type, value->data, value->fileText};
        if (found != current->values.end())
            *found = stored;
        else
            current->values.append(stored);
    }
    return hive;
}

QByteArray RegistryHive::serialize() const
{
    QString out = Header + QStringLiteral("\r\n");
    for (const HiveKey& key : keys_) {
        out += QStringLiteral("\r\n[") + key.path + QStringLiteral("]\r\n");
        for (const HiveValue& value : key.values) {
            const QString name =
                value.name.isEmpty() ? QStringLiteral("@") : u'"' + escaped(value.name) + u'"';
            if (value.type == 1) {
                if (const std::optional<QString> text = quotedText(value)) {
                    out += name + QStringLiteral("=\"") + escaped(*text) + QStringLiteral("\"\r\n");
                    continue;
                }
            }
            if (value.type == 4 && value.data.size() == 4) {
                quint32 number = 0;
                for (int b = 3; b >= 0; --b)
                    number = (number << 8) | uchar(value.data.at(b));
                out += name + QStringLiteral("=dword:") +
                       QString::number(number, 16).rightJustified(8, u'0') + QStringLiteral("\r\n");
                continue;
            }
            const QString kind = value.type == 3
                                     ? QStringLiteral("hex:")
                                     : QStringLiteral("hex(%1):").arg(QString::number(uint(value.type), 16));
            appendHex(out, name + u'=' + kind, value.data);
        }
    }
    out += QStringLiteral("\r\n");
    return out.toUtf8();
}

const HiveKey* RegistryHive::findKey(const QString& path) const
{
    for (const HiveKey& key : keys_) {
        if (key.path.compare(path, Qt::CaseInsensitive) == 0)
            return &key;
    }
    return nullptr;
}

HiveKey& RegistryHive::createKey(const QString& path)
{
    for (HiveKey& key : keys_) {
        if (key.path.compare(path, Qt::CaseInsensitive) == 0)
            return key;
    }
    keys_.append(HiveKey{path, {}});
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
