/*
 * Checks the conversion between bytes and Unicode in six single-byte Windows code pages, and how
 * the page in use is chosen. The conversion tests first force a page with setOverride(), since
 * toUnicode() and fromUnicode() take no page and work with the current one. That override outlives
 * a test function, so cleanup() clears it after each run. The choice by locale is tested through
 * nameForLocale(), which gets the locale as an argument, while precedence() changes real
 * environment variables under a guard.
 */
#include "platform/CodePage.h"
#include "common/TestRegistry.h"

#include <QSet>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const char* const Pages[] = {"windows-1250", "windows-1251", "windows-1252",
                             "windows-1253", "windows-1254", "windows-1257"};

// Puts the environment back when it goes out of scope, which also covers a failed QCOMPARE, as
// that returns from the test function early. The three arrays share one index.
struct EnvironmentGuard {
    QByteArray saved[4];
    const char* names[4] = {"LC_ALL", "LC_CTYPE", "LANG", "QUILLORY_CODEPAGE"};
    // qgetenv() gives an empty array both for an unset and for an empty variable, so this flag is
    // what lets the destructor unset the former and restore the latter.
    bool had[4];
    EnvironmentGuard()
    {
        for (int i = 0; i < 4; ++i) {
            had[i] = qEnvironmentVariableIsSet(names[i]);
            saved[i] = qgetenv(names[i]);
        }
    }
    ~EnvironmentGuard()
    {
        for (int i = 0; i < 4; ++i) {
            if (had[i])
                qputenv(names[i], saved[i]);
            else
                qunsetenv(names[i]);
        }
        // The guarded test sets an override too, and that would hide the restored variables.
        CodePage::clearOverride();
    }
};
} // namespace

class CodePageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after every test function and after every data row, also when one fails.
    void cleanup() { CodePage::clearOverride(); }

    void everyByteRoundTrips_data()
    {
        QTest::addColumn<QString>("page");
        for (const char* page : Pages)
            QTest::newRow(page) << QString::fromLatin1(page);
    }
    void everyByteRoundTrips()
    {
        QFETCH(QString, page);
        QVERIFY(CodePage::setOverride(page));
        QCOMPARE(CodePage::currentName(), page);
        QByteArray all(256, Qt::Uninitialized);
        // The counter is an int because an 8-bit one could never reach 256, and the loop would not
        // end.
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        const QString text = CodePage::toUnicode(all);
        QCOMPARE(text.size(), 256);
        // All 256 characters must differ. If two undefined bytes shared one replacement character,
        // the way back could not tell them apart.
        QCOMPARE(QSet<QChar>(text.begin(), text.end()).size(), 256);
        // The lower half is plain ASCII in each of these pages.
        for (int b = 0; b < 0x80; ++b)
            QCOMPARE(text.at(b).unicode(), char16_t(b));
        QCOMPARE(CodePage::fromUnicode(text), all);
    }

    void knownCharacters_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("unit");
        QTest::newRow("1250 S caron") << u"windows-1250"_s << 0x8A << 0x0160;
        QTest::newRow("1250 z caron") << u"windows-1250"_s << 0x9E << 0x017E;
        // A byte the page leaves undefined becomes the character of the same number, here 0x81 to
        // U+0081, which keeps it reversible.
        QTest::newRow("1250 undefined 0x81") << u"windows-1250"_s << 0x81 << 0x0081;
        QTest::newRow("1251 A") << u"windows-1251"_s << 0xC0 << 0x0410;
        QTest::newRow("1252 euro") << u"windows-1252"_s << 0x80 << 0x20AC;
        QTest::newRow("1252 undefined 0x9D") << u"windows-1252"_s << 0x9D << 0x009D;
        QTest::newRow("1253 alpha") << u"windows-1253"_s << 0xE1 << 0x03B1;
        QTest::newRow("1253 undefined 0xFF") << u"windows-1253"_s << 0xFF << 0x00FF;
        QTest::newRow("1254 dotted I") << u"windows-1254"_s << 0xDD << 0x0130;
        QTest::newRow("1257 s caron") << u"windows-1257"_s << 0xF0 << 0x0161;
    }
    void knownCharacters()
    {
        QFETCH(QString, page);
        QFETCH(int, byte);
        QFETCH(int, unit);
        QVERIFY(CodePage::setOverride(page));
        QCOMPARE(CodePage::toUnicode(QByteArray(1, char(byte))), QString(QChar(unit)));
        QCOMPARE(CodePage::fromUnicode(QString(QChar(unit))), QByteArray(1, char(byte)));
    }

    // Each character that the page lacks becomes one question mark. U+1F600 takes two UTF-16
    // units, so x, the pair and y are four units but give three bytes.
    void missingCharactersBecomeQuestionMarks()
    {
        QVERIFY(CodePage::setOverride(u"windows-1250"_s));
        // U+0416 is a Cyrillic letter, which windows-1251 has and windows-1250 lacks.
        QCOMPARE(CodePage::fromUnicode(QStringLiteral("a\u0416b")), QByteArray("a?b"));
        // One character outside the basic plane is one question mark.
        QCOMPARE(CodePage::fromUnicode(u"x"_s + QString::fromUcs4(U"\U0001F600") + u"y"_s),
                 QByteArray("x?y"));
        // Half a surrogate pair is no character by itself, but still yields one question mark.
        QCOMPARE(CodePage::fromUnicode(QString(QChar(0xD800))), QByteArray("?"));
    }

    // Both the "windows-" and the "cp" prefix are accepted in either case, and currentName()
    // reports the lower-case "windows-" form.
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("canonical"); // "" when not supported
        QTest::newRow("windows") << u"windows-1251"_s << u"windows-1251"_s;
        QTest::newRow("cp") << u"cp1250"_s << u"windows-1250"_s;
        QTest::newRow("upper case") << u"CP1257"_s << u"windows-1257"_s;
        QTest::newRow("Windows") << u"Windows-1253"_s << u"windows-1253"_s;
        QTest::newRow("unsupported") << u"windows-1255"_s << QString();
        QTest::newRow("utf-8") << u"utf-8"_s << QString();
        QTest::newRow("empty") << QString() << QString();
        // A lenient number parser would read "+1250" as 1250, so the sign must be refused
        // explicitly.
        QTest::newRow("sign") << u"cp+1250"_s << QString();
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(QString, canonical);
        QCOMPARE(CodePage::isSupported(name), !canonical.isEmpty());
        QCOMPARE(CodePage::setOverride(name), !canonical.isEmpty());
        // After a refused name the current page depends on the machine's environment, so there is
        // nothing fixed to compare.
        if (!canonical.isEmpty())
            QCOMPARE(CodePage::currentName(), canonical);
    }

    void localeChoice_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("page");
        const QString ce = u"windows-1250"_s, cy = u"windows-1251"_s, we = u"windows-1252"_s;
        // The script mark outweighs the country: sr_RS@latin and sr-Latn-RS belong here, while
        // plain sr_RS is in the Cyrillic group below. Both separators, "_" and "-", must be
        // understood.
        for (const char* l : {"cs_CZ.UTF-8", "sk_SK", "pl_PL.UTF-8", "hu_HU", "sl_SI", "hr_HR", "ro_RO",
                              "sq_AL", "sr_RS@latin", "sr-Latn-RS"})
            QTest::newRow(l) << QString::fromLatin1(l) << ce;
        for (const char* l :
             {"ru_RU.UTF-8", "uk_UA", "be_BY", "bg_BG", "mk_MK", "sr_RS", "kk_KZ", "uz_UZ@cyrillic"})
            QTest::newRow(l) << QString::fromLatin1(l) << cy;
        QTest::newRow("el_GR") << u"el_GR.UTF-8"_s << u"windows-1253"_s;
        QTest::newRow("tr_TR") << u"tr_TR"_s << u"windows-1254"_s;
        QTest::newRow("az_AZ") << u"az_AZ"_s << u"windows-1254"_s;
        for (const char* l : {"lt_LT", "lv_LV.UTF-8", "et_EE"})
            QTest::newRow(l) << QString::fromLatin1(l) << u"windows-1257"_s;
        // Locales without a group of their own fall back to windows-1252, including "C", "POSIX"
        // and an empty one. The empty string gets a readable row name.
        for (const char* l : {"en_US.UTF-8", "de_DE", "fr", "C", "POSIX", ""})
            QTest::newRow(*l ? l : "empty") << QString::fromLatin1(l) << we;
    }
    void localeChoice()
    {
        QFETCH(QString, locale);
        QFETCH(QString, page);
        QCOMPARE(CodePage::nameForLocale(locale), page);
    }

    // The override wins over QUILLORY_CODEPAGE, which wins over the locale; LC_ALL wins
    // over LC_CTYPE and LANG.
    void precedence()
    {
        // Must come before the first change, because it saves the values it finds. The steps below
        // build on each other, and each expects the new page at once, so currentName() may not
        // keep an earlier answer.
        EnvironmentGuard guard;
        qunsetenv("QUILLORY_CODEPAGE");
        qunsetenv("LC_ALL");
        qputenv("LC_CTYPE", "ru_RU.UTF-8");
        qputenv("LANG", "el_GR.UTF-8");
        // LC_CTYPE is Russian and LANG Greek; windows-1251 shows that LC_CTYPE wins.
        QCOMPARE(CodePage::currentName(), u"windows-1251"_s);
        qputenv("LC_ALL", "sk_SK.UTF-8");
        QCOMPARE(CodePage::currentName(), u"windows-1250"_s);
        qputenv("QUILLORY_CODEPAGE", "cp1257");
        QCOMPARE(CodePage::currentName(), u"windows-1257"_s);
        QVERIFY(CodePage::setOverride(u"windows-1254"_s));
        QCOMPARE(CodePage::currentName(), u"windows-1254"_s);
        QCOMPARE(CodePage::toUnicode("\xdd"), QString(QChar(0x0130)));
        CodePage::clearOverride();
        qputenv("QUILLORY_CODEPAGE", "no-such-page");
        // An unsupported name is passed over, not taken as an error. LC_ALL is still sk_SK, so the
        // locale gives windows-1250.
        QCOMPARE(CodePage::currentName(), u"windows-1250"_s);
    }
};

QUILLORY_TEST(CodePageTest);
#include "CodePageTest.moc"
