// The registry procedures over a hive file in a temporary folder.
#include "settings/Registry.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"
#include "platform/CodePage.h"
#include "settings/RegistryHive.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTest>
#include <atomic>
#include <cstdlib>
#include <thread>

namespace {

// Shared by the writers and by the loops that check them, in this process and in the started ones,
// which run the same program and so use the same count.
constexpr int WritesPerWriter = 25;

// Gives names such as "P0_3". No two writers share a name, so every value written must still be
// there at the end and a missing one means a lost write.
QString writerValueName(const QString& writer, int i)
{
    return writer + QStringLiteral("_") + QString::number(i);
}

// Started as a second process by the test below, with QUILLORY_HIVE_WRITER naming it:
// writes its numbers and ends before the tests' main runs. It writes numbers only, so
// that nothing here depends on other files' static data being set up yet.
const bool hiveWriterProcess = [] {
    // In an ordinary test run the variable is not set, and the tests go on as usual.
    const QString writer = qEnvironmentVariable("QUILLORY_HIVE_WRITER");
    if (writer.isEmpty())
        return false;
    // Spelt out to keep the rule above. It must name the same key as SettingsKey, under which the
    // parent looks for the values.
    const QString key = QStringLiteral("Software\\Kestrelon\\Quillory 3.0");
    bool ok = true;
    // The write stands before "&& ok", so a failure is remembered but the remaining values are
    // still written.
    for (int i = 0; i < WritesPerWriter; ++i)
        ok = WriteRegistryValue(RootKey::CurrentUser, key, writerValueName(writer, i), REG_DWORD, i) && ok;
    // The parent expects exit code 0, so any failed write fails its test. Exiting here also keeps
    // the child from running the tests and starting children of its own.
    std::exit(ok ? 0 : 3);
}();

// The type goes both ways: it comes in as the type the caller expects and goes out as the type
// found in the hive. If there is no such value it stays as it was.
QVariant read(const QString& name, int& type, const QVariant& fallback)
{
    return ReadRegistryValue(RootKey::CurrentUser, SettingsKey, name, type, fallback);
}

// For callers that do not care about the stored type. The parameter is a copy, so the type
// reported by read() ends here.
QVariant readAs(const QString& name, int type, const QVariant& fallback)
{
    return read(name, type, fallback);
}

bool write(const QString& name, int type, const QVariant& value)
{
    return WriteRegistryValue(RootKey::CurrentUser, SettingsKey, name, type, value);
}

// The values must bring their own line ends, and also the blank line that closes a key when a
// whole file is compared. A key without values is therefore hiveText("\r\n").
QByteArray hiveText(const QByteArray& values)
{
    return "Windows Registry Editor Version 5.00\r\n\r\n"
           "[HKEY_CURRENT_USER\\Software\\Kestrelon\\Quillory 3.0]\r\n" +
           values;
}

// Lists the copies of hives set aside as unreadable. Most tests expect none, since a copy would
// mean that a usable hive was given up.
QStringList brokenCopies(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.broken-*")}, QDir::Files);
}

} // namespace

// Runs the registry procedures against a real file that the variable QUILLORY_HIVE points to.
// Before each test, and each row of a table, init() makes a new scratch folder, sets the variable
// and the code page, and cleanup() undoes this, so the tests share no values. Some tests write
// through the procedures and look at the bytes of the file; others write the file by hand and read
// it through the procedures. The last two let threads and then whole processes write at once, the
// latter by starting this program again as hiveWriterProcess.
class RegistryTest : public QObject {
    Q_OBJECT
private:
    // Made anew for each test and each row of a table, so a hive left by one cannot be read by the
    // next.
    std::unique_ptr<ScratchDir> scratch;
    // Only a path. No hive is there until a test writes one, and some tests check that it is still
    // missing.
    QString hive;

    // Goes round the registry procedures, to check what is really in the file and not only what
    // they report.
    QByteArray hiveBytes() const { return scratch->read(hive); }

    // What QUILLORY_HIVE held before init() changed it; cleanup() needs it to put the variable
    // back.
    QByteArray previousHive;

private Q_SLOTS:
    void init()
    {
        scratch = std::make_unique<ScratchDir>();
        hive = scratch->file(QStringLiteral("settings/Quillory 3.0.reg"));
        // This has to come before the next line, which overwrites the variable.
        previousHive = qgetenv("QUILLORY_HIVE");
        qputenv("QUILLORY_HIVE", hive.toUtf8());
        QVERIFY(CodePage::setOverride(QStringLiteral("windows-1250")));
    }
    // Qt Test calls this after a failed test too, so the variable and the code page are put back
    // in either case.
    void cleanup()
    {
        // Back to the run's own hive, so that no later test writes the user's settings.
        qputenv("QUILLORY_HIVE", previousHive);
        CodePage::clearOverride();
        scratch.reset();
    }

    void hivePath()
    {
        // The variable comes first, before any configuration folder.
        QCOMPARE(RegistryHivePath(), hive);
        // Not set again in this test: cleanup() restores it, and init() sets it for the next one.
        qunsetenv("QUILLORY_HIVE");
        const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", "/somewhere/config");
        QCOMPARE(RegistryHivePath(), QStringLiteral("/somewhere/config/Kestrelon/Quillory 3.0.reg"));
        // A relative path does not count, and the result is the same as with the variable unset,
        // which is checked next.
        qputenv("XDG_CONFIG_HOME", "relative/is/ignored");
        QCOMPARE(RegistryHivePath(),
                 QDir::homePath() + QStringLiteral("/.config/Kestrelon/Quillory 3.0.reg"));
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(RegistryHivePath(),
                 QDir::homePath() + QStringLiteral("/.config/Kestrelon/Quillory 3.0.reg"));
        // A null array means that the variable was not set at all. It then stays unset, which is
        // not the same as setting it to an empty text.
        if (!savedConfig.isNull())
            qputenv("XDG_CONFIG_HOME", savedConfig);
    }

    // The default is given at three depths: without a file, with a file and key but no such value,
    // and with a key that is not in the file. The type must stay what the caller passed in.
    void missingValuesGiveTheDefault()
    {
        int type = REG_SZ;
        QCOMPARE(read(QStringLiteral("LastDatabaseName"), type, QStringLiteral("given")),
                 QVariant(QStringLiteral("given")));
        QCOMPARE(type, REG_SZ);
        type = REG_DWORD;
        QCOMPARE(read(QStringLiteral("Width"), type, 620), QVariant(620));
        QCOMPARE(type, REG_DWORD);
        QVERIFY(!QFile::exists(hive)); // reading creates nothing

        QVERIFY(write(QStringLiteral("Other"), REG_DWORD, 1));
        QCOMPARE(readAs(QStringLiteral("Width"), REG_DWORD, 620), QVariant(620));
        int otherType = REG_DWORD;
        QCOMPARE(ReadRegistryValue(RootKey::CurrentUser, QStringLiteral("Software\\Nothing"),
                                   QStringLiteral("Other"), otherType, 7),
                 QVariant(7));
    }

    // The expected value has its own column because a write may convert: what comes back has the
    // type of the registry value and not that of the variant given.
    void roundTrip_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("number") << REG_DWORD << QVariant(146) << QVariant(146)
                                << QByteArray("=dword:00000092");
        QTest::newRow("-1") << REG_DWORD << QVariant(-1) << QVariant(-1) << QByteArray("=dword:ffffffff");
        QTest::newRow("lowest") << REG_DWORD << QVariant(INT_MIN) << QVariant(INT_MIN)
                                << QByteArray("=dword:80000000");
        QTest::newRow("highest") << REG_DWORD << QVariant(INT_MAX) << QVariant(INT_MAX)
                                 << QByteArray("=dword:7fffffff");
        // 0xFFFFFFFF fits the 32 bits and is accepted, but numbers are read back as signed, so it
        // returns as -1.
        QTest::newRow("unsigned colour")
            << REG_DWORD << QVariant(0xFFFFFFFFu) << QVariant(-1) << QByteArray("=dword:ffffffff");
        // A text that holds a number is stored as the number, and the spaces around it are
        // ignored: 42 is 2a.
        QTest::newRow("number as text")
            << REG_DWORD << QVariant(QStringLiteral(" 42 ")) << QVariant(42) << QByteArray("=dword:0000002a");
        // A half goes to the even neighbour, so 2.5 gives 2 and not 3.
        QTest::newRow("real rounds to even")
            << REG_DWORD << QVariant(2.5) << QVariant(2) << QByteArray("=dword:00000002");
        QTest::newRow("text") << REG_SZ << QVariant(QStringLiteral("Win32 API"))
                              << QVariant(QStringLiteral("Win32 API")) << QByteArray("=\"Win32 API\"");
        QTest::newRow("empty text") << REG_SZ << QVariant(QString()) << QVariant(QString())
                                    << QByteArray("=\"\"");
        QTest::newRow("Slovak text") << REG_SZ << QVariant(QStringLiteral("Žltý kôň"))
                                     << QVariant(QStringLiteral("Žltý kôň"))
                                     << (QStringLiteral("=\"Žltý kôň\"").toUtf8());
        // The text C:\db\"x" has a backslash right before a quote. Each gets its own backslash,
        // which makes three backslashes and the quote in the file.
        QTest::newRow("quotes and backslashes")
            << REG_SZ << QVariant(QStringLiteral("C:\\db\\\"x\""))
            << QVariant(QStringLiteral("C:\\db\\\"x\"")) << QByteArray("=\"C:\\\\db\\\\\\\"x\\\"\"");
        QTest::newRow("two lines") << REG_SZ << QVariant(QStringLiteral("a\r\nb"))
                                   << QVariant(QStringLiteral("a\r\nb"))
                                   << QByteArray("=hex(1):61,0d,0a,62,00");
        QTest::newRow("number as text value")
            << REG_SZ << QVariant(12) << QVariant(QStringLiteral("12")) << QByteArray("=\"12\"");
        // Binary holds the text's bytes with the terminating zero, and reads back all of them.
        QTest::newRow("binary") << REG_BINARY << QVariant(QStringLiteral("ab"))
                                << QVariant(QStringLiteral("ab") + QChar(0)) << QByteArray("=hex:61,62,00");
    }
    void roundTrip()
    {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        QFETCH(QByteArray, line);
        QVERIFY(write(QStringLiteral("Value"), type, value));
        // Binary is asked for as text, so that row also checks that the type is changed to the
        // stored one on the way out.
        int readType = type == REG_DWORD ? REG_DWORD : REG_SZ;
        // Neither default equals an expected value of the table, so a failed read cannot pass for
        // a good one.
        const QVariant back = read(QStringLiteral("Value"), readType,
                                   type == REG_DWORD ? QVariant(-7) : QVariant(QStringLiteral("?!")));
        QCOMPARE(back, expected);
        // QVariant counts numbers of different types as equal, so the type is compared separately.
        QCOMPARE(back.typeId(), expected.typeId());
        QCOMPARE(readType, type);
        // The line ends on both sides make this a whole line, so extra characters after the value
        // would fail.
        QVERIFY2(hiveBytes().contains("\r\n\"Value\"" + line + "\r\n"), hiveBytes().constData());
    }

    void writesKeepOtherValuesAndReplaceTheirOwn()
    {
        QVERIFY(write(QStringLiteral("A"), REG_DWORD, 1));
        QVERIFY(write(QStringLiteral("B"), REG_SZ, QStringLiteral("b")));
        QVERIFY(write(QStringLiteral("a"), REG_DWORD, 2)); // names ignore letter case
        QVERIFY(write(QStringLiteral("B"), REG_DWORD, 3)); // and a value may change its type
        QCOMPARE(readAs(QStringLiteral("A"), REG_DWORD, 0), QVariant(2));
        QCOMPARE(readAs(QStringLiteral("B"), REG_DWORD, 0), QVariant(3));
        // "A" keeps its first spelling although the second write said "a", and both values keep
        // their places although "B" changed its type.
        QCOMPARE(hiveBytes(), hiveText("\"A\"=dword:00000002\r\n\"B\"=dword:00000003\r\n\r\n"));
        // Nothing is left beside the hive but the hive.
        QCOMPARE(QDir(QFileInfo(hive).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Quillory 3.0.reg")});
    }

    void createKey()
    {
        QVERIFY(CreateRegistryKey(RootKey::CurrentUser, SettingsKey));
        // The key line and the blank line after it: a key without values is still written.
        QCOMPARE(hiveBytes(), hiveText("\r\n"));
        // The same key in capitals is already there, so the call succeeds without adding a second
        // one or changing the spelling.
        QVERIFY(CreateRegistryKey(RootKey::CurrentUser, SettingsKey.toUpper()));
        QCOMPARE(hiveBytes(), hiveText("\r\n"));
        // A doubled backslash makes an empty part in the path, and the leading one in the next
        // line does the same at its start.
        QVERIFY(!CreateRegistryKey(RootKey::CurrentUser, QStringLiteral("Software\\\\Twice")));
        QVERIFY(!CreateRegistryKey(RootKey::CurrentUser, QStringLiteral("\\Software")));
        // A line break would split the key line in the file, so such names are refused, and value
        // names in the next line likewise.
        QVERIFY(!CreateRegistryKey(RootKey::CurrentUser, QStringLiteral("Soft\nware")));
        QVERIFY(!write(QStringLiteral("Bad\nName"), REG_DWORD, 1));
    }

    void failedWritesSayFalse()
    {
        QVERIFY(!write(QStringLiteral("A"), REG_DWORD, QStringLiteral("not a number")));
        // 1 << 33 is 8589934592, more than 32 bits can hold. It is refused and not cut down to its
        // low bits, which would be 0.
        QVERIFY(!write(QStringLiteral("A"), REG_DWORD, qint64(1) << 33));
        QVERIFY(!QFile::exists(hive));
        // A hive whose folder cannot be made.
        const QString blocker = scratch->write(QStringLiteral("file"), "x");
        // The parent of this path is an ordinary file, so no folder can be made there, whatever
        // rights the user has.
        qputenv("QUILLORY_HIVE", (blocker + QStringLiteral("/Quillory 3.0.reg")).toUtf8());
        QVERIFY(!write(QStringLiteral("A"), REG_DWORD, 1));
        QVERIFY(!CreateRegistryKey(RootKey::CurrentUser, SettingsKey));
        int type = REG_DWORD;
        // Reading has no failure of its own to report: a hive that cannot be reached gives the
        // default, like a missing value.
        QCOMPARE(read(QStringLiteral("A"), type, 5), QVariant(5));
    }

    // A value stored with another type than expected is converted when it means the
    // same, and gives the default otherwise; the stored type is reported either way.
    void otherStoredTypes_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("expectedType");
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<int>("storedType");
        QTest::newRow("decimal text as number")
            << QByteArray("\"V\"=\"700\"") << REG_DWORD << QVariant(700) << REG_SZ;
        QTest::newRow("negative text as number")
            << QByteArray("\"V\"=\"-1\"") << REG_DWORD << QVariant(-1) << REG_SZ;
        QTest::newRow("word as number") << QByteArray("\"V\"=\"wide\"") << REG_DWORD << QVariant(9) << REG_SZ;
        // 4294967296 is one more than the largest number of 32 bits, so the default 9 comes back
        // and not 0.
        QTest::newRow("too big a text")
            << QByteArray("\"V\"=\"4294967296\"") << REG_DWORD << QVariant(9) << REG_SZ;
        // Binary counts as a number only when it has exactly four bytes. The next row has one more
        // and gives the default, although the extra byte is zero.
        QTest::newRow("four bytes as number")
            << QByteArray("\"V\"=hex:ff,ff,ff,ff") << REG_DWORD << QVariant(-1) << REG_BINARY;
        QTest::newRow("five bytes as number")
            << QByteArray("\"V\"=hex:01,00,00,00,00") << REG_DWORD << QVariant(9) << REG_BINARY;
        // The type is right but two bytes are too few for a number. The default is given, and the
        // stored type is still reported.
        QTest::newRow("short dword") << QByteArray("\"V\"=hex(4):01,00") << REG_DWORD << QVariant(9)
                                     << REG_DWORD;
        // The number is taken as signed before it becomes text, so ffffffff reads "-1" and not
        // "4294967295".
        QTest::newRow("number as text")
            << QByteArray("\"V\"=dword:ffffffff") << REG_SZ << QVariant(QStringLiteral("-1")) << REG_DWORD;
        QTest::newRow("binary as text")
            << QByteArray("\"V\"=hex:41,42") << REG_SZ << QVariant(QStringLiteral("AB")) << REG_BINARY;
        QTest::newRow("expandable text")
            << QByteArray("\"V\"=hex(2):41,00") << REG_SZ << QVariant(QStringLiteral("A")) << 2;
        QTest::newRow("text without its zero")
            << QByteArray("\"V\"=hex(1):41,42") << REG_SZ << QVariant(QStringLiteral("AB")) << REG_SZ;
        // A text without bytes is a stored empty text. It must come back empty and not as the
        // default "d".
        QTest::newRow("text of no bytes")
            << QByteArray("\"V\"=hex(1):") << REG_SZ << QVariant(QString()) << REG_SZ;
        // A list of texts has no single text that means the same, so the default is given, not the
        // first entry.
        QTest::newRow("multiple texts")
            << QByteArray("\"V\"=hex(7):41,00,00") << REG_SZ << QVariant(QStringLiteral("d")) << 7;
    }
    void otherStoredTypes()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, expectedType);
        QFETCH(QVariant, result);
        QFETCH(int, storedType);
        // Opening a file for writing does not create its folder, so the folder is made first.
        QDir().mkpath(QFileInfo(hive).absolutePath());
        QFile file(hive);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(hiveText(line + "\r\n"));
        // Closing writes out what QFile still buffers; the read below opens the file on its own.
        file.close();
        int type = expectedType;
        // 9 and "d" are results only in those rows that expect the default.
        const QVariant fallback = expectedType == REG_DWORD ? QVariant(9) : QVariant(QStringLiteral("d"));
        QCOMPARE(read(QStringLiteral("V"), type, fallback), result);
        QCOMPARE(type, storedType);
    }

    void handWrittenHive()
    {
        QDir().mkpath(QFileInfo(hive).absolutePath());
        QFile file(hive);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // LF line ends, a comment, and key and value names in small letters: a file as a person
        // might leave it. The reads below use the program's own spelling.
        file.write("Windows Registry Editor Version 5.00\n"
                   "\n"
                   "; edited by hand\n"
                   "[hkey_current_user\\software\\kestrelon\\quillory 3.0]\n"
                   "\"lastdatabasename\"=\"" +
                   QStringLiteral("Môj \\\"zoznam\\\"").toUtf8() +
                   "\"\n"
                   "\"Width\"=dword:2A8\n"
                   "\"LastDatabaseIndex\"=dword:FFFFFFFF\n");
        file.close();
        QCOMPARE(readAs(QStringLiteral("LastDatabaseName"), REG_SZ, QString()),
                 QVariant(QStringLiteral("Môj \"zoznam\"")));
        // 2A8 is 680 and differs from the default 620, so the value was really read.
        QCOMPARE(readAs(QStringLiteral("Width"), REG_DWORD, 620), QVariant(680));
        QCOMPARE(readAs(QStringLiteral("LastDatabaseIndex"), REG_DWORD, 0), QVariant(-1));
        // A write keeps the person's values and their spelling of the key.
        QVERIFY(write(QStringLiteral("Height"), REG_DWORD, 500));
        QCOMPARE(readAs(QStringLiteral("Width"), REG_DWORD, 620), QVariant(680));
        // The line now ends in CR LF: the write puts out the whole file in the editor's form, but
        // the key name stays as typed. 500 is 1f4 in the next line.
        QVERIFY(hiveBytes().contains("[hkey_current_user\\software\\kestrelon\\quillory 3.0]\r\n"));
        QVERIFY(hiveBytes().contains("\"Height\"=dword:000001f4\r\n"));
        QVERIFY(brokenCopies(QFileInfo(hive).absolutePath()).isEmpty());
    }

    void brokenHiveIsSetAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("garbled") << QByteArray("\x00\x13\x37\xfe\xff garbage \x80\x81", 14);
        QTest::newRow("some other file") << QByteArray("[section]\nkey=value\n");
    }
    void brokenHiveIsSetAside()
    {
        QFETCH(QByteArray, content);
        const QString folder = QFileInfo(hive).absolutePath();
        QDir().mkpath(folder);
        QFile file(hive);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        int type = REG_DWORD;
        // Reading is enough to move the broken file away; the caller just gets the default.
        QCOMPARE(read(QStringLiteral("Width"), type, 620), QVariant(620));
        QVERIFY(!QFile::exists(hive));
        const QStringList copies = brokenCopies(folder);
        QCOMPARE(copies.size(), 1);
        QVERIFY(copies.front().startsWith(QStringLiteral("Quillory 3.0.reg.broken-")));
        // The copy holds the same bytes as before, so the person can still look at what was there
        // or recover it.
        QCOMPARE(scratch->read(folder + u'/' + copies.front()), content);

        QVERIFY(write(QStringLiteral("Width"), REG_DWORD, 700));
        QCOMPARE(readAs(QStringLiteral("Width"), REG_DWORD, 620), QVariant(700));

        // A write that meets a broken hive sets it aside as well, and starts afresh.
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Opening for writing has emptied the hive, so the Width of 700 stored above is gone and
        // only broken content is left.
        file.write(content);
        file.close();
        QVERIFY(write(QStringLiteral("Height"), REG_DWORD, 400));
        // A second copy beside the first. The names have to differ, or the later copy would
        // replace the earlier one.
        QCOMPARE(brokenCopies(folder).size(), 2);
        QCOMPARE(readAs(QStringLiteral("Height"), REG_DWORD, 500), QVariant(400));
        // Back to the default: the new hive holds only what was written after the broken one was
        // set aside.
        QCOMPARE(readAs(QStringLiteral("Width"), REG_DWORD, 620), QVariant(620));
    }

    // A hive spoilt in places keeps every value it still holds, its own and other
    // programs', and what it cannot read stays in the file.
    void spoiltHiveKeepsWhatItHolds_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("spoilt"); // what stays in the file as it was
        const QByteArray other = "[HKEY_CURRENT_USER\\Software\\Other\\Program]\r\n\"Kept\"=\"yes\"\r\n\r\n";
        // KeywordColor is ff, which is 255, far from the default 16711680 used below, so the two
        // cannot be confused.
        const QByteArray own = "[HKEY_CURRENT_USER\\Software\\Kestrelon\\Quillory 3.0]\r\n"
                               "\"KeywordColor\"=dword:000000ff\r\n"
                               "\"FindCheckBox\"=\"1010101010\"\r\n";
        const QByteArray header = "Windows Registry Editor Version 5.00\r\n\r\n";
        QTest::newRow("one bad line") << header + other + own + "\"Range\"=dword:oops\r\n"
                                      << QByteArray("\"Range\"=dword:oops\r\n");
        // Nothing here is unreadable, so no text has to be kept; the header is simply missing.
        QTest::newRow("no header") << other + own << QByteArray();
        QTest::newRow("zeros appended") << header + other + own + QByteArray(100, '\0') << QByteArray();
        QTest::newRow("cut in a number")
            << header + other + own + "\"Selector\"=dword:0" << QByteArray("\r\n\"Selector\"=dword:0");
    }
    void spoiltHiveKeepsWhatItHolds()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, spoilt);
        const QString folder = QFileInfo(hive).absolutePath();
        QDir().mkpath(folder);
        QFile file(hive);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        QCOMPARE(readAs(QStringLiteral("KeywordColor"), REG_DWORD, 16711680), QVariant(255));
        // 1 is the default. In the row with the cut number it shows that dword:0 was not taken for
        // 0.
        QCOMPARE(readAs(QStringLiteral("Selector"), REG_DWORD, 1), QVariant(1));
        // These two names also stand in the unreadable lines of two rows. The new values must be
        // found although the old lines stay in the file.
        QVERIFY(write(QStringLiteral("Selector"), REG_DWORD, 2));
        QVERIFY(write(QStringLiteral("Range"), REG_DWORD, 1));
        QCOMPARE(readAs(QStringLiteral("Selector"), REG_DWORD, 1), QVariant(2));
        QCOMPARE(readAs(QStringLiteral("Range"), REG_DWORD, 0), QVariant(1));
        QCOMPARE(readAs(QStringLiteral("KeywordColor"), REG_DWORD, 16711680), QVariant(255));
        QCOMPARE(readAs(QStringLiteral("FindCheckBox"), REG_SZ, QString()),
                 QVariant(QStringLiteral("1010101010")));
        int type = REG_SZ;
        // The writes above put out the whole file, so this shows that another program's key
        // survives them.
        QCOMPARE(ReadRegistryValue(RootKey::CurrentUser, QStringLiteral("Software\\Other\\Program"),
                                   QStringLiteral("Kept"), type, QString()),
                 QVariant(QStringLiteral("yes")));
        if (!spoilt.isEmpty())
            QVERIFY2(hiveBytes().contains(spoilt), hiveBytes().constData());
        QVERIFY(brokenCopies(folder).isEmpty());
    }

    void threadsWritingAtOnceLoseNothing()
    {
        constexpr int Threads = 6;
        std::vector<std::thread> writers;
        // The test macros would only return from the lambda of a thread and not from the test, so
        // failures are counted here and compared after the threads have ended.
        std::atomic<int> failures = 0;
        for (int t = 0; t < Threads; ++t) {
            // The number is copied because the loop changes it while the threads run. The counter
            // is shared and outlives them, as they are joined below.
            writers.emplace_back([t, &failures] {
                const QString writer = QStringLiteral("T") + QString::number(t);
                for (int i = 0; i < WritesPerWriter; ++i) {
                    // Threads with odd numbers store numbers, the others texts, so that writes of
                    // both types are mixed in one file.
                    const bool ok = t % 2 ? write(writerValueName(writer, i), REG_DWORD, i)
                                          : write(writerValueName(writer, i), REG_SZ, QString::number(i));
                    if (!ok)
                        ++failures;
                }
            });
        }
        for (std::thread& writer : writers)
            writer.join();
        QCOMPARE(failures.load(), 0);
        QVERIFY(RegistryHive::parse(hiveBytes()));
        // All 150 values are read as numbers. A text such as "7" converts to 7, so one check
        // serves both kinds of thread.
        for (int t = 0; t < Threads; ++t) {
            const QString writer = QStringLiteral("T") + QString::number(t);
            for (int i = 0; i < WritesPerWriter; ++i)
                QCOMPARE(readAs(writerValueName(writer, i), REG_DWORD, -1), QVariant(i));
        }
    }

    void processesWritingAtOnceLoseNothing()
    {
        // Four processes with 25 values each, and 25 from this one, so 125 must be in the hive at
        // the end. A lock known only inside one process would not be enough for that.
        const QStringList writerNames{QStringLiteral("P0"), QStringLiteral("P1"), QStringLiteral("P2"),
                                      QStringLiteral("P3")};
        // A QProcess can be neither copied nor moved, so the vector holds pointers.
        std::vector<std::unique_ptr<QProcess>> processes;
        for (const QString& name : writerNames) {
            auto process = std::make_unique<QProcess>();
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("QUILLORY_HIVE"), hive);
            // This name turns the started copy into a writer that ends before its main.
            environment.insert(QStringLiteral("QUILLORY_HIVE_WRITER"), name);
            process->setProcessEnvironment(environment);
            // The call does not wait for the child to finish, so the four children and the loop
            // below can write at the same time.
            process->start(QCoreApplication::applicationFilePath(), {});
            processes.push_back(std::move(process));
        }
        // This process writes too, texts among the others' numbers.
        for (int i = 0; i < WritesPerWriter; ++i)
            QVERIFY(
                write(writerValueName(QStringLiteral("main"), i), REG_SZ, QStringLiteral("text %1").arg(i)));
        for (auto& process : processes) {
            // Waits for every child before the hive is checked, at most a minute for each.
            QVERIFY(process->waitForFinished(60000));
            // The exit code means something only after a normal end, so a crash is ruled out
            // first.
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            QCOMPARE(process->exitCode(), 0);
        }
        QVERIFY(RegistryHive::parse(hiveBytes()));
        // A reader that met a half-written file might take it for a broken one and set it aside.
        // No copy may be there, even with five writers.
        QVERIFY(brokenCopies(QFileInfo(hive).absolutePath()).isEmpty());
        // The default -1 is not among the numbers written, 0 to 24, so a lost value cannot go
        // unnoticed.
        for (const QString& name : writerNames) {
            for (int i = 0; i < WritesPerWriter; ++i)
                QCOMPARE(readAs(writerValueName(name, i), REG_DWORD, -1), QVariant(i));
        }
        for (int i = 0; i < WritesPerWriter; ++i)
            QCOMPARE(readAs(writerValueName(QStringLiteral("main"), i), REG_SZ, QString()),
                     QVariant(QStringLiteral("text %1").arg(i)));
    }
};

QUILLORY_TEST(RegistryTest);
#include "RegistryTest.moc"
