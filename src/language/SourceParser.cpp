#include "language/SourceParser.h"

#include "language/BasicLexis.h"
#include "language/ItemRecord.h"

#include <vector>

namespace {

using namespace BasicLexis;

// Characters that separate the parts of a database file (0, 1, 2), the merge's key
// separator (27) and the definition's field characters that can stand alone in a line
// (10 and 13 end lines here). None of them may reach the store.
bool isReservedCharacter(QChar c)
{
    switch (c.unicode()) {
    case 0:
    case 1:
    case 2:
    case 11:
    case 12:
    case 14:
    case 27:
        return true;
    default:
        return false;
    }
}

struct LineSpan {
    qsizetype start;
    qsizetype length;
};

// The text with its continued lines joined and its reserved characters blanked, and
// where each raw line stands in it. CR LF, a lone LF and a lone CR all end a line.
struct RawLines {
    QString buffer;
    std::vector<LineSpan> spans;

    QStringView line(size_t index) const
    {
        return QStringView(buffer).mid(spans[index].start, spans[index].length);
    }
};

RawLines splitRawLines(QStringView text)
{
    RawLines raw;
    raw.buffer.reserve(text.size());
    raw.spans.reserve(size_t(text.size() / 32 + 1));
    qsizetype lineStart = 0;
    qsizetype copyFrom = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        const bool lineEnd = c == u'\r' || c == u'\n';
        if (!lineEnd && !isReservedCharacter(c))
            continue;
        raw.buffer.append(text.mid(copyFrom, i - copyFrom));
        copyFrom = i + 1;
        if (!lineEnd) {
            raw.buffer.append(u' ');
            continue;
        }
        const qsizetype breakStart = i;
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            copyFrom = ++i + 1;
        // "_" right before the break continues the line: both go, the next line follows.
        if (breakStart > 0 && text[breakStart - 1] == u'_') {
            raw.buffer.chop(1);
            continue;
        }
        raw.spans.push_back({lineStart, raw.buffer.size() - lineStart});
        lineStart = raw.buffer.size();
    }
    raw.buffer.append(text.mid(copyFrom));
    raw.spans.push_back({lineStart, raw.buffer.size() - lineStart});
    return raw;
}

QChar lowerBlank(QChar c)
{
    return c == u'\t' ? QChar(u' ') : c.toLower();
}

// Whether the text begins with the lower-case ASCII word, letter case ignored and a
// tab read as the space it becomes.
bool startsWithFolded(QStringView text, QLatin1StringView lowerWord)
{
    if (text.size() < lowerWord.size())
        return false;
    for (qsizetype i = 0; i < lowerWord.size(); ++i) {
        if (lowerBlank(text[i]) != QChar(lowerWord[i]))
            return false;
    }
    return true;
}

bool equalsFolded(QStringView text, QLatin1StringView lowerWord)
{
    return text.size() == lowerWord.size() && startsWithFolded(text, lowerWord);
}

// The block's closing line: the words End and Type (any letter case), with any blanks
// before, between and after them, then nothing or a comment.
bool isPlainEndType(QStringView line)
{
    qsizetype i = 0;
    auto skipBlanks = [&] {
        const qsizetype from = i;
        while (i < line.size() && isBlank(line[i]))
            ++i;
        return i > from;
    };
    auto word = [&](QLatin1StringView lower) {
        if (!startsWithFolded(line.mid(i), lower))
            return false;
        i += lower.size();
        return true;
    };
    skipBlanks();
    if (!word(QLatin1StringView("end")) || !skipBlanks() || !word(QLatin1StringView("type")))
        return false;
    skipBlanks();
    return i == line.size() || line[i] == u'\'';
}

enum class Statement { None, Constant, Declare, Type };

// Step one of each raw line: the line with its tabs read as spaces, leading blanks and
// one "Public " then one "Private " prefix removed; decided before anything is copied.
Statement classify(QStringView raw, QStringView& line)
{
    qsizetype start = 0;
    while (start < raw.size() && isBlank(raw[start]))
        ++start;
    line = raw.mid(start);
    if (startsWithFolded(line, QLatin1StringView("public ")))
        line = line.mid(7);
    if (startsWithFolded(line, QLatin1StringView("private ")))
        line = line.mid(8);
    if (line.isEmpty())
        return Statement::None;
    qsizetype wordEnd = 0;
    while (wordEnd < line.size() && !isBlank(line[wordEnd]))
        ++wordEnd;
    const QStringView first = line.left(wordEnd);
    if (equalsFolded(first, QLatin1StringView("const")))
        return Statement::Constant;
    if (equalsFolded(first, QLatin1StringView("declare")))
        return Statement::Declare;
    if (equalsFolded(first, QLatin1StringView("type")))
        return Statement::Type;
    return Statement::None;
}

std::vector<QStringView> splitWords(QStringView line)
{
    std::vector<QStringView> words;
    qsizetype from = 0;
    for (;;) {
        const qsizetype space = line.indexOf(u' ', from);
        if (space < 0) {
            words.push_back(line.mid(from));
            return words;
        }
        words.push_back(line.mid(from, space - from));
        from = space + 1;
    }
}

QString afterSpace(const QString& line, int n)
{
    return TextAfterSpace(NormalizeLine(line), n);
}

void addItem(NewItems& items, int category, QStringView name, QString definition)
{
    items.Names[size_t(category)].append(name.toString());
    items.Definitions[size_t(category)].append(std::move(definition));
}

void parseConstant(QString line, NewItems& items)
{
    std::vector<QStringView> words = splitWords(line);
    if (words.size() < 3 || words[1].isEmpty())
        return;
    // Close up the spaces between the name and its As: the keyword is the first word
    // after the name, so letters "As" inside a name or a value are never taken for it.
    size_t next = 2;
    while (next < words.size() && words[next].isEmpty())
        ++next;
    if (next > 2 && next < words.size() && words[next] == u"As") {
        const qsizetype p = words[next].data() - line.constData();
        QString rebuilt;
        rebuilt.reserve(line.size());
        rebuilt.append(words[0]).append(u' ').append(words[1]).append(u' ').append(QStringView(line).mid(p));
        line = std::move(rebuilt);
        words = splitWords(line);
    }
    if (words[2] == u"As") {
        if (words.size() < 4)
            return;
        addItem(items, Constants, words[1],
                ItemRecord::joinConstant(words[3].toString(), afterSpace(line, 5)));
    } else {
        addItem(items, Constants, words[1], ItemRecord::joinConstant(QString(), afterSpace(line, 3)));
    }
}

void parseDeclare(QString line, NewItems& items)
{
    std::vector<QStringView> words = splitWords(line);
    // A declaration written for 64-bit VBA is stored as the same Declare without the
    // word, so that its text after "Lib" is found at the same place as in any other.
    if (words.size() >= 2 && equalsFolded(words[1], QLatin1StringView("ptrsafe"))) {
        line.remove(words[0].size() + 1, words[1].size() + 1);
        words = splitWords(line);
    }
    if (words.size() < 3 || words[2].isEmpty())
        return;
    bool isFunction = false;
    if (equalsFolded(words[1], QLatin1StringView("function")))
        isFunction = true;
    else if (!equalsFolded(words[1], QLatin1StringView("sub")))
        return;
    addItem(items, Declares, words[2], ItemRecord::joinDeclare(isFunction, afterSpace(line, 4)));
}

// A Type line whose definition is built once the whole text has been scanned.
struct PendingType {
    size_t firstMember;
    qsizetype closing; // index of the closing raw line, -1 when the block is never closed
    QString header;
    bool build = false;
};

// For each raw line the index of the first "End Type" line at or after it.
std::vector<qsizetype> closingLines(const RawLines& raw)
{
    std::vector<qsizetype> next(raw.spans.size() + 1, -1);
    for (size_t i = raw.spans.size(); i-- > 0;)
        next[i] = isPlainEndType(raw.line(i)) ? qsizetype(i) : next[i + 1];
    return next;
}

QString typeDefinition(const RawLines& raw, const PendingType& type)
{
    QStringList members;
    members.reserve(qsizetype(size_t(type.closing) - type.firstMember));
    for (size_t m = type.firstMember; m < size_t(type.closing); ++m)
        members.append(NormalizeLine(raw.line(m).toString()));
    return ItemRecord::joinType(type.header, members);
}

// Types are written as blocks, so every member line also belongs to any unclosed Type
// line above it. Text with many such lines before one "End Type" would give definitions
// of quadratic total size; past a budget proportional to the text, the outermost of
// them are stored as never closed. Ordinary sources stay far below the budget.
void chooseTypesToBuild(const RawLines& raw, std::vector<PendingType>& types)
{
    std::vector<qsizetype> prefix(raw.spans.size() + 1, 0);
    for (size_t i = 0; i < raw.spans.size(); ++i)
        prefix[i + 1] = prefix[i] + raw.spans[i].length + 1;
    qsizetype budget = raw.buffer.size() * 4 + (qsizetype(1) << 20);
    for (size_t t = types.size(); t-- > 0;) {
        PendingType& type = types[t];
        if (type.closing < 0)
            continue;
        const qsizetype cost = prefix[size_t(type.closing)] - prefix[type.firstMember];
        if (cost <= budget) {
            type.build = true;
            budget -= cost;
        }
    }
}

} // namespace

NewItems ParseSourceText(const QString& text)
{
    NewItems items;
    const RawLines raw = splitRawLines(text);
    if (raw.buffer.isEmpty())
        return items;

    std::vector<qsizetype> closing;
    std::vector<PendingType> types;
    for (size_t i = 0; i < raw.spans.size(); ++i) {
        QStringView view;
        const Statement statement = classify(raw.line(i), view);
        if (statement == Statement::None)
            continue;
        QString line = view.toString();
        line.replace(u'\t', u' ');
        switch (statement) {
        case Statement::Constant:
            parseConstant(std::move(line), items);
            break;
        case Statement::Declare:
            parseDeclare(std::move(line), items);
            break;
        case Statement::Type: {
            const std::vector<QStringView> words = splitWords(line);
            if (words.size() < 2 || words[1].isEmpty())
                break;
            if (closing.empty())
                closing = closingLines(raw);
            types.push_back({i + 1, closing[i + 1], afterSpace(line, 2)});
            items.Names[Types].append(words[1].toString());
            break;
        }
        case Statement::None:
            break;
        }
    }

    chooseTypesToBuild(raw, types);
    QStringList& definitions = items.Definitions[Types];
    definitions.reserve(qsizetype(types.size()));
    for (const PendingType& type : types)
        definitions.append(type.build ? typeDefinition(raw, type) : QString());
    return items;
}

QString NormalizeLine(const QString& line)
{
    QString text = line;
    text.replace(u'\t', u' ');
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    text.remove(0, start);

    const qsizetype mark = text.indexOf(u'\'');
    if (mark < 0)
        return text;
    qsizetype spaces = 0;
    while (mark + 1 + spaces < text.size() && text[mark + 1 + spaces] == u' ')
        ++spaces;
    text.remove(mark + 1, spaces);

    // While a double space stands before the mark's first position, every pair of
    // spaces in the line becomes one; each pass halves the runs, so few passes run.
    for (;;) {
        const qsizetype pair = text.indexOf(QStringView(u"  "));
        if (pair < 0 || pair >= mark)
            break;
        QString squeezed;
        squeezed.reserve(text.size());
        qsizetype from = pair;
        squeezed.append(QStringView(text).left(pair));
        for (qsizetype i = pair; i < text.size();) {
            if (text[i] == u' ' && i + 1 < text.size() && text[i + 1] == u' ') {
                squeezed.append(QStringView(text).mid(from, i + 1 - from));
                i += 2;
                from = i;
            } else {
                ++i;
            }
        }
        squeezed.append(QStringView(text).mid(from));
        text = std::move(squeezed);
    }
    return text;
}

QString TextAfterSpace(const QString& text, int n)
{
    qsizetype at = -1;
    for (int found = 0; found < n; ++found) {
        at = text.indexOf(u' ', at + 1);
        if (at < 0)
            return QString();
    }
    return text.mid(at + 1);
}
