// quillory-cli search DB [--name T] ... [--boxes DIGITS]: the detailed search.
#include "app/cli/CliCommand.h"
#include "app/cli/CliDatabase.h"
#include "app/cli/CliOutput.h"
#include "search/DetailedSearch.h"

namespace {

const QString Usage =
    QStringLiteral("search DB [--name T] [--type T] [--constant T] [--value T] [--argument T] "
                   "[--fulltext T] [--boxes DIGITS]");

// Nobody watches the progress of a run from the command line.
class SilentProgress : public SearchProgress {
public:
    void setBarMaximum(int) override {}
    void setBarValue(int) override {}
    void showCount(const QString&) override {}
};

// Nor the count label that the clock paces: the clock need not be read for each result.
class StillClock : public SearchClock {
public:
    qint64 milliseconds() const override { return 0; }
};

// Ten digits 0 to 2, one per check box Check1..Check10.
std::optional<std::array<int, 10>> parseBoxes(const QString& digits)
{
    if (digits.size() != 10)
        return std::nullopt;
    std::array<int, 10> checks{};
    for (qsizetype i = 0; i < 10; ++i) {
        const QChar c = digits.at(i);
        if (c < u'0' || c > u'2')
            return std::nullopt;
        checks[size_t(i)] = c.unicode() - u'0';
    }
    return checks;
}

int runSearch(const cli::Arguments& args)
{
    if (args.positional.size() != 1)
        return cli::usageError(QStringLiteral("usage: ") + Usage);
    SearchRequest request;
    request.name = args.value(QStringLiteral("--name"));
    request.type = args.value(QStringLiteral("--type"));
    request.constant = args.value(QStringLiteral("--constant"));
    request.value = args.value(QStringLiteral("--value"));
    request.argument = args.value(QStringLiteral("--argument"));
    request.fullText = args.value(QStringLiteral("--fulltext"));
    if (args.has(QStringLiteral("--boxes"))) {
        const auto checks = parseBoxes(args.value(QStringLiteral("--boxes")));
        if (!checks)
            return cli::usageError(QStringLiteral("--boxes needs ten digits 0 to 2"));
        request.checks = *checks;
    }

    int status = cli::Success;
    const std::unique_ptr<ItemSource> items = cli::openDatabase(args.positional.at(0), status);
    if (!items)
        return status;

    SilentProgress progress;
    std::vector<SearchResultIndex> found;
    const QString message = RunDetailedSearch(*items, request, progress, StillClock(), found);
    if (!message.isEmpty())
        return cli::usageError(message);

    // Each name goes out as it is converted: the names found are never held, and the
    // file's pages behind them are let go every few thousand.
    cli::Output out;
    QString buffer;
    if (args.json)
        out.ascii("[");
    for (size_t i = 0; i < found.size(); ++i) {
        const SearchResultIndex& entry = found[i];
        if (args.json) {
            out.ascii(i > 0 ? ",[" : "[");
            out.number(entry.category + 1);
            out.ascii(",");
            out.jsonString(items->nameView(entry.category, entry.index, buffer));
            out.ascii("]");
        } else {
            out.number(entry.category + 1);
            out.ascii("\t");
            out.text(items->nameView(entry.category, entry.index, buffer));
            out.ascii("\n");
        }
        if (i % 4096 == 4095 && found[i - 4095].category == entry.category)
            items->passed(entry.category, found[i - 4095].index, entry.index + 1);
    }
    if (args.json)
        out.ascii("]\n");
    return cli::Success;
}

const cli::Registration registration(QStringLiteral("search"),
                                     {Usage,
                                      {QStringLiteral("--name"), QStringLiteral("--type"),
                                       QStringLiteral("--constant"), QStringLiteral("--value"),
                                       QStringLiteral("--argument"), QStringLiteral("--fulltext"),
                                       QStringLiteral("--boxes")},
                                      {},
                                      runSearch});

} // namespace
