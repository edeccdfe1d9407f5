#pragma once
// The code module that the insert command writes into: the code module of the component
// last selected in any attached development environment, one for the whole process.
#include "addin/Extensibility.h"

#include <functional>
#include <memory>

// The active module, or nullptr when there is none.
std::shared_ptr<CodeModule> GetActiveCodeModule();
// Stores the module (nullptr for none) and tells the listener.
void SetActiveCodeModule(std::shared_ptr<CodeModule> module);
// Called after each SetActiveCodeModule with whether a module is now active; the main
// window switches its "insert" button by it. An empty function removes the listener.
void SetActiveCodeModuleListener(std::function<void(bool active)> listener);

// Something that may have taken the active module away happened (an environment reported
// a removal, or a connection closed); the main window's check then runs again.
void ActiveCodeModuleMayBeGone();
void SetActiveCodeModuleMayBeGoneListener(std::function<void()> listener);
