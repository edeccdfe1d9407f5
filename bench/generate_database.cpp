// Writes a synthetic database for the whole-process figures: ITEMS items of the benchmarks'
// generated database (70% constants, 20% Declares, 10% types, in the store's order);
// optionally a Basic source file that declares NEW further items, none of them in the
// database, shuffled as a header delivers them, for an import.
//
//   bench_generate_database ITEMS OUT.api [NEW OUT.bas]
//
// The same ITEMS always give the same bytes.
#include "common/BenchDatabase.h"
#include "language/DeclarationText.h"
#include "platform/CodePage.h"
#include "store/FileText.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The items as Basic source, one Public declaration after another in a shuffled order.
QString sourceText(const NewItems& items)
{
    std::vector<QString> blocks;
    for (int category = 0; category < CategoryCount; ++category)
        for (qsizetype i = 0; i < items.Names[size_t(category)].size(); ++i)
            blocks.push_back(QStringLiteral("Public ") +
                             DeclarationText(category, items.Names[size_t(category)].at(i),
                                             items.Definitions[size_t(category)].at(i)));
    QRandomGenerator random(2026);
    for (size_t i = blocks.size(); i > 1; --i)
        std::swap(blocks[i - 1], blocks[size_t(random.bounded(quint32(i)))]);
    QString text = QStringLiteral("Attribute VB_Name = \"NewItems\"\r\nOption Explicit\r\n\r\n");
    for (const QString& block : blocks)
        text += block + QStringLiteral("\r\n");
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s ITEMS OUT.api [NEW OUT.bas]\n", argv[0]);
        return 2;
    }
    CodePage::setOverride(QStringLiteral("windows-1252"));
    const int count = std::atoi(argv[1]);
    const ItemStore store = bench::GenerateDatabase(count);
    const QString databasePath = QString::fromLocal8Bit(argv[2]);
    if (!bench::WriteDatabase(store, databasePath)) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 3;
    }
    std::printf("%s: %d items, %lld bytes\n", argv[2], count,
                static_cast<long long>(QFileInfo(databasePath).size()));
    if (argc == 5) {
        const QString source = sourceText(bench::GenerateItems(std::atoi(argv[3]), 2027, &store));
        if (!WriteFileText(QString::fromLocal8Bit(argv[4]), source)) {
            std::fprintf(stderr, "cannot write %s\n", argv[4]);
            return 3;
        }
        std::printf("%s: %s new items, %lld characters\n", argv[4], argv[3],
                    static_cast<long long>(source.size()));
    }
    return 0;
}
