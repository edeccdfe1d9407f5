/*
 * Converts between Basic's number text and double. Val looks at the text through a Reader that
 * hides blanks, then passes that same Reader to readRadix after an &H or &O prefix and to
 * readDecimal otherwise; each consumes characters until one does not fit. NumberText goes the
 * other way, and IsCanonicalNumber chains both to see whether a token survives the round trip.
 */
#include "language/BasicNumber.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace BasicNumber {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// The characters that Val looks at: the text without blanks, tabs and line feeds.
class Reader {
public:
    // Only a reference is kept, so the text must outlive the reader. The skip() here and in next()
    // keeps m_pos on a non-blank character or at the end.
    explicit Reader(const QString& text) : m_text(text) { skip(); }
    bool atEnd() const { return m_pos >= m_text.size(); }
    // The null character returned at the end is no digit, sign or letter, so the reading loops
    // stop there without asking atEnd().
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }
    void next()
    {
        ++m_pos;
        skip();
    }
    // Saves and restores a position, for the exponent that may turn out incomplete.
    qsizetype mark() const { return m_pos; }
    void reset(qsizetype pos) { m_pos = pos; }

private:
    void skip()
    {
        while (m_pos < m_text.size() && isBlank(m_text.at(m_pos)))
            ++m_pos;
    }
    const QString& m_text;
    qsizetype m_pos = 0;
};

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int d = -1;
    if (u >= u'0' && u <= u'9')
        d = u - u'0';
    else if (u >= u'a' && u <= u'f')
        d = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        d = u - u'A' + 10;
    // A digit too big for the base ends the number as well: 9 in base 8 gives -1, and so does a
    // character that is no digit.
    return d < base ? d : -1;
}

double readRadix(Reader& in, int base)
{
    double value = 0;
    // Summing in a double keeps long literals from wrapping round as an integer would; past the
    // double's range the sum becomes infinite and is clamped below.
    for (int d; (d = digitValue(in.peek(), base)) >= 0; in.next())
        value = value * base + d;
    const bool longSuffix = in.peek() == u'&';
    // FFFF without a suffix is 65535 - 65536 = -1; with "&" it falls through to the 32-bit test
    // and stays 65535.
    if (!longSuffix && value <= 0xFFFF)
        return value >= 0x8000 ? value - 65536.0 : value;
    if (value <= 4294967295.0)
        return value >= 2147483648.0 ? value - 4294967296.0 : value;
    return std::isfinite(value) ? value : std::numeric_limits<double>::max();
}

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

double readDecimal(Reader& in)
{
    bool negative = false;
    if (in.peek() == u'+' || in.peek() == u'-') {
        negative = in.peek() == u'-';
        in.next();
    }
    std::string whole;
    std::string fraction;
    for (; isDigit(in.peek()); in.next())
        whole += char(in.peek().unicode());
    if (in.peek() == u'.') {
        in.next();
        for (; isDigit(in.peek()); in.next())
            fraction += char(in.peek().unicode());
    }
    if (whole.empty() && fraction.empty())
        return 0;
    long long exponent = 0;
    const QChar e = in.peek();
    if (e == u'e' || e == u'E' || e == u'd' || e == u'D') {
        const qsizetype start = in.mark();
        in.next();
        bool expNegative = false;
        if (in.peek() == u'+' || in.peek() == u'-') {
            expNegative = in.peek() == u'-';
            in.next();
        }
        bool expDigit = false;
        for (; isDigit(in.peek()); in.next()) {
            // The cap keeps a long run of exponent digits from overflowing, while still lying far
            // outside a double's range.
            exponent = std::min(exponent * 10 + (in.peek().unicode() - u'0'), 1000000000LL);
            expDigit = true;
        }
        // With no exponent digit, as in "12E+", exponent is still 0 and the result is 12.
        if (!expDigit)
            in.reset(start);
        if (expNegative)
            exponent = -exponent;
    }
    // from_chars ignores the locale but rejects a leading plus, so the sign is kept apart. One
    // side of the point may be empty: ".5e0" and "5.e0" both parse.
    const std::string number = whole + '.' + fraction + 'e' + std::to_string(exponent);
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: the position of the first significant
        // digit tells which.
        const std::size_t firstWhole = whole.find_first_not_of('0');
        // The decimal exponent of the leading digit: "00123E400" gives 5 - 2 - 1 + 400 = 402,
        // hence the maximum; "0.001E-400" gives -2 - 1 - 400 = -403, hence 0.
        const long long magnitude = firstWhole != std::string::npos
                                        ? (long long)(whole.size() - firstWhole) - 1 + exponent
                                        : -(long long)fraction.find_first_not_of('0') - 1 + exponent;
        value = magnitude > 0 ? std::numeric_limits<double>::max() : 0.0;
    }
    return negative ? -value : value;
}

} // namespace

double Val(const QString& text)
{
    Reader in(text);
    if (in.peek() == u'&') {
        const qsizetype afterAmp = in.mark();
        in.next();
        const QChar radix = in.peek();
        if (radix == u'h' || radix == u'H') {
            in.next();
            return readRadix(in, 16);
        }
        if (radix == u'o' || radix == u'O') {
            in.next();
            return readRadix(in, 8);
        }
        in.reset(afterAmp);
        return 0;
    }
    return readDecimal(in);
}

QString NumberText(double value, const QString& decimalSeparator)
{
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    // Infinity and NaN would otherwise print as words; the sign bit picks which finite limit
    // replaces them.
    if (!std::isfinite(value))
        value =
            std::signbit(value) ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    // 'g' with 15 digits gives the shortest form, plain digits for exponents from -5 to
    // 14 and a two-digit signed exponent otherwise, all in the C locale.
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0)
        text[e] = u'E';
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0)
        text.replace(point, 1, decimalSeparator);
    return text;
}

QString NumberText(double value)
{
    return NumberText(value, QLocale().decimalPoint());
}

bool IsCanonicalNumber(const QString& token)
{
    // Leftover text fails too: "12abc" reads as 12 and comes back as "12". An empty token comes
    // back as "0" and fails.
    return NumberText(Val(token)) == token;
}

} // namespace BasicNumber
