#pragma once
// The local socket name on which the add-in process listens and environments connect.
#include <QString>

// QUILLORY_IDE_SOCKET when set and not empty; otherwise "quillory-addin" in the user's
// private runtime directory (XDG_RUNTIME_DIR) when there is one, else
// "quillory-addin-<uid>" (a socket file in /tmp, open to the user alone).
QString AddInSocketName();
