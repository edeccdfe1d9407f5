#include "store/FileText.h"

#include "platform/FileGuard.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <new>

std::optional<QString> ReadFileText(const QString& path)
{
    QFile file;
    if (!FileGuard::openRegular(file, path, QIODevice::Unbuffered))
        return std::nullopt;
    const qint64 size = file.size();
    if (size <= 0)
        return QString();
    // The bytes are read into the upper half of the text's own buffer and widened there,
    // so a big file costs its text and nothing besides.
    QString text;
    try {
        text.resize(size);
    } catch (const std::bad_alloc&) {
        return std::nullopt; // a regular file larger than the memory can hold as text
    }
    char16_t* units = reinterpret_cast<char16_t*>(text.data());
    char* bytes = reinterpret_cast<char*>(units) + size;
    qint64 got = 0;
    while (got < size) {
        const qint64 n = file.read(bytes + got, size - got);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += n;
    }
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (got < size) {
        // The file shrank while it was read: what was read moves down to where a text of
        // that size begins its upper half.
        std::memmove(reinterpret_cast<char*>(units) + got, bytes, size_t(got));
        bytes = reinterpret_cast<char*>(units) + got;
    }
    CodePage::Converter().decode(bytes, got, units);
    text.truncate(got);
    return text;
}

bool WriteFileText(const QString& path, const QString& text)
{
    FileTextWriter writer(path);
    writer.write(text);
    return writer.commit();
}

FileTextWriter::FileTextWriter(const QString& path)
{
    failed_ = !FileGuard::openReplacement(file_, path);
}

void FileTextWriter::write(QStringView text)
{
    const char16_t* in = text.utf16();
    qsizetype left = text.size();
    while (left > 0) {
        qsizetype room = qsizetype(sizeof buffer_) - used_;
        if (room < 2) {
            flush();
            room = qsizetype(sizeof buffer_);
        }
        qsizetype piece = std::min(room, left);
        // The two units of a pair stay in one piece, so that they become one '?'.
        if (piece < left && QChar::isHighSurrogate(in[piece - 1]))
            --piece;
        used_ += converter_.encode(in, piece, buffer_ + used_);
        in += piece;
        left -= piece;
    }
}

void FileTextWriter::writeBytes(std::string_view bytes)
{
    flush();
    if (!failed_ && !bytes.empty() && file_.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        failed_ = true;
}

void FileTextWriter::flush()
{
    if (!failed_ && used_ > 0 && file_.write(buffer_, used_) != used_)
        failed_ = true;
    used_ = 0;
}

bool FileTextWriter::commit()
{
    flush();
    if (failed_) {
        if (file_.isOpen()) {
            file_.cancelWriting();
            file_.commit(); // closes it and removes the new file
        }
        return false;
    }
    return file_.commit();
}
