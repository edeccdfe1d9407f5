/*
 * Holds the process's one active module and two replaceable listeners in function-local statics,
 * made on first use; setting the module notifies the first listener, and a report of possible loss
 * calls the second without touching the module.
 */
#include "addin/ActiveCodeModule.h"

namespace {

std::shared_ptr<CodeModule>& activeModule()
{
    static std::shared_ptr<CodeModule> module;
    return module;
}

std::function<void(bool)>& activeModuleListener()
{
    static std::function<void(bool)> listener;
    return listener;
}

std::function<void()>& mayBeGoneListener()
{
    static std::function<void()> listener;
    return listener;
}

} // namespace

std::shared_ptr<CodeModule> GetActiveCodeModule()
{
    return activeModule();
}

void SetActiveCodeModule(std::shared_ptr<CodeModule> module)
{
    // Stored before the listener runs, so a listener that asks for the active module gets the new
    // one.
    activeModule() = std::move(module);
    if (activeModuleListener())
        activeModuleListener()(activeModule() != nullptr);
}

void SetActiveCodeModuleListener(std::function<void(bool active)> listener)
{
    activeModuleListener() = std::move(listener);
}

void ActiveCodeModuleMayBeGone()
{
    if (mayBeGoneListener())
        mayBeGoneListener()();
}

void SetActiveCodeModuleMayBeGoneListener(std::function<void()> listener)
{
    mayBeGoneListener() = std::move(listener);
}
