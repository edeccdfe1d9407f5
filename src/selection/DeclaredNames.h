#pragma once
// The names a Basic module already declares, so that an insertion never declares one
// again ("Ambiguous name detected"), and the scope word a module accepts.
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

struct ModuleDeclaration {
    QString name;
    // Seen by the other modules of the project: `Public` or `Global`, or a `Declare`,
    // `Type` or `Enum` without a scope word. A `Const` without one is private.
    bool isPublic = false;
};

// The names that the `Declare`, `Type`, `Enum` (and its members) and `Const` statements of
// the lines declare (each name of `Const A = 1, B = 2`), continued lines joined.
QList<ModuleDeclaration> ScanDeclarations(const QStringList& lines);

// Names compared as Basic compares them, letter case ignored.
class DeclaredNames {
public:
    // Every name that the target module's declarations section declares.
    void addModule(const QStringList& declarationLines);
    // The public names of another standard module's declarations section.
    void addPublicOf(const QStringList& declarationLines);
    void add(const QString& name);
    bool contains(const QString& name) const;
    bool isEmpty() const { return names_.isEmpty(); }

private:
    QSet<QString> names_; // lower-cased
};

// Object modules (forms, classes, user controls, property pages, user documents,
// designers) accept only Private declarations: by the module file's ending.
bool IsObjectModuleFile(const QString& fileName);
// The scope word the generation uses in such a module: "Private" there, else `scope`.
inline QString ScopeForModule(const QString& scope, bool objectModule)
{
    return objectModule ? QStringLiteral("Private") : scope;
}

// The second line of the insertion question and the export's note: the names left out.
QString SkippedNamesText(const QStringList& names);
