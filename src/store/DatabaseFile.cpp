#include "store/DatabaseFile.h"

#include "platform/CodePage.h"
#include "store/FileText.h"

#include <QFile>

#include <algorithm>

namespace {

constexpr char16_t ItemSeparator = 0x00;
constexpr char16_t CategorySeparator = 0x01;
constexpr char16_t SectionSeparator = 0x02;

// The items of a parsed file share one buffer: each item is a view into it (with its
// own reference), so a big database costs one allocation instead of one per string.
// Every item in the buffer is followed by a 0 unit, as Qt expects of a string's data.
class SliceBuffer {
public:
    explicit SliceBuffer(QStringView text) : buffer_(text.toString())
    {
        QChar* data = buffer_.data();
        for (qsizetype i = 0; i < buffer_.size(); ++i)
            if (data[i].unicode() == CategorySeparator || data[i].unicode() == SectionSeparator)
                data[i] = QChar(ItemSeparator);
    }

    QString slice(qsizetype start, qsizetype length) const
    {
        if (length == 0)
            return QString();
        QString::DataPointer d = buffer_.data_ptr();
        d.ptr += start;
        d.size = length;
        return QString(std::move(d));
    }

private:
    QString buffer_;
};

// An empty part gives no items; otherwise every text between two 0x00 is an item,
// an empty one included. `text` is the original, positions index both it and `buffer`.
QStringList splitItems(QStringView text, qsizetype start, qsizetype end, const SliceBuffer& buffer)
{
    QStringList items;
    if (start == end)
        return items;
    const QStringView part = text.sliced(start, end - start);
    items.reserve(part.count(QChar(ItemSeparator)) + 1);
    qsizetype from = 0;
    for (;;) {
        const qsizetype to = part.indexOf(QChar(ItemSeparator), from);
        if (to < 0) {
            items.append(buffer.slice(start + from, part.size() - from));
            return items;
        }
        items.append(buffer.slice(start + from, to - from));
        from = to + 1;
    }
}

// The three categories of a section; a fourth part and beyond are ignored.
std::array<QStringList, CategoryCount> splitSection(QStringView text, qsizetype start, qsizetype end,
                                                    const SliceBuffer& buffer)
{
    std::array<QStringList, CategoryCount> categories;
    const QStringView section = text.sliced(start, end - start);
    qsizetype from = 0;
    for (int k = 0; k < CategoryCount && from <= section.size(); ++k) {
        qsizetype to = section.indexOf(QChar(CategorySeparator), from);
        if (to < 0)
            to = section.size();
        categories[size_t(k)] = splitItems(text, start + from, start + to, buffer);
        from = to + 1;
    }
    return categories;
}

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
    const QStringView all(text);
    const qsizetype first = all.indexOf(QChar(SectionSeparator));
    if (first < 0)
        return std::nullopt;
    const qsizetype second = all.indexOf(QChar(SectionSeparator), first + 1);
    if (second < 0)
        return std::nullopt;
    qsizetype third = all.indexOf(QChar(SectionSeparator), second + 1);
    if (third < 0)
        third = all.size();

    const SliceBuffer buffer(all.first(third));
    ParsedDatabase parsed;
    parsed.Name = buffer.slice(0, first);
    parsed.Names = splitSection(all, first + 1, second, buffer);
    parsed.Definitions = splitSection(all, second + 1, third, buffer);
    // Definition k belongs to name k; a file that holds more or fewer is made to match,
    // so that no reader can run past the end of a list.
    for (int k = 0; k < CategoryCount; ++k) {
        const qsizetype names = parsed.Names[size_t(k)].size();
        QStringList& definitions = parsed.Definitions[size_t(k)];
        if (definitions.size() > names)
            definitions.resize(names);
        while (definitions.size() < names)
            definitions.append(QString());
    }
    return parsed;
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

QString ReadDatabaseName(const QString& path, bool* found)
{
    if (found)
        *found = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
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
    const std::optional<QString> text = ReadFileText(path);
    if (!text) {
        result.errorMessage = ReadErrorMessage;
        result.readFailed = true;
        return result;
    }
    result.database = ParseDatabaseText(*text);
    if (!result.database)
        result.errorMessage = InvalidFormatMessage;
    return result;
}
