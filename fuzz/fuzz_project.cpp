// The project and module reader: whatever a module file holds, its text comes back byte for
// byte, its counts stay within its code lines, and an insertion anywhere keeps every byte
// outside what it inserted; whatever a project file holds, it is read without harm, and
// each component it names is found by its name.
//
// Input: project bytes, a zero byte, one byte choosing the line, the text to insert, a
// zero byte, the module's bytes.
#include "FuzzInput.h"
#include "platform/CodePage.h"
#include "project/BasicProject.h"
#include "project/CodeModuleFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// `after` is `before` with one run of units put in somewhere.
bool onlyInserted(const QString& before, const QString& after)
{
    if (after.size() < before.size())
        return false;
    qsizetype prefix = 0;
    while (prefix < before.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return prefix + suffix == before.size();
}

void checkModule(const QString& text, int line, const QString& insertion)
{
    CodeModuleFile module(text);
    FUZZ_CHECK(module.text() == text, text);
    const int count = module.CountOfLines();
    const int declarations = module.CountOfDeclarationLines();
    FUZZ_CHECK(declarations >= 0 && declarations <= count, text);
    FUZZ_CHECK(module.codeLines().size() == count, text);
    const bool inserted = module.InsertLines(line, insertion);
    FUZZ_CHECK(inserted == (line >= 1), text);
    if (!inserted)
        return;
    const QString after = module.text();
    FUZZ_CHECK(onlyInserted(text, after), text + QStringLiteral("\n----\n") + after);
    FUZZ_CHECK(module.CountOfLines() >= count, after);
    // What was written reads back as the same module.
    FUZZ_CHECK(CodeModuleFile(after).text() == after, after);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool codePage = CodePage::setOverride(QStringLiteral("windows-1252"));
    (void)codePage;
    // In memory where there is a file system there: each input writes two files.
    static QTemporaryDir dir(QFileInfo::exists(QStringLiteral("/dev/shm"))
                                 ? QStringLiteral("/dev/shm/fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/fuzz-XXXXXX"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype projectEnd = bytes.indexOf('\0');
    const QByteArray project = projectEnd < 0 ? bytes : bytes.left(projectEnd);
    QByteArray rest = projectEnd < 0 ? QByteArray() : bytes.mid(projectEnd + 1);
    const int line = rest.isEmpty() ? 1 : int(uint8_t(rest[0]) % 24) - 1;
    rest = rest.mid(1);
    const qsizetype insertionEnd = rest.indexOf('\0');
    const QByteArray insertion = insertionEnd < 0 ? rest : rest.left(insertionEnd);
    const QByteArray module = insertionEnd < 0 ? QByteArray() : rest.mid(insertionEnd + 1);

    checkModule(CodePage::toUnicode(module), line, CodePage::toUnicode(insertion));

    // The project names its files relative to itself: m.bas is the module above.
    const QString projectPath = dir.filePath(QStringLiteral("p.vbp"));
    if (!writeFile(projectPath, project) || !writeFile(dir.filePath(QStringLiteral("m.bas")), module))
        return 0;
    std::optional<BasicProject> read = BasicProject::read(projectPath);
    FUZZ_CHECK(read.has_value(), QString::fromLatin1(project));
    const QList<ProjectComponent>& components = read->components();
    for (qsizetype i = 0; i < components.size(); ++i) {
        const qsizetype found = read->findComponent(components[i].name);
        FUZZ_CHECK(found >= 0 && found <= i, components[i].name);
        if (components[i].module)
            FUZZ_CHECK(components[i].module->CountOfDeclarationLines() <=
                           components[i].module->CountOfLines(),
                       components[i].file);
    }
    return 0;
}
