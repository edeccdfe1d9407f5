/*
 * Reads and rewrites the hive file through readHive, whose four outcomes decide what may happen to
 * the file on disk. load() reads without a lock and takes one only when the file looks broken.
 * update() holds its locks from the read to the commit, so no other writer's change falls between.
 * Both take the mutex first and the lock file second, and give up when the lock file is not free
 * within ten seconds.
 */
#include "settings/HiveFile.h"

#include "platform/FileGuard.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <mutex>

namespace {

constexpr int LockWaitMilliseconds = 10000;

// QLockFile keeps other processes out; this keeps out the other threads of this one.
std::mutex& processMutex()
{
    static std::mutex mutex;
    return mutex;
}

enum class ReadState { Missing, Unreadable, Broken, Good };

// Assigns `hive` only for Good, so a caller that passed an empty hive still has an empty one after
// the other outcomes.
ReadState readHive(const QString& path, RegistryHive& hive)
{
    QFile file;
    if (!QFileInfo::exists(path))
        return ReadState::Missing;
    if (!FileGuard::openRegular(file, path))
        return ReadState::Unreadable;
    const QByteArray bytes = file.readAll();
    // readAll() returns the bytes it got even when reading fails; without this test a partial read
    // could be parsed, and its loss made permanent by the next write.
    if (file.error() != QFileDevice::NoError)
        return ReadState::Unreadable;
    std::optional<RegistryHive> parsed = RegistryHive::parse(bytes);
    if (!parsed)
        return ReadState::Broken;
    hive = std::move(*parsed);
    return ReadState::Good;
}

bool setAside(const QString& path)
{
    QString target = HiveFile::setAsideName(path);
    // A name already taken gets -2, then -3 and so on, so an earlier broken hive is kept.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = HiveFile::setAsideName(path) + u'-' + QString::number(n);
    return QFile::rename(path, target);
}

QString lockName(const QString& path)
{
    return path + QStringLiteral(".lock");
}

} // namespace

namespace HiveFile {

QString setAsideName(const QString& path)
{
    return path + QStringLiteral(".broken-") +
           QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
}

RegistryHive load(const QString& path)
{
    RegistryHive hive;
    if (readHive(path, hive) != ReadState::Broken)
        return hive;
    // Look again under the lock: another process may have set it aside and written a
    // good hive meanwhile, which must not be moved away.
    std::lock_guard guard(processMutex());
    QLockFile lock(lockName(path));
    if (!lock.tryLock(LockWaitMilliseconds))
        return RegistryHive();
    hive = RegistryHive();
    if (readHive(path, hive) == ReadState::Broken) {
        setAside(path);
        return RegistryHive();
    }
    return hive;
}

// `change` runs with the mutex held, and the mutex is not recursive: it must not call load() or
// update().
bool update(const QString& path, const std::function<bool(RegistryHive&)>& change)
{
    std::lock_guard guard(processMutex());
    // The lock file lies beside the hive, so the folder must exist before the lock is tried.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QLockFile lock(lockName(path));
    if (!lock.tryLock(LockWaitMilliseconds))
        return false;
    RegistryHive hive;
    switch (readHive(path, hive)) {
    case ReadState::Unreadable:
        return false; // writing now would lose the values it holds
    case ReadState::Broken:
        if (!setAside(path))
            return false;
        break;
    case ReadState::Missing:
    case ReadState::Good:
        break;
    }
    // False from `change` means there is nothing to write, and that counts as success.
    if (!change(hive))
        return true;
    QSaveFile file;
    if (!FileGuard::openReplacement(file, path))
        return false;
    const QByteArray bytes = hive.serialize();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace HiveFile
