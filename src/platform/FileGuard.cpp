#include "platform/FileGuard.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace FileGuard {

namespace {

// The file a write to `path` replaces: a symlink's target, as editors keep the link.
QString replacedPath(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    if (info.exists())
        return info.canonicalFilePath();
    return info.symLinkTarget(); // a dangling link: its target comes into being
}

bool inGroup(gid_t group)
{
    if (getegid() == group)
        return true;
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[size_t(i)] == group)
            return true;
    return false;
}

Refusal refusalOf(const QByteArray& target, const struct stat& status)
{
    if (!S_ISREG(status.st_mode))
        return Refusal::NotRegular;
    // Root writes anything; a file nobody may write is still meant to stay as it is.
    if ((status.st_mode & 0222) == 0 || (geteuid() != 0 && access(target.constData(), W_OK) != 0))
        return Refusal::ReadOnly;
    // The new file would take this name only; the other names would keep the old bytes.
    if (status.st_nlink > 1)
        return Refusal::Linked;
    if (geteuid() != 0 && (status.st_uid != geteuid() || !inGroup(status.st_gid)))
        return Refusal::Owner;
    return Refusal::None;
}

} // namespace

bool openRegular(QFile& file, const QString& path, QIODevice::OpenMode extra)
{
    // Without O_NONBLOCK opening a FIFO waits for a writer; the flag is dropped again
    // once the file is known to be regular.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly | extra, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

Refusal replacementRefusal(const QString& path)
{
    const QByteArray target = QFile::encodeName(replacedPath(path));
    struct stat status {};
    if (stat(target.constData(), &status) != 0)
        return Refusal::None; // a new file, or one the write itself will fail on
    return refusalOf(target, status);
}

QString refusalText(Refusal refusal)
{
    switch (refusal) {
    case Refusal::None:
        break;
    case Refusal::NotRegular:
        return QStringLiteral("not a regular file");
    case Refusal::ReadOnly:
        return QStringLiteral("the file is read-only");
    case Refusal::Linked:
        return QStringLiteral(
            "the file has more than one name (hard links); replacing it would leave the other "
            "names with the old contents");
    case Refusal::Owner:
        return QStringLiteral("the file belongs to another user or group, which the new file could not keep");
    }
    return QString();
}

bool openReplacement(QSaveFile& file, const QString& path, Refusal* why)
{
    Refusal refusal = Refusal::None;
    const QString target = replacedPath(path);
    const QByteArray name = QFile::encodeName(target);
    struct stat status {};
    const bool existed = stat(name.constData(), &status) == 0;
    if (existed)
        refusal = refusalOf(name, status);
    if (why)
        *why = refusal;
    if (refusal != Refusal::None)
        return false;
    file.setFileName(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!existed)
        return true;
    const int fd = file.handle();
    struct stat fresh {};
    bool kept = fd >= 0 && fstat(fd, &fresh) == 0;
    // The owner first: changing it clears the set-id bits, which the mode then restores.
    if (kept && (fresh.st_uid != status.st_uid || fresh.st_gid != status.st_gid) &&
        fchown(fd, fresh.st_uid != status.st_uid ? status.st_uid : uid_t(-1),
               fresh.st_gid != status.st_gid ? status.st_gid : gid_t(-1)) != 0) {
        kept = false;
        if (why)
            *why = Refusal::Owner;
    }
    if (kept && fchmod(fd, status.st_mode & 07777) != 0)
        kept = false;
    if (!kept) {
        file.cancelWriting();
        file.commit(); // closes it and removes the new file
        return false;
    }
    return true;
}

bool makePrivateDirectory(const QString& path)
{
    // Made 0700 from the start: never open to others for a moment.
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const QByteArray name = QFile::encodeName(path);
    ::mkdir(name.constData(), 0700);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
        return false;
    return (status.st_mode & 077) == 0 || ::chmod(name.constData(), 0700) == 0;
}

} // namespace FileGuard
