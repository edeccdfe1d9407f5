// The hive's text format, without files: what a person reads and may write by hand.
#include "common/TestRegistry.h"
#include "platform/CodePage.h"
#include "settings/RegistryHive.h"

#include <QTest>

namespace {
// The full path, root name included, as the hive wants it. The expected texts and the hand-written
// bodies below spell the same path out again, so a change here must be made there too.
const QString Key = QStringLiteral("HKEY_CURRENT_USER\\Software\\Kestrelon\\Quillory 3.0");
} // namespace

// Turns hives into text with serialize() and text into hives with parse(), and compares both with
// bytes written out in the tests, so no file is touched. Most cases go round twice: what was
// written is parsed again and must serialize to the same bytes, which shows that nothing drifts
// with repeated saving. Values are raw bytes with a type number; texts are bytes of the code page
// that initTestCase sets, while the file itself is written in UTF-8. The table functions build
// their rows with that code page as well, so it must be in force before them.
class HiveFormatTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Also the tables of cases are made with this code page.
    void initTestCase() { QVERIFY(CodePage::setOverride(QStringLiteral("windows-1250"))); }
    void cleanupTestCase() { CodePage::clearOverride(); }

    // One value of each plain form, in the order of setting, because serialize() must give them
    // back in that order and not sorted.
    void writesTheEditorsForm()
    {
        RegistryHive hive;
        // A number is stored as four bytes, lowest first, but printed highest first: 0a 00 00 00
        // becomes dword:0000000a.
        hive.setValue(Key, QStringLiteral("Selector"), 4, QByteArray("\x0a\x00\x00\x00", 4));
        hive.setValue(Key, QStringLiteral("LastDatabaseIndex"), 4, QByteArray("\xff\xff\xff\xff", 4));
        // An empty text is one zero byte and not an empty array; the array without bytes has a
        // form of its own, tested in the next table.
        hive.setValue(Key, QStringLiteral("LastDatabaseName"), 1, QByteArray(1, '\0'));
        // The length 9 is given because it counts the closing zero, which a plain C string would
        // leave out. In the file the zero goes away, and each quote and backslash gets a backslash
        // before it.
        hive.setValue(Key, QStringLiteral("Path"), 1, QByteArray("C:\\a \"b\"\0", 9));
        hive.setValue(Key, QStringLiteral("Name"), 1,
                      CodePage::fromUnicode(QStringLiteral("Žltý kôň")) + '\0');
        hive.setValue(Key, QStringLiteral("Blob"), 3, QByteArray("\x01\xab", 2));
        // An empty name stands for the key's default value, which the file writes as @ without
        // quotes. It keeps its place as the last one set and is not moved to the front.
        hive.setValue(Key, QString(), 1, QByteArray("d\0", 2));
        const QByteArray expected = "Windows Registry Editor Version 5.00\r\n"
                                    "\r\n"
                                    "[HKEY_CURRENT_USER\\Software\\Kestrelon\\Quillory 3.0]\r\n"
                                    "\"Selector\"=dword:0000000a\r\n"
                                    "\"LastDatabaseIndex\"=dword:ffffffff\r\n"
                                    "\"LastDatabaseName\"=\"\"\r\n"
                                    "\"Path\"=\"C:\\\\a \\\"b\\\"\"\r\n"
                                    "\"Name\"=\"" +
                                    QStringLiteral("Žltý kôň").toUtf8() +
                                    "\"\r\n"
                                    "\"Blob\"=hex:01,ab\r\n"
                                    "@=\"d\"\r\n"
                                    "\r\n";
        QCOMPARE(hive.serialize(), expected);
        const std::optional<RegistryHive> back = RegistryHive::parse(expected);
        QVERIFY(back);
        QCOMPARE(back->serialize(), expected);
        // Lookups ignore letter case in value names, and with the lower-cased key below in key
        // names too, while the text keeps the spelling it was given.
        QCOMPARE(back->findValue(Key, QStringLiteral("path"))->data, QByteArray("C:\\a \"b\"\0", 9));
        QCOMPARE(back->findValue(Key.toLower(), QStringLiteral("LASTDATABASENAME"))->data,
                 QByteArray(1, '\0'));
    }

    // Texts that one quoted line cannot hold go as their bytes, and come back whole.
    void textsBeyondTheQuotedForm_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("line");
        // A quoted text stays on one line, so the line break forces the byte form. The 1 in hex(1)
        // is the type, which keeps the value a text when it is read back; plain hex: is type 3.
        QTest::newRow("line break") << QByteArray("a\r\nb\0", 5) << QByteArray("\"V\"=hex(1):61,0d,0a,62,00");
        QTest::newRow("inner zero") << QByteArray("a\0b\0", 4) << QByteArray("\"V\"=hex(1):61,00,62,00");
        // The quoted form implies a closing zero. Written as "ab" these two bytes would come back
        // as three, so the missing zero alone is reason enough for the byte form.
        QTest::newRow("no terminating zero") << QByteArray("ab") << QByteArray("\"V\"=hex(1):61,62");
        // Nothing follows the colon, and that must read back as zero bytes, distinct from the
        // quoted empty text, which is one zero byte.
        QTest::newRow("no bytes at all") << QByteArray() << QByteArray("\"V\"=hex(1):");
        QTest::newRow("tab") << QByteArray("a\tb\0", 4) << QByteArray("\"V\"=hex(1):61,09,62,00");
        // 0x81 is not a character of windows-1250; it must survive as a byte.
        QTest::newRow("undefined code point") << QByteArray("\x81\0", 2) << QByteArray("\"V\"=hex(1):81,00");
    }
    void textsBeyondTheQuotedForm()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, line);
        RegistryHive hive;
        hive.setValue(Key, QStringLiteral("V"), 1, data);
        const QByteArray file = hive.serialize();
        // The line end belongs to the search, so that a longer list of bytes which only begins
        // like the expected one does not pass.
        QVERIFY2(file.contains(line + "\r\n"), file.constData());
        const std::optional<RegistryHive> back = RegistryHive::parse(file);
        QVERIFY(back);
        // The type is compared apart from the data, since a value read back as plain binary would
        // have the same bytes.
        QCOMPARE(back->findValue(Key, QStringLiteral("V"))->type, 1);
        QCOMPARE(back->findValue(Key, QStringLiteral("V"))->data, data);
    }

    void longBinaryValuesWrapAndReadBack()
    {
        // All byte values from 0 to 199 in order, so a byte lost or doubled where a line wraps
        // shifts the rest and shows in the comparison below.
        QByteArray data;
        for (int i = 0; i < 200; ++i)
            data.append(char(i));
        RegistryHive hive;
        hive.setValue(Key, QStringLiteral("Big"), 3, data);
        hive.setValue(Key, QStringLiteral("Multi"), 7, QByteArray("a\0b\0\0", 5));
        const QByteArray file = hive.serialize();
        // Splitting at the line feed leaves the carriage return on each line, so 81 here means at
        // most 80 characters of text.
        for (const QByteArray& line : file.split('\n'))
            QVERIFY2(line.size() <= 81, line.constData());
        // A wrapped line ends in a comma and a backslash, and the next one starts with two spaces.
        // The reader has to drop all of these to join the bytes again.
        QVERIFY(file.contains(",\\\r\n  "));
        QVERIFY(file.contains("\"Multi\"=hex(7):61,00,62,00,00\r\n"));
        const std::optional<RegistryHive> back = RegistryHive::parse(file);
        QVERIFY(back);
        QCOMPARE(back->findValue(Key, QStringLiteral("Big"))->data, data);
        QCOMPARE(back->findValue(Key, QStringLiteral("Multi"))->type, 7);
    }

    // What a person may write: comments, LF line ends, spaces, capitals, a removed
    // value and key, the older header, a file saved as UTF-16 by the Windows editor.
    void readsHandWrittenFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        // The order matters here. The first key gets a value and is then removed, and "Skipped"
        // follows the removal line, so it belongs to no key. "Removed" is set before its own
        // removal. Numbers may have fewer than eight digits or capitals, and the last value goes
        // on over a line end with spaces in between. Only the last key may be left.
        const QByteArray body = "Windows Registry Editor Version 5.00\n"
                                "; my settings\n"
                                "\n"
                                "[HKEY_CURRENT_USER\\Software\\Old]\n"
                                "\"Gone\"=dword:1\n"
                                "[-HKEY_CURRENT_USER\\Software\\Old]\n"
                                "\"Skipped\"=dword:2\n"
                                "[HKEY_CURRENT_USER\\Software\\Kestrelon\\Quillory 3.0]\n"
                                "\"Width\" = DWORD:000002A8\n"
                                "\"Removed\"=\"x\"\n"
                                "\"Removed\"=-\n"
                                "\"Name\"=\"Žltý \\\"kôň\\\" \\\\ 1\"\n"
                                "\"Bytes\"=hex:01, 02,\\\n"
                                "    FF\n";
        QTest::newRow("UTF-8") << body;
        QTest::newRow("UTF-8 with a BOM") << QByteArray("\xEF\xBB\xBF") + body;
        // replace() changes the array in place, so it works on a copy and the rows after it still
        // get the LF form.
        QTest::newRow("CR LF") << QByteArray(body).replace("\n", "\r\n");
        const QString wide = QString::fromUtf8(body);
        // The mark FF FE announces the low byte first. utf16() gives the units in the machine's
        // own order, so mark and text agree on a little-endian machine. The size counts units of
        // two bytes, hence the doubling.
        QTest::newRow("UTF-16 of the Windows editor")
            << QByteArray("\xFF\xFE") +
                   QByteArray(reinterpret_cast<const char*>(wide.utf16()), wide.size() * 2);
        // Taking out the version leaves "Windows Registry Editor " with its trailing space, which
        // the second replacement turns into the old header. With that header the bytes are in the
        // code page and not in UTF-8, so the name with accents shows whether the reader tells them
        // apart.
        QTest::newRow("ANSI of an older editor")
            << CodePage::fromUnicode(
                   QString::fromUtf8(body).replace(QStringLiteral("Version 5.00"), QString()))
                   .replace("Windows Registry Editor \n", "REGEDIT4\n");
    }
    void readsHandWrittenFiles()
    {
        QFETCH(QByteArray, file);
        const std::optional<RegistryHive> hive = RegistryHive::parse(file);
        QVERIFY(hive);
        // One key: the removed one is gone, and "Skipped" has not brought it back.
        QCOMPARE(hive->keys().size(), 1);
        // 000002A8 gives the bytes a8 02 00 00, lowest first.
        QCOMPARE(hive->findValue(Key, QStringLiteral("width"))->data, QByteArray("\xa8\x02\x00\x00", 4));
        // Whatever the encoding of the file, the stored text ends up in code page bytes with a
        // closing zero, and the escapes are resolved.
        QCOMPARE(hive->findValue(Key, QStringLiteral("Name"))->data,
                 CodePage::fromUnicode(QStringLiteral("Žltý \"kôň\" \\ 1")) + '\0');
        QCOMPARE(hive->findValue(Key, QStringLiteral("Bytes"))->data, QByteArray("\x01\x02\xff"));
        QVERIFY(!hive->findValue(Key, QStringLiteral("Removed")));
        QVERIFY(!hive->findKey(QStringLiteral("HKEY_CURRENT_USER\\Software\\Old")));
    }

    // A character the code page lacks reads as "?", but rewriting the file for another
    // value keeps what the person wrote.
    void keepsTextsTheCodePageLacks()
    {
        // Two characters that windows-1250 does not have, written in UTF-8 as a person's editor
        // would save them.
        const QByteArray file = "Windows Registry Editor Version 5.00\r\n\r\n[" + Key.toUtf8() +
                                "]\r\n\"Name\"=\"" + QStringLiteral("日本").toUtf8() + "\"\r\n";
        std::optional<RegistryHive> hive = RegistryHive::parse(file);
        QVERIFY(hive);
        // One question mark for each character and the closing zero. Callers see this, while the
        // hive still has to hold the text as it was read.
        QCOMPARE(hive->findValue(Key, QStringLiteral("Name"))->data, QByteArray("??\0", 3));
        hive->setValue(Key, QStringLiteral("Other"), 4, QByteArray(4, '\0'));
        QVERIFY(hive->serialize().contains("\"Name\"=\"" + QStringLiteral("日本").toUtf8() + "\"\r\n"));
        // The bytes equal those already read, yet this is a new value: setting it must drop the
        // remembered text, or the old characters would come back on the next save.
        hive->setValue(Key, QStringLiteral("Name"), 1, QByteArray("??\0", 3));
        QVERIFY(hive->serialize().contains("\"Name\"=\"??\"\r\n"));
    }

    void emptyFileIsAnEmptyHive()
    {
        // An empty or blank file gives a hive without keys. That is a different answer from no
        // hive at all, which refusesWhatIsNotAHive expects for content that is there but
        // unreadable.
        for (const QByteArray& file : {QByteArray(), QByteArray(" \r\n\n")}) {
            const std::optional<RegistryHive> hive = RegistryHive::parse(file);
            QVERIFY(hive);
            QVERIFY(hive->keys().isEmpty());
        }
    }

    // A line that cannot be read is kept as it was and hides nothing else: the values
    // around it are read, and writing the hive again keeps it.
    void keepsWhatItCannotRead_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("keptLine");
        QTest::addColumn<bool>("lastReadable"); // "Z" after the line is read
        // A readable value before the doubtful line; each row checks that "A" is still found.
        const QByteArray head =
            "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\K]\r\n"
            "\"A\"=dword:00000001\r\n";
        // The leading line end finishes the line under test, which makes it a complete line that
        // is wrong, in contrast to the cut ones further down.
        const QByteArray tail = "\r\n\"Z\"=\"z\"\r\n";
        const auto row = [&](const char* name, const QByteArray& line) {
            QTest::newRow(name) << head + line + tail << line << true;
        };
        row("bad dword", "\"W\"=dword:xyz");
        row("dword too long", "\"W\"=dword:123456789");
        row("bad hex byte", "\"W\"=hex:01,zz");
        row("hex byte too long", "\"W\"=hex:012");
        row("unknown form", "\"W\"=qword:1");
        row("text after the text", "\"W\"=\"x\" y");
        row("stray line", "Width=5");
        row("control character in a name", "\"W\x01\"=dword:00000001");
        row("comment", "; my note");
        // The line brings its own line end and the tail adds another, so the backslash leads to a
        // blank line. The continuation must stop there and not swallow "Z".
        row("continuation into nothing", "\"W\"=hex:01,02,\\\r\n");
        // The values under a key line that cannot be read are not the previous key's.
        QTest::newRow("empty key part")
            << head + "[HKEY_CURRENT_USER\\\\Software]\r\n\"Z\"=\"z\"\r\n"
            << QByteArray("[HKEY_CURRENT_USER\\\\Software]\r\n\"Z\"=\"z\"") << false;
        // A path has to begin with a root such as HKEY_CURRENT_USER. Without one the key line and
        // the value under it are kept together as text, so "Z" is not found.
        QTest::newRow("key without a root") << head + "[Software\\Other]\r\n\"Z\"=\"z\"\r\n"
                                            << QByteArray("[Software\\Other]\r\n\"Z\"=\"z\"") << false;
        // A write cut short leaves the last line unfinished: it is kept, not read as a
        // shorter value, and stays last.
        QTest::newRow("cut in a name") << head + "\"Wid" << QByteArray("\"Wid") << false;
        QTest::newRow("cut in a text") << head + "\"W\"=\"Win32" << QByteArray("\"W\"=\"Win32") << false;
        // dword:0 by itself would be a good number, since short numbers are accepted. Only the
        // missing line end shows that digits may be lost, so "W" must not read as 0.
        QTest::newRow("cut in a number") << head + "\"W\"=dword:0" << QByteArray("\"W\"=dword:0") << false;
        QTest::newRow("cut in bytes") << head + "\"W\"=hex:01,02" << QByteArray("\"W\"=hex:01,02") << false;
        QTest::newRow("cut after a continuation")
            << head + "\"W\"=hex:01,02,\\" << QByteArray("\"W\"=hex:01,02,\\") << false;
        QTest::newRow("cut key line")
            << head + "[HKEY_CURRENT_USER\\Softw" << QByteArray("[HKEY_CURRENT_USER\\Softw") << false;
        // Carriage returns alone do not finish the line, so it counts as cut and is kept with both
        // of them.
        QTest::newRow("cut after a lone CR")
            << head + "\"W\"=dword:0\r\r" << QByteArray("\"W\"=dword:0\r\r") << false;
        // The zeros are dropped and do not count as a line end. The number before them is still a
        // cut one and is kept without the zeros.
        QTest::newRow("cut number, zeros after")
            << head + "\"W\"=dword:0" + QByteArray(64, '\0') << QByteArray("\"W\"=dword:0") << false;
    }
    void keepsWhatItCannotRead()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, keptLine);
        QFETCH(bool, lastReadable);
        const QString key = QStringLiteral("HKEY_CURRENT_USER\\Software\\K");
        const std::optional<RegistryHive> hive = RegistryHive::parse(file);
        QVERIFY(hive);
        QCOMPARE(hive->findValue(key, QStringLiteral("A"))->data, QByteArray("\x01\x00\x00\x00", 4));
        QVERIFY(!hive->findValue(key, QStringLiteral("W")));
        // findValue gives a null pointer for a value that is not there, so one comparison covers
        // the rows of both kinds.
        QCOMPARE(hive->findValue(key, QStringLiteral("Z")) != nullptr, lastReadable);
        const QByteArray written = hive->serialize();
        QVERIFY2(written.contains(keptLine), written.constData());
        QVERIFY(!written.contains('\0'));
        // Writing what was read from the written text must change nothing more. "W" must also stay
        // unreadable: a line end added to a cut line would turn it into a finished, shorter value.
        const std::optional<RegistryHive> again = RegistryHive::parse(written);
        QVERIFY(again);
        QCOMPARE(again->serialize(), written);
        QVERIFY(!again->findValue(key, QStringLiteral("W")));
    }

    // A change of the hive writes its values where they read back as the same key's.
    void writesKeepKeptLinesInPlace()
    {
        const QString key = QStringLiteral("HKEY_CURRENT_USER\\Software\\K");
        // No header, a bad value inside the first key, an unreadable key line with a value under
        // it, and a last line without its end. Each of them limits where a new value may be
        // written.
        const QByteArray file = "[HKEY_CURRENT_USER\\Software\\K]\r\n"
                                "\"A\"=dword:00000001\r\n"
                                "\"B\"=dword:zz\r\n"
                                "[HKEY_CURRENT_USER\\Bad\\\\Key]\r\n"
                                "\"Under\"=dword:00000002\r\n"
                                "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
                                "\"O\"=\"o\"\r\n"
                                "\"W\"=dword:0";
        std::optional<RegistryHive> hive = RegistryHive::parse(file);
        QVERIFY(hive);
        // "New" has to go after the kept "B" line but before the unreadable key line. Behind that
        // line it would no longer count as a value of this key when read again.
        hive->setValue(key, QStringLiteral("New"), 4, QByteArray("\x07\x00\x00\x00", 4));
        hive->setValue(key, QStringLiteral("A"), 4, QByteArray("\x03\x00\x00\x00", 4));
        // The file already ends in a cut line of the same name. The new value goes before it,
        // under its key, and the cut line stays at the very end without a line end.
        hive->setValue(QStringLiteral("HKEY_CURRENT_USER\\Software\\Other"), QStringLiteral("W"), 4,
                       QByteArray("\x09\x00\x00\x00", 4));
        // The header is added, "A" changes where it stands, and the unreadable key keeps "Under"
        // beneath it as plain text.
        const QByteArray expected = "Windows Registry Editor Version 5.00\r\n"
                                    "\r\n"
                                    "[HKEY_CURRENT_USER\\Software\\K]\r\n"
                                    "\"A\"=dword:00000003\r\n"
                                    "\"B\"=dword:zz\r\n"
                                    "\"New\"=dword:00000007\r\n"
                                    "[HKEY_CURRENT_USER\\Bad\\\\Key]\r\n"
                                    "\"Under\"=dword:00000002\r\n"
                                    "\r\n"
                                    "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
                                    "\"O\"=\"o\"\r\n"
                                    "\"W\"=dword:00000009\r\n"
                                    "\r\n"
                                    "\"W\"=dword:0";
        QCOMPARE(hive->serialize(), expected);
        const std::optional<RegistryHive> back = RegistryHive::parse(expected);
        QVERIFY(back);
        QCOMPARE(back->findValue(key, QStringLiteral("New"))->data, QByteArray("\x07\x00\x00\x00", 4));
        QVERIFY(!back->findValue(key, QStringLiteral("Under")));
        QCOMPARE(
            back->findValue(QStringLiteral("HKEY_CURRENT_USER\\Software\\Other"), QStringLiteral("W"))->data,
            QByteArray("\x09\x00\x00\x00", 4));
        QCOMPARE(back->serialize(), expected);
    }

    // Only a file of which no line at all can be read is not a hive.
    void refusesWhatIsNotAHive_data()
    {
        QTest::addColumn<QByteArray>("file");
        // The length is given since the first byte is zero, and a C string would end there and
        // leave an empty array, which is a valid empty hive.
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff\xfe\x80", 6);
        // It looks like an ini file: the section has no root name and the other line no quoted
        // name, so not one line can be read.
        QTest::newRow("some other file") << QByteArray("[section]\nkey=value\n");
        QTest::newRow("text") << QByteArray("Dear diary,\r\ntoday\r\n");
    }
    void refusesWhatIsNotAHive()
    {
        QFETCH(QByteArray, file);
        QVERIFY(!RegistryHive::parse(file));
    }

    void readsAFileWithoutItsHeader()
    {
        // The readable key line is enough to take this as a hive, and the next write puts the
        // header on top.
        const std::optional<RegistryHive> hive =
            RegistryHive::parse("[HKEY_CURRENT_USER\\Software\\K]\r\n\"A\"=dword:00000001\r\n");
        QVERIFY(hive);
        QCOMPARE(hive->findValue(QStringLiteral("HKEY_CURRENT_USER\\Software\\K"), QStringLiteral("A"))->data,
                 QByteArray("\x01\x00\x00\x00", 4));
        QVERIFY(
            hive->serialize().startsWith("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER"));
    }
};

QUILLORY_TEST(HiveFormatTest);
#include "HiveFormatTest.moc"
