#include "store/DatabaseFile.h"

#include "platform/CodePage.h"
#include "platform/FileGuard.h"
#include "store/DatabaseSplit.h"
#include "store/FileText.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

constexpr char16_t ItemSeparator = 0x00;
constexpr char16_t CategorySeparator = 0x01;
constexpr char16_t SectionSeparator = 0x02;

// Appends the parts joined with 0x00; `count` parts, missing ones empty.
QChar* appendJoined(QChar* out, const QStringList& parts, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            *out++ = QChar(ItemSeparator);
        if (i < parts.size()) {
            const QString& part = parts.at(i);
            std::copy_n(part.constData(), part.size(), out);
            out += part.size();
        }
    }
    return out;
}

qsizetype joinedLength(const QStringList& parts, qsizetype count)
{
    qsizetype length = count > 0 ? count - 1 : 0;
    for (qsizetype i = 0; i < std::min(count, parts.size()); ++i)
        length += parts.at(i).size();
    return length;
}

} // namespace

std::optional<ParsedDatabase> ParseDatabaseText(const QString& text)
{
    DatabaseSplitter splitter;
    splitter.feed(reinterpret_cast<const char16_t*>(text.constData()), text.size(), true);
    return splitter.finish();
}

void ApplyParsedDatabase(ItemStore& store, ParsedDatabase&& parsed, const QString& path)
{
    for (int k = 0; k < CategoryCount; ++k) {
        store.Names[size_t(k)] = std::move(parsed.Names[size_t(k)]);
        store.Definitions[size_t(k)] = std::move(parsed.Definitions[size_t(k)]);
    }
    store.CurrentDatabaseFile = path;
    SetCurrentDatabaseName(store, parsed.Name);
}

QString ComposeDatabaseText(const ItemStore& store)
{
    // One definition per name, whatever the definition list holds.
    qsizetype length = store.CurrentDatabaseName.size() + 2 + 2 * (CategoryCount - 1);
    for (int k = 0; k < CategoryCount; ++k) {
        const qsizetype count = store.Names[size_t(k)].size();
        length +=
            joinedLength(store.Names[size_t(k)], count) + joinedLength(store.Definitions[size_t(k)], count);
    }

    QString text(length, Qt::Uninitialized);
    QChar* out = text.data();
    out = std::copy_n(store.CurrentDatabaseName.constData(), store.CurrentDatabaseName.size(), out);
    for (int section = 0; section < 2; ++section) {
        *out++ = QChar(SectionSeparator);
        const auto& lists = section == 0 ? store.Names : store.Definitions;
        for (int k = 0; k < CategoryCount; ++k) {
            if (k > 0)
                *out++ = QChar(CategorySeparator);
            out = appendJoined(out, lists[size_t(k)], store.Names[size_t(k)].size());
        }
    }
    Q_ASSERT(out == text.constData() + text.size());
    return text;
}

bool WriteDatabaseFile(const QString& path, const ItemStore& store)
{
    FileTextWriter writer(path);
    writer.write(store.CurrentDatabaseName);
    for (int section = 0; section < 2; ++section) {
        writer.writeAscii(char(SectionSeparator));
        const auto& lists = section == 0 ? store.Names : store.Definitions;
        for (int k = 0; k < CategoryCount; ++k) {
            if (k > 0)
                writer.writeAscii(char(CategorySeparator));
            // One definition per name, whatever the definition list holds.
            const QStringList& parts = lists[size_t(k)];
            const qsizetype count = store.Names[size_t(k)].size();
            for (qsizetype i = 0; i < count; ++i) {
#if defined(__GNUC__)
                // Merged items lie wherever they were made; ask for their text ahead.
                if (i + 8 < parts.size())
                    __builtin_prefetch(parts.at(i + 8).constData());
#endif
                if (i > 0)
                    writer.writeAscii(char(ItemSeparator));
                if (i < parts.size())
                    writer.write(parts.at(i));
            }
        }
    }
    return writer.commit();
}

QString ReadDatabaseName(const QString& path, bool* found)
{
    if (found)
        *found = false;
    QFile file;
    if (!FileGuard::openRegular(file, path))
        return QString();
    QByteArray accumulated;
    for (;;) {
        const QByteArray block = file.read(32);
        if (block.isEmpty())
            break;
        const qsizetype separator = block.indexOf(char(SectionSeparator));
        if (separator >= 0) {
            accumulated += block.first(separator);
            if (found)
                *found = true;
            break;
        }
        accumulated += block;
    }
    return CodePage::toUnicode(accumulated);
}

LoadResult ReadDatabaseFile(const QString& path)
{
    LoadResult result;
    QFile file;
    if (!FileGuard::openRegular(file, path, QIODevice::Unbuffered)) {
        result.errorMessage = ReadErrorMessage;
        result.readFailed = true;
        return result;
    }
    // The file is read in blocks and split as it comes: an item cut by the end of a
    // block moves to the front of the next, and a block grows only for an item (or a
    // name) that does not fit in it.
    DatabaseSplitter splitter;
    QByteArray block(qsizetype(1) << 20, Qt::Uninitialized);
    qsizetype held = 0;
    for (;;) {
        if (held == block.size())
            block.resize(block.size() * 2);
        const qint64 got = file.read(block.data() + held, block.size() - held);
        if (got < 0) {
            result.errorMessage = ReadErrorMessage;
            result.readFailed = true;
            return result;
        }
        held += got;
        const bool atEnd = got == 0;
        const qsizetype taken = splitter.feed(block.constData(), held, atEnd);
        if (atEnd || splitter.complete())
            break;
        std::memmove(block.data(), block.constData() + taken, size_t(held - taken));
        held -= taken;
    }
    result.database = splitter.finish();
    if (!result.database)
        result.errorMessage = InvalidFormatMessage;
    return result;
}
