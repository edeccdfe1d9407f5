#include "store/FileText.h"

#include "platform/CodePage.h"

#include <QFile>
#include <QSaveFile>

std::optional<QString> ReadFileText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 size = file.size();
    if (size < 0)
        return QString();
    // Sequential files report no size; readAll takes whatever they deliver.
    const QByteArray bytes = file.isSequential() ? file.readAll() : file.read(size);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return CodePage::toUnicode(bytes);
}

bool WriteFileText(const QString& path, const QString& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = CodePage::fromUnicode(text);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
