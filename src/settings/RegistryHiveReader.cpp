// Reading a hive file: every line that can be read is read, the others are kept.
#include "settings/RegistryHive.h"

#include "platform/CodePage.h"

#include <QStringDecoder>

namespace {

constexpr QLatin1StringView Header("Windows Registry Editor Version 5.00");
constexpr QLatin1StringView OldHeader("REGEDIT4");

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
        if (QStringView(line).mid(pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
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
    // The line could be the start of a longer one that reads otherwise: a number of fewer
    // than eight digits, a list of bytes.
    bool mayBeCut = false;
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
        value.mayBeCut = digits.size() < 8;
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
        value.mayBeCut = true;
        return value;
    }
    return std::nullopt;
}

struct KeyLine {
    QString path;
    bool remove = false;
};

std::optional<KeyLine> parseKeyLine(const QString& line)
{
    if (!line.startsWith(u'[') || !line.endsWith(u']') || line.size() < 2)
        return std::nullopt;
    KeyLine key{line.sliced(1, line.size() - 2)};
    key.remove = key.path.startsWith(u'-');
    if (key.remove)
        key.path.remove(0, 1);
    if (!IsValidKeyPath(key.path))
        return std::nullopt;
    return key;
}

bool samePath(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// Walks the file's lines and sorts each into a key, a key's kept lines, the lines
// outside every key, or the cut last line.
class HiveReader {
public:
    explicit HiveReader(RegistryHive& hive) : hive_(hive) {}

    // False when no line could be read at all.
    bool read(const QString& text);

private:
    enum class Place { Start, Key, Foreign, RemovedKey };

    HiveKey& currentKey() { return hive_.keys_[currentKey_]; }
    void keep(const QStringList& lines);
    void startForeign(const QStringList& lines);
    void readKeyLine(const KeyLine& key);
    void readValue(const ParsedValue& value, const QStringList& lines);
    void removeKeyTree(const QString& path);

    RegistryHive& hive_;
    Place place_ = Place::Start;
    qsizetype currentKey_ = -1; // the key whose values are read
    QString currentPath_;       // and its path, which foreign lines follow
};

bool HiveReader::read(const QString& whole)
{
    // A crash can leave the end of a file filled with zeros; they are no part of it.
    QString text = whole;
    while (text.endsWith(QChar(0)))
        text.chop(1);
    if (text.trimmed().isEmpty())
        return true;
    const bool unfinished = !text.endsWith(u'\n');
    QStringList lines = text.split(u'\n');
    // The CR of each CR LF; an unfinished last line has none.
    for (qsizetype i = 0; i + (unfinished ? 1 : 0) < lines.size(); ++i) {
        if (lines[i].endsWith(u'\r'))
            lines[i].chop(1);
    }

    bool understood = false;
    bool headerPassed = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype first = i;
        QString line = lines.at(i).trimmed();
        if (line.isEmpty())
            continue;
        if (!headerPassed) {
            headerPassed = true;
            if (line == Header || line == OldHeader) {
                understood = true;
                continue;
            }
        }
        const bool comment = line.startsWith(u';');
        // A long binary value goes on over the following lines.
        bool runsOff = false;
        while (!comment && line.endsWith(u'\\') && !line.startsWith(u'[')) {
            if (i + 1 >= lines.size()) {
                runsOff = true;
                break;
            }
            line.chop(1);
            line += lines.at(++i).trimmed();
        }
        const QStringList physical = lines.mid(first, i - first + 1);
        const bool last = i + 1 >= lines.size();
        const bool cut = runsOff || (last && unfinished);

        if (comment) {
            understood = true;
            keep(physical);
            continue;
        }
        if (line.startsWith(u'[')) {
            const std::optional<KeyLine> key = parseKeyLine(line);
            if (!key && cut) {
                hive_.cut_ = physical;
            } else if (!key) {
                startForeign(physical);
            } else {
                understood = true;
                readKeyLine(*key);
            }
            continue;
        }
        std::optional<ParsedValue> value;
        if (!runsOff && (line.startsWith(u'"') || line.startsWith(u'@')))
            value = parseValueLine(line);
        if (value && !IsValidValueName(value->name))
            value.reset();
        if (value && cut && value->mayBeCut)
            value.reset();
        if (!value && cut) {
            hive_.cut_ = physical;
            continue;
        }
        if (!value) {
            keep(physical);
            continue;
        }
        understood = true;
        readValue(*value, physical);
    }
    return understood;
}

void HiveReader::keep(const QStringList& lines)
{
    switch (place_) {
    case Place::Start:
        if (!hive_.foreign_.isEmpty() && hive_.foreign_.back().after.isEmpty())
            hive_.foreign_.back().lines += lines;
        else
            hive_.foreign_.append(HiveForeignLines{QString(), lines});
        break;
    case Place::Foreign:
        hive_.foreign_.back().lines += lines;
        break;
    case Place::Key:
        currentKey().kept.append(HiveKeptLines{currentKey().values.size(), lines});
        break;
    case Place::RemovedKey:
        break; // the key and all under it are gone, as the editor skips them
    }
}

// The lines under a key line that cannot be read belong to that key, not to the one
// before it; before the first key everything is kept where it stands anyway.
void HiveReader::startForeign(const QStringList& lines)
{
    if (place_ == Place::Start) {
        keep(lines);
        return;
    }
    place_ = Place::Foreign;
    hive_.foreign_.append(HiveForeignLines{currentPath_, lines});
}

void HiveReader::readKeyLine(const KeyLine& key)
{
    currentKey_ = -1;
    if (key.remove) {
        removeKeyTree(key.path);
        place_ = Place::RemovedKey;
        currentPath_ = key.path;
        return;
    }
    place_ = Place::Key;
    HiveKey& created = hive_.createKey(key.path);
    currentKey_ = &created - hive_.keys_.data();
    currentPath_ = created.path;
}

void HiveReader::readValue(const ParsedValue& value, const QStringList& lines)
{
    if (place_ != Place::Key) {
        keep(lines); // a value outside every readable key: nothing to read it into
        return;
    }
    HiveKey* key = &currentKey();
    const auto same = [&](const HiveValue& v) {
        return v.name.compare(value.name, Qt::CaseInsensitive) == 0;
    };
    const auto found = std::find_if(key->values.begin(), key->values.end(), same);
    if (value.remove) {
        if (found == key->values.end())
            return;
        const qsizetype index = found - key->values.begin();
        key->values.removeAt(index);
        for (HiveKeptLines& kept : key->kept) {
            if (kept.position > index)
                --kept.position;
        }
        return;
    }
    HiveValue stored{value.name, value.type, value.data, value.fileText};
    if (found != key->values.end())
        *found = stored;
    else
        key->values.append(stored);
}

void HiveReader::removeKeyTree(const QString& path)
{
    const QString prefix = path + u'\\';
    hive_.keys_.removeIf([&](const HiveKey& key) {
        return samePath(key.path, path) || key.path.startsWith(prefix, Qt::CaseInsensitive);
    });
}

std::optional<RegistryHive> RegistryHive::parse(const QByteArray& bytes)
{
    RegistryHive hive;
    HiveReader reader(hive);
    if (!reader.read(decodeFile(bytes)))
        return std::nullopt;
    return hive;
}
