#pragma once
// Binding environments to watcher elements, and whether any of them still answers.
#include "addin/Extensibility.h"

#include <memory>

class Connect;

// Binds the environment to a watcher element of frmIdeContainer (the first one free, a new
// one when all are taken), which starts watching it.
void AttachIde(const std::shared_ptr<VBE>& vbe, Connect* connection);
// The environment's connection is gone: its element is free for the next one. (Without
// this, a long-running add-in would keep an element for every environment it ever served.)
void DetachIde(const std::shared_ptr<VBE>& vbe);
// The environment answers Version.
bool IsIdeAlive(const std::shared_ptr<VBE>& vbe);
// Some bound environment other than `exclude` (nullptr: any) answers.
bool AnotherIdeAlive(const std::shared_ptr<VBE>& exclude);
