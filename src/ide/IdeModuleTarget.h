/*
 * Adapts a shared CodeModule to the ActiveCodeModule interface and keeps it alive as long as the
 * adapter lives.
 */
#pragma once
// An environment's code module as the insert command's target.
#include "ide/ActiveCodeModule.h"
#include "ide/Extensibility.h"

class IdeModuleTarget : public ActiveCodeModule {
public:
    // The module must not be null: the overrides use it without a test.
    explicit IdeModuleTarget(std::shared_ptr<CodeModule> module) : module_(std::move(module)) {}

    const std::shared_ptr<CodeModule>& module() const { return module_; }

    QString componentName() const override;
    std::optional<int> countOfDeclarationLines() const override;
    bool insertLines(int line, const QString& text) override;

private:
    std::shared_ptr<CodeModule> module_;
};
