/*
 * Rewrites Declare and Type statements that a check found in error into the database's form, and
 * lists what is left to change by hand. A plan turns findings into line edits: each statement gets
 * new text from the database, and where both VBA generations are wanted it goes into an #If VBA7
 * block beside the older text. A separate scan follows the module's Long variables into calls with
 * LongPtr parameters or results and reports them without editing them. Planning changes nothing.
 * Edits take effect through ApplyEdits on a list of lines, or through UpgradeModules, which reads,
 * plans and applies in rounds until no module changes.
 */
#include "check/DeclarationUpgrade.h"

#include "language/BasicLexis.h"
#include "language/ItemRecord.h"
#include "store/ItemStore.h"

#include <QHash>
#include <algorithm>
#include <numeric>

namespace DeclarationUpgrade {

using BasicLayout::Target;
using DeclarationCheck::DatabaseIndex;
using DeclarationCheck::Finding;
using DeclarationCheck::ProjectDeclarations;
using DeclarationCheck::Severity;

namespace {

using namespace BasicLexis;

QString widthsFor(const QString& type, Target target, bool databaseHasLongPtr)
{
    // LongPtr becomes Long only for a 32-bit target and only if the database uses LongPtr at all.
    // Any other type passes through unchanged, so a LongPtr return type stays LongPtr for Vba64.
    return target == Target::Basic32 && databaseHasLongPtr && sameWord(type, u"LongPtr")
               ? QStringLiteral("Long")
               : type;
}

// The database's Declare with the user's scope, name, library, Alias and (where the
// counts agree) parameter names.
QString upgradedDeclare(const DeclareStatement& user, const DeclareStatement& db, Target target,
                        bool databaseHasLongPtr)
{
    // Starting from the database's copy means that whatever is not overwritten below, such as the
    // parameter types and the return type, is the database's. The user's name, library and alias
    // are put back so that existing calls still find the Declare.
    DeclareStatement out = db;
    out.scope = user.scope;
    out.name = user.name;
    out.lib = user.lib;
    out.alias = user.alias;
    // A 64-bit form always gets PtrSafe; a 32-bit form keeps it only if the user had written it.
    out.ptrSafe = target == Target::Vba64 || user.ptrSafe;
    // Names are paired by position, which only makes sense when the counts agree. It also keeps
    // user.parameters[i] within range; with 3 parameters against 4, the database's names stay.
    const bool sameCount = user.parameters.size() == db.parameters.size();
    for (qsizetype i = 0; i < out.parameters.size(); ++i) {
        if (sameCount)
            out.parameters[i].name = user.parameters[i].name;
        out.parameters[i].typeName = widthsFor(out.parameters[i].typeName, target, databaseHasLongPtr);
    }
    out.returnType = widthsFor(out.returnType, target, databaseHasLongPtr);
    return WriteDeclareStatement(out);
}

// The statement's lines in the form for the target; nothing when the database has no
// form for it.
std::optional<QStringList> fixedLines(const QStringList& codeLines, const ModuleStatement& statement,
                                      const Finding& finding, const DatabaseIndex& database)
{
    // -1 means the check found no counterpart in the database, so there is no text to write. The
    // caller then reports the statement instead of editing it.
    if (finding.databaseItem < 0)
        return std::nullopt;
    const ItemStore& store = database.store();
    if (finding.kind == Finding::Kind::Declare) {
        const auto& db = database.declare(finding.databaseItem);
        // Either side may have failed to read into parts, and both are dereferenced below.
        if (!db || !statement.declare)
            return std::nullopt;
        // The result is one line even if the statement ran over several, so the edit's lineCount
        // can be larger than the number of lines it writes. Indent and trailing comment are put
        // back around the new text.
        return QStringList{statement.indent +
                           upgradedDeclare(*statement.declare, *db, finding.target, database.hasLongPtr()) +
                           statement.comment};
    }
    const ItemRecord::Type type = ItemRecord::splitType(store.definition(Types, finding.databaseItem));
    QString memberIndent = statement.indent + QStringLiteral("    ");
    for (int i = statement.firstLine + 1; i < statement.firstLine + statement.lineCount - 1; ++i) {
        if (!codeLines[i].trimmed().isEmpty()) {
            memberIndent = leadingBlanks(codeLines[i]).toString();
            break;
        }
    }
    // The user's spelling of the members both Types have, so that no name in the code
    // changes its letter case.
    QHash<QString, QString> spelling;
    // Keys are lower-cased, so members pair up by name whatever their letter case or position.
    for (const QString& member : statement.members)
        if (BasicLayout::IsMemberEntry(member))
            if (const auto read = BasicLayout::ReadMemberLine(member))
                spelling.insert(read->name.toLower(), read->name);
    // The header and the closing line are kept exactly as the module has them, and the lines
    // between are rebuilt from the database.
    QStringList lines{codeLines[statement.firstLine]};
    for (const QString& member : type.members) {
        QString entry = finding.target == Target::Basic32 && database.hasLongPtr()
                            ? DeclarationCheck::With32BitWidths(member)
                            : member;
        // Only the leading name is swapped and the rest of the entry stays. With the user's "hwnd"
        // and the database's "hWnd As LongPtr", the entry becomes "hwnd As LongPtr". The
        // startsWith test ensures that cutting off the name's length removes the name and nothing
        // else.
        if (BasicLayout::IsMemberEntry(entry))
            if (const auto read = BasicLayout::ReadMemberLine(entry);
                read && spelling.contains(read->name.toLower()) && entry.startsWith(read->name))
                entry = spelling.value(read->name.toLower()) + entry.mid(read->name.size());
        // An empty entry stays a truly empty line, without trailing blanks from the indent.
        lines.append(entry.isEmpty() ? QString() : memberIndent + entry);
    }
    lines.append(codeLines[statement.firstLine + statement.lineCount - 1]);
    return lines;
}

QStringList originalLines(const QStringList& codeLines, const ModuleStatement& statement)
{
    return codeLines.mid(statement.firstLine, statement.lineCount);
}

// --- what the programmer has to change ------------------------------------------------

struct Variable {
    QString name;
    QString type;
    int line = 0;
    // One text for each use in a call that needs a pointer-sized value. A variable whose list
    // stays empty is not reported.
    QStringList feeds;
};

// Tracks which variables are visible while the statements are walked from top to bottom.
// Declarations go to the locals inside a procedure and to the module table outside it; variables
// with feeds move to done_ when their table is flushed.
class Scopes {
public:
    // Locals are cleared here, not flushed, so closeProcedure must have run first for the previous
    // procedure's feeds to be kept.
    void openProcedure() { locals_.clear(), inProcedure_ = true; }
    void closeProcedure() { flush(locals_), inProcedure_ = false; }
    bool inProcedure() const { return inProcedure_; }

    void declare(const QString& name, const QString& type, int line)
    {
        // The current state picks the table, so openProcedure has to come before the parameters
        // are declared. A repeated name keeps its first declaration.
        auto& table = inProcedure_ ? locals_ : module_;
        const QString key = name.toLower();
        if (!table.contains(key))
            table.insert(key, {table.size(), Variable{name, type, line, {}}});
    }
    // A local hides a module variable of the same name. The pointer leads into the hash table, so
    // use it before the next declare, closeProcedure or finish.
    Variable* find(const QString& name)
    {
        const QString key = name.toLower();
        if (inProcedure_) {
            auto it = locals_.find(key);
            if (it != locals_.end())
                return &it->second;
        }
        auto it = module_.find(key);
        return it == module_.end() ? nullptr : &it->second;
    }
    QList<Variable> finish()
    {
        // Covers a procedure that was still open when the statements ended.
        flush(locals_);
        flush(module_);
        // A QHash has no defined order, so sorting by line and then by name keeps the result the
        // same from run to run.
        std::sort(done_.begin(), done_.end(), [](const Variable& a, const Variable& b) {
            return a.line != b.line ? a.line < b.line : a.name.toLower() < b.name.toLower();
        });
        return done_;
    }

private:
    using Table = QHash<QString, std::pair<qsizetype, Variable>>;
    void flush(Table& table)
    {
        for (auto it = table.begin(); it != table.end(); ++it)
            if (!it->second.feeds.isEmpty())
                done_.append(it->second);
        table.clear();
    }
    Table module_, locals_;
    QList<Variable> done_;
    bool inProcedure_ = false;
};

// The variables of a Dim/Static/Private/Public/Global line.
void readVariables(QStringView code, int line, Scopes& scopes)
{
    // For "Dim h As Long, n&, x" this declares h and n as Long and x as Variant. Only the type
    // Long matters to readCalls; the other types are stored so that a local of another type still
    // hides a module variable.
    qsizetype end = 0;
    const QStringView first = firstWord(code, &end);
    if (!(sameWord(first, u"Dim") || sameWord(first, u"Static") || sameWord(first, u"Private") ||
          sameWord(first, u"Public") || sameWord(first, u"Global")))
        return;
    QStringView rest = code.mid(end).trimmed();
    qsizetype wordEnd = 0;
    const QStringView second = firstWord(rest, &wordEnd);
    // The same leading words also open other statements, such as "Private Declare" or "Public
    // Const", which declare no variables.
    for (QStringView keyword :
         {u"Declare", u"Type", u"Const", u"Enum", u"Sub", u"Function", u"Property", u"Event", u"Static"})
        if (sameWord(second, keyword))
            return;
    for (QStringView part : SplitTopLevel(rest)) {
        part = part.trimmed();
        // The keyword is ten letters long; without this step it would be taken for the variable's
        // name.
        if (firstWord(part).compare(u"WithEvents", Qt::CaseInsensitive) == 0)
            part = part.mid(10).trimmed();
        qsizetype i = 0;
        while (i < part.size() && isNamePart(part[i]))
            ++i;
        if (i == 0)
            continue;
        const QString name = part.left(i).toString();
        QString type = QStringLiteral("Variant");
        if (i < part.size() && part[i] == u'&')
            type = QStringLiteral("Long");
        const qsizetype as = part.indexOf(QStringLiteral(" As "), 0, Qt::CaseInsensitive);
        // A bracket before " As " marks an array. It stays Variant, so "buf(1 To 4) As Long" is
        // not treated as a single Long.
        if (as >= 0 && part.left(as).indexOf(u'(') < 0)
            type = firstWord(part.mid(as + 4)).toString();
        scopes.declare(name, type, line);
    }
}

// The brackets' content from `open` (the "(") on; nothing when they do not close.
std::optional<QStringView> bracketed(QStringView text, qsizetype open)
{
    // Expects text[open] to be the "(". Brackets inside string literals are not counted, and a
    // doubled quote flips the state twice and so leaves it unchanged. For "(a, g(1)) + 2" the
    // depth goes 1, 2, 1, 0 and the result is "a, g(1)".
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'(')
            ++depth;
        else if (!quoted && c == u')' && --depth == 0)
            return text.mid(open + 1, i - open - 1);
    }
    return std::nullopt;
}

// Accepts a single identifier, the only thing that Scopes can look up; an argument that is an
// expression is passed over.
bool isPlainName(QStringView text)
{
    if (text.isEmpty() || !isNameStart(text[0]))
        return false;
    for (QChar c : text)
        if (!isNamePart(c))
            return false;
    return true;
}

// Every call of a known Declare in the statement, and the Long variables that feed
// its LongPtr parameters or take its LongPtr result.
void readCalls(QStringView code, const QHash<QString, const DeclareStatement*>& declares, Scopes& scopes)
{
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        if (code[i] == u'"')
            quoted = !quoted;
        // A name starts only where no name character or dot comes before it. This skips the middle
        // of longer words, and members such as obj.Name that merely share a Declare's name.
        if (quoted || !isNameStart(code[i]) || (i > 0 && (isNamePart(code[i - 1]) || code[i - 1] == u'.')))
            continue;
        qsizetype end = i;
        while (end < code.size() && isNamePart(code[end]))
            ++end;
        const QStringView name = code.mid(i, end - i);
        const auto found = declares.constFind(name.toString().toLower());
        if (found == declares.constEnd()) {
            i = end - 1;
            continue;
        }
        const DeclareStatement& db = **found;
        qsizetype next = end;
        while (next < code.size() && isBlank(code[next]))
            ++next;
        // What stands left of the name decides how it is used: nothing or Call means a statement
        // without brackets, and a trailing "=" may mean an assignment.
        const QStringView before = code.left(i).trimmed();
        std::optional<QStringView> arguments;
        if (next < code.size() && code[next] == u'(')
            arguments = bracketed(code, next);
        else if (before.isEmpty() || sameWord(before, u"Call"))
            arguments = code.mid(next); // a Sub called without brackets
        if (arguments && !arguments->trimmed().isEmpty()) {
            const QList<QStringView> parts = SplitTopLevel(*arguments);
            // Stops at the shorter list, as the user's call may have more or fewer arguments than
            // the database's Declare has parameters.
            for (qsizetype k = 0; k < parts.size() && k < db.parameters.size(); ++k) {
                if (!sameWord(db.parameters[k].typeName, u"LongPtr"))
                    continue;
                QStringView argument = parts[k].trimmed();
                // ByVal may also be written at the call; its five letters are removed to reach the
                // variable.
                if (firstWord(argument).compare(u"ByVal", Qt::CaseInsensitive) == 0)
                    argument = argument.mid(5).trimmed();
                if (!isPlainName(argument))
                    continue;
                if (Variable* v = scopes.find(argument.toString()); v && sameWord(v->type, u"Long"))
                    v->feeds.append(QStringLiteral("%1 (%2)").arg(name, db.parameters[k].name));
            }
        }
        // `h = Name(...)`: the result goes into h
        if (db.isFunction && sameWord(db.returnType, u"LongPtr") && before.endsWith(u'=')) {
            // In "h = Name(...)" the target is "h". In "If h = Name(...)" it is "If h", which is
            // no plain name, so a comparison is not taken for an assignment.
            QStringView target = before.chopped(1).trimmed();
            if (firstWord(target).compare(u"Let", Qt::CaseInsensitive) == 0)
                target = target.mid(3).trimmed();
            if (isPlainName(target))
                if (Variable* v = scopes.find(target.toString()); v && sameWord(v->type, u"Long"))
                    v->feeds.append(QStringLiteral("%1 (výsledok)").arg(name));
        }
        // Goes on right after the name, not after its arguments, so calls nested in the arguments
        // are found too.
        i = end - 1;
    }
}

QList<Left> longVariables(const QList<ModuleStatement>& statements, const DatabaseIndex& database)
{
    // Calls use the user's name, while the database is searched by library and export, so a
    // renamed Declare is still recognised. The pointers lead into the DatabaseIndex, which has to
    // outlive this map.
    QHash<QString, const DeclareStatement*> declares; // user's name -> database's form
    for (const ModuleStatement& s : statements) {
        if (s.kind != ModuleStatement::Kind::Declare || !s.declare)
            continue;
        const int item = database.findDeclare(s.declare->lib, s.declare->exportName());
        if (item >= 0 && database.declare(item))
            declares.insert(s.declare->name.toLower(), &*database.declare(item));
    }
    if (declares.isEmpty())
        return {};
    Scopes scopes;
    for (const ModuleStatement& s : statements) {
        switch (s.kind) {
        case ModuleStatement::Kind::Declare:
        case ModuleStatement::Kind::Type:
        case ModuleStatement::Kind::Const:
        case ModuleStatement::Kind::Enum:
            continue;
        case ModuleStatement::Kind::Procedure: {
            scopes.openProcedure();
            // The parameters become locals, reported at the procedure's first line. If the
            // brackets do not close or the list does not read, the scope is open but has no
            // parameters.
            const qsizetype open = s.code.indexOf(u'(');
            if (open >= 0)
                if (const auto inside = bracketed(s.code, open))
                    if (const auto parameters = ReadParameterList(*inside))
                        for (const DeclareParameter& p : *parameters)
                            scopes.declare(p.name, p.typeName, s.firstLine);
            continue;
        }
        case ModuleStatement::Kind::Other:
            break;
        }
        qsizetype end = 0;
        const QStringView first = firstWord(s.code, &end);
        // Only the end of a Sub, Function or Property closes the scope; "End If" and the like must
        // leave the locals in place.
        if (sameWord(first, u"End") && scopes.inProcedure()) {
            const QStringView second = firstWord(QStringView(s.code).mid(end));
            if (sameWord(second, u"Sub") || sameWord(second, u"Function") || sameWord(second, u"Property")) {
                scopes.closeProcedure();
                continue;
            }
        }
        // Variables are read before calls, so that a call can find those declared on its own line.
        readVariables(s.code, s.firstLine, scopes);
        // a line may hold several statements
        for (QStringView part : QStringView(s.code).split(u':'))
            readCalls(part.trimmed(), declares, scopes);
    }
    QList<Left> left;
    for (const Variable& v : scopes.finish()) {
        QStringList feeds = v.feeds;
        // The same Declare parameter fed in several places is named once.
        feeds.removeDuplicates();
        left.append({v.line, v.name,
                     QStringLiteral("As Long drží ukazovateľ alebo handle pre %1")
                         .arg(feeds.join(QStringLiteral(", ")))});
    }
    return left;
}

Plan plan(const QStringList& codeLines, const QList<ModuleStatement>& statements,
          const QList<Finding>& findings, const DatabaseIndex& database, const ProjectDeclarations& project,
          const Options& options)
{
    const bool vba7 = options.vba7;
    // The VBA7 option includes the 64-bit form, so it also turns on the search for Long variables.
    const bool ptrSafe = options.ptrSafe || vba7;
    Plan result;
    // A wrapped edit is held back with both branches apart, because the next finding may still
    // join its block.
    struct Wrap {
        Edit edit;
        QString indent;
        QStringList newer, older;
    };
    QList<Wrap> wraps;
    for (const Finding& finding : findings) {
        // Warnings and unknown findings lead to no edit and are not added to the list of what is
        // left.
        if (finding.severity != Severity::Error)
            continue;
        const ModuleStatement& statement = statements[finding.statement];
        const auto fixed = fixedLines(codeLines, statement, finding, database);
        if (!fixed) {
            result.left.append({finding.line, finding.name, finding.differences.join(QStringLiteral("; "))});
            continue;
        }
        Edit edit;
        edit.line = statement.firstLine;
        edit.lineCount = statement.lineCount;
        edit.changes.append({statement.firstLine, finding.name});
        // A statement already inside a host block or tied to a branch is replaced in place;
        // wrapping it would nest one #If in another.
        const bool wrap = vba7 && finding.target == Target::Vba64 && !statement.inHostBlock &&
                          statement.branch == HostBranch::Any;
        if (!wrap) {
            edit.lines = *fixed;
            // An edit that changes nothing is dropped. UpgradeModules stops when no edits are
            // left, so such edits would keep it running up to its round limit.
            if (edit.lines != originalLines(codeLines, statement))
                result.edits.append(edit);
            continue;
        }
        // The older hosts' branch: the original, unless it is wrong for 32 bits too.
        QStringList older = originalLines(codeLines, statement);
        // The statement is checked again for 32 bits, since the finding at hand speaks only of the
        // 64-bit form. The original text stays if that check finds no error or the database has no
        // form to offer.
        if (const auto old32 = DeclarationCheck::CheckStatement(statements, finding.statement, database,
                                                                project, Target::Basic32);
            old32 && old32->severity == Severity::Error)
            if (const auto fixed32 = fixedLines(codeLines, statement, *old32, database))
                older = *fixed32;
        // Statements that follow each other share one #If block.
        if (!wraps.isEmpty() && wraps.last().edit.line + wraps.last().edit.lineCount == edit.line &&
            wraps.last().indent == statement.indent) {
            Wrap& previous = wraps.last();
            previous.edit.lineCount += edit.lineCount;
            previous.newer.append(*fixed);
            previous.older.append(older);
            previous.edit.changes.append(edit.changes);
            continue;
        }
        wraps.append({edit, statement.indent, *fixed, older});
    }
    for (Wrap& w : wraps) {
        w.edit.lines.append(w.indent + QStringLiteral("#If VBA7 Then"));
        w.edit.lines.append(w.newer);
        w.edit.lines.append(w.indent + QStringLiteral("#Else"));
        w.edit.lines.append(w.older);
        w.edit.lines.append(w.indent + QStringLiteral("#End If"));
        result.edits.append(w.edit);
    }
    // Wrapped edits were appended after the plain ones, while ApplyEdits needs ascending lines.
    std::stable_sort(result.edits.begin(), result.edits.end(),
                     [](const Edit& a, const Edit& b) { return a.line < b.line; });
    // Without LongPtr in the database no parameter could match, so the search would find nothing.
    if (ptrSafe && database.hasLongPtr()) {
        result.left.append(longVariables(statements, database));
        std::stable_sort(result.left.begin(), result.left.end(),
                         [](const Left& a, const Left& b) { return a.line < b.line; });
    }
    return result;
}

} // namespace

Plan PlanUpgrade(const QStringList& codeLines, const QList<ModuleStatement>& statements,
                 const DatabaseIndex& database, const ProjectDeclarations& project, const Options& options)
{
    DeclarationCheck::Options checkOptions;
    // Must follow the same rule as plan(), or the findings would be held against another target
    // than the one planned for.
    checkOptions.ptrSafe = options.ptrSafe || options.vba7;
    return plan(codeLines, statements,
                DeclarationCheck::CheckModule(statements, database, project, checkOptions), database, project,
                options);
}

// Plans just the given findings. Their statement indexes must refer to this same statements list,
// since plan() uses them without a range check.
Plan PlanUpgrade(const QStringList& codeLines, const QList<ModuleStatement>& statements,
                 const QList<Finding>& chosen, const DatabaseIndex& database,
                 const ProjectDeclarations& project, const Options& options)
{
    return plan(codeLines, statements, chosen, database, project, options);
}

QStringList ApplyEdits(const QStringList& codeLines, const QList<Edit>& edits)
{
    QStringList result;
    int at = 0;
    for (const Edit& edit : edits) {
        for (; at < edit.line && at < codeLines.size(); ++at)
            result.append(codeLines[at]);
        result.append(edit.lines);
        at = edit.line + edit.lineCount;
    }
    for (; at < codeLines.size(); ++at)
        result.append(codeLines[at]);
    return result;
}

QList<ModuleResult> UpgradeModules(const QList<CodeModuleFile*>& modules, const DatabaseIndex& database,
                                   const Options& options)
{
    // Rounds 0 to 7 may edit. Round 8 only plans, which refreshes what is left and ends the loop.
    constexpr int MaxRounds = 8;
    QList<ModuleResult> results(modules.size());
    // Per module, the original line each current code line comes from.
    QList<QList<int>> origins;
    for (CodeModuleFile* module : modules) {
        QList<int> origin(module->CountOfLines());
        std::iota(origin.begin(), origin.end(), 0);
        origins.append(origin);
    }
    for (int round = 0;; ++round) {
        QList<QStringList> lines;
        QList<QList<ModuleStatement>> statements;
        ProjectDeclarations project;
        // All modules are read again before any is planned, because edits move lines and a Type
        // changed in one module can affect the check of another.
        for (CodeModuleFile* module : modules) {
            lines.append(module->codeLines());
            statements.append(ReadModuleStatements(lines.last()));
            project.add(statements.last());
        }
        bool changed = false;
        for (qsizetype m = 0; m < modules.size(); ++m) {
            ModuleResult& result = results[m];
            const Plan plan = PlanUpgrade(lines[m], statements[m], database, project, options);
            // Replaced in every round, so the last plan's list remains. Its lines refer to the
            // code as read in that round, unlike the changes, which are mapped to original lines.
            result.left = plan.left;
            if (plan.edits.isEmpty() || result.failed || round == MaxRounds)
                continue;
            QList<int>& origin = origins[m];
            for (const Edit& edit : plan.edits)
                for (const Change& change : edit.changes) {
                    // Translates the current line to the line the code had before the first round.
                    // A statement changed again in a later round then matches its earlier entry
                    // and is listed once.
                    const Change original{origin.value(change.line), change.name};
                    const bool known =
                        std::any_of(result.changes.begin(), result.changes.end(), [&](const Change& c) {
                            return c.line == original.line && c.name == original.name;
                        });
                    if (!known)
                        result.changes.append(original);
                }
            if (!ApplyEditsTo(*modules[m], plan.edits)) {
                // The module gets no further edits, but the others go on and its list of what is
                // left is still refreshed.
                result.failed = true;
                continue;
            }
            // Repeats the walk of ApplyEdits on line origins, so the two must stay in step. Each
            // line an edit writes gets the origin of the edit's first line: one line replaced by
            // five gives five equal entries.
            QList<int> next;
            int at = 0;
            for (const Edit& edit : plan.edits) {
                for (; at < edit.line; ++at)
                    next.append(origin.value(at));
                for (qsizetype j = 0; j < edit.lines.size(); ++j)
                    next.append(origin.value(edit.line));
                at = edit.line + edit.lineCount;
            }
            for (; at < origin.size(); ++at)
                next.append(origin.value(at));
            origin = next;
            changed = true;
        }
        if (!changed)
            break;
    }
    // Changes were gathered round by round, so they are put in order of their original lines at
    // the end.
    for (ModuleResult& result : results)
        std::stable_sort(result.changes.begin(), result.changes.end(),
                         [](const Change& a, const Change& b) { return a.line < b.line; });
    return results;
}

} // namespace DeclarationUpgrade
