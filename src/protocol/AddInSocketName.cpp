#include "protocol/AddInSocketName.h"

#include "platform/FileGuard.h"

#include <QDir>
#include <QFileInfo>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t SocketPathLimit = 107; // sun_path holds this many bytes and a zero

// $XDG_STATE_HOME/quillory (or ~/.local/state/quillory), made when missing and kept open to
// the user alone; empty when it cannot be had so.
QString privateStateDirectory()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    const QString directory = QDir(base).filePath(QStringLiteral("quillory"));
    return FileGuard::makePrivateDirectory(directory) ? directory : QString();
}

} // namespace

QString AddInSocketName()
{
    const QString name = qEnvironmentVariable("QUILLORY_IDE_SOCKET");
    if (!name.isEmpty())
        return name;
    // A directory that only the user can enter: nobody else can put a socket of their
    // own in the add-in's place there.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QFileInfo runtimeDir(runtime);
    if (!runtime.isEmpty() && runtimeDir.isDir() && runtimeDir.ownerId() == ::getuid() &&
        (runtimeDir.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                     QFile::ReadOther | QFile::WriteOther | QFile::ExeOther)) == 0)
        return QDir(runtime).filePath(QStringLiteral("quillory-addin"));
    // Not /tmp, where another user could take the name first and keep the add-in out.
    const QString state = privateStateDirectory();
    const QString inState = QDir(state).filePath(QStringLiteral("quillory-addin"));
    if (!state.isEmpty() && size_t(QFile::encodeName(inState).size()) <= SocketPathLimit)
        return inState;
    return QStringLiteral("quillory-addin-") + QString::number(::getuid());
}

QString AddInSocketPath(const QString& name)
{
    return name.contains(QLatin1Char('/')) ? name : QDir(QDir::tempPath()).filePath(name);
}

bool AddInSocketIsFree(const QString& name)
{
    const QFileInfo file(AddInSocketPath(name));
    return !file.exists() || file.ownerId() == ::getuid();
}

bool LocalPeerIsThisUser(qintptr socketDescriptor)
{
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return socketDescriptor >= 0 &&
           ::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == ::getuid();
}
