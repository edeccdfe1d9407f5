/*
 * Splits a module's text into lines, each with its content, its own line break and a hidden flag,
 * so that text() can join them back unchanged. The constructor cuts the text and classify() sets
 * the flags; the line arguments of the editing methods are 1-based and count only unhidden lines.
 * codeIndexes() maps those numbers to positions in lines_ and caches the map, so an edit that adds
 * or removes lines copies the map and drops the cached one through linesChanged(). Edits stay in
 * memory until write() is called.
 */
#include "project/CodeModuleFile.h"

#include "language/BasicLexis.h"
#include "store/FileText.h"

namespace {

using namespace BasicLexis;

const QString CrLf = QStringLiteral("\r\n");

// The line's first word after its leading blanks.

bool firstWordIs(QStringView line, QStringView word)
{
    return firstWord(line).compare(word, Qt::CaseInsensitive) == 0;
}

// `Object = ...`, with or without blanks around the sign.
bool isObjectLine(QStringView line)
{
    const QStringView rest = withoutLeadingBlanks(line);
    if (!rest.startsWith(u"Object", Qt::CaseInsensitive))
        return false;
    // Six is the length of `Object`. The sign has to come next, so `ObjectCount = 1` does not
    // match.
    return withoutLeadingBlanks(rest.mid(6)).startsWith(u'=');
}

// Skips one of the words at the start of `rest` when a blank follows it, and the run of
// blanks after it.
bool skipWord(QStringView& rest, std::initializer_list<QStringView> words)
{
    // The blank is required so that `Subtotal` does not pass as `Sub`, and the strict size test
    // keeps rest[word.size()] in range. `rest` moves only on a match, so callers can try optional
    // words in a row.
    for (QStringView word : words) {
        if (rest.size() > word.size() && rest.startsWith(word, Qt::CaseInsensitive) &&
            isBlank(rest[word.size()])) {
            rest = withoutLeadingBlanks(rest.mid(word.size()));
            return true;
        }
    }
    return false;
}

} // namespace

CodeModuleFile::CodeModuleFile(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype feed = text.indexOf(u'\n', start);
        // Text after the last line feed becomes a line with an empty break, while a final line
        // feed opens no extra line: "a\r\nb" gives `a` with CR LF and `b` with no break.
        if (feed < 0) {
            lines_.append({text.mid(start), QString(), false});
            break;
        }
        // When feed equals start the line is empty, and the character before it belongs to the
        // previous line or lies before the text.
        const bool crlf = feed > start && text[feed - 1] == u'\r';
        const qsizetype contentEnd = crlf ? feed - 1 : feed;
        lines_.append({text.mid(start, contentEnd - start), crlf ? CrLf : QStringLiteral("\n"), false});
        start = feed + 1;
    }
    classify();
}

// Header parts are accepted only in this order: one VERSION line, Object lines, one Begin block.
// `i` moves only past lines it has hidden, so when a part is absent the next test looks at the
// same line.
void CodeModuleFile::classify()
{
    linesChanged();
    const qsizetype n = lines_.size();
    qsizetype i = 0;
    auto hideWhile = [&](auto test) {
        while (i < n && test(lines_[i].content))
            lines_[i++].hidden = true;
    };
    if (i < n && firstWordIs(lines_[i].content, u"VERSION"))
        lines_[i++].hidden = true;
    hideWhile([](const QString& l) { return isObjectLine(l); });
    if (i < n && firstWordIs(lines_[i].content, u"Begin")) {
        // Begin, BeginProperty, EndProperty, End counts 1, 2, 1, 0, and the line that reaches 0 is
        // hidden before the loop stops. A block that is never closed hides the rest of the file.
        int depth = 0;
        while (i < n) {
            const QStringView word = firstWord(lines_[i].content);
            if (word.compare(u"Begin", Qt::CaseInsensitive) == 0 ||
                word.compare(u"BeginProperty", Qt::CaseInsensitive) == 0)
                ++depth;
            else if (word.compare(u"End", Qt::CaseInsensitive) == 0 ||
                     word.compare(u"EndProperty", Qt::CaseInsensitive) == 0)
                --depth;
            lines_[i++].hidden = true;
            if (depth <= 0)
                break;
        }
    }
    for (; i < n; ++i)
        lines_[i].hidden = firstWordIs(lines_[i].content, u"Attribute");
}

std::optional<CodeModuleFile> CodeModuleFile::read(const QString& path)
{
    const std::optional<QString> text = ReadFileText(path);
    if (!text)
        return std::nullopt;
    return CodeModuleFile(*text);
}

bool CodeModuleFile::write(const QString& path) const
{
    return WriteFileText(path, text());
}

QString CodeModuleFile::text() const
{
    QString result;
    for (const Line& line : lines_)
        result += line.content + line.lineBreak;
    return result;
}

QString CodeModuleFile::vbName() const
{
    for (const Line& line : lines_) {
        if (!line.hidden || !firstWordIs(line.content, u"Attribute"))
            continue;
        // Nine and seven are the lengths of `Attribute` and `VB_Name`: `Attribute VB_Name =
        // "Main"` is cut to `VB_Name = "Main"`, then to `= "Main"`, and gives Main.
        QStringView rest = withoutLeadingBlanks(withoutLeadingBlanks(line.content).mid(9));
        if (!rest.startsWith(u"VB_Name", Qt::CaseInsensitive))
            continue;
        rest = withoutLeadingBlanks(rest.mid(7));
        if (!rest.startsWith(u'='))
            continue;
        QString value = rest.mid(1).trimmed().toString();
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

const QList<qsizetype>& CodeModuleFile::codeIndexes() const
{
    // Any change to the number of lines or to a hidden flag must clear indexesValid_, or code line
    // numbers would lead to the wrong file lines.
    if (!indexesValid_) {
        QList<qsizetype> indexes;
        for (qsizetype i = 0; i < lines_.size(); ++i)
            if (!lines_[i].hidden)
                indexes.append(i);
        indexes_ = std::move(indexes);
        indexesValid_ = true;
    }
    return indexes_;
}

QStringList CodeModuleFile::codeLines() const
{
    QStringList result;
    for (const Line& line : lines_)
        if (!line.hidden)
            result.append(line.content);
    return result;
}

int CodeModuleFile::CountOfLines() const
{
    return int(codeIndexes().size());
}

bool CodeModuleFile::isProcedureLine(const QString& line)
{
    // `Private Static Function F()` loses its words one by one and leaves `F()`. `Private Declare
    // Function` stops at Declare and so stays a declaration, and `End Sub` fails at End.
    QStringView rest = withoutLeadingBlanks(line);
    skipWord(rest, {u"Public", u"Private", u"Friend"});
    skipWord(rest, {u"Static"});
    if (skipWord(rest, {u"Property"}))
        return skipWord(rest, {u"Get", u"Let", u"Set"}) && !rest.isEmpty();
    return skipWord(rest, {u"Sub", u"Function"}) && !rest.isEmpty();
}

bool CodeModuleFile::isBlankOrComment(const QString& line)
{
    const QStringView rest = withoutLeadingBlanks(line);
    return rest.trimmed().isEmpty() || rest.startsWith(u'\'') || firstWordIs(rest, u"Rem");
}

int CodeModuleFile::CountOfDeclarationLines() const
{
    // Blanks and comments right above the first procedure count as part of it: with `Option
    // Explicit`, an empty line, `' note` and `Sub A()`, the scan stops at 3 and steps back to 1.
    // Without a procedure the scan starts back from the end of the code.
    const QStringList code = codeLines();
    qsizetype end = 0;
    while (end < code.size() && !isProcedureLine(code[end]))
        ++end;
    while (end > 0 && isBlankOrComment(code[end - 1]))
        --end;
    return int(end);
}

bool CodeModuleFile::InsertLines(int line, const QString& text, int* insertedCount)
{
    if (line < 1)
        return false;
    const QStringList parts = text.split(CrLf);
    if (insertedCount)
        *insertedCount = int(parts.size());

    // Built as reading the written file back would see it: a lone line feed inside a
    // part ends a line of its own.
    QList<Line> added;
    // "a\nb\r\nc" makes two parts but three lines, so insertedCount is 2 here. An Attribute line
    // goes in hidden and does not raise CountOfLines().
    for (const QString& part : parts) {
        const QStringList pieces = part.split(u'\n');
        for (qsizetype i = 0; i < pieces.size(); ++i)
            added.append({pieces[i], i + 1 < pieces.size() ? QStringLiteral("\n") : CrLf,
                          firstWordIs(pieces[i], u"Attribute")});
    }

    const QList<qsizetype> code = codeIndexes();
    linesChanged(); // `code` keeps the indexes as they were
    if (line <= code.size()) {
        // Hidden lines that stand before this code line stay above the inserted block.
        const qsizetype at = code[line - 1];
        for (qsizetype i = 0; i < added.size(); ++i)
            lines_.insert(at + i, added[i]);
        return true;
    }
    // After the last line: that line gets a line break if it lacks one, and the block's
    // own last break ends the file rather than opening an empty line.
    if (!lines_.isEmpty() && lines_.last().lineBreak.isEmpty())
        lines_.last().lineBreak = CrLf;
    // split() gives at least one part, so `added` is not empty here. "x\r\n" arrives as `x` and an
    // empty line; dropping the empty one leaves `x` with its CR LF at the end of the file.
    added.last().lineBreak.clear();
    if (added.last().content.isEmpty()) {
        added.removeLast();
        if (!added.isEmpty() && added.last().lineBreak.isEmpty())
            added.last().lineBreak = CrLf;
    }
    lines_.append(added);
    return true;
}

bool CodeModuleFile::DeleteLines(int line, int count)
{
    const QList<qsizetype> code = codeIndexes();
    linesChanged(); // `code` keeps the indexes as they were
    if (line < 1 || count < 0 || qsizetype(line) - 1 + count > code.size())
        return false;
    // Going from the bottom up keeps the smaller indexes valid: with code at 2, 3 and 5,
    // DeleteLines(2, 2) removes 5 and then 3.
    for (int i = count - 1; i >= 0; --i)
        lines_.removeAt(code[line - 1 + i]);
    return true;
}

bool CodeModuleFile::ReplaceLine(int line, const QString& text)
{
    const QList<qsizetype> code = codeIndexes();
    // A line feed inside one entry would make two lines when the file is read again, and the
    // numbers would no longer agree.
    if (line < 1 || line > code.size() || text.contains(u'\n'))
        return false;
    // The entry keeps its position and its flag, so the cached indexes remain right without
    // linesChanged().
    Line& target = lines_[code[line - 1]];
    target.content = text;
    target.hidden = false; // a code line stays one, as in the environment
    return true;
}

int CodeModuleFile::fileLine(int line) const
{
    const QList<qsizetype> code = codeIndexes();
    if (line < 1 || line > code.size())
        return 0;
    return int(code[line - 1]) + 1;
}

void CodeModuleFile::setCodeLines(const QStringList& newLines)
{
    // old[i] is the content of lines_[code[i]]; the steps below depend on both lists having the
    // same order and length.
    const QStringList old = codeLines();
    const QList<qsizetype> code = codeIndexes();
    linesChanged(); // `code` keeps the indexes as they were
    qsizetype prefix = 0;
    while (prefix < old.size() && prefix < newLines.size() && old[prefix] == newLines[prefix])
        ++prefix;
    // The suffix may not run into the prefix: from `a, a` to `a` the prefix takes 1 and leaves no
    // new line for the suffix, so exactly one line is removed.
    qsizetype suffix = 0;
    while (suffix < old.size() - prefix && suffix < newLines.size() - prefix &&
           old[old.size() - 1 - suffix] == newLines[newLines.size() - 1 - suffix])
        ++suffix;
    const qsizetype removed = old.size() - prefix - suffix;
    const qsizetype added = newLines.size() - prefix - suffix;
    if (removed == 0 && added == 0)
        return;

    if (removed == 0) {
        QList<Line> block;
        for (qsizetype j = 0; j < added; ++j)
            block.append({newLines[prefix + j], CrLf, false});
        if (prefix < old.size()) {
            const qsizetype at = code[prefix];
            for (qsizetype j = 0; j < block.size(); ++j)
                lines_.insert(at + j, block[j]);
        } else {
            // A file that ended without a line break still does afterwards: the old last line
            // gains one and the new last line gives its own up.
            if (!lines_.isEmpty() && lines_.last().lineBreak.isEmpty()) {
                lines_.last().lineBreak = CrLf;
                block.last().lineBreak.clear();
            }
            lines_.append(block);
        }
        return;
    }

    // The replaced code lines run from file line `first` to `last`; the hidden lines
    // between them stay, each behind the new line nearest to the old one it followed.
    const qsizetype first = code[prefix];
    const qsizetype last = code[prefix + removed - 1];
    const bool atEnd = last == lines_.size() - 1;
    const QString endBreak = lines_[last].lineBreak;
    QList<QList<Line>> hiddenAfter(removed);
    QList<QString> oldBreaks;
    // `first` is a code line, so k is 0 before the first hidden line is filed.
    qsizetype k = -1;
    for (qsizetype i = first; i <= last; ++i) {
        if (lines_[i].hidden) {
            hiddenAfter[k].append(lines_[i]);
        } else {
            ++k;
            oldBreaks.append(lines_[i].lineBreak);
        }
    }
    QList<Line> block;
    for (qsizetype j = 0; j < added; ++j) {
        const QString lineBreak = j < removed && !oldBreaks[j].isEmpty() ? oldBreaks[j] : CrLf;
        block.append({newLines[prefix + j], lineBreak, false});
        for (qsizetype h = 0; h < removed; ++h)
            if (std::min(h, added - 1) == j)
                block.append(hiddenAfter[h]);
    }
    if (added == 0)
        for (const QList<Line>& hidden : hiddenAfter)
            block.append(hidden);
    lines_.remove(first, last - first + 1);
    for (qsizetype j = 0; j < block.size(); ++j)
        lines_.insert(first + j, block[j]);
    // The block may have grown or shrunk, so whichever line is last now takes over the break the
    // file ended with.
    if (atEnd && !lines_.isEmpty())
        lines_.last().lineBreak = endBreak;
}
