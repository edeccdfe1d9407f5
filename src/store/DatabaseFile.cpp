#include "store/DatabaseFile.h"

#include "platform/CodePage.h"
#include "store/FileText.h"

#include <QFile>

namespace {

constexpr char16_t ItemSeparator = 0x00;
constexpr char16_t CategorySeparator = 0x01;
constexpr char16_t SectionSeparator = 0x02;

// An empty part gives no items; otherwise every text between two 0x00 is an item,
// an empty one included.
QStringList splitItems(QStringView part)
{
    QStringList items;
    if (part.isEmpty())
        return items;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = part.indexOf(QChar(ItemSeparator), start);
        if (end < 0) {
            items.append(part.sliced(start).toString());
            return items;
        }
        items.append(part.sliced(start, end - start).toString());
        start = end + 1;
    }
}

// The three categories of a section; a fourth part and beyond are ignored.
std::array<QStringList, CategoryCount> splitSection(QStringView section)
{
    std::array<QStringList, CategoryCount> categories;
    qsizetype start = 0;
    for (int k = 0; k < CategoryCount && start <= section.size(); ++k) {
        qsizetype end = section.indexOf(QChar(CategorySeparator), start);
        if (end < 0)
            end = section.size();
        categories[size_t(k)] = splitItems(section.sliced(start, end - start));
        start = end + 1;
    }
    return categories;
}

void appendJoined(QString& text, const QStringList& parts, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            text += QChar(ItemSeparator);
        if (i < parts.size())
            text += parts.at(i);
    }
}

qsizetype joinedLength(const QStringList& parts)
{
    qsizetype length = parts.size();
    for (const QString& part : parts)
        length += part.size();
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

    ParsedDatabase parsed;
    parsed.Name = all.first(first).toString();
    parsed.Names = splitSection(all.sliced(first + 1, second - first - 1));
    parsed.Definitions = splitSection(all.sliced(second + 1, third - second - 1));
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
    qsizetype length = store.CurrentDatabaseName.size() + 2 + 2 * CategoryCount;
    for (int k = 0; k < CategoryCount; ++k)
        length += joinedLength(store.Names[size_t(k)]) + joinedLength(store.Definitions[size_t(k)]);

    QString text;
    text.reserve(length);
    text += store.CurrentDatabaseName;
    text += QChar(SectionSeparator);
    for (int k = 0; k < CategoryCount; ++k) {
        if (k > 0)
            text += QChar(CategorySeparator);
        appendJoined(text, store.Names[size_t(k)], store.Names[size_t(k)].size());
    }
    text += QChar(SectionSeparator);
    // One definition per name, whatever the definition list holds.
    for (int k = 0; k < CategoryCount; ++k) {
        if (k > 0)
            text += QChar(CategorySeparator);
        appendJoined(text, store.Definitions[size_t(k)], store.Names[size_t(k)].size());
    }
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
