#pragma once
// The process's start: the program's directory becomes current; a direct start shows
// the splash window and the main window, a start as a component waits for development
// environments; then the event loop runs.
#include "addin/AddInServer.h"

#include <QStringList>

// Steps of a direct start inside a running application: the directory, the splash
// window, the main window's load with the command line (the arguments after the
// program's name, joined by spaces, as one path; a relative one is taken from the
// directory that was current at the start).
void StartDirectly(const QStringList& arguments);

// A start by a development environment (`--component`): the program's directory, and
// the add-in server listening for environments; no window.
AddInServer::Listening StartAsComponent(AddInServer& server);
// That start with its event loop; the exit code of the process.
int RunAsComponent();

int Main(int argc, char* argv[]);
