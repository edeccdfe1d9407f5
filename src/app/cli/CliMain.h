#pragma once
#include <QStringList>

namespace cli {
// Parses the common flags (--json, --codepage) and runs the named command.
int runMain(const QStringList& arguments);
} // namespace cli
