/*
 * Turns the declaration lines of a Basic module into a list of declared names and keeps such names
 * in a set that ignores letter case. Continued lines are joined first, then a small reader takes
 * each logical line word by word from the left. The scan remembers whether it stands inside a Type
 * or Enum block, because the same words mean something else there. The scope word, or the default
 * for the kind of statement, decides whether a name counts as public. The set takes either all
 * scanned names of a module or its public ones.
 */
#include "selection/DeclaredNames.h"

#include "language/BasicLexis.h"

namespace {

using namespace BasicLexis;

// The logical lines: a line that ends in a blank and "_" goes on in the next one.
QStringList joinContinuations(const QStringList& lines)
{
    // "Const A = 1, _" followed by "B = 2" gives one line, "Const A = 1,  B = 2". The text
    // collects in `pending` until a line that does not continue completes it.
    QStringList joined;
    QString pending;
    bool continuing = false;
    for (const QString& line : lines) {
        QStringView view(line);
        while (!view.isEmpty() && isBlank(view.back()))
            view.chop(1);
        // The blank before "_" matters: a line that ends in a name such as "Foo_" is complete,
        // while a lone "_" does continue.
        const bool continues = view.endsWith(u'_') && (view.size() == 1 || isBlank(view[view.size() - 2]));
        if (continues)
            view.chop(1);
        // Keeps the last word of one line apart from the first word of the next.
        if (continuing)
            pending += u' ';
        pending += view;
        continuing = continues;
        if (!continuing) {
            joined.append(pending);
            pending.clear();
        }
    }
    // When the last line still asks for a continuation, the text gathered so far counts as a line
    // of its own.
    if (continuing)
        joined.append(pending);
    return joined;
}

// Reads the words of one statement line from the left.
class Words {
public:
    explicit Words(QStringView line) : line_(line) {}

    void skipBlanks()
    {
        while (pos_ < line_.size() && isBlank(line_[pos_]))
            ++pos_;
    }
    // The next word, up to a blank.
    QStringView next()
    {
        skipBlanks();
        const qsizetype start = pos_;
        while (pos_ < line_.size() && !isBlank(line_[pos_]))
            ++pos_;
        return line_.mid(start, pos_ - start);
    }
    // Takes the next word when it is one of these (letter case ignored).
    bool take(std::initializer_list<QStringView> words)
    {
        // The position is saved before the blanks are skipped, so a failed take leaves the reader
        // where it was and the caller can try another word.
        const qsizetype saved = pos_;
        const QStringView word = next();
        for (QStringView w : words)
            if (word.compare(w, Qt::CaseInsensitive) == 0)
                return true;
        pos_ = saved;
        return false;
    }
    // The name that starts here: letters, digits and "_", or a bracketed name.
    QString name()
    {
        skipBlanks();
        if (pos_ < line_.size() && line_[pos_] == u'[') {
            // "[My Name] As Long" gives "My Name" and leaves the position after the bracket.
            // Without a closing bracket the result is empty and the position stays.
            const qsizetype close = line_.indexOf(u']', pos_);
            if (close < 0)
                return {};
            const QString bracketed = line_.mid(pos_ + 1, close - pos_ - 1).toString();
            pos_ = close + 1;
            return bracketed;
        }
        const qsizetype start = pos_;
        while (pos_ < line_.size() && isNamePart(line_[pos_]))
            ++pos_;
        return line_.mid(start, pos_ - start).toString();
    }
    QStringView rest() const { return line_.mid(pos_); }
    bool atEnd()
    {
        skipBlanks();
        return pos_ == line_.size();
    }

private:
    QStringView line_;
    qsizetype pos_ = 0;
};

bool isComment(QStringView line)
{
    // An empty or blank line counts as a comment too. atEnd() also skips the leading blanks, so
    // the apostrophe test after it sees the first real character.
    Words words(line);
    if (words.atEnd())
        return true;
    if (words.rest().startsWith(u'\''))
        return true;
    // Rem must be a whole word: "Remark" is not a comment.
    return words.take({u"Rem"});
}

bool closes(QStringView line, QStringView what)
{
    Words words(line);
    return words.take({u"End"}) && words.take({what});
}

// The names of `Const A = 1, B As Long = 2 ' c`: the first name of each part between
// commas outside strings and parentheses, up to a comment.
QStringList constantNames(QStringView rest)
{
    // For `A = "x,y", B = 2 ' c, d` the comma in the string is passed over, the next one closes
    // the part of A, and the apostrophe ends the scan, so the names are A and B.
    QStringList names;
    qsizetype partStart = 0;
    int depth = 0;
    bool inString = false;
    auto takePart = [&](qsizetype end) {
        Words part(rest.mid(partStart, end - partStart));
        const QString name = part.name();
        if (!name.isEmpty())
            names.append(name);
    };
    qsizetype i = 0;
    for (; i < rest.size(); ++i) {
        const QChar c = rest[i];
        if (inString) {
            // A doubled quote inside a string closes and reopens it at once, so the state is right
            // again after the pair.
            if (c == u'"')
                inString = false;
        } else if (c == u'"') {
            inString = true;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u'\'') {
            // Zero or less, so a surplus closing parenthesis does not hide the commas after it.
            break;
        } else if (c == u',' && depth <= 0) {
            takePart(i);
            partStart = i + 1;
        }
    }
    // The last part has no comma behind it; it ends at the comment or at the end of the line.
    takePart(i);
    return names;
}

} // namespace

QList<ModuleDeclaration> ScanDeclarations(const QStringList& lines)
{
    QList<ModuleDeclaration> found;
    enum class Block { None, Type, Enum } block = Block::None;
    bool enumPublic = false;
    for (const QString& line : joinContinuations(lines)) {
        // Members of a Type are local to it and give no names. They must not reach the statement
        // tests below, where a member called Type would open another block.
        if (block == Block::Type) {
            if (closes(line, u"Type"))
                block = Block::None;
            continue;
        }
        if (block == Block::Enum) {
            if (closes(line, u"Enum")) {
                block = Block::None;
            } else if (!isComment(line)) {
                // Enum members share the module's name space, so they are listed with the scope of
                // their Enum.
                Words member(line);
                const QString name = member.name();
                if (!name.isEmpty())
                    found.append({name, enumPublic});
            }
            continue;
        }
        if (isComment(line))
            continue;
        Words words(line);
        // Stays empty without a scope word, so that each kind of statement can apply its own
        // default below.
        std::optional<bool> scope;
        if (words.take({u"Public", u"Global"}))
            scope = true;
        else if (words.take({u"Private"}))
            scope = false;
        if (words.take({u"Declare"})) {
            // The result is ignored because the word is optional.
            words.take({u"PtrSafe"});
            if (!words.take({u"Sub", u"Function"}))
                continue;
            const QString name = words.name();
            if (!name.isEmpty())
                found.append({name, scope.value_or(true)});
        } else if (words.take({u"Type"})) {
            const QString name = words.name();
            if (!name.isEmpty())
                found.append({name, scope.value_or(true)});
            // Set even when no name could be read, so that the member lines are still skipped up
            // to End Type.
            block = Block::Type;
        } else if (words.take({u"Enum"})) {
            const QString name = words.name();
            enumPublic = scope.value_or(true);
            if (!name.isEmpty())
                found.append({name, enumPublic});
            block = Block::Enum;
        } else if (words.take({u"Const"})) {
            for (const QString& name : constantNames(words.rest()))
                found.append({name, scope.value_or(false)});
        }
    }
    return found;
}

void DeclaredNames::addModule(const QStringList& declarationLines)
{
    for (const ModuleDeclaration& declaration : ScanDeclarations(declarationLines))
        add(declaration.name);
}

void DeclaredNames::addPublicOf(const QStringList& declarationLines)
{
    // A private name of another module cannot clash with one in the target module, so it is passed
    // over.
    for (const ModuleDeclaration& declaration : ScanDeclarations(declarationLines))
        if (declaration.isPublic)
            add(declaration.name);
}

void DeclaredNames::add(const QString& name)
{
    // Must fold case in the same way as contains(), or a stored name would not be found again.
    names_.insert(name.toLower());
}

bool DeclaredNames::contains(const QString& name) const
{
    return names_.contains(name.toLower());
}

bool IsObjectModuleFile(const QString& fileName)
{
    // The dot belongs to the ending, so a name that merely ends in the letters "cls" does not
    // match. Standard modules (.bas) give false.
    static const QStringList endings{QStringLiteral(".cls"), QStringLiteral(".frm"), QStringLiteral(".ctl"),
                                     QStringLiteral(".pag"), QStringLiteral(".dob"), QStringLiteral(".dsr")};
    for (const QString& ending : endings)
        if (fileName.endsWith(ending, Qt::CaseInsensitive))
            return true;
    return false;
}

QString SkippedNamesText(const QStringList& names)
{
    return QStringLiteral("Už deklarované, nevloží sa: ") + names.join(QStringLiteral(", "));
}
