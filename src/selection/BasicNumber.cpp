/*
 * Converts between text and numbers in the manner of BASIC. Val wraps the text in a Reader that
 * hides blanks, then hands it to readRadix after an &H or &O prefix and to readDecimal otherwise;
 * both stop at the first character that does not fit, so trailing text is ignored. NumberText goes
 * the other way with up to 15 significant digits, and IsCanonicalNumber sends a text through both
 * to see whether it comes back unchanged.
 */
#include "selection/BasicNumber.h"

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
    explicit Reader(const QString& text) : m_text(text) { skip(); }
    bool atEnd() const { return m_pos >= m_text.size(); }
    // The null character returned at the end matches no digit, sign or letter, so the reading
    // loops stop there without asking atEnd().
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
    // Runs at construction and after each step, so m_pos rests on a non-blank character or at the
    // end; "1 2 3" is therefore read as 123.
    void skip()
    {
        while (m_pos < m_text.size() && isBlank(m_text.at(m_pos)))
            ++m_pos;
    }
    // Held by reference: the text must outlive the Reader.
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
    // A digit too large for the base ends the number, so "&O18" gives 1.
    return d < base ? d : -1;
}

double readRadix(Reader& in, int base)
{
    double value = 0;
    for (int d; (d = digitValue(in.peek(), base)) >= 0; in.next())
        value = value * base + d;
    // Without a closing & a value up to FFFF counts as a signed 16-bit number: &HFFFF gives -1,
    // while &HFFFF& gives 65535.
    const bool longSuffix = in.peek() == u'&';
    if (!longSuffix && value <= 0xFFFF)
        return value >= 0x8000 ? value - 65536.0 : value;
    // Values that need more than 16 bits, or carry the suffix, wrap as signed 32-bit numbers:
    // &HFFFFFFFF gives -1. Anything larger stays positive.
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
    std::string number;
    if (in.peek() == u'+' || in.peek() == u'-') {
        number += char(in.peek().unicode());
        in.next();
    }
    bool anyDigit = false;
    for (; isDigit(in.peek()); in.next()) {
        number += char(in.peek().unicode());
        anyDigit = true;
    }
    if (in.peek() == u'.') {
        number += '.';
        in.next();
        for (; isDigit(in.peek()); in.next()) {
            number += char(in.peek().unicode());
            anyDigit = true;
        }
    }
    // Texts such as "abc", "-" or "." hold no digit and give 0 before from_chars is reached.
    if (!anyDigit)
        return 0;
    const QChar e = in.peek();
    // D works like E but is stored as e, because from_chars knows no d: "1D3" gives 1000. An
    // exponent without digits is dropped, so "12e+" gives 12.
    if (e == u'e' || e == u'E' || e == u'd' || e == u'D') {
        const qsizetype start = in.mark();
        std::string exponent = "e";
        in.next();
        if (in.peek() == u'+' || in.peek() == u'-') {
            exponent += char(in.peek().unicode());
            in.next();
        }
        bool expDigit = false;
        for (; isDigit(in.peek()); in.next()) {
            exponent += char(in.peek().unicode());
            expDigit = true;
        }
        if (expDigit)
            number += exponent;
        else
            in.reset(start);
    }
    // from_chars accepts a leading minus but no plus.
    const char* begin = number.data();
    if (*begin == '+')
        ++begin;
    double value = 0;
    const auto [end, error] = std::from_chars(begin, number.data() + number.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value alone here; tell overflow from underflow by trying
        // the mantissa alone.
        const bool negative = number.front() == '-';
        const std::size_t ePos = number.find('e');
        const bool bigExponent = ePos != std::string::npos && number.find('-', ePos) == std::string::npos;
        const double huge = std::numeric_limits<double>::max();
        return bigExponent ? (negative ? -huge : huge) : (negative ? -0.0 : 0.0);
    }
    return value;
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
    // Infinity has no number text of its own, so it prints as the largest double,
    // 1.79769313486232E+308 with a point as separator.
    if (!std::isfinite(value))
        value = std::signbit(value) ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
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
    // "12" passes, while "012", "+5" and "1e3" do not, since they come back as 12, 5 and 1000.
    // Fractions depend on the default locale: Val reads only a point, NumberText writes the
    // locale's separator.
    return NumberText(Val(token)) == token;
}

} // namespace BasicNumber
