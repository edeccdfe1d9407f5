#pragma once
// What the whole-file reader and writer check before they touch a file: only regular
// files are read (a device or a FIFO would give bytes without end or block for ever), and
// a file is replaced only when the new file can be what the old one was to its users: the
// same owner, group and mode, the only name of its bytes, writable by someone.
#include <QFile>
#include <QSaveFile>
#include <QString>

namespace FileGuard {

// Opens the file for reading when it is a regular file (a symlink followed); never blocks
// on a FIFO. False leaves `file` closed.
bool openRegular(QFile& file, const QString& path, QIODevice::OpenMode extra = {});

enum class Refusal { None, NotRegular, ReadOnly, Linked, Owner };

// Why a write to `path` would be refused; None when it may be replaced or does not exist.
Refusal replacementRefusal(const QString& path);
// The refusal in words, for the command line; empty for None.
QString refusalText(Refusal refusal);

// Opens `file` for the replacement of `path`: the target of a symlink is replaced (the
// link stays), and the new file gets the old one's owner, group and mode before any byte
// is written. False (with `file` closed) when the write is refused or cannot start.
bool openReplacement(QSaveFile& file, const QString& path, Refusal* why = nullptr);

// Makes the folder (and its parents) when missing and keeps it to the user alone: a
// folder of the user's own, not a symlink, mode 0700. False when it cannot be had so.
bool makePrivateDirectory(const QString& path);

} // namespace FileGuard
