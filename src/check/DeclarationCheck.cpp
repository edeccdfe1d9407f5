/*
 * Compares the Declare and Type statements of a module with a database and reports where widths,
 * passing or layout differ. DatabaseIndex parses the database's declares up front, and
 * ProjectDeclarations has to be filled through add() before a check, since it supplies the user's
 * own types, enums and constants. CheckModule chooses a target for each statement and
 * CheckStatement sends it to checkDeclare or checkType. Both measure the two sides through
 * separate resolvers and fold the differences into one Finding; no finding means there is nothing
 * to report.
 */
#include "check/DeclarationCheck.h"

#include "language/BasicLexis.h"
#include "language/DeclarationText.h"
#include "language/ItemRecord.h"
#include "store/ItemStore.h"

#include <QRegularExpression>

namespace DeclarationCheck {

using BasicLayout::Target;

namespace {

using namespace BasicLexis;

int pointerWidth(Target target)
{
    return target == Target::Basic32 ? 4 : 8;
}

QString bytes(qint64 n)
{
    // Slovak plural: 1 bajt, 2-4 bajty, 5 and more bajtov
    if (n == 1)
        return QStringLiteral("1 bajt");
    if (n >= 2 && n <= 4)
        return QStringLiteral("%1 bajty").arg(n);
    // Zero takes this form as well: 0 bajtov.
    return QStringLiteral("%1 bajtov").arg(n);
}

QString exportKey(const QString& lib, const QString& exportName)
{
    // The null character keeps the two parts apart, so that "ab" with "c" and "a" with "bc" give
    // different keys. Lower case puts spellings that differ only in case under one key;
    // findDeclare sorts them out afterwards.
    return LibraryKey(lib) + QChar(0) + exportName.toLower();
}

// A type that carries a pointer or handle in its value.
bool isPointerType(QStringView type)
{
    return sameWord(type, u"LongPtr") || sameWord(type, u"String") || sameWord(type, u"Object");
}

// One message of a finding. The severity is not shown with the text; findingOf uses it to work out
// the severity of the whole finding.
struct Difference {
    Severity severity;
    QString text;
};

// What the check knows of the types a statement names.
class Widths {
public:
    Widths(const DatabaseIndex& database, const ProjectDeclarations& project, Target target, bool userSide)
        : project_(project), target_(target), userSide_(userSide)
    {
        resolver_ = database.resolver();
        if (userSide_) {
            // The new callbacks hold a copy of the database's resolver. Calling through resolver_
            // instead would lead back into themselves. They point to the project and not to this
            // object, so the project has to outlive the resolver.
            const BasicLayout::Resolver fallback = resolver_;
            const ProjectDeclarations* p = &project_;
            // A type of the project hides one of the same name in the database, as the user's
            // statement means its own. The database side never gets these callbacks, so its widths
            // do not depend on the project.
            resolver_.typeDefinition = [p, fallback, target](const QString& name) -> std::optional<QString> {
                if (auto own = p->type(name, target))
                    return own;
                return fallback.typeDefinition(name);
            };
            resolver_.constantValue = [p, fallback, target](const QString& name) -> std::optional<QString> {
                if (auto own = p->constant(name, target))
                    return own;
                return fallback.constantValue(name);
            };
        }
    }

    // The width of a value of the type as a ByVal argument or a result.
    std::optional<qint64> value(const QString& type) const
    {
        // Built-in names come first, so a project type of the same name cannot change their width.
        if (const auto scalar = BasicLayout::BuiltInType(type, target_))
            return scalar->size;
        if (isEnum(type))
            return 4;
        // No width means unknown, and compareWidths then stays silent. A record ends here because
        // it has a layout and not the width of one value; pointee() measures it.
        if (sameWord(type, u"Any") || knowsType(type))
            return std::nullopt;
        if (type.contains(u'.'))
            return pointerWidth(target_); // a class of a library: an object pointer
        return std::nullopt;
    }
    // The size of what a ByRef argument points to.
    std::optional<qint64> pointee(const QString& type) const
    {
        if (const auto scalar = BasicLayout::BuiltInType(type, target_))
            return scalar->size;
        if (isEnum(type))
            return 4;
        if (sameWord(type, u"Any"))
            return std::nullopt;
        // A record is measured by laying out its members. If that fails, for instance on a type
        // nobody defines, the size stays unknown and the slot is not compared.
        const BasicLayout::Layout layout = BasicLayout::LayoutType(type, resolver_, target_);
        if (layout.ok)
            return layout.size;
        return std::nullopt;
    }
    const BasicLayout::Resolver& resolver() const { return resolver_; }

private:
    // Enums are known from the project alone, so the database side always answers false.
    bool isEnum(const QString& type) const { return userSide_ && project_.isEnum(type); }
    bool knowsType(const QString& type) const
    {
        return resolver_.typeDefinition && resolver_.typeDefinition(type).has_value();
    }

    const ProjectDeclarations& project_;
    Target target_;
    bool userSide_;
    BasicLayout::Resolver resolver_;
};

// The difference of two widths of one slot ("parameter 2 (hWnd)" or "výsledok").
std::optional<Difference> compareWidths(const QString& label, const QString& userType, const QString& dbType,
                                        std::optional<qint64> user, std::optional<qint64> db)
{
    // An unknown width on either side is no difference. On Basic32 a Long and a LongPtr are both 4
    // bytes and leave here, so the two special cases below concern 64 bits.
    if (!user || !db || *user == *db)
        return std::nullopt;
    // With Vba64, a user's Long of 4 bytes against the database's LongPtr of 8 would cut off the
    // upper half of the pointer.
    if (*db > *user && isPointerType(dbType) && sameWord(userType, u"Long"))
        return Difference{Severity::Error,
                          QStringLiteral("%1: As Long skráti ukazovateľ alebo handle, databáza má As %2")
                              .arg(label, dbType)};
    // The opposite case, 8 bytes against 4, loses nothing of the value and is only a warning.
    if (*user > *db && sameWord(userType, u"LongPtr") && sameWord(dbType, u"Long"))
        return Difference{Severity::Warning,
                          QStringLiteral("%1: As LongPtr, databáza má As Long").arg(label)};
    // Every other mismatch names both widths, as for an Integer of 2 bytes against a Long of 4.
    return Difference{Severity::Error, QStringLiteral("%1: As %2 (%3), databáza má As %4 (%5)")
                                           .arg(label, userType, bytes(*user), dbType, bytes(*db))};
}

// Gives at most one difference for a parameter: the first rule that applies decides. The order
// matters, as arrays and As Any have to be dealt with before passing and widths can be compared.
// Position counts from 1 and serves only the message.
std::optional<Difference> compareParameter(int position, const DeclareParameter& user,
                                           const DeclareParameter& db, const Widths& userWidths,
                                           const Widths& dbWidths, Target target)
{
    const QString label = QStringLiteral("parameter %1 (%2)").arg(position).arg(user.name);
    if (user.isArray || db.isArray || user.isParamArray || db.isParamArray)
        return std::nullopt;
    if (sameWord(user.typeName, u"Any"))
        return std::nullopt; // the caller decides at each call
    // The database expects an address here. ByRef of anything supplies one, and so does a ByVal
    // String; any other ByVal argument has to be as wide as a pointer.
    if (sameWord(db.typeName, u"Any") && !db.byVal) {
        if (!user.byVal || sameWord(user.typeName, u"String"))
            return std::nullopt;
        const auto width = userWidths.value(user.typeName);
        // A ByVal Long passes on Basic32, where 4 equals 4, but not on Vba64, where a pointer has
        // 8 bytes.
        if (width && *width == pointerWidth(target))
            return std::nullopt;
        if (width && sameWord(user.typeName, u"Long"))
            return Difference{
                Severity::Error,
                QStringLiteral("%1: ByVal As Long skráti ukazovateľ, databáza má As Any").arg(label)};
        // A ByVal type of unknown width is reported here too, since nothing shows that it can hold
        // an address.
        return Difference{
            Severity::Error,
            QStringLiteral("%1: ByVal As %2, databáza má ByRef As Any").arg(label, user.typeName)};
    }
    // One side passes an address and the other a value, so comparing the widths as well would say
    // nothing more.
    if (user.byVal != db.byVal)
        return Difference{Severity::Error, user.byVal
                                               ? QStringLiteral("%1: ByVal, databáza má ByRef").arg(label)
                                               : QStringLiteral("%1: ByRef, databáza má ByVal").arg(label)};
    // Both sides pass by value from here on, so the widths of the values count; otherwise it is
    // the sizes of what the addresses point to.
    if (user.byVal)
        return compareWidths(label, user.typeName, db.typeName, userWidths.value(user.typeName),
                             dbWidths.value(db.typeName));
    const auto difference = compareWidths(label, user.typeName, db.typeName,
                                          userWidths.pointee(user.typeName), dbWidths.pointee(db.typeName));
    // A ByRef mismatch is reworded in terms of the memory pointed to. Both sizes can be
    // dereferenced, since compareWidths gives a difference only when it has the two. Pointer types
    // keep the message about the cut-off pointer, and a warning passes through unchanged.
    if (difference && difference->severity == Severity::Error && !isPointerType(db.typeName))
        return Difference{Severity::Error, QStringLiteral("%1: ukazuje na %2, databáza na %3 (As %4)")
                                               .arg(label, bytes(*userWidths.pointee(user.typeName)),
                                                    bytes(*dbWidths.pointee(db.typeName)), db.typeName)};
    return difference;
}

// An export that takes UTF-16 strings: a name ending in W whose A form the database has.
bool isWideExport(const DatabaseIndex& database, const QString& lib, const QString& exportName)
{
    // A lone "W" is excluded, as nothing would be left of the name in front of the A.
    if (exportName.size() < 2 || !exportName.endsWith(u'W'))
        return false;
    return database.findDeclare(lib, exportName.chopped(1) + u'A') >= 0;
}

// Basic converts a ByVal String to ANSI for a declared call, while a W function reads UTF-16. The
// test needs only the user's statement, so it also works for an export that the database does not
// have.
QList<Difference> wideStringDifferences(const DeclareStatement& user)
{
    QList<Difference> result;
    for (qsizetype i = 0; i < user.parameters.size(); ++i) {
        const DeclareParameter& p = user.parameters[i];
        if (p.byVal && sameWord(p.typeName, u"String"))
            result.append(
                {Severity::Error,
                 QStringLiteral("parameter %1 (%2): ByVal As String do funkcie W odovzdá reťazec v ANSI")
                     .arg(i + 1)
                     .arg(p.name)});
    }
    return result;
}

// Copies the statement's position and takes the worst severity among the differences. An empty
// list would give Unknown, so callers leave before this when they have no differences. The
// database item and the expected text are for the caller to add.
Finding findingOf(const ModuleStatement& statement, int index, Finding::Kind kind, const QString& name,
                  const QList<Difference>& differences, Target target)
{
    Finding finding;
    finding.kind = kind;
    finding.statement = index;
    finding.line = statement.firstLine;
    finding.lineCount = statement.lineCount;
    finding.name = name;
    finding.target = target;
    finding.severity = Severity::Unknown;
    bool anyError = false, anyWarning = false;
    for (const Difference& d : differences) {
        finding.differences.append(d.text);
        anyError = anyError || d.severity == Severity::Error;
        anyWarning = anyWarning || d.severity == Severity::Warning;
    }
    finding.severity = anyError ? Severity::Error : anyWarning ? Severity::Warning : Severity::Unknown;
    return finding;
}

std::optional<Finding> checkDeclare(const QList<ModuleStatement>& statements, int index,
                                    const DatabaseIndex& database, const ProjectDeclarations& project,
                                    Target target)
{
    const ModuleStatement& statement = statements[index];
    if (!statement.declare)
        return std::nullopt;
    const DeclareStatement& user = *statement.declare;
    const QString exportName = user.exportName();
    // Worked out before the lookup is judged, because the string check applies whether or not the
    // database knows the W form itself.
    const bool wide = isWideExport(database, user.lib, exportName);
    const int item = database.findDeclare(user.lib, exportName);
    // The conditional yields a temporary, and binding it to the reference keeps it alive to the
    // end of the function.
    const auto& db = item >= 0 ? database.declare(item) : std::optional<DeclareStatement>();
    if (!db) {
        // An export that is not found is reported as Unknown, not passed over. A ByVal String in a
        // W function can still raise the finding to Error.
        QList<Difference> differences{
            {Severity::Unknown,
             QStringLiteral("databáza nepozná %1 z knižnice %2").arg(exportName, user.lib)}};
        if (wide)
            differences.append(wideStringDifferences(user));
        return findingOf(statement, index, Finding::Kind::Declare, user.name, differences, target);
    }

    // Two views of the same type names: the user's types are looked up in the project first, the
    // database's in the database alone.
    const Widths userWidths(database, project, target, true);
    const Widths dbWidths(database, project, target, false);
    QList<Difference> differences;
    // 64-bit VBA does not accept a Declare without PtrSafe, whatever its types.
    if (target == Target::Vba64 && !user.ptrSafe)
        differences.append({Severity::Error, QStringLiteral("chýba PtrSafe")});
    if (user.isFunction != db->isFunction)
        differences.append({Severity::Warning, user.isFunction
                                                   ? QStringLiteral("Function, databáza má Sub")
                                                   : QStringLiteral("Sub, databáza má Function")});
    // With unequal counts the positions no longer correspond, and comparing them in pairs would
    // report the same mistake again for each shifted parameter.
    if (user.parameters.size() != db->parameters.size()) {
        differences.append({Severity::Error, QStringLiteral("počet parametrov %1, databáza má %2")
                                                 .arg(user.parameters.size())
                                                 .arg(db->parameters.size())});
    } else {
        for (qsizetype i = 0; i < user.parameters.size(); ++i)
            if (const auto d = compareParameter(int(i + 1), user.parameters[i], db->parameters[i], userWidths,
                                                dbWidths, target))
                differences.append(*d);
    }
    // A Sub has no result to compare, and array results are left out as array parameters are.
    if (user.isFunction && db->isFunction && !user.returnArray && !db->returnArray) {
        if (const auto d = compareWidths(QStringLiteral("výsledok"), user.returnType, db->returnType,
                                         userWidths.value(user.returnType), dbWidths.value(db->returnType)))
            differences.append(*d);
    }
    if (wide)
        differences.append(wideStringDifferences(user));
    if (differences.isEmpty())
        return std::nullopt;
    // The finding also carries the database's own form of the declare, written for the target that
    // the statement was checked against.
    Finding finding = findingOf(statement, index, Finding::Kind::Declare, user.name, differences, target);
    finding.databaseItem = item;
    finding.expected =
        DeclareForm(database.store().Names[Declares][item], database.store().definition(Declares, item),
                    target, database.hasLongPtr());
    return finding;
}

std::optional<Finding> checkType(const QList<ModuleStatement>& statements, int index,
                                 const DatabaseIndex& database, const ProjectDeclarations& project,
                                 Target target)
{
    const ModuleStatement& statement = statements[index];
    // ProjectDeclarations::add() skips the same statements, so an unclosed Type is neither checked
    // nor used to measure others.
    if (!statement.closed)
        return std::nullopt;
    const ItemStore& store = database.store();
    const int item = FindItemIndex(statement.name, store.Names[Types]);
    // A type that the database lacks is passed over silently, unlike an unknown export, which gets
    // an Unknown finding.
    if (item < 0)
        return std::nullopt;
    const Widths userWidths(database, project, target, true);
    const QString dbDefinition = store.definition(Types, item);
    const BasicLayout::Layout dbLayout =
        BasicLayout::LayoutDefinition(dbDefinition, database.resolver(), target);
    // The members are joined into the definition form that the store uses, so both sides go
    // through the same layout code. Nested types of the user's side are looked up in the project
    // first.
    const BasicLayout::Layout userLayout = BasicLayout::LayoutDefinition(
        ItemRecord::joinType({}, statement.members), userWidths.resolver(), target);
    QList<Difference> differences;
    if (!userLayout.ok || !dbLayout.ok) {
        // Without both layouts there is nothing to compare. If both fail, the message gives the
        // user's error.
        differences.append({Severity::Unknown, QStringLiteral("Type sa nedá rozložiť: %1")
                                                   .arg(userLayout.ok ? dbLayout.error : userLayout.error)});
        return findingOf(statement, index, Finding::Kind::Type, statement.name, differences, target);
    }
    if (userLayout.size != dbLayout.size)
        differences.append(
            {Severity::Error,
             QStringLiteral("veľkosť %1, databáza má %2").arg(bytes(userLayout.size), bytes(dbLayout.size))});
    // Members are paired by name and not by position, so a changed order shows up as offsets. With
    // a 64-bit target, h As Long, n As Long against h As LongPtr, n As Long reports h as 4 bytes
    // instead of 8 and n at offset 4 instead of 8, besides the total size. A member found on one
    // side only gets no message of its own.
    for (const BasicLayout::Member& member : userLayout.members) {
        for (const BasicLayout::Member& dbMember : dbLayout.members) {
            if (!sameWord(member.name, dbMember.name))
                continue;
            if (member.offset != dbMember.offset)
                differences.append({Severity::Error, QStringLiteral("člen %1: posun %2, databáza má %3")
                                                         .arg(member.name)
                                                         .arg(member.offset)
                                                         .arg(dbMember.offset)});
            if (member.size != dbMember.size)
                differences.append(
                    {Severity::Error, QStringLiteral("člen %1: %2, databáza má %3")
                                          .arg(member.name, bytes(member.size), bytes(dbMember.size))});
            break;
        }
    }
    if (differences.isEmpty())
        return std::nullopt;
    Finding finding = findingOf(statement, index, Finding::Kind::Type, statement.name, differences, target);
    finding.databaseItem = item;
    finding.expected = TypeForm(store.Names[Types][item], dbDefinition, target, database.hasLongPtr());
    return finding;
}

} // namespace

QString SeverityName(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return QStringLiteral("error");
    case Severity::Warning:
        return QStringLiteral("warning");
    // Leaves the switch for the return below, which also covers a value outside the enumeration.
    case Severity::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

// Reads each declare of the store once. The position in declares_ is the item's position in the
// store, and the lists in byExport_ hold such positions in store order. LongPtr in any one
// definition is enough to mark the database as having 64-bit declarations.
DatabaseIndex::DatabaseIndex(const ItemStore& store) : store_(store)
{
    const int count = store.count(Declares);
    declares_.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString definition = store.definition(Declares, i);
        if (!hasLongPtr_ && definition.contains(QStringLiteral("LongPtr"), Qt::CaseInsensitive))
            hasLongPtr_ = true;
        // A definition that cannot be read is appended as an empty entry. Skipping it would shift
        // the positions of all later items; it is merely left out of byExport_.
        declares_.append(ReadDeclareStatement(DeclareText(store.Names[Declares][i], definition)));
        if (declares_.last())
            byExport_[exportKey(declares_.last()->lib, declares_.last()->exportName())].append(i);
    }
}

// Gives the item's position, or -1. The exact spelling wins among exports that differ only in
// case; without one, the first in the store is taken. The entries can be dereferenced because
// byExport_ lists only declares that were read, and a list comes into being with its first
// position, so it is not empty.
int DatabaseIndex::findDeclare(const QString& lib, const QString& exportName) const
{
    const auto it = byExport_.constFind(exportKey(lib, exportName));
    if (it == byExport_.constEnd())
        return -1;
    for (int index : *it)
        if (declares_[index]->exportName() == exportName)
            return index;
    return it->first();
}

// Can be called for one module after another. Names are kept in lower case, and the first
// declaration of a name in a branch stays; later ones are ignored. Enums are kept without their
// branch, as their width is 4 bytes in each.
void ProjectDeclarations::add(const QList<ModuleStatement>& statements)
{
    for (const ModuleStatement& s : statements) {
        const size_t branch = size_t(s.branch);
        switch (s.kind) {
        case ModuleStatement::Kind::Type:
            if (s.closed && !types_[branch].contains(s.name.toLower()))
                types_[branch].insert(s.name.toLower(), ItemRecord::joinType({}, s.members));
            break;
        case ModuleStatement::Kind::Enum:
            enums_.insert(s.name.toLower());
            break;
        case ModuleStatement::Kind::Const: {
            // Const A = 1, B As Long = 2
            QStringView rest = s.code;
            // Anything in front of the keyword, such as Private, is dropped by starting 5
            // characters after its beginning. "Private Const A = 1, B& = 2" stores a with 1 and b
            // with 2.
            const qsizetype at = rest.indexOf(QStringLiteral("Const"), 0, Qt::CaseInsensitive);
            if (at < 0)
                break;
            for (QStringView part : SplitTopLevel(rest.mid(at + 5))) {
                // The first equals sign ends the name, so the value may contain further ones.
                const qsizetype equals = part.indexOf(u'=');
                if (equals < 0)
                    continue;
                QStringView name = part.left(equals).trimmed();
                // Cuts "B As Long" down to "B".
                const qsizetype blank = name.indexOf(u' ');
                if (blank >= 0)
                    name = name.left(blank);
                while (!name.isEmpty() && !(name.back().isLetterOrNumber() || name.back() == u'_'))
                    name.chop(1); // a type character
                const QString key = name.toString().toLower();
                if (!key.isEmpty() && !constants_[branch].contains(key))
                    constants_[branch].insert(key, part.mid(equals + 1).trimmed().toString());
            }
            break;
        }
        default:
            break;
        }
    }
}

// Tries the branch that suits the target, then declarations outside the conditional branches, and
// the opposite branch last. A name declared in a single branch is therefore found for either
// target, while one declared in both gives the form that fits.
std::optional<QString> ProjectDeclarations::find(const std::array<Table, 3>& tables, const QString& name,
                                                 Target target)
{
    const QString key = name.toLower();
    const HostBranch order64[] = {HostBranch::Vba7, HostBranch::Any, HostBranch::BeforeVba7};
    const HostBranch order32[] = {HostBranch::BeforeVba7, HostBranch::Any, HostBranch::Vba7};
    for (HostBranch branch : target == Target::Vba64 ? order64 : order32) {
        const Table& table = tables[size_t(branch)];
        const auto it = table.constFind(key);
        if (it != table.constEnd())
            return *it;
    }
    return std::nullopt;
}

std::optional<QString> ProjectDeclarations::type(const QString& name, Target target) const
{
    return find(types_, name, target);
}

std::optional<QString> ProjectDeclarations::constant(const QString& name, Target target) const
{
    return find(constants_, name, target);
}

// The statement's branch decides before the options do. Code for VBA7 is checked as 64-bit only if
// the database has LongPtr to compare with, and code for earlier hosts always as 32-bit. The
// ptrSafe option counts only for statements outside such branches.
Target TargetFor(const ModuleStatement& statement, const DatabaseIndex& database, const Options& options)
{
    switch (statement.branch) {
    case HostBranch::Vba7:
        return database.hasLongPtr() ? Target::Vba64 : Target::Basic32;
    case HostBranch::BeforeVba7:
        return Target::Basic32;
    case HostBranch::Any:
        break;
    }
    return options.ptrSafe ? Target::Vba64 : Target::Basic32;
}

std::optional<Finding> CheckStatement(const QList<ModuleStatement>& statements, int index,
                                      const DatabaseIndex& database, const ProjectDeclarations& project,
                                      Target target)
{
    switch (statements[index].kind) {
    case ModuleStatement::Kind::Declare:
        return checkDeclare(statements, index, database, project, target);
    case ModuleStatement::Kind::Type:
        return checkType(statements, index, database, project, target);
    // Constants and enums give no findings themselves; they take part through ProjectDeclarations,
    // when other statements are measured.
    default:
        return std::nullopt;
    }
}

// Findings come in the order of the statements, at most one for each. The project should already
// hold the declarations of every module whose types these statements use, since nothing is added
// here.
QList<Finding> CheckModule(const QList<ModuleStatement>& statements, const DatabaseIndex& database,
                           const ProjectDeclarations& project, const Options& options)
{
    QList<Finding> findings;
    for (int i = 0; i < statements.size(); ++i)
        if (const auto finding =
                CheckStatement(statements, i, database, project, TargetFor(statements[i], database, options)))
            findings.append(*finding);
    return findings;
}

// The word boundaries leave longer names that merely contain LongPtr alone. The match is
// case-sensitive, and the replacement works on a copy, so the argument is unchanged.
QString With32BitWidths(const QString& text)
{
    static const QRegularExpression longPtr(QStringLiteral("\\bLongPtr\\b"));
    return QString(text).replace(longPtr, QStringLiteral("Long"));
}

// The database's declare as the target would write it. For Basic32, "hWnd As LongPtr" becomes
// "hWnd As Long"; for Vba64 it stays. A database without LongPtr has nothing to replace.
QString DeclareForm(const QString& name, const QString& definition, Target target, bool databaseHasLongPtr)
{
    const QString text = DeclareText(name, definition, target == Target::Vba64);
    return target == Target::Basic32 && databaseHasLongPtr ? With32BitWidths(text) : text;
}

// TypeText is not told the target, so the replacement of LongPtr is the only thing that makes the
// two forms differ.
QString TypeForm(const QString& name, const QString& definition, Target target, bool databaseHasLongPtr)
{
    const QString text = TypeText(name, definition);
    return target == Target::Basic32 && databaseHasLongPtr ? With32BitWidths(text) : text;
}

QString NoLongPtrMessage()
{
    return QStringLiteral("Databáza nepozná LongPtr: kontrola pre 64-bitové VBA potrebuje databázu "
                          "s deklaráciami pre 64 bitov, napríklad \"Win64 API\".");
}

} // namespace DeclarationCheck
