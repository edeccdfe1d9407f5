#pragma once
// While it lives, a scratch folder and its files belong to an ordinary user and file
// access is checked as for that user, also when the tests run as root (as CI does):
// root reads a file whatever its permission bits say.
#include <QDir>
#include <QString>
#include <QStringList>

#include <sys/fsuid.h>
#include <unistd.h>

class OrdinaryFileAccess {
public:
    explicit OrdinaryFileAccess(const QString& folder) : root_(geteuid() == 0)
    {
        if (!root_)
            return;
        paths_ << folder;
        for (const QString& name :
             QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            paths_ << QDir(folder).filePath(name);
        for (const QString& path : std::as_const(paths_))
            changeOwner(path, NobodyId);
        setfsuid(NobodyId);
    }
    ~OrdinaryFileAccess()
    {
        if (!root_)
            return;
        setfsuid(0);
        for (const QString& path : std::as_const(paths_))
            changeOwner(path, 0);
    }
    OrdinaryFileAccess(const OrdinaryFileAccess&) = delete;
    OrdinaryFileAccess& operator=(const OrdinaryFileAccess&) = delete;

private:
    static constexpr uid_t NobodyId = 65534;

    static void changeOwner(const QString& path, uid_t owner)
    {
        [[maybe_unused]] const int result = lchown(QFile::encodeName(path).constData(), owner, owner);
    }

    QStringList paths_;
    bool root_;
};
