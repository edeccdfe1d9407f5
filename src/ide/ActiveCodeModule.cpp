/*
 * Keeps one process-wide module and one listener in function-local statics, built on first use; a
 * new module is stored before the listener is called, so the listener already sees it through
 * GetActiveCodeModule.
 */
#include "ide/ActiveCodeModule.h"

namespace {

std::shared_ptr<ActiveCodeModule>& activeModule()
{
    static std::shared_ptr<ActiveCodeModule> module;
    return module;
}

std::function<void(bool)>& activeModuleListener()
{
    static std::function<void(bool)> listener;
    return listener;
}

} // namespace

std::shared_ptr<ActiveCodeModule> GetActiveCodeModule()
{
    return activeModule();
}

void SetActiveCodeModule(std::shared_ptr<ActiveCodeModule> module)
{
    activeModule() = std::move(module);
    if (activeModuleListener())
        activeModuleListener()(activeModule() != nullptr);
}

void SetActiveCodeModuleListener(std::function<void(bool active)> listener)
{
    // The new listener is not called here; it first hears of the next SetActiveCodeModule.
    activeModuleListener() = std::move(listener);
}
