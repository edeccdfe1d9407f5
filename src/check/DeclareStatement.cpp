/*
 * Turns the text of a Declare statement into its parts and writes the parts back as one line. A
 * cursor walks the text from left to right, and the readers ask it for each part in the order the
 * grammar sets. The parameter text is first cut out whole between its brackets, then split at its
 * commas, and each piece is read by a cursor of its own. Reading is all or nothing: a part that
 * does not fit gives an empty result, not half a statement. Writing follows the same order and
 * leaves out types that were only assumed.
 */
#include "check/DeclareStatement.h"

#include "language/BasicLexis.h"

namespace {

using namespace BasicLexis;

// Holds a view, not a copy, so the text must outlive the cursor. take, takeWord and takeString
// step over blanks but consume nothing else when they fail, which lets callers try one alternative
// after another at the same place.
class Cursor {
public:
    explicit Cursor(QStringView text) : text_(text) {}

    void skipBlanks()
    {
        while (at_ < text_.size() && isBlank(text_[at_]))
            ++at_;
    }
    bool atEnd()
    {
        skipBlanks();
        return at_ >= text_.size();
    }
    QChar peek()
    {
        skipBlanks();
        return at_ < text_.size() ? text_[at_] : QChar();
    }
    bool take(QChar c)
    {
        // peek gives a null QChar at the end of the text, so the size test keeps that from passing
        // as a real match.
        if (peek() != c || at_ >= text_.size())
            return false;
        ++at_;
        return true;
    }
    // A whole word, letter case ignored.
    bool takeWord(QStringView word)
    {
        skipBlanks();
        if (text_.size() - at_ < word.size() ||
            text_.mid(at_, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        const qsizetype end = at_ + word.size();
        // The word must end here: `ByVal` does not match the start of `ByValue`, which stays whole
        // for takeName.
        if (end < text_.size() && isNamePart(text_[end]))
            return false;
        at_ = end;
        return true;
    }
    QString takeName()
    {
        skipBlanks();
        // An escaped name ([Type]) does not read: written back it would need its brackets.
        if (at_ >= text_.size() || !isNameStart(text_[at_]))
            return {};
        const qsizetype start = at_;
        while (at_ < text_.size() && isNamePart(text_[at_]))
            ++at_;
        return text_.mid(start, at_ - start).toString();
    }
    // A dotted type name such as stdole.IPicture.
    QString takeTypeName()
    {
        QString name = takeName();
        // No blanks are skipped before the dot. A dot with no name behind it makes the whole type
        // name empty, which callers treat as unreadable.
        while (!name.isEmpty() && at_ < text_.size() && text_[at_] == u'.') {
            ++at_;
            const QString part = takeName();
            if (part.isEmpty())
                return {};
            name += u'.' + part;
        }
        return name;
    }
    // A type character directly behind a name.
    QString takeSuffix()
    {
        // Blanks are not skipped, since a type character counts only when it touches the name.
        if (at_ < text_.size()) {
            const QString type = typeForSuffix(text_[at_]);
            if (!type.isEmpty()) {
                ++at_;
                return type;
            }
        }
        return {};
    }
    std::optional<QString> takeString()
    {
        skipBlanks();
        if (at_ >= text_.size() || text_[at_] != u'"')
            return std::nullopt;
        QString value;
        qsizetype i = at_ + 1;
        for (; i < text_.size(); ++i) {
            if (text_[i] == u'"') {
                // A doubled quote stands for one quote inside the string: `"a""b"` gives a"b.
                // Stepping over the second one keeps it from being taken as the end.
                if (i + 1 < text_.size() && text_[i + 1] == u'"') {
                    value += u'"';
                    ++i;
                    continue;
                }
                break;
            }
            value += text_[i];
        }
        // The closing quote was never found; at_ has not moved.
        if (i >= text_.size())
            return std::nullopt;
        at_ = i + 1;
        return value;
    }
    // The text up to the bracket that closes the one just taken, brackets and quotes counted.
    std::optional<QStringView> takeBracketed()
    {
        // Depth starts at 1 because the caller has already taken the opening bracket. In `a() As
        // Long)` the inner pair goes to 2 and back to 1, and only the last bracket reaches 0. A
        // doubled quote flips `quoted` twice and so changes nothing.
        int depth = 1;
        bool quoted = false;
        const qsizetype start = at_;
        for (; at_ < text_.size(); ++at_) {
            const QChar c = text_[at_];
            if (c == u'"')
                quoted = !quoted;
            else if (!quoted && c == u'(')
                ++depth;
            else if (!quoted && c == u')' && --depth == 0)
                break;
        }
        if (at_ >= text_.size())
            return std::nullopt;
        const QStringView inside = text_.mid(start, at_ - start);
        // Steps past the closing bracket, which is not part of the returned text.
        ++at_;
        return inside;
    }
    QStringView rest()
    {
        skipBlanks();
        return text_.mid(at_);
    }

private:
    QStringView text_;
    qsizetype at_ = 0;
};

} // namespace

QList<QStringView> SplitTopLevel(QStringView text)
{
    QList<QStringView> parts;
    int depth = 0;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'(')
            ++depth;
        else if (!quoted && c == u')')
            --depth;
        else if (!quoted && depth == 0 && c == u',') {
            parts.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    // The last piece has no comma behind it. Empty text therefore gives one empty part, not an
    // empty list.
    parts.append(text.mid(start));
    return parts;
}

namespace {

std::optional<DeclareParameter> readParameter(QStringView text)
{
    Cursor in(text);
    DeclareParameter p;
    // The words are tried in the fixed order Optional, ByVal or ByRef, ParamArray, name; in
    // another order they do not read.
    p.isOptional = in.takeWord(u"Optional");
    if (in.takeWord(u"ByVal")) {
        p.byVal = true;
        p.passingWord = QStringLiteral("ByVal");
    } else if (in.takeWord(u"ByRef")) {
        p.passingWord = QStringLiteral("ByRef");
    }
    p.isParamArray = in.takeWord(u"ParamArray");
    p.name = in.takeName();
    if (p.name.isEmpty())
        return std::nullopt;
    const QString suffix = in.takeSuffix();
    if (in.take(u'(')) {
        if (!in.take(u')'))
            return std::nullopt;
        p.isArray = true;
    }
    // Variant is only assumed here: typeWritten stays false, so WriteParameter adds no As clause.
    p.typeName = QStringLiteral("Variant");
    if (!suffix.isEmpty()) {
        p.typeName = suffix;
        p.typeWritten = true;
    }
    // A type character and an As clause exclude each other, so a name with both is refused.
    if (in.takeWord(u"As")) {
        if (!suffix.isEmpty())
            return std::nullopt;
        p.typeName = in.takeTypeName();
        if (p.typeName.isEmpty())
            return std::nullopt;
        p.typeWritten = true;
        if (in.take(u'*')) // a fixed length, as in `As String * 10`
            return std::nullopt;
    }
    if (in.take(u'=')) {
        // The default value is everything left in this part, kept as source text with its quotes,
        // so nothing remains for the atEnd test below.
        p.defaultValue = in.rest().trimmed().toString();
        if (p.defaultValue.isEmpty())
            return std::nullopt;
        return p;
    }
    if (!in.atEnd())
        return std::nullopt;
    return p;
}

} // namespace

std::optional<QList<DeclareParameter>> ReadParameterList(QStringView inside)
{
    QList<DeclareParameter> parameters;
    // Empty brackets mean no parameters, which is a valid list and not a failure. Without this
    // test the single empty part from SplitTopLevel would be refused for its missing name.
    if (inside.trimmed().isEmpty())
        return parameters;
    // Commas in quotes do not split, so `a As Long, Optional b As String = "x,y"` gives two
    // parameters. An empty part, as in `a,,b`, makes the whole list fail.
    for (QStringView part : SplitTopLevel(inside)) {
        const auto parameter = readParameter(part);
        if (!parameter)
            return std::nullopt;
        parameters.append(*parameter);
    }
    return parameters;
}

bool StartsDeclare(QStringView text)
{
    // Tests the opening words only, so it is also true for a Declare that ReadDeclareStatement
    // then refuses.
    Cursor in(text);
    if (!in.takeWord(u"Public") && !in.takeWord(u"Private"))
        in.takeWord(u"Global");
    return in.takeWord(u"Declare");
}

std::optional<DeclareStatement> ReadDeclareStatement(QStringView text)
{
    Cursor in(text);
    DeclareStatement s;
    for (QStringView word : {u"Public", u"Private", u"Global"}) {
        if (in.takeWord(word)) {
            // The scope takes its spelling from the list above, so `PUBLIC` is stored as Public.
            s.scope = word.toString();
            break;
        }
    }
    if (!in.takeWord(u"Declare"))
        return std::nullopt;
    s.ptrSafe = in.takeWord(u"PtrSafe");
    if (in.takeWord(u"Function"))
        s.isFunction = true;
    else if (!in.takeWord(u"Sub"))
        return std::nullopt;
    s.name = in.takeName();
    if (s.name.isEmpty())
        return std::nullopt;
    const QString suffix = in.takeSuffix();
    // Only a Function returns a value, so a Sub name with a type character is refused.
    if (!suffix.isEmpty() && !s.isFunction)
        return std::nullopt;
    if (!in.takeWord(u"Lib"))
        return std::nullopt;
    const auto lib = in.takeString();
    if (!lib)
        return std::nullopt;
    s.lib = *lib;
    if (in.takeWord(u"Alias")) {
        const auto alias = in.takeString();
        if (!alias)
            return std::nullopt;
        s.alias = *alias;
    }
    if (in.take(u'(')) {
        s.hasParameterList = true;
        // Cuts at the bracket that matches the one just taken, leaving the cursor before a
        // possible As clause.
        const auto inside = in.takeBracketed();
        if (!inside)
            return std::nullopt;
        const auto parameters = ReadParameterList(*inside);
        if (!parameters)
            return std::nullopt;
        s.parameters = *parameters;
    }
    // For a Sub no As clause is taken, so one that stands there is left over and fails the atEnd
    // test.
    if (s.isFunction) {
        s.returnType = QStringLiteral("Variant");
        if (!suffix.isEmpty()) {
            s.returnType = suffix;
            s.returnWritten = true;
        }
        if (in.takeWord(u"As")) {
            if (!suffix.isEmpty())
                return std::nullopt;
            s.returnType = in.takeTypeName();
            if (s.returnType.isEmpty())
                return std::nullopt;
            s.returnWritten = true;
            if (in.take(u'(')) {
                if (!in.take(u')'))
                    return std::nullopt;
                s.returnArray = true;
            }
        }
    }
    // Leftover text means something was not understood; accepting it would lose that text when the
    // statement is written back.
    if (!in.atEnd())
        return std::nullopt;
    return s;
}

QString LibraryKey(const QString& lib)
{
    QString key = lib.trimmed().toLower();
    // lastIndexOf gives -1 for a slash that is absent, so the larger value is the last separator
    // of either kind. `Sys\User32.DLL` becomes `user32`; an ending other than .dll stays.
    const qsizetype slash = std::max(key.lastIndexOf(u'\\'), key.lastIndexOf(u'/'));
    if (slash >= 0)
        key = key.mid(slash + 1);
    if (key.endsWith(QStringLiteral(".dll")))
        key.chop(4);
    return key;
}

QString WriteParameter(const DeclareParameter& p)
{
    // passingWord alone decides what is written, not byVal; code that changes one must change the
    // other. A type that came from a type character is written as an As clause.
    QString text;
    if (p.isOptional)
        text += QStringLiteral("Optional ");
    if (!p.passingWord.isEmpty())
        text += p.passingWord + u' ';
    if (p.isParamArray)
        text += QStringLiteral("ParamArray ");
    text += p.name;
    if (p.isArray)
        text += QStringLiteral("()");
    if (p.typeWritten)
        text += QStringLiteral(" As ") + p.typeName;
    if (!p.defaultValue.isEmpty())
        text += QStringLiteral(" = ") + p.defaultValue;
    return text;
}

QString WriteDeclareStatement(const DeclareStatement& s)
{
    QString text;
    if (!s.scope.isEmpty())
        text += s.scope + u' ';
    text += QStringLiteral("Declare ");
    if (s.ptrSafe)
        text += QStringLiteral("PtrSafe ");
    text += s.isFunction ? QStringLiteral("Function ") : QStringLiteral("Sub ");
    // Doubles the inner quotes, the reverse of takeString. The copy is needed because replace
    // changes the string it is called on.
    auto quoted = [](const QString& value) {
        return u'"' + QString(value).replace(u'"', QStringLiteral("\"\"")) + u'"';
    };
    text += s.name + QStringLiteral(" Lib ") + quoted(s.lib);
    if (!s.alias.isEmpty())
        text += QStringLiteral(" Alias ") + quoted(s.alias);
    QStringList parameters;
    for (const DeclareParameter& p : s.parameters)
        parameters.append(WriteParameter(p));
    // Brackets that stood empty are kept as `()`, and parameters added to a statement without
    // brackets still get them.
    if (s.hasParameterList || !s.parameters.isEmpty())
        text += QStringLiteral(" (") + parameters.join(QStringLiteral(", ")) + u')';
    if (s.isFunction && s.returnWritten)
        text += QStringLiteral(" As ") + s.returnType + (s.returnArray ? QStringLiteral("()") : QString());
    return text;
}
