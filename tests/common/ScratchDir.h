#pragma once
// A temporary folder for one test, with helpers to put files into it byte for byte.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

class ScratchDir {
public:
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString full = file(name);
        QFile f(full);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return full;
    }

    QByteArray read(const QString& name) const
    {
        QFile f(name.startsWith(QLatin1Char('/')) ? name : file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
};
