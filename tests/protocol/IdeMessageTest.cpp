// The add-in protocol's lines: what goes out reads back the same, and lines that are not
// messages are refused rather than half read.
#include "protocol/IdeMessage.h"
#include "common/TestRegistry.h"

#include <QJsonArray>
#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;

// Lets a message be a column of test data: QTest keeps the values by their meta type and QFETCH
// copies them out again.
Q_DECLARE_METATYPE(IdeMessage)

class IdeMessageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows for requests, answers, a failure and an event, with null as target, as result and as
    // parameter, since a null is easily lost or mistaken for a missing member.
    void roundTrip_data()
    {
        QTest::addColumn<IdeMessage>("message");
        // Line breaks, quotes and a letter outside ASCII: raw line breaks would split the message
        // in two, and the letter shows that the encoding survives.
        QJsonObject insert{{u"line"_s, 4}, {u"text"_s, u"Private Const A = 1\r\n\"x\"\u010d\r\n"_s}};
        QTest::newRow("request") << IdeMessage::request(7, u"m3"_s, u"InsertLines"_s, insert);
        QTest::newRow("request to null") << IdeMessage::request(
            1, QJsonValue::Null, u"OnConnection"_s,
            {{u"application"_s, u"vbe"_s}, {u"mode"_s, 0}, {u"custom"_s, QJsonArray()}});
        QTest::newRow("answer") << IdeMessage::answer(7, u"k2"_s);
        QTest::newRow("null answer") << IdeMessage::answer(8, QJsonValue::Null);
        QTest::newRow("failure") << IdeMessage::failure(
            9, IdeError{IdeErrors::Disconnected, u"Automation error"_s});
        QTest::newRow("event") << IdeMessage::event(u"c1"_s, u"ItemSelected"_s,
                                                    {{u"component"_s, QJsonValue::Null}});
    }
    void roundTrip()
    {
        QFETCH(IdeMessage, message);
        const QByteArray line = EncodeIdeMessage(message);
        QVERIFY(line.endsWith('\n'));
        QCOMPARE(line.count('\n'), 1); // line breaks inside texts are escaped
        // The line feed belongs to the transport. IdeLineReader hands lines out without it, so the
        // decoder is given the same here.
        const std::optional<IdeMessage> back = DecodeIdeMessage(line.chopped(1));
        QVERIFY(back);
        QCOMPARE(int(back->kind), int(message.kind));
        QCOMPARE(back->id, message.id);
        QCOMPARE(back->name, message.name);
        QCOMPARE(back->params, message.params);
        // An answer goes by its id, so its target is not compared. For the other kinds JSON cannot
        // hold an undefined value, so a target left undefined has to come back as null.
        if (message.kind != IdeMessage::Kind::Answer)
            QCOMPARE(back->target,
                     message.target.isUndefined() ? QJsonValue(QJsonValue::Null) : message.target);
        // Compared first, because the lines below read the error on both sides. A result is
        // compared only where there is no error.
        QCOMPARE(back->error.has_value(), message.error.has_value());
        if (message.error) {
            QCOMPARE(back->error->number, message.error->number);
            QCOMPARE(back->error->description, message.error->description);
        } else if (message.kind == IdeMessage::Kind::Answer) {
            QCOMPARE(back->result, message.result);
        }
    }

    // Each row breaks one rule in a line that is otherwise close to a message, so a decoder that
    // converts or guesses accepts at least one of them.
    void refused_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("not json") << QByteArray("hello");
        QTest::newRow("array") << QByteArray("[1,2]");
        QTest::newRow("request without id") << QByteArray(R"({"method":"Version","target":"vbe"})");
        QTest::newRow("fractional id") << QByteArray(R"({"id":1.5,"method":"Version"})");
        // Text that looks like a number is not converted into one.
        QTest::newRow("text id") << QByteArray(R"({"id":"1","result":null})");
        QTest::newRow("params not object") << QByteArray(R"({"id":1,"method":"Name","params":[1]})");
        // A target is text or null, as the rows of roundTrip have it; a number is refused, not
        // turned into text.
        QTest::newRow("numeric target") << QByteArray(R"({"id":1,"method":"Name","target":5})");
        QTest::newRow("error without number") << QByteArray(R"({"id":1,"error":{"description":"x"}})");
        // A whole number, yet far above 2147483647, so checking for a fraction alone would let it
        // through.
        QTest::newRow("error number too big") << QByteArray(R"({"id":1,"error":{"number":1e12}})");
        // Without an id or a method nothing tells what kind of message it is. An id alone is
        // enough, as a later test shows.
        QTest::newRow("nothing") << QByteArray("{}");
    }
    void refused()
    {
        QFETCH(QByteArray, line);
        QVERIFY(!DecodeIdeMessage(line));
    }

    // The one reader of whole numbers that the add-in, the environment and the codec share.
    void wholeNumbers_data()
    {
        // The value and both bounds go in; read tells whether a number is to come out. Where it is
        // false, expected is not looked at.
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<qint64>("min");
        QTest::addColumn<qint64>("max");
        QTest::addColumn<bool>("read");
        QTest::addColumn<qint64>("expected");
        // 2^53 = 9007199254740992. Up to there a double holds each whole number exactly; beyond it
        // neighbours fall together, so an id could silently become another one.
        const qint64 exact = qint64(1) << 53;
        // Bounds this wide refuse nothing themselves, so the rows that use them test only the
        // limit of exactness and the type of the value.
        const qint64 wide = std::numeric_limits<qint64>::max();
        QTest::newRow("zero") << QJsonValue(0) << -wide << wide << true << qint64(0);
        QTest::newRow("negative") << QJsonValue(-7) << -wide << wide << true << qint64(-7);
        QTest::newRow("2^53") << QJsonValue(double(exact)) << -wide << wide << true << exact;
        QTest::newRow("-2^53") << QJsonValue(-double(exact)) << -wide << wide << true << -exact;
        // 2^54 is exact as a double and still refused: the rule goes by size, not by whether this
        // one value survived.
        QTest::newRow("past 2^53") << QJsonValue(double(exact) * 2) << -wide << wide << false << qint64(0);
        QTest::newRow("fraction") << QJsonValue(1.5) << -wide << wide << false << qint64(0);
        QTest::newRow("text") << QJsonValue(u"1"_s) << -wide << wide << false << qint64(0);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << -wide << wide << false << qint64(0);
        // True does not count as 1.
        QTest::newRow("bool") << QJsonValue(true) << -wide << wide << false << qint64(0);
        // Both bounds belong to the range: 2147483647 is read and the next number up is not.
        QTest::newRow("at max") << QJsonValue(2147483647) << qint64(0) << qint64(2147483647) << true
                                << qint64(2147483647);
        QTest::newRow("past max") << QJsonValue(2147483648.0) << qint64(0) << qint64(2147483647) << false
                                  << qint64(0);
        QTest::newRow("below min") << QJsonValue(-1) << qint64(0) << qint64(10) << false << qint64(0);
    }
    void wholeNumbers()
    {
        QFETCH(QJsonValue, value);
        QFETCH(qint64, min);
        QFETCH(qint64, max);
        QFETCH(bool, read);
        QFETCH(qint64, expected);
        const std::optional<qint64> whole = JsonWholeNumber(value, min, max);
        QCOMPARE(whole.has_value(), read);
        if (read)
            QCOMPARE(*whole, expected);
    }

    // An id without a method makes an answer, here to call 3. Its missing result reads as null,
    // not undefined, so callers need not tell the two apart.
    void aMissingResultIsNullAndUnknownMembersAreIgnored()
    {
        const std::optional<IdeMessage> m = DecodeIdeMessage(R"({"id":3,"later":true})");
        QVERIFY(m);
        QCOMPARE(int(m->kind), int(IdeMessage::Kind::Answer));
        QVERIFY(m->result.isNull());
    }

    void linesAreCutAtLineFeedsAcrossReads()
    {
        IdeLineReader reader;
        // The first read ends inside the second line. The carriage return goes with the line feed,
        // and the rest, {"b", is kept for the next append.
        reader.append("{\"a\":1}\r\n{\"b\"");
        QCOMPARE(reader.takeLine().value(), QByteArray("{\"a\":1}"));
        QVERIFY(!reader.takeLine());
        reader.append(":2}\n\n");
        QCOMPARE(reader.takeLine().value(), QByteArray("{\"b\":2}"));
        // An empty line comes out as an empty array; no value at all means that more input is
        // needed. Code that loops over takeLine must not mix the two up.
        QCOMPARE(reader.takeLine().value(), QByteArray());
        QVERIFY(!reader.takeLine());
        QVERIFY(!reader.overflowed());
    }

    void aLineWithoutEndPastTheLimitStopsTheReader()
    {
        IdeLineReader reader;
        const QByteArray chunk(1024 * 1024, 'x');
        // Goes on while what was appended before is within the limit, so the last chunk always
        // passes it: with a limit of exactly N chunks, N + 1 go in.
        for (qsizetype read = 0; read <= IdeLineReader::MaxLineLength; read += chunk.size()) {
            reader.append(chunk);
            QVERIFY(!reader.takeLine());
        }
        QVERIFY(reader.overflowed());
        // The overflow is final. Even a line feed followed by a good line brings nothing more,
        // because the reader has given up on this input.
        reader.append("\n{}\n");
        QVERIFY(!reader.takeLine());
    }
};
QUILLORY_TEST(IdeMessageTest);
#include "IdeMessageTest.moc"
