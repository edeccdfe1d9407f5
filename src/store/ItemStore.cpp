#include "store/ItemStore.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

namespace {

std::u16string_view view(const QString& text)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(text.constData()), size_t(text.size()));
}

// Lower-cases one UTF-16 unit at a time, as the lookup and the merge keys do.
QChar lowerUnit(QChar c)
{
    if (c.unicode() < 0x80)
        return (c.unicode() >= u'A' && c.unicode() <= u'Z') ? QChar(c.unicode() + 32) : c;
    return c.toLower();
}

// Compares the lower-cased `text` with an already lower-cased key, by code units.
int compareLowered(const QString& text, std::u16string_view key)
{
    const qsizetype n = std::min<qsizetype>(text.size(), qsizetype(key.size()));
    const QChar* data = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t a = lowerUnit(data[i]).unicode();
        const char16_t b = key[size_t(i)];
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (text.size() == qsizetype(key.size()))
        return 0;
    return text.size() < qsizetype(key.size()) ? -1 : 1;
}

QString lowered(const QString& text)
{
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    const QChar* in = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = lowerUnit(in[i]);
    return result;
}

std::function<void(const QString&)>& nameListener()
{
    static std::function<void(const QString&)> listener;
    return listener;
}

// One merge key: the lower-cased name, code 27, the 1-based position as decimal text.
// The position is kept beside the key so that it need not be read back from the text.
struct MergeKey {
    QString text;
    int position; // index into the new-then-present items; the key holds it + 1
};

QString makeKey(const QString& name, int position)
{
    char digits[16];
    int length = 0;
    for (unsigned value = unsigned(position); value != 0 || length == 0; value /= 10)
        digits[length++] = char('0' + value % 10);
    QString key(name.size() + 1 + length, Qt::Uninitialized);
    QChar* out = key.data();
    const QChar* in = name.constData();
    for (qsizetype i = 0; i < name.size(); ++i)
        *out++ = lowerUnit(in[i]);
    *out++ = QChar(27);
    while (length > 0)
        *out++ = QChar(char16_t(digits[--length]));
    return key;
}

// Merges one category: `names`/`definitions` hold the new items and then (when kept) the
// present ones. Of names equal including case only the one whose key sorts last stays.
void mergeCategory(QStringList& storeNames, QStringList& storeDefinitions, const QStringList& newNames,
                   const QStringList& newDefinitions, bool keepOld)
{
    const qsizetype newCount = newNames.size();
    const qsizetype oldCount = keepOld ? storeNames.size() : 0;
    auto nameAt = [&](qsizetype i) -> const QString& {
        return i < newCount ? newNames.at(i) : storeNames.at(i - newCount);
    };
    auto definitionAt = [&](qsizetype i) -> QString {
        if (i < newCount)
            return i < newDefinitions.size() ? newDefinitions.at(i) : QString();
        const qsizetype j = i - newCount;
        return j < storeDefinitions.size() ? storeDefinitions.at(j) : QString();
    };

    std::vector<MergeKey> keys;
    keys.reserve(size_t(newCount + oldCount));
    for (qsizetype i = 0; i < newCount + oldCount; ++i) {
        const QString& name = nameAt(i);
        // An empty name cannot be an item: it would be written before the first index.
        if (!name.isEmpty())
            keys.push_back(MergeKey{makeKey(name, int(i + 1)), int(i)});
    }
    // Keys are unique (each ends with its own position), so the sort order is total.
    std::sort(keys.begin(), keys.end(),
              [](const MergeKey& a, const MergeKey& b) { return view(a.text) < view(b.text); });

    // Names equal including case are also equal lower-cased, so they lie in one run of
    // keys with the same lower-cased name; keep the last of each within its run.
    std::vector<char> keep(keys.size(), 1);
    bool nameHoldsEscape = false;
    for (const MergeKey& key : keys)
        nameHoldsEscape = nameHoldsEscape || nameAt(key.position).contains(QChar(27));
    if (nameHoldsEscape) {
        // A name holding code 27 breaks the runs apart; look over all keys instead.
        QHash<QString, int> seen;
        for (size_t k = keys.size(); k-- > 0;) {
            const QString& name = nameAt(keys[k].position);
            if (seen.contains(name))
                keep[k] = 0;
            else
                seen.insert(name, 1);
        }
    }
    const auto lowerLength = [&](size_t k) { return keys[k].text.lastIndexOf(QChar(27)); };
    for (size_t runStart = 0; !nameHoldsEscape && runStart < keys.size();) {
        const qsizetype length = lowerLength(runStart);
        const std::u16string_view lower = view(keys[runStart].text).substr(0, size_t(length));
        size_t runEnd = runStart + 1;
        while (runEnd < keys.size() && lowerLength(runEnd) == length &&
               view(keys[runEnd].text).substr(0, size_t(length)) == lower)
            ++runEnd;
        if (runEnd - runStart > 1) {
            QHash<QString, int> seen;
            for (size_t k = runEnd; k-- > runStart;) {
                const QString& name = nameAt(keys[k].position);
                if (seen.contains(name))
                    keep[k] = 0;
                else
                    seen.insert(name, 1);
            }
        }
        runStart = runEnd;
    }

    QStringList names;
    QStringList definitions;
    names.reserve(qsizetype(keys.size()));
    definitions.reserve(qsizetype(keys.size()));
    for (size_t k = 0; k < keys.size(); ++k) {
        if (!keep[k])
            continue;
        names.append(nameAt(keys[k].position));
        definitions.append(definitionAt(keys[k].position));
    }
    storeNames = std::move(names);
    storeDefinitions = std::move(definitions);
}

} // namespace

QString ItemStore::definition(int category, int index) const
{
    if (category < 0 || category >= CategoryCount)
        return QString();
    const QStringList& list = Definitions[size_t(category)];
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}

void ItemStore::clear()
{
    for (int c = 0; c < CategoryCount; ++c) {
        Names[size_t(c)].clear();
        Definitions[size_t(c)].clear();
    }
}

ItemStore& Store()
{
    static ItemStore store;
    return store;
}

void SetDatabaseNameListener(std::function<void(const QString&)> listener)
{
    nameListener() = std::move(listener);
}

int FindItemIndex(const QString& name, const QStringList& names)
{
    const QString key = lowered(name);
    const std::u16string_view keyView = view(key);
    const qsizetype lower = 0;
    const qsizetype upper = names.size() - 1;
    if (upper == -1)
        return -1;
    qsizetype step = qsizetype(std::lround(std::sqrt(double(upper - lower))));
    if (step == 0)
        step = 1;
    qsizetype end = upper;
    for (qsizetype i = lower; i <= upper; i += step) {
        if (compareLowered(names.at(i), keyView) > 0) {
            end = i;
            break;
        }
    }
    const qsizetype start = std::max(end - step, lower);
    for (qsizetype i = start; i <= end; ++i) {
        if (compareLowered(names.at(i), keyView) == 0)
            return int(i);
    }
    return -1;
}

void SortStrings(QStringList& values)
{
    // A stable sort gives the insertion sort's result: ascending by code units, equal
    // values in their original order.
    std::stable_sort(values.begin(), values.end(),
                     [](const QString& a, const QString& b) { return view(a) < view(b); });
}

int ArrayUpperBound(const QStringList& values)
{
    return int(values.size()) - 1;
}

void RemoveArrayItem(QStringList& values, int index)
{
    if (index < 0 || index >= values.size())
        return;
    values.removeAt(index);
}

void MergeItems(ItemStore& store, const NewItems& items, bool keepOld)
{
    for (int c = 0; c < CategoryCount; ++c) {
        const size_t k = size_t(c);
        mergeCategory(store.Names[k], store.Definitions[k], items.Names[k], items.Definitions[k], keepOld);
    }
}

void SetCurrentDatabaseName(ItemStore& store, const QString& name)
{
    store.CurrentDatabaseName = name;
    if (nameListener())
        nameListener()(name);
}

QString GetCurrentDatabaseName(const ItemStore& store)
{
    return store.CurrentDatabaseName;
}

QString WindowTitleFor(const QString& databaseName)
{
    return databaseName + QStringLiteral(" - Quillory 3.0");
}
