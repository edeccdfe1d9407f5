// The table of settings, read and written under the program's key.
#include "settings/Settings.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"
#include "settings/Registry.h"

#include <QSet>
#include <QTest>

// Takes each setting through a full round trip: look up its table entry, read the default from an
// empty hive, write a second value, read it back, then find it again through the registry and in
// the hive file's raw bytes. The rows come from everySetting_data; two further tests cover
// duplicate names and stored empty text. Each row or test runs between init and cleanup, which
// point QUILLORY_HIVE at a fresh scratch file and afterwards restore it, so no row sees what
// another wrote.
Q_DECLARE_METATYPE(Setting)

class SettingsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ScratchDir> scratch;

    QByteArray hiveBytes() const { return scratch->read(RegistryHivePath()); }

    QByteArray previousHive;

private Q_SLOTS:
    void init()
    {
        scratch = std::make_unique<ScratchDir>();
        previousHive = qgetenv("QUILLORY_HIVE");
        // Needs the old value saved first, and must precede the first read or write of a setting.
        qputenv("QUILLORY_HIVE", scratch->file(QStringLiteral("Quillory 3.0.reg")).toUtf8());
    }
    void cleanup()
    {
        // Back to the run's own hive, so that no later test writes the user's settings.
        qputenv("QUILLORY_HIVE", previousHive);
        // Goes last, once the variable no longer names a file inside the directory.
        scratch.reset();
    }

    void everySetting_data()
    {
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("defaultValue");
        QTest::addColumn<QVariant>("other");
        // The name serves as both row label and expected registry name. `other` has to differ from
        // `value`, or the read after the write would pass with nothing stored.
        const auto number = [](Setting s, const char* name, int value, int other) {
            QTest::newRow(name) << s << QString::fromLatin1(name) << REG_DWORD << QVariant(value)
                                << QVariant(other);
        };
        // Red sits in the low byte, so 16711680 (0xFF0000) is pure blue, and 32768 (0x008000) a
        // medium green.
        number(Setting::KeywordColor, "KeywordColor", 16711680, 0x123456);
        number(Setting::CommentColor, "CommentColor", 32768, 0xFFFFFF);
        number(Setting::NormalColor, "NormalColor", 0, 255);
        number(Setting::SizeSaved, "SizeSaved", 0, 1);
        // A DWORD has no sign: -8 is held as 0xFFFFFFF8 and must come back as -8.
        number(Setting::Left, "Left", 100, -8);
        number(Setting::Top, "Top", 100, 1930);
        number(Setting::Width, "Width", 620, 1200);
        number(Setting::Height, "Height", 500, 900);
        number(Setting::WindowState, "WindowState", 1, 3);
        number(Setting::RtbHeight, "RtbHeight", 146, 200);
        number(Setting::MainWidth, "MainWidth", 300, 250);
        number(Setting::AddHeight, "AddHeight", 300, 120);
        number(Setting::Range, "Range", 0, 1);
        number(Setting::Selector, "Selector", 1, 2);
        number(Setting::LastDatabaseIndex, "LastDatabaseIndex", 0, -1);
        QTest::newRow("LastDatabaseName")
            << Setting::LastDatabaseName << QStringLiteral("LastDatabaseName") << REG_SZ
            << QVariant(QString()) << QVariant(QStringLiteral("Win32 API (ANSI)"));
        // The second value flips each digit of the default; its leading zeros would be lost if the
        // text were handled as a number.
        QTest::newRow("FindCheckBox")
            << Setting::FindCheckBox << QStringLiteral("FindCheckBox") << REG_SZ
            << QVariant(QStringLiteral("1110111011")) << QVariant(QStringLiteral("0001000100"));
        number(Setting::PtrSafe, "PtrSafe", 0, 1);
    }
    void everySetting()
    {
        QFETCH(Setting, setting);
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(QVariant, defaultValue);
        QFETCH(QVariant, other);
        const SettingInfo& info = settingInfo(setting);
        // A lookup that lands on the wrong entry fails here, not later through a puzzling default.
        QCOMPARE(info.setting, setting);
        QCOMPARE(QString::fromUtf16(info.name), name);
        QCOMPARE(info.type, type);

        // From an empty hive, the default; after a write, the value, under the program's key.
        if (type == REG_DWORD) {
            QCOMPARE(readNumber(setting), defaultValue.toInt());
            QVERIFY(writeNumber(setting, other.toInt()));
            QCOMPARE(readNumber(setting), other.toInt());
            int storedType = REG_DWORD;
            // Bypasses readNumber, so a wrong key or name shared by reading and writing shows up.
            // No number row has 0 as `other`, so the fallback 0 fails too.
            QCOMPARE(ReadRegistryValue(RootKey::CurrentUser, SettingsKey, name, storedType, 0), other);
        } else {
            QCOMPARE(readText(setting), defaultValue.toString());
            QVERIFY(writeText(setting, other.toString()));
            QCOMPARE(readText(setting), other.toString());
            int storedType = REG_SZ;
            QCOMPARE(ReadRegistryValue(RootKey::CurrentUser, SettingsKey, name, storedType, QString()),
                     other);
        }
        // Key header and value name are matched in one piece, which works because this row's value
        // is the only one in the hive.
        QVERIFY(hiveBytes().contains("[HKEY_CURRENT_USER\\Software\\Kestrelon\\Quillory 3.0]\r\n\"" +
                                     name.toLatin1() + "\"="));
    }

    // Registry value names ignore case, so they are lowered before counting. The loop relies on
    // enum values running from 0 to PtrSafe without gaps; an enumerator placed after PtrSafe needs
    // a new bound.
    void namesAreUnique()
    {
        QSet<QString> names;
        for (int s = 0; s <= int(Setting::PtrSafe); ++s)
            names.insert(QString::fromUtf16(settingInfo(Setting(s)).name).toLower());
        QCOMPARE(names.size(), int(Setting::PtrSafe) + 1);
    }

    void emptyNameAndNoDatabase()
    {
        QVERIFY(writeText(Setting::LastDatabaseName, QStringLiteral("x")));
        QVERIFY(writeText(Setting::LastDatabaseName, QString()));
        QVERIFY(writeNumber(Setting::LastDatabaseIndex, -1));
        QVERIFY(hiveBytes().contains("\"LastDatabaseName\"=\"\"\r\n"));
        QVERIFY(hiveBytes().contains("\"LastDatabaseIndex\"=dword:ffffffff\r\n"));
        // The stored empty text, not the default, comes back.
        QCOMPARE(readText(Setting::LastDatabaseName), QString());
        QCOMPARE(readNumber(Setting::LastDatabaseIndex), -1);
        // The default here is not empty, so an empty result can only be the stored text.
        QVERIFY(writeText(Setting::FindCheckBox, QString()));
        QCOMPARE(readText(Setting::FindCheckBox), QString());
    }
};

QUILLORY_TEST(SettingsTest);
#include "SettingsTest.moc"
