/*
 * Passes each request on to the wrapped code module and turns a failed IdeResult into an empty
 * name, nullopt or false, so the caller needs no knowledge of IDE errors.
 */
#include "ide/IdeModuleTarget.h"

QString IdeModuleTarget::componentName() const
{
    const IdeResult<std::shared_ptr<VBComponent>> parent = module_->Parent();
    if (!parent || !*parent)
        return {};
    const IdeResult<QString> name = parent.value()->Name();
    return name ? *name : QString();
}

std::optional<int> IdeModuleTarget::countOfDeclarationLines() const
{
    const IdeResult<int> count = module_->CountOfDeclarationLines();
    return count ? std::optional<int>(*count) : std::nullopt;
}

bool IdeModuleTarget::insertLines(int line, const QString& text)
{
    return module_->InsertLines(line, text).ok();
}
