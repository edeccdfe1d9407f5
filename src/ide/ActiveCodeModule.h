#pragma once
// The code module of the development environment that the insert command writes into.
// This platform has no development environment, so no module is ever active unless a
// source of modules is plugged in with SetActiveCodeModule.
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class ActiveCodeModule {
public:
    virtual ~ActiveCodeModule() = default;
    // The name of the component that holds the module.
    virtual QString componentName() const = 0;
    // The number of lines of the module's declarations section; nullopt when the module
    // is gone.
    virtual std::optional<int> countOfDeclarationLines() const = 0;
    // Inserts the text in front of the 1-based line; false when the module is gone.
    virtual bool insertLines(int line, const QString& text) = 0;
};

// The active module, or nullptr when there is none.
std::shared_ptr<ActiveCodeModule> GetActiveCodeModule();
// Stores the module (nullptr for none) and tells the listener.
void SetActiveCodeModule(std::shared_ptr<ActiveCodeModule> module);
// Called after each SetActiveCodeModule with whether a module is now active; the main
// window switches its "insert" button by it. An empty function removes the listener.
void SetActiveCodeModuleListener(std::function<void(bool active)> listener);
