/*
 * Reads a Basic project file into a list of components with their code modules, and writes it back
 * without the lines of removed components. Reading keeps the file as lines and turns those with a
 * known key into components; a project can also be built from loose module files, with no project
 * file behind it. components_ and componentLines_ run in parallel, the second holding a
 * component's line index or -1, so both must change together. Removal only marks a line, and
 * writeProject() saves the result.
 */
#include "project/BasicProject.h"

#include "store/FileText.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct KindWord {
    QStringView word;
    ComponentKind kind;
    bool namedInLine; // `Name; file` rather than a file whose VB_Name names it
};

// Read in both directions: read() looks up the key of a line, ComponentKindName() the word of a
// kind.
const KindWord KindWords[] = {
    {u"Module", ComponentKind::Module, true},
    {u"Class", ComponentKind::Class, true},
    {u"Form", ComponentKind::Form, false},
    {u"UserControl", ComponentKind::UserControl, false},
    {u"PropertyPage", ComponentKind::PropertyPage, false},
    {u"UserDocument", ComponentKind::UserDocument, false},
    {u"Designer", ComponentKind::Designer, false},
    {u"RelatedDoc", ComponentKind::RelatedDoc, false},
};

// Project files come from Windows: folders are separated by backslashes.
QString resolve(const QDir& base, const QString& written)
{
    // Quotes come off before the path is joined to the project's folder. With the base /work/App,
    // "..\Shared\Util.bas" becomes /work/Shared/Util.bas; an absolute path keeps its own root.
    QString path = written.trimmed();
    if (path.size() >= 2 && path.startsWith(u'"') && path.endsWith(u'"'))
        path = path.mid(1, path.size() - 2);
    path.replace(u'\\', u'/');
    return QDir::cleanPath(base.absoluteFilePath(path));
}

QString unquoted(const QString& value)
{
    const QString v = value.trimmed();
    // The length test keeps a lone quote, which both starts and ends the text, from counting as a
    // pair.
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
        return v.mid(1, v.size() - 2);
    return v;
}

// The component's module and, for kinds named by their file, its name.
void loadComponent(ProjectComponent& component)
{
    BasicProject::loadModule(component);
    // A name given by the project line or the caller wins over the one in the module.
    if (!component.name.isEmpty())
        return;
    if (component.module)
        component.name = component.module->vbName();
    // Reached when the file could not be read or carries no name. Only the last suffix is cut:
    // Main.v2.frm gives Main.v2.
    if (component.name.isEmpty())
        component.name = QFileInfo(component.file).completeBaseName();
}

// Case is ignored, and an unknown suffix makes the file a related document.
ComponentKind kindForExtension(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"bas")
        return ComponentKind::Module;
    if (suffix == u"cls")
        return ComponentKind::Class;
    if (suffix == u"frm")
        return ComponentKind::Form;
    if (suffix == u"ctl")
        return ComponentKind::UserControl;
    if (suffix == u"pag")
        return ComponentKind::PropertyPage;
    if (suffix == u"dob")
        return ComponentKind::UserDocument;
    if (suffix == u"dsr")
        return ComponentKind::Designer;
    return ComponentKind::RelatedDoc;
}

} // namespace

QString ComponentKindName(ComponentKind kind)
{
    for (const KindWord& k : KindWords)
        if (k.kind == kind)
            return k.word.toString();
    return {};
}

// Can be called again to reload: the module held so far is dropped and both flags start afresh.
void BasicProject::loadModule(ProjectComponent& component)
{
    component.module.reset();
    component.readFailed = false;
    component.changed = false;
    if (!component.hasCode())
        return;
    component.module = CodeModuleFile::read(component.file);
    // Tells a file that could not be read from a component without code, as both leave the module
    // empty.
    component.readFailed = !component.module;
}

// The failure pointer may be null. An unreadable component does not fail the project; it is marked
// in its own readFailed.
std::optional<BasicProject> BasicProject::read(const QString& path, Failure* failure)
{
    auto fail = [&](Failure why) -> std::optional<BasicProject> {
        if (failure)
            *failure = why;
        return std::nullopt;
    };
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return fail(Failure::Missing);
    const std::optional<QString> text = ReadFileText(path);
    if (!text)
        return fail(Failure::Unreadable);
    if (failure)
        *failure = Failure::None;

    BasicProject project;
    project.path_ = info.absoluteFilePath();
    const QDir base = info.absoluteDir();
    qsizetype start = 0;
    // The line feed stays with its line, so joining the lines gives the text back unchanged:
    // "a\nb" is kept as "a\n" and "b".
    while (start < text->size()) {
        const qsizetype feed = text->indexOf(u'\n', start);
        const qsizetype end = feed < 0 ? text->size() : feed + 1;
        project.lines_.append({text->mid(start, end - start)});
        start = end;
    }
    for (qsizetype i = 0; i < project.lines_.size(); ++i) {
        const QString line = project.lines_[i].text.trimmed();
        const qsizetype equals = line.indexOf(u'=');
        // Skips lines without an equals sign, such as section headings, and lines with nothing
        // before it.
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1);
        // The first name that is not empty counts; later ones are ignored.
        if (key.compare(u"Name", Qt::CaseInsensitive) == 0 && project.name_.isEmpty()) {
            project.name_ = unquoted(value);
            continue;
        }
        for (const KindWord& k : KindWords) {
            if (key.compare(k.word, Qt::CaseInsensitive) != 0)
                continue;
            ProjectComponent component;
            component.kind = k.kind;
            // "Module=Util; Util.bas" gives the name Util and the file Util.bas. Without a
            // semicolon the whole value is the file, and loadComponent() finds the name.
            const qsizetype semicolon = value.indexOf(u';');
            if (k.namedInLine && semicolon >= 0) {
                component.name = value.left(semicolon).trimmed();
                component.file = resolve(base, value.mid(semicolon + 1));
            } else {
                component.file = resolve(base, value);
            }
            // Set before loadComponent(), which would otherwise cut the suffix from the document's
            // name.
            if (k.kind == ComponentKind::RelatedDoc)
                component.name = QFileInfo(component.file).fileName();
            loadComponent(component);
            project.components_.append(component);
            project.componentLines_.append(i);
            break;
        }
    }
    if (project.name_.isEmpty())
        project.name_ = info.completeBaseName();
    return project;
}

// path_ stays empty, so writeProject() has nothing to write and reports success.
BasicProject BasicProject::fromModules(const QStringList& paths)
{
    BasicProject project;
    project.name_ = QStringLiteral("Project1");
    for (const QString& path : paths) {
        ProjectComponent component;
        component.kind = kindForExtension(path);
        component.file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        if (component.kind == ComponentKind::RelatedDoc)
            component.name = QFileInfo(component.file).fileName();
        loadComponent(component);
        project.components_.append(component);
        // No project line belongs to this component; removeComponent() then leaves the lines
        // alone.
        project.componentLines_.append(-1);
    }
    return project;
}

// Gives the first match when names repeat, and -1 when there is none.
qsizetype BasicProject::findComponent(const QString& name) const
{
    for (qsizetype i = 0; i < components_.size(); ++i)
        if (components_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void BasicProject::removeComponent(qsizetype index)
{
    if (index < 0 || index >= components_.size())
        return;
    const qsizetype line = componentLines_[index];
    if (line >= 0) {
        // The line is marked and not erased, so the indices that componentLines_ holds for the
        // other components stay right.
        lines_[line].removed = true;
        projectChanged_ = true;
    }
    components_.removeAt(index);
    componentLines_.removeAt(index);
}

bool BasicProject::writeProject()
{
    // Nothing to save counts as success.
    if (!projectChanged_ || path_.isEmpty())
        return true;
    QString text;
    for (const Line& line : lines_)
        if (!line.removed)
            text += line.text;
    if (!WriteFileText(path_, text))
        return false;
    // Cleared only after a successful write, so a failed one can be tried again.
    projectChanged_ = false;
    return true;
}

// The numbers have gaps and follow no order of the kinds, so they are spelled out one by one.
int ComponentTypeNumber(ComponentKind kind)
{
    switch (kind) {
    case ComponentKind::Module:
        return 1;
    case ComponentKind::Class:
        return 2;
    case ComponentKind::Form:
        return 5;
    case ComponentKind::PropertyPage:
        return 7;
    case ComponentKind::UserControl:
        return 8;
    case ComponentKind::UserDocument:
        return 9;
    case ComponentKind::RelatedDoc:
        return 10;
    case ComponentKind::Designer:
        return 11;
    }
    return 1;
}

QString NoCodeModuleText(const QString& componentName)
{
    // The Slovak text says that the named component has no code module.
    return QStringLiteral("%1 nemá modul kódu.").arg(componentName);
}
