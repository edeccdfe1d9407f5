// A module file as the environment and quillory-cli insert read it: whatever its text, it
// is written back byte for byte; an insertion after its declarations keeps every code line
// in order around the block; and every name its declarations section is found to declare
// stands in the text and is then known as declared.
#include "FuzzInput.h"
#include "project/CodeModuleFile.h"
#include "selection/DeclaredNames.h"

// Input: the module's text, one UTF-16 unit per byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = Latin1Text(data, size);
    CodeModuleFile module(text);
    FUZZ_CHECK(module.text() == text, text);

    const QStringList code = module.codeLines();
    const int declarations = module.CountOfDeclarationLines();
    FUZZ_CHECK(declarations >= 0 && declarations <= code.size(), text);
    const QStringList section = code.mid(0, declarations);
    DeclaredNames declared;
    declared.addModule(section);
    for (const ModuleDeclaration& found : ScanDeclarations(section)) {
        FUZZ_CHECK(!found.name.isEmpty(), text);
        FUZZ_CHECK(text.contains(found.name), found.name);
        FUZZ_CHECK(declared.contains(found.name), found.name);
    }

    const QString block = QStringLiteral("Private Const Q_1 = 1\r\n");
    int inserted = 0;
    FUZZ_CHECK(module.InsertLines(declarations + 1, block, &inserted), text);
    FUZZ_CHECK(inserted == 2, text);
    QStringList after = module.codeLines();
    const qsizetype at = after.indexOf(QStringLiteral("Private Const Q_1 = 1"), declarations);
    FUZZ_CHECK(at == declarations, module.text());
    after.removeAt(at);
    if (at < after.size() && after.at(at).isEmpty() && after.size() > code.size())
        after.removeAt(at);
    FUZZ_CHECK(after == code, module.text());
    return 0;
}
