/*
 * Runs detailed searches over small stores built by hand and checks both the entries found and
 * what the run reports on the way. The request helper fills chosen boxes of a search, and
 * RecordingProgress notes the bar values, count texts and releases in the order they come.
 * FakeClock moves only when it is read, so tests can say exactly when the count label may change.
 * The same recordings serve to compare a scan split over threads with an undivided one.
 */
#include "search/DetailedSearch.h"
#include "common/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Records what a run reports, with the clock's time of each count.
class RecordingProgress : public SearchProgress {
public:
    // The clock is borrowed and may be null, in which case the times are noted as 0. It has to
    // outlive the recorder and should be the one given to the run.
    explicit RecordingProgress(const SearchClock* clock = nullptr) : clock_(clock) {}

    void setBarMaximum(int maximum) override { maximums.append(maximum); }
    void setBarValue(int value) override { values.append(value); }
    void showCount(const QString& text) override
    {
        counts.append(text);
        // This is a reading too, and moves a FakeClock on by one step. The noted times therefore
        // depend on how often the run itself has read the clock.
        countTimes.append(clock_ ? clock_->milliseconds() : 0);
        events.append(u"count"_s);
    }
    void releaseOldResults() override { events.append(u"release"_s); }

    QList<int> maximums;
    QList<int> values;
    QStringList counts;
    QList<qint64> countTimes;
    // Counts and releases in one list, because their order relative to each other could not be
    // told from separate ones.
    QStringList events;

private:
    const SearchClock* clock_;
};

// A clock that moves on by a fixed amount each time it is read.
class FakeClock : public SearchClock {
public:
    // A step of 0 makes time stand still.
    explicit FakeClock(qint64 stepPerRead) : step_(stepPerRead) {}
    qint64 milliseconds() const override
    {
        // Moves first and then reports: with a step of 7 the first reading is 1007, the second
        // 1014.
        now_ += step_;
        return now_;
    }

private:
    qint64 step_;
    // Mutable because reading is const in the interface, yet has to move the time.
    mutable qint64 now_ = 1000;
};

// Lays a definition out as the search expects it: the word Long, character 14, then the value.
QString constant(const QString& value)
{
    return u"Long"_s + QChar(14) + value;
}

// Names and definitions of a category belong together by position, so both lists have to be
// changed in step.
ItemStore sampleStore()
{
    ItemStore store;
    store.Names[Constants] = {u"MAX_PATH"_s, u"WM_CLOSE"_s, u"WM_PAINT"_s, u"WM_USER"_s};
    // The hexadecimal values are there for searches by number: &H10 is 16, &HF is 15 and &H400 is
    // 1024, so a search for 16 finds WM_CLOSE alone.
    store.Definitions[Constants] = {constant(u"260"_s), constant(u"&H10"_s), constant(u"&HF"_s),
                                    constant(u"&H400"_s)};
    store.Names[Declares] = {u"GetWindowText"_s, u"PostMessage"_s, u"WmHelp"_s};
    store.Definitions[Declares] = {
        QChar(11) + u"\"user32\" (ByVal hwnd As Long, ByVal lpString As String) As Long"_s,
        QChar(11) + u"\"user32\" (ByVal hwnd As Long, ByVal wMsg As Long) As Long"_s,
        QChar(10) + u"\"user32\" (ByVal hwnd As Integer)"_s};
    store.Names[Types] = {u"POINTAPI"_s, u"WMRECT"_s};
    store.Definitions[Types] = {QChar(12) + u"x As Long"_s + QChar(13) + u"y As Long"_s,
                                QChar(12) + u"hwnd As Integer"_s};
    return store;
}

// Each pair is a function that points to one box and the text to put there. Boxes not named stay
// empty and the check boxes keep their defaults, so a test spells out only what it changes.
SearchRequest request(std::initializer_list<std::pair<QString* (*)(SearchRequest&), QString>> texts)
{
    SearchRequest r;
    for (const auto& [field, text] : texts)
        *field(r) = text;
    return r;
}

// This and the three functions below give the address of a box inside the request passed in, so
// they can be listed as data before that request exists.
QString* nameBox(SearchRequest& r)
{
    return &r.name;
}
QString* typeBox(SearchRequest& r)
{
    return &r.type;
}
QString* valueBox(SearchRequest& r)
{
    return &r.value;
}
QString* argumentBox(SearchRequest& r)
{
    return &r.argument;
}

using Entries = QList<SearchResultEntry>;

} // namespace

// Needed for requests to travel as a column of test data and be fetched again.
Q_DECLARE_METATYPE(SearchRequest)

class DetailedSearchTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void combination_data()
    {
        QTest::addColumn<SearchRequest>("search");
        QTest::addColumn<Entries>("expected");

        QTest::newRow("name only, every category, store order")
            << request({{nameBox, u"w?_*"_s}})
            << Entries{{1, u"WM_CLOSE"_s}, {1, u"WM_PAINT"_s}, {1, u"WM_USER"_s}};
        // Finds both WM_CLOSE and WmHelp. The pattern before it, w?_*, wants an underscore as
        // third character, which WmHelp and WMRECT do not have.
        QTest::newRow("name part, letter case ignored") << request({{nameBox, u"WM"_s}})
                                                        << Entries{{1, u"WM_CLOSE"_s},
                                                                   {1, u"WM_PAINT"_s},
                                                                   {1, u"WM_USER"_s},
                                                                   {2, u"WmHelp"_s},
                                                                   {3, u"WMRECT"_s}};
        // Default boxes: whole values, as numbers.
        QTest::newRow("name and value both must match")
            << request({{nameBox, u"wm_"_s}, {valueBox, u"16"_s}}) << Entries{{1, u"WM_CLOSE"_s}};
        // Three constants match the name, but the type criterion cannot be met by a constant, so
        // the result is empty rather than falling back to the name alone.
        QTest::newRow("name and a criterion that never applies to constants") << [] {
            SearchRequest r = request({{nameBox, u"wm_"_s}, {typeBox, u"long"_s}});
            r.checks[1] = r.checks[2] = 0;
            return r;
        }() << Entries{};
        // Criteria other than the name are joined by or. WmHelp meets both, with its argument hwnd
        // As Integer, and still appears once; GetWindowText and PostMessage come in through the
        // argument, WMRECT through the type.
        QTest::newRow("either other criterion, listed once")
            << request({{typeBox, u"integer"_s}, {argumentBox, u"hwnd"_s}})
            << Entries{{2, u"GetWindowText"_s}, {2, u"PostMessage"_s}, {2, u"WmHelp"_s}, {3, u"WMRECT"_s}};
        // The name is joined by and: of the four entries in the row above, only the two whose
        // names contain wm stay.
        QTest::newRow("name narrows the others")
            << request({{nameBox, u"wm"_s}, {typeBox, u"integer"_s}, {argumentBox, u"hwnd"_s}})
            << Entries{{2, u"WmHelp"_s}, {3, u"WMRECT"_s}};
        // The first three check boxes choose the categories, in the order of the numbers 1 to 3 in
        // the entries.
        QTest::newRow("unticked category is not searched") << [] {
            SearchRequest r = request({{nameBox, u"wm"_s}});
            r.checks[0] = 0;
            return r;
        }() << Entries{{2, u"WmHelp"_s}, {3, u"WMRECT"_s}};
        // A check box has three states, and only 1 counts as ticked. Testing for anything but zero
        // would search the declares here and add WmHelp.
        QTest::newRow("grey check box is not ticked") << [] {
            SearchRequest r = request({{nameBox, u"wm"_s}});
            r.checks[1] = 2;
            return r;
        }() << Entries{{1, u"WM_CLOSE"_s}, {1, u"WM_PAINT"_s}, {1, u"WM_USER"_s}, {3, u"WMRECT"_s}};
    }

    void combination()
    {
        QFETCH(SearchRequest, search);
        QFETCH(Entries, expected);
        RecordingProgress progress;
        const DetailedSearchResult result = RunDetailedSearch(sampleStore(), search, 0, progress);
        QVERIFY(result.searched());
        QCOMPARE(result.entries, expected);
        // The last text of the label has to agree with the list, whatever was shown on the way.
        QCOMPARE(progress.counts.last(), FoundCountText(int(expected.size())));
    }

    void messages_data()
    {
        QTest::addColumn<SearchRequest>("search");
        QTest::addColumn<bool>("oneItemStore");
        QTest::addColumn<QString>("message");
        QTest::newRow("no criterion") << SearchRequest{} << false << NoCriteriaMessage;
        QTest::newRow("no category ticked") << [] {
            SearchRequest r = request({{nameBox, u"a"_s}});
            r.checks[0] = r.checks[1] = r.checks[2] = 0;
            return r;
        }() << false << NothingToSearchMessage;
        // One item is treated like none. The store is cut down to a single constant that would
        // match the name, so the message cannot come from a failed match.
        QTest::newRow("one ticked category with one item") << [] {
            SearchRequest r = request({{nameBox, u"a"_s}});
            r.checks[1] = r.checks[2] = 0;
            return r;
        }() << true << NothingToSearchMessage;
    }

    void messages()
    {
        QFETCH(SearchRequest, search);
        QFETCH(bool, oneItemStore);
        QFETCH(QString, message);
        ItemStore store = sampleStore();
        if (oneItemStore) {
            store.Names[Constants] = {u"A"_s};
            store.Definitions[Constants] = {constant(u"1"_s)};
        }
        RecordingProgress progress;
        // The old count is 5, so a run that went ahead would show it and release the old results;
        // the empty lists below rule that out.
        const DetailedSearchResult result = RunDetailedSearch(store, search, 5, progress);
        QCOMPARE(result.message, message);
        QVERIFY(result.entries.isEmpty());
        // Nothing was touched: the old results and the label stay.
        QVERIFY(progress.events.isEmpty());
        QVERIFY(progress.values.isEmpty());
        QVERIFY(progress.maximums.isEmpty());
    }

    // Pins down the numbers of the progress bar: 1040 items give a maximum of 1038, two fewer than
    // there are items.
    void barTotalAndStep()
    {
        ItemStore store;
        for (int i = 0; i < 1000; ++i) {
            // Four digits with leading zeros, so c00 matches C0000 to C0099, exactly 100 names.
            store.Names[Constants].append(u"C%1"_s.arg(i, 4, 10, QChar(u'0')));
            store.Definitions[Constants].append(constant(QString::number(i)));
        }
        for (int i = 0; i < 40; ++i) {
            store.Names[Types].append(u"T%1"_s.arg(i, 2, 10, QChar(u'0')));
            store.Definitions[Types].append(QString(QChar(12)));
        }
        RecordingProgress progress;
        const DetailedSearchResult result =
            RunDetailedSearch(store, request({{nameBox, u"c00"_s}}), 0, progress);
        QCOMPARE(result.entries.size(), 100);
        QCOMPARE(progress.maximums, QList<int>{1038});
        // The bar moves every 5th item up to the maximum, and goes back to 0 at the end.
        QList<int> expected{0};
        // 1035 is the last multiple of 5 within 1038. The list starts with 0 twice: once when the
        // bar is set up, once for the first item.
        for (int v = 0; v <= 1035; v += 5)
            expected.append(v);
        expected.append(0);
        QCOMPARE(progress.values, expected);
    }

    void countWaitsFiftyMilliseconds()
    {
        // Ten results among a thousand items while the clock stands still: the label
        // shows the old count at the start and the exact count at the end, nothing else.
        ItemStore store;
        for (int i = 0; i < 1000; ++i) {
            store.Names[Constants].append(u"C%1"_s.arg(i, 4, 10, QChar(u'0')));
            store.Definitions[Constants].append(constant(QString::number(i)));
        }
        // The question mark covers one digit: C0900, C0910 and so on to C0990, ten names.
        const SearchRequest search = request({{nameBox, u"c09?0"_s}});
        {
            // With time standing still no refresh falls due, so any text between the first and the
            // last would break the 50 ms rule.
            FakeClock frozen(0);
            RecordingProgress progress(&frozen);
            const DetailedSearchResult result = RunDetailedSearch(store, search, 7, progress, frozen);
            QCOMPARE(result.entries.size(), 10);
            QCOMPARE(progress.counts, (QStringList{u"Nájdených: 7"_s, u"Nájdených: 10"_s}));
            // The old results are released after their count has been shown once more and before
            // the new count appears.
            QCOMPARE(progress.events, (QStringList{u"count"_s, u"release"_s, u"count"_s}));
        }
        {
            // Time moves 7 ms per reading: the label is rewritten only more than 50 ms
            // after its last refresh, and the last text is the final count.
            FakeClock moving(7);
            RecordingProgress progress(&moving);
            const DetailedSearchResult result = RunDetailedSearch(store, search, 0, progress, moving);
            QCOMPARE(result.entries.size(), 10);
            // At least one text in between, otherwise the check of the gaps below would have
            // nothing to test.
            QVERIFY(progress.counts.size() > 2);
            QCOMPARE(progress.counts.first(), u"Nájdených: 0"_s);
            QCOMPARE(progress.counts.last(), u"Nájdených: 10"_s);
            // The old count was 0 here, so there is nothing to release.
            QVERIFY(!progress.events.contains(u"release"_s));
            // Stops before the last text, since the final count is shown at the end however short
            // the time since the one before.
            for (qsizetype i = 1; i + 1 < progress.countTimes.size(); ++i)
                QVERIFY(progress.countTimes[i] - progress.countTimes[i - 1] > 50);
        }
        {
            // A slow clock lets every new result through at once.
            FakeClock slow(51);
            RecordingProgress progress(&slow);
            RunDetailedSearch(store, search, 0, progress, slow);
            QStringList expected;
            for (int n = 0; n <= 10; ++n)
                expected.append(FoundCountText(n));
            QCOMPARE(progress.counts, expected);
        }
    }

    // Block sizes from a single item to more than the largest category, which has 2000, so blocks
    // end both inside a category and at its end.
    void splitScanIsThePlainScan_data()
    {
        QTest::addColumn<qsizetype>("blockSize");
        QTest::addColumn<int>("threads");
        QTest::newRow("blocks of one item, 16 threads") << qsizetype(1) << 16;
        QTest::newRow("blocks of seven items, 4 threads") << qsizetype(7) << 4;
        QTest::newRow("blocks larger than a category, 3 threads") << qsizetype(2500) << 3;
        QTest::newRow("one per core") << qsizetype(64) << 0;
    }

    // Cutting the scan into blocks tested on threads gives the entries, the bar values
    // and the count label texts at the clock readings of a scan on one thread.
    void splitScanIsThePlainScan()
    {
        QFETCH(qsizetype, blockSize);
        QFETCH(int, threads);
        ItemStore store;
        // Every third name has SW instead of WM, and every fifth value is an expression instead of
        // a number, so neighbouring items in a block differ in what they match.
        for (int i = 0; i < 2000; ++i) {
            store.Names[Constants].append(
                u"C%1_%2"_s.arg(i % 3 ? u"WM"_s : u"SW"_s).arg(i, 4, 10, QChar(u'0')));
            store.Definitions[Constants].append(
                constant(i % 5 ? QString::number(i % 300) : u"(WM_A Or WM_B)"_s));
        }
        for (int i = 0; i < 700; ++i) {
            store.Names[Declares].append(u"Get%1"_s.arg(i, 3, 10, QChar(u'0')));
            store.Definitions[Declares].append(
                QChar(11) +
                u"\"kernel32\" (ByVal h%1 As %2) As Long"_s.arg(i).arg(i % 4 ? u"Long"_s : u"String"_s));
        }
        // 300 names but only 250 definitions: the scan has to cope with names that have none, also
        // when a block begins among them.
        for (int i = 0; i < 300; ++i) {
            store.Names[Types].append(u"T%1"_s.arg(i, 3, 10, QChar(u'0')));
            if (i < 250) // the rest have no definition in the file
                store.Definitions[Types].append(QChar(12) + u"a(%1) As Byte"_s.arg(i) + QChar(13) +
                                                u"w%1 As Long"_s.arg(i));
        }
        SearchRequest search;
        // Six boxes are filled, so the threads run the different kinds of criteria side by side
        // and not just the comparison of names.
        search.name = u"1"_s;
        search.type = u"string"_s;
        search.constant = u"wm_b"_s;
        search.value = u"26?"_s;
        search.argument = u"h1*"_s;
        search.fullText = u"kernel32"_s;
        search.checks[6] = 0; // values in part

        // Both runs get a clock of their own with the same step. Times then agree only if the
        // clocks were read equally often at the same points.
        FakeClock plainClock(3);
        RecordingProgress plain(&plainClock);
        // A block of 1048576 items is larger than any category and there is one thread, so this is
        // the undivided scan that the other is measured against.
        const DetailedSearchResult expected =
            RunDetailedSearch(store, search, 4, plain, plainClock, SearchSplit{1 << 20, 1});
        // Guards the comparison: two empty results would agree as well and prove nothing.
        QVERIFY(expected.entries.size() > 100);

        FakeClock splitClock(3);
        RecordingProgress split(&splitClock);
        const DetailedSearchResult result =
            RunDetailedSearch(store, search, 4, split, splitClock, SearchSplit{blockSize, threads});
        QCOMPARE(result.entries, expected.entries);
        QCOMPARE(split.values, plain.values);
        QCOMPARE(split.counts, plain.counts);
        // The strictest check: one additional reading of the clock in the split run would shift
        // the later times by 3 ms.
        QCOMPARE(split.countTimes, plain.countTimes);
        QCOMPARE(split.events, plain.events);
    }

    // Unlike a search that is turned away with a message, this one runs over the four constants
    // and finds nothing. The label therefore goes from the old count to 0 instead of staying.
    void emptySearchShowsZero()
    {
        SearchRequest search = request({{typeBox, u"long"_s}});
        search.checks[1] = search.checks[2] = 0;
        RecordingProgress progress;
        const DetailedSearchResult result = RunDetailedSearch(sampleStore(), search, 3, progress);
        QVERIFY(result.searched());
        QVERIFY(result.entries.isEmpty());
        QCOMPARE(progress.counts, (QStringList{u"Nájdených: 3"_s, u"Nájdených: 0"_s}));
    }

    void patternsFromBoxes()
    {
        SearchRequest search;
        search.fullText = u"Kernel32"_s;
        // Asks for the text as a whole word. Quotation marks end a word, so "kernel32" in quotes
        // matches, while kernel32x does not.
        search.checks[7] = 1;
        const CriterionPatterns whole = BuildCriterionPatterns(search);
        QVERIFY(whole.fullText->matches(u" \"kernel32\" "_s));
        QVERIFY(!whole.fullText->matches(u" kernel32x "_s));
        search.checks[7] = 0;
        QVERIFY(BuildCriterionPatterns(search).fullText->matches(u"xkernel32x"_s));
        // An empty box gives no pattern at all, not one that matches everything. The search can
        // thus tell a name that was not given from one that does not match.
        QVERIFY(!BuildCriterionPatterns(search).name);
        QVERIFY(!BuildCriterionPatterns(search).nameGiven());
        QVERIFY(BuildCriterionPatterns(search).othersGiven());
    }
};

QUILLORY_TEST(DetailedSearchTest);
#include "DetailedSearchTest.moc"
