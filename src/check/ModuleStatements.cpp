/*
 * Cuts a module's lines into statements and notes what each one is and which side of a VBA7
 * condition it stands on. One pass joins continued lines, takes off the comment, then either
 * updates a stack of open #If blocks or classifies the code by its first words. Each statement is
 * stamped from the stack before its own directive changes it. The statements cover the lines
 * without gaps or overlaps, so firstLine and lineCount can be used to replace them in place.
 */
#include "check/ModuleStatements.h"

#include "language/BasicLexis.h"

namespace {

using namespace BasicLexis;

// The words of a text split at runs of blanks.
QList<QStringView> words(QStringView text)
{
    QList<QStringView> result;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < text.size() && !isBlank(text[i]))
            ++i;
        if (i > start)
            result.append(text.mid(start, i - start));
    }
    return result;
}

// A line that ends in " _" goes on in the next one.
bool continues(QStringView code)
{
    const QStringView t = code.trimmed();
    if (!t.endsWith(u'_'))
        return false;
    // The underscore needs a blank before it, or must stand alone: `total_` is a name, not a
    // continuation.
    return t.size() == 1 || isBlank(t[t.size() - 2]);
}

// The host a #If/#ElseIf condition picks.
HostBranch conditionHost(QStringView condition)
{
    // Only the bare word, or Not and the word, is recognised. A compound condition such as `VBA7
    // And Mac` gives Any.
    const QList<QStringView> w = words(condition);
    if (w.size() == 1 && (sameWord(w[0], u"VBA7") || sameWord(w[0], u"Win64")))
        return HostBranch::Vba7;
    if (w.size() == 2 && sameWord(w[0], u"Not") && (sameWord(w[1], u"VBA7") || sameWord(w[1], u"Win64")))
        return HostBranch::BeforeVba7;
    return HostBranch::Any;
}

// One open #If block. `current` belongs to the branch being read, while the two flags last through
// the whole chain: #Else needs them to work out its host, and hostChain stays true even in a
// branch whose own host is Any.
struct Frame {
    HostBranch current = HostBranch::Any;
    bool sawVba7 = false;
    bool sawBefore = false;
    bool hostChain() const { return sawVba7 || sawBefore; }
};

// The condition of `#If cond Then` / `#ElseIf cond Then`.
QStringView conditionOf(QStringView code, qsizetype keywordLength)
{
    QStringView rest = code.trimmed().mid(keywordLength).trimmed();
    // Then is cut only as a whole word: `#If VBA7 Then` leaves `VBA7`.
    if (rest.size() >= 4 && sameWord(rest.right(4), u"Then") &&
        (rest.size() == 4 || isBlank(rest[rest.size() - 5])))
        rest = rest.left(rest.size() - 4).trimmed();
    return rest;
}

} // namespace

qsizetype CommentStart(QStringView line)
{
    // An apostrophe inside quotes is text, not a comment.
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"')
            quoted = !quoted;
        else if (c == u'\'' && !quoted) {
            // Moves back over the blanks so that they belong to the comment and the code ends
            // clean: for `Dim a  ' x` the result is 5, not 7.
            qsizetype start = i;
            while (start > 0 && isBlank(line[start - 1]))
                --start;
            return start;
        }
    }
    // `Rem` as the first word of a line
    const QStringView rest = line.mid(leadingBlanks(line).size());
    // The blank test keeps names such as `Remove` from counting. The result 0 gives the indent to
    // the comment as well.
    if (rest.size() >= 3 && sameWord(rest.left(3), u"Rem") && (rest.size() == 3 || isBlank(rest[3])))
        return 0;
    return -1;
}

QList<ModuleStatement> ReadModuleStatements(const QStringList& lines)
{
    QList<ModuleStatement> result;
    QList<Frame> frames;
    // The innermost branch with a known host wins, so a `#If DEBUG` nested in a VBA7 branch still
    // counts as Vba7.
    auto branchNow = [&] {
        for (qsizetype i = frames.size() - 1; i >= 0; --i)
            if (frames[i].current != HostBranch::Any)
                return frames[i].current;
        return HostBranch::Any;
    };
    auto inHostBlock = [&] {
        for (const Frame& f : frames)
            if (f.hostChain())
                return true;
        return false;
    };

    const int n = int(lines.size());
    int i = 0;
    while (i < n) {
        ModuleStatement s;
        s.firstLine = i;
        s.indent = leadingBlanks(lines[i]).toString();
        // Read before the directive below is handled: an #If line carries the state outside its
        // block, an #End If line the state inside it.
        s.branch = branchNow();
        s.inHostBlock = inHostBlock();

        // A logical line: the lines joined while one ends in " _".
        QString code;
        int last = i;
        for (;;) {
            const QString& line = lines[last];
            const qsizetype comment = CommentStart(line);
            QStringView part = comment < 0 ? QStringView(line) : QStringView(line).left(comment);
            if (comment < 0 && continues(part) && last + 1 < n) {
                part = part.trimmed();
                // Drops the underscore and puts a blank in its place, so the words of two lines
                // cannot run together.
                code += part.left(part.size() - 1);
                code += u' ';
                ++last;
                continue;
            }
            code += part;
            // A line with a comment ends the logical line, so there is at most one comment to
            // keep, with the blanks before it.
            if (comment >= 0)
                s.comment = line.mid(comment);
            break;
        }
        s.lineCount = last - i + 1;
        s.code = code.trimmed();
        i = last + 1;

        const QList<QStringView> w = words(s.code);
        if (!w.isEmpty() && w[0].startsWith(u'#')) {
            const QStringView first = w[0];
            if (sameWord(first, u"#If")) {
                Frame f;
                f.current = conditionHost(conditionOf(s.code, 3));
                f.sawVba7 = f.current == HostBranch::Vba7;
                f.sawBefore = f.current == HostBranch::BeforeVba7;
                frames.append(f);
            } else if (sameWord(first, u"#ElseIf") && !frames.isEmpty()) {
                Frame& f = frames.last();
                f.current = conditionHost(conditionOf(s.code, 7));
                f.sawVba7 = f.sawVba7 || f.current == HostBranch::Vba7;
                f.sawBefore = f.sawBefore || f.current == HostBranch::BeforeVba7;
            } else if (sameWord(first, u"#Else") && !frames.isEmpty()) {
                Frame& f = frames.last();
                // #Else is the opposite of what the chain has tested: after `#If VBA7` it is
                // BeforeVba7, after `#If Not VBA7` it is Vba7, and with neither seen it stays Any.
                f.current = f.sawVba7     ? HostBranch::BeforeVba7
                            : f.sawBefore ? HostBranch::Vba7
                                          : HostBranch::Any;
            } else if ((sameWord(first, u"#End") && w.size() > 1 && sameWord(w[1], u"If")) ||
                       sameWord(first, u"#EndIf")) {
                // An #End If with no open block is passed over.
                if (!frames.isEmpty())
                    frames.removeLast();
            }
            result.append(s);
            continue;
        }

        qsizetype at = 0;
        if (!w.isEmpty() && (sameWord(w[0], u"Public") || sameWord(w[0], u"Private") ||
                             sameWord(w[0], u"Global") || sameWord(w[0], u"Friend"))) {
            s.scope = w[0].toString();
            at = 1;
        }
        const QStringView keyword = at < w.size() ? w[at] : QStringView();
        if (sameWord(keyword, u"Declare")) {
            s.kind = ModuleStatement::Kind::Declare;
            // The kind is Declare even when the statement does not read, so callers must check
            // that `declare` holds something.
            s.declare = ReadDeclareStatement(s.code);
        } else if (sameWord(keyword, u"Type") && at + 1 < w.size()) {
            s.kind = ModuleStatement::Kind::Type;
            s.name = w[at + 1].toString();
            // The block's lines up to End Type.
            int j = i;
            // Starts at i, which is already past the header and its continuation lines.
            for (; j < n; ++j) {
                const qsizetype comment = CommentStart(lines[j]);
                const QStringView memberCode =
                    (comment < 0 ? QStringView(lines[j]) : QStringView(lines[j]).left(comment)).trimmed();
                const QList<QStringView> mw = words(memberCode);
                if (mw.size() == 2 && sameWord(mw[0], u"End") && sameWord(mw[1], u"Type")) {
                    s.closed = true;
                    break;
                }
                // Comment and blank lines are kept too, so members[k] is the line k places below
                // the header.
                s.members.append(QStringView(lines[j]).trimmed().toString());
            }
            if (s.closed) {
                s.lineCount = j - s.firstLine + 1;
                i = j + 1;
            } else {
                s.members.clear(); // an unclosed block: nothing to hold against anything
            }
        } else if (sameWord(keyword, u"Const")) {
            s.kind = ModuleStatement::Kind::Const;
        } else if (sameWord(keyword, u"Enum") && at + 1 < w.size()) {
            // Only the opening line is taken; the lines of the Enum follow as statements of their
            // own.
            s.kind = ModuleStatement::Kind::Enum;
            s.name = w[at + 1].toString();
        } else if (!s.code.isEmpty()) {
            QStringView rest = s.code;
            if (!s.scope.isEmpty())
                rest = rest.mid(s.scope.size()).trimmed();
            const QList<QStringView> pw = words(rest);
            // Static may stand between the scope and the keyword. `End Sub` and `Exit Sub` do not
            // match, since their first word is another one.
            qsizetype k = 0;
            if (k < pw.size() && sameWord(pw[k], u"Static"))
                ++k;
            if (k < pw.size() &&
                (sameWord(pw[k], u"Sub") || sameWord(pw[k], u"Function") || sameWord(pw[k], u"Property")))
                s.kind = ModuleStatement::Kind::Procedure;
        }
        result.append(s);
    }
    return result;
}
