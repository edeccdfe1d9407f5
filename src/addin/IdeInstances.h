#pragma once
// Binding environments to watcher elements, and whether any of them still answers.
#include "addin/Extensibility.h"

#include <memory>

class Connect;

// Binds the environment to a watcher element of frmIdeContainer (a new one when element 0
// is taken), which starts watching it.
void AttachIde(const std::shared_ptr<VBE>& vbe, Connect* connection);
// The environment answers Version.
bool IsIdeAlive(const std::shared_ptr<VBE>& vbe);
// Some bound environment other than `exclude` (nullptr: any) answers.
bool AnotherIdeAlive(const std::shared_ptr<VBE>& exclude);
