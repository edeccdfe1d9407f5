// The database reader with a load-save round trip: whatever the file holds, reading its
// bytes in pieces of any size (as the load reads its blocks) gives what reading the whole
// text gives; saving the store and loading that again gives the same database, and saving
// that the same bytes.
#include "FuzzInput.h"
#include "platform/CodePage.h"
#include "store/DatabaseFile.h"
#include "store/DatabaseSplit.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

namespace {

bool same(const ParsedDatabase& a, const ParsedDatabase& b)
{
    return a.Name == b.Name && a.Names == b.Names && a.Definitions == b.Definitions;
}

// The load's loop: a piece at a time; what the splitter leaves comes again in front.
std::optional<ParsedDatabase> splitInPieces(const QByteArray& bytes, qsizetype piece)
{
    DatabaseSplitter splitter;
    QByteArray held;
    qsizetype next = 0;
    for (;;) {
        const QByteArray more = bytes.mid(next, piece);
        next += more.size();
        held += more;
        const bool atEnd = more.isEmpty();
        const qsizetype taken = splitter.feed(held.constData(), held.size(), atEnd);
        FUZZ_CHECK(taken >= 0 && taken <= held.size(), QString::number(taken));
        if (atEnd || splitter.complete())
            break;
        held.remove(0, taken);
    }
    return splitter.finish();
}

// The save's own writer, which converts as it composes, writes the same bytes.
void checkWriter(const ItemStore& store, const QByteArray& saved)
{
    static const QString path =
        (QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath()) +
        QStringLiteral("/quillory-fuzz-") + QString::number(getpid()) + QStringLiteral(".api");
    FUZZ_CHECK(WriteDatabaseFile(path, store), path);
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly), path);
    FUZZ_CHECK(file.readAll() == saved, QString::fromLatin1(saved));
}

} // namespace

// Input: a byte choosing the piece size (and whether the file writer runs), then the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool codePage = CodePage::setOverride(QStringLiteral("windows-1252"));
    (void)codePage;
    if (size < 1)
        return 0;
    const qsizetype piece = 1 + data[0] % 64;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    std::optional<ParsedDatabase> loaded = ParseDatabaseText(CodePage::toUnicode(bytes));
    const std::optional<ParsedDatabase> pieces = splitInPieces(bytes, piece);
    FUZZ_CHECK(loaded.has_value() == pieces.has_value(), QString::number(piece));
    if (!loaded)
        return 0;
    FUZZ_CHECK(same(*loaded, *pieces), QString::number(piece));

    const ParsedDatabase first = *loaded;
    ItemStore store;
    ApplyParsedDatabase(store, std::move(*loaded), QStringLiteral("in.api"));
    const QByteArray saved = CodePage::fromUnicode(ComposeDatabaseText(store));
    if (data[0] & 0x80) // a file each time would slow every run down
        checkWriter(store, saved);

    std::optional<ParsedDatabase> reloaded = splitInPieces(saved, piece);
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
