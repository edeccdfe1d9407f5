#include "protocol/AddInSocketName.h"

#include <QDir>
#include <QFileInfo>
#include <sys/socket.h>
#include <unistd.h>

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
