#pragma once
// What an insertion into a code module of the environment must know before it asks:
// the component's name, the names already declared (in the module, and publicly in the
// project's other standard modules) and whether the module takes only Private.
#include "addin/Extensibility.h"
#include "selection/DeclaredNames.h"

#include <optional>

struct InsertionTarget {
    QString componentName;
    DeclaredNames declared;
    bool objectModule = true;
};

// Read over the extensibility interface; nullopt when the module is gone. A part the
// environment cannot tell (an older one without Lines or Type) counts as nothing
// declared there, and an unknown kind as an object module: Private compiles anywhere.
std::optional<InsertionTarget> ReadInsertionTarget(CodeModule& module);
