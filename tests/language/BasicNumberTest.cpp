/*
 * Checks how BasicNumber reads Basic number text, writes a double as text and tells whether a
 * token already has the written form. Val reads as far as the text makes sense and gives 0 when no
 * number starts it. NumberText takes the decimal separator as an argument or from the default
 * QLocale. That default is shared by the whole process, so the tests that depend on it set it
 * before they call.
 */
#include "language/BasicNumber.h"
#include "common/TestRegistry.h"

#include <QLocale>
#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;

class BasicNumberTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("empty") << u""_s << 0.0;
        QTest::newRow("no number") << u"abc"_s << 0.0;
        QTest::newRow("stops at letter") << u"  12abc"_s << 12.0;
        // Tabs, blanks and line breaks are skipped even between digits, so the three digits read
        // as one number.
        QTest::newRow("blanks anywhere") << u"\t1 2\n3"_s << 123.0;
        QTest::newRow("sign and fraction") << u"-3.5"_s << -3.5;
        QTest::newRow("plus sign") << u"+7"_s << 7.0;
        QTest::newRow("lone sign") << u"-"_s << 0.0;
        QTest::newRow("leading point") << u".5"_s << 0.5;
        QTest::newRow("trailing point") << u"5."_s << 5.0;
        QTest::newRow("second point stops") << u"1.2.3"_s << 1.2;
        QTest::newRow("exponent") << u"1E3"_s << 1000.0;
        QTest::newRow("D exponent") << u"1d2"_s << 100.0;
        QTest::newRow("negative exponent") << u"2.5E-1"_s << 0.25;
        // An exponent without digits is dropped and the number before it stands.
        QTest::newRow("incomplete exponent") << u"1e+"_s << 1.0;
        QTest::newRow("comma is no separator") << u"1,5"_s << 1.0;
        QTest::newRow("hex") << u"&H10"_s << 16.0;
        QTest::newRow("hex lower case") << u"&h1f"_s << 31.0;
        // Hex that fits in 16 bits is read as a signed 16-bit value: 32768 - 65536 = -32768. A
        // trailing & asks for 32 bits, where the same digits stay positive, as the &H8000& row
        // shows.
        QTest::newRow("hex 16-bit high bit") << u"&H8000"_s << -32768.0;
        QTest::newRow("hex all ones 16-bit") << u"&HFFFF"_s << -1.0;
        QTest::newRow("hex long suffix") << u"&H8000&"_s << 32768.0;
        QTest::newRow("hex 17 bits") << u"&H10000"_s << 65536.0;
        // From 17 to 32 bits the value is signed 32-bit: 2147483648 - 4294967296 = -2147483648.
        // Beyond 32 bits no sign is taken from the top bit.
        QTest::newRow("hex 32-bit high bit") << u"&H80000000"_s << -2147483648.0;
        QTest::newRow("hex all ones 32-bit") << u"&HFFFFFFFF"_s << -1.0;
        QTest::newRow("hex beyond 32 bits") << u"&H100000000"_s << 4294967296.0;
        // The value decides the width, not the number of digits: without its zeros this is &HFFFF,
        // so it is -1 and not 65535.
        QTest::newRow("hex leading zeros") << u"&H0000FFFF"_s << -1.0;
        QTest::newRow("hex stops at non-digit") << u"&H1G"_s << 1.0;
        QTest::newRow("hex without digits") << u"&H"_s << 0.0;
        QTest::newRow("octal") << u"&O17"_s << 15.0;
        // Octal follows the same 16-bit rule: the digits make 65535, and 65535 - 65536 = -1.
        QTest::newRow("octal high bit") << u"&O177777"_s << -1.0;
        QTest::newRow("octal stops at 8") << u"&O18"_s << 1.0;
        QTest::newRow("ampersand alone") << u"&17"_s << 0.0;
        // A number too large for a double becomes the largest finite one with its sign, not
        // infinity. One too small becomes 0.
        QTest::newRow("overflow saturates") << u"1e400"_s << std::numeric_limits<double>::max();
        QTest::newRow("negative overflow") << u"-1e400"_s << -std::numeric_limits<double>::max();
        QTest::newRow("underflow") << u"1e-400"_s << 0.0;
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(BasicNumber::Val(text), expected);
    }

    // The limits hold for very long input as well. The hex digits go far beyond any integer type
    // and must still end at the largest double, without wrapping round or turning negative.
    void longInputReadsWithoutFailing()
    {
        QCOMPARE(BasicNumber::Val(QString(100000, u'9')), std::numeric_limits<double>::max());
        QCOMPARE(BasicNumber::Val(u"&H"_s + QString(100000, u'F')), std::numeric_limits<double>::max());
        // The 1 stands 100001 places after the point, far below the smallest double.
        QCOMPARE(BasicNumber::Val(u"0."_s + QString(100000, u'0') + u"1"_s), 0.0);
    }

    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << u"0"_s;
        // Negative zero keeps its sign bit in a double, but no minus may show in the text.
        QTest::newRow("negative zero") << -0.0 << u"0"_s;
        QTest::newRow("whole") << 260.0 << u"260"_s;
        QTest::newRow("negative") << -3.0 << u"-3"_s;
        QTest::newRow("fraction") << 1.5 << u"1.5"_s;
        // The sum is slightly above 0.3 as a double. Rounding to 15 significant digits removes the
        // excess.
        QTest::newRow("rounded to 15 digits") << 0.1 + 0.2 << u"0.3"_s;
        QTest::newRow("15 digits plain") << 123456789012345.0 << u"123456789012345"_s;
        // Plain digits end at 15 places; from here on the exponent form is used, with a sign and
        // at least two digits. In the next row the sixteenth digit is rounded away, so ...3456
        // becomes ...346.
        QTest::newRow("exponent from 1E15") << 1e15 << u"1E+15"_s;
        QTest::newRow("16 digits") << 1234567890123456.0 << u"1.23456789012346E+15"_s;
        QTest::newRow("small plain") << 0.0001 << u"0.0001"_s;
        QTest::newRow("small exponent") << 0.00001 << u"1E-05"_s;
        QTest::newRow("three-digit exponent") << 1e100 << u"1E+100"_s;
        QTest::newRow("32-bit minimum") << -2147483648.0 << u"-2147483648"_s;
    }
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(BasicNumber::NumberText(value, u"."_s), expected);
    }

    void numberTextUsesLocaleSeparator()
    {
        // A default-constructed QLocale is a copy of the present default, kept so that the last
        // line can put it back.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
        QCOMPARE(BasicNumber::NumberText(1.5), u"1,5"_s);
        QCOMPARE(BasicNumber::NumberText(1234567890123456.0), u"1,23456789012346E+15"_s);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(BasicNumber::NumberText(1.5), u"1.5"_s);
        QCOMPARE(BasicNumber::NumberText(12345.0), u"12345"_s); // no group separator
        QLocale::setDefault(saved);
    }

    // The accepted tokens are those that reading and writing again would leave unchanged: "010"
    // would come back as "10", "1E3" as "1000" and "&H400" as "1024".
    void canonicalNumber_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("canonical");
        QTest::newRow("plain") << u"10"_s << true;
        QTest::newRow("zero") << u"0"_s << true;
        QTest::newRow("negative") << u"-1"_s << true;
        QTest::newRow("leading zero") << u"010"_s << false;
        QTest::newRow("exponent form") << u"1E3"_s << false;
        QTest::newRow("hex") << u"&H400"_s << false;
        QTest::newRow("long suffix") << u"260&"_s << false;
        QTest::newRow("point in comma locale") << u"1.5"_s << false;
        QTest::newRow("comma fraction") << u"1,5"_s << false;
        QTest::newRow("plus sign") << u"+5"_s << false;
        QTest::newRow("name") << u"MAX_PATH"_s << false;
        QTest::newRow("empty") << u""_s << false;
    }
    void canonicalNumber()
    {
        QFETCH(QString, token);
        QFETCH(bool, canonical);
        // With a decimal comma both fractions are refused: "1.5" would be written as "1,5", while
        // Val stops at the comma of "1,5" and reads 1.
        QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
        QCOMPARE(BasicNumber::IsCanonicalNumber(token), canonical);
    }
};

QUILLORY_TEST(BasicNumberTest);
#include "BasicNumberTest.moc"
