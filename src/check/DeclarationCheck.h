#pragma once
// Holds a module's own Declare and Type statements against a database: each Declare
// against the database's Declare of the same DLL and export, each Type whose name the
// database has against its layout.
#include "check/ModuleStatements.h"
#include "language/BasicLayout.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

struct ItemStore;

namespace DeclarationCheck {

enum class Severity { Error, Warning, Unknown };
QString SeverityName(Severity severity); // "error", "warning", "unknown"

struct Finding {
    enum class Kind { Declare, Type };
    Kind kind = Kind::Declare;
    int statement = 0; // index into the module's statements
    int line = 0;      // the statement's first code line, 0-based
    int lineCount = 1;
    QString name; // the user's name
    Severity severity = Severity::Unknown;
    QStringList differences; // what differs, one text each (Slovak, as the window shows them)
    QString expected;        // the database's declaration in the checked form; "" when unknown
    BasicLayout::Target target = BasicLayout::Target::Basic32; // the form it was held against
    int databaseItem = -1; // index in the database's Declares or Types; -1 when unknown
};

// The database as the check looks things up in it, built once.
class DatabaseIndex {
public:
    explicit DatabaseIndex(const ItemStore& store);

    const ItemStore& store() const { return store_; }
    // Whether any Declare uses LongPtr, that is, whether it knows 64-bit VBA's forms.
    bool hasLongPtr() const { return hasLongPtr_; }
    // The Declare of that library (LibraryKey) and export, letter case ignored (the exact
    // spelling wins); -1 when there is none.
    int findDeclare(const QString& lib, const QString& exportName) const;
    // The database's Declare read into its parts (nullopt when its text does not read).
    const std::optional<DeclareStatement>& declare(int index) const { return declares_[index]; }
    BasicLayout::Resolver resolver() const { return BasicLayout::StoreResolver(store_); }

private:
    const ItemStore& store_;
    bool hasLongPtr_ = false;
    QList<std::optional<DeclareStatement>> declares_;
    QHash<QString, QList<int>> byExport_; // LibraryKey + '\0' + lower-cased export
};

// What the project's own modules declare: their Types, Enums and Constants, which a
// user's Type and parameters may name. The first declaration of a name in each #If VBA7
// branch wins; a statement checked for 64 bits looks in the VBA7 branches first, one
// checked for 32 bits in the older hosts' branches first.
class ProjectDeclarations {
public:
    void add(const QList<ModuleStatement>& statements);
    std::optional<QString> type(const QString& name, BasicLayout::Target target) const; // Types definition
    std::optional<QString> constant(const QString& name, BasicLayout::Target target) const; // its value
    bool isEnum(const QString& name) const { return enums_.contains(name.toLower()); }

private:
    using Table = QHash<QString, QString>; // lower-cased name -> definition or value
    static std::optional<QString> find(const std::array<Table, 3>& tables, const QString& name,
                                       BasicLayout::Target target);
    std::array<Table, 3> types_, constants_; // by HostBranch
    QSet<QString> enums_;
};

struct Options {
    bool ptrSafe = false; // hold top-level statements against 64-bit VBA's form
};

// The form a statement is held against: its #If VBA7 branch decides, else the option.
BasicLayout::Target TargetFor(const ModuleStatement& statement, const DatabaseIndex& database,
                              const Options& options);

// The finding of one Declare or Type statement against that form; nothing when it
// matches or is no Declare or Type.
std::optional<Finding> CheckStatement(const QList<ModuleStatement>& statements, int index,
                                      const DatabaseIndex& database, const ProjectDeclarations& project,
                                      BasicLayout::Target target);

// Every finding of the module, in line order.
QList<Finding> CheckModule(const QList<ModuleStatement>& statements, const DatabaseIndex& database,
                           const ProjectDeclarations& project, const Options& options);

// The database's Declare or Type text in the form for the target: "Declare PtrSafe" for
// 64-bit VBA; for 32-bit, LongPtr read as Long.
QString DeclareForm(const QString& name, const QString& definition, BasicLayout::Target target,
                    bool databaseHasLongPtr);
QString TypeForm(const QString& name, const QString& definition, BasicLayout::Target target,
                 bool databaseHasLongPtr);
// LongPtr written as Long, whole words only.
QString With32BitWidths(const QString& text);

// The message when 64-bit VBA is asked for and the database has no LongPtr.
QString NoLongPtrMessage();

} // namespace DeclarationCheck
