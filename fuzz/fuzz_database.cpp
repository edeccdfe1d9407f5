// The database reader with a load-save round trip: whatever the file holds, loading it,
// saving the store and loading that again gives the same database, and saving that the
// same bytes.
#include "FuzzInput.h"
#include "platform/CodePage.h"
#include "store/DatabaseFile.h"

namespace {

bool same(const ParsedDatabase& a, const ParsedDatabase& b)
{
    return a.Name == b.Name && a.Names == b.Names && a.Definitions == b.Definitions;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool codePage = CodePage::setOverride(QStringLiteral("windows-1252"));
    (void)codePage;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::optional<ParsedDatabase> loaded = ParseDatabaseText(CodePage::toUnicode(bytes));
    if (!loaded)
        return 0;
    const ParsedDatabase first = *loaded;
    ItemStore store;
    ApplyParsedDatabase(store, std::move(*loaded), QStringLiteral("in.api"));
    const QByteArray saved = CodePage::fromUnicode(ComposeDatabaseText(store));

    std::optional<ParsedDatabase> reloaded = ParseDatabaseText(CodePage::toUnicode(saved));
    FUZZ_CHECK(reloaded.has_value(), QString::fromLatin1(saved));
    // Save writes one definition per name: missing ones empty, extra ones dropped.
    ParsedDatabase expected = first;
    for (int c = 0; c < CategoryCount; ++c) {
        QStringList& definitions = expected.Definitions[size_t(c)];
        const qsizetype names = expected.Names[size_t(c)].size();
        while (definitions.size() < names)
            definitions.append(QString());
        definitions.resize(names);
    }
    FUZZ_CHECK(same(*reloaded, expected), QString::fromLatin1(saved));

    ItemStore second;
    ApplyParsedDatabase(second, std::move(*reloaded), QStringLiteral("saved.api"));
    FUZZ_CHECK(CodePage::fromUnicode(ComposeDatabaseText(second)) == saved, QString::fromLatin1(saved));
    return 0;
}
