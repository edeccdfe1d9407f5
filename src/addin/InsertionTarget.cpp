/*
 * Collects the names a new declaration could clash with: those of the module itself, then the
 * public ones of the project's other standard modules. Only a module without a readable parent or
 * name gives nullopt; a later failure leaves a target with less in it.
 */
#include "addin/InsertionTarget.h"

namespace {

// The module's declarations section, line by line; empty when it cannot be read.
QStringList declarationLines(CodeModule& module)
{
    const IdeResult<int> count = module.CountOfDeclarationLines();
    if (!count || *count <= 0)
        return {};
    const IdeResult<QString> text = module.Lines(1, *count);
    return text ? text->split(QStringLiteral("\r\n")) : QStringList();
}

} // namespace

std::optional<InsertionTarget> ReadInsertionTarget(CodeModule& module)
{
    const IdeResult<std::shared_ptr<VBComponent>> parent = module.Parent();
    if (!parent || !*parent)
        return std::nullopt;
    VBComponent& component = **parent;
    const IdeResult<QString> name = component.Name();
    if (!name)
        return std::nullopt;

    InsertionTarget target;
    target.componentName = *name;
    target.declared.addModule(declarationLines(module));
    const IdeResult<int> type = component.Type();
    target.objectModule = !type || *type != ComponentType::StdModule;

    const IdeResult<std::shared_ptr<VBComponents>> collection = component.Collection();
    if (!collection || !*collection)
        return target;
    const IdeResult<int> count = collection.value()->Count();
    // Indexes start at 1, and a failed count skips the loop.
    for (int i = 1; count && i <= *count; ++i) {
        const IdeResult<std::shared_ptr<VBComponent>> other = collection.value()->Item(i);
        // The module's own component was read in full above. Pointer equality finds it, because
        // one environment object is one C++ object while held, and parent still holds it.
        if (!other || !*other || other->get() == &component)
            continue;
        const IdeResult<int> otherType = other.value()->Type();
        if (!otherType || *otherType != ComponentType::StdModule)
            continue;
        const IdeResult<std::shared_ptr<CodeModule>> otherModule = other.value()->CodeModule();
        if (otherModule && *otherModule)
            target.declared.addPublicOf(declarationLines(**otherModule));
    }
    return target;
}
