#pragma once
// The local socket name on which the add-in process listens and environments connect.
#include <QString>

// QUILLORY_IDE_SOCKET when set and not empty; otherwise "quillory-addin" in the user's
// private runtime directory (XDG_RUNTIME_DIR) when there is one, else in the private
// directory $XDG_STATE_HOME/quillory (~/.local/state/quillory), made with mode 0700; only
// when neither can be had, "quillory-addin-<uid>" (a socket file in /tmp).
QString AddInSocketName();

// The socket file a name stands for (a plain name lives in the temporary folder).
QString AddInSocketPath(const QString& name);
// No socket file of another user stands at the name: one would take the add-in's place
// (or the environment's peer) in a shared folder such as /tmp.
bool AddInSocketIsFree(const QString& name);
// The process at the other end of a connected local socket runs as this user.
bool LocalPeerIsThisUser(qintptr socketDescriptor);
