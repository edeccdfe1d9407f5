// The hive's text format, without files: what a person reads and may write by hand.
#include "common/TestRegistry.h"
#include "platform/CodePage.h"
#include "settings/RegistryHive.h"

#include <QTest>

namespace {
const QString Key = QStringLiteral("HKEY_CURRENT_USER\\Software\\Kestrelon\\Quillory 3.0");
} // namespace

class HiveFormatTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Also the tables of cases are made with this code page.
    void initTestCase() { QVERIFY(CodePage::setOverride(QStringLiteral("windows-1250"))); }
    void cleanupTestCase() { CodePage::clearOverride(); }

    void writesTheEditorsForm()
    {
        RegistryHive hive;
        hive.setValue(Key, QStringLiteral("Selector"), 4, QByteArray("\x0a\x00\x00\x00", 4));
        hive.setValue(Key, QStringLiteral("LastDatabaseIndex"), 4, QByteArray("\xff\xff\xff\xff", 4));
        hive.setValue(Key, QStringLiteral("LastDatabaseName"), 1, QByteArray(1, '\0'));
        hive.setValue(Key, QStringLiteral("Path"), 1, QByteArray("C:\\a \"b\"\0", 9));
        hive.setValue(Key, QStringLiteral("Name"), 1,
                      CodePage::fromUnicode(QStringLiteral("Žltý kôň")) + '\0');
        hive.setValue(Key, QStringLiteral("Blob"), 3, QByteArray("\x01\xab", 2));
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
        QCOMPARE(back->findValue(Key, QStringLiteral("path"))->data, QByteArray("C:\\a \"b\"\0", 9));
        QCOMPARE(back->findValue(Key.toLower(), QStringLiteral("LASTDATABASENAME"))->data,
                 QByteArray(1, '\0'));
    }

    // Texts that one quoted line cannot hold go as their bytes, and come back whole.
    void textsBeyondTheQuotedForm_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("line break") << QByteArray("a\r\nb\0", 5) << QByteArray("\"V\"=hex(1):61,0d,0a,62,00");
        QTest::newRow("inner zero") << QByteArray("a\0b\0", 4) << QByteArray("\"V\"=hex(1):61,00,62,00");
        QTest::newRow("no terminating zero") << QByteArray("ab") << QByteArray("\"V\"=hex(1):61,62");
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
        QVERIFY2(file.contains(line + "\r\n"), file.constData());
        const std::optional<RegistryHive> back = RegistryHive::parse(file);
        QVERIFY(back);
        QCOMPARE(back->findValue(Key, QStringLiteral("V"))->type, 1);
        QCOMPARE(back->findValue(Key, QStringLiteral("V"))->data, data);
    }

    void longBinaryValuesWrapAndReadBack()
    {
        QByteArray data;
        for (int i = 0; i < 200; ++i)
            data.append(char(i));
        RegistryHive hive;
        hive.setValue(Key, QStringLiteral("Big"), 3, data);
        hive.setValue(Key, QStringLiteral("Multi"), 7, QByteArray("a\0b\0\0", 5));
        const QByteArray file = hive.serialize();
        for (const QByteArray& line : file.split('\n'))
            QVERIFY2(line.size() <= 81, line.constData());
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
        QTest::newRow("CR LF") << QByteArray(body).replace("\n", "\r\n");
        const QString wide = QString::fromUtf8(body);
        QTest::newRow("UTF-16 of the Windows editor")
            << QByteArray("\xFF\xFE") +
                   QByteArray(reinterpret_cast<const char*>(wide.utf16()), wide.size() * 2);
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
        QCOMPARE(hive->keys().size(), 1);
        QCOMPARE(hive->findValue(Key, QStringLiteral("width"))->data, QByteArray("\xa8\x02\x00\x00", 4));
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
        const QByteArray file = "Windows Registry Editor Version 5.00\r\n\r\n[" + Key.toUtf8() +
                                "]\r\n\"Name\"=\"" + QStringLiteral("日本").toUtf8() + "\"\r\n";
        std::optional<RegistryHive> hive = RegistryHive::parse(file);
        QVERIFY(hive);
        QCOMPARE(hive->findValue(Key, QStringLiteral("Name"))->data, QByteArray("??\0", 3));
        hive->setValue(Key, QStringLiteral("Other"), 4, QByteArray(4, '\0'));
        QVERIFY(hive->serialize().contains("\"Name\"=\"" + QStringLiteral("日本").toUtf8() + "\"\r\n"));
        hive->setValue(Key, QStringLiteral("Name"), 1, QByteArray("??\0", 3));
        QVERIFY(hive->serialize().contains("\"Name\"=\"??\"\r\n"));
    }

    void emptyFileIsAnEmptyHive()
    {
        for (const QByteArray& file : {QByteArray(), QByteArray(" \r\n\n")}) {
            const std::optional<RegistryHive> hive = RegistryHive::parse(file);
            QVERIFY(hive);
            QVERIFY(hive->keys().isEmpty());
        }
    }

    void refusesWhatIsNotAHive_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray head =
            "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\K]\r\n";
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff\xfe\x80", 6);
        QTest::newRow("no header") << QByteArray(
            "[HKEY_CURRENT_USER\\Software\\K]\r\n\"A\"=dword:00000001\r\n");
        QTest::newRow("cut in a name") << head + "\"Wid";
        QTest::newRow("cut in a text") << head + "\"Name\"=\"Win32";
        QTest::newRow("cut after a continuation") << head + "\"B\"=hex:01,02,\\\r\n";
        QTest::newRow("cut key line") << head + "[HKEY_CURRENT_USER\\Softw";
        QTest::newRow("value before any key")
            << QByteArray("Windows Registry Editor Version 5.00\r\n\"A\"=dword:00000001\r\n");
        QTest::newRow("bad dword") << head + "\"A\"=dword:xyz\r\n";
        QTest::newRow("dword too long") << head + "\"A\"=dword:123456789\r\n";
        QTest::newRow("bad hex byte") << head + "\"A\"=hex:01,zz\r\n";
        QTest::newRow("hex byte too long") << head + "\"A\"=hex:012\r\n";
        QTest::newRow("unknown form") << head + "\"A\"=qword:1\r\n";
        QTest::newRow("text after the text") << head + "\"A\"=\"x\" y\r\n";
        QTest::newRow("stray line") << head + "Width=5\r\n";
        QTest::newRow("empty key part") << head + "[HKEY_CURRENT_USER\\\\Software]\r\n";
    }
    void refusesWhatIsNotAHive()
    {
        QFETCH(QByteArray, file);
        QVERIFY(!RegistryHive::parse(file));
    }
};

QUILLORY_TEST(HiveFormatTest);
#include "HiveFormatTest.moc"
