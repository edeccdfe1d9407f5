// The bundled declarations module: parsed by the program's own parser it must give a
// usable database, and everything a shown item asks for must be in it.
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"
#include "language/ItemRecord.h"
#include "language/SourceParser.h"
#include "language/SyntaxColour.h"
#include "selection/ItemList.h"
#include "selection/SharedItems.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString BundledSource = QStringLiteral(QUILLORY_FIXTURES "/../../data/win32api.bas");

constexpr QChar FunctionMarker{11};
constexpr QChar SubMarker{10};
constexpr QChar HeaderSeparator{12};
constexpr QChar MemberSeparator{13};
constexpr QChar ValueSeparator{14};

QString collapseSpaces(QString text)
{
    while (text.contains(u"  "_s))
        text.replace(u"  "_s, u" "_s);
    return text;
}

QSet<QString> lowerCased(const QStringList& names)
{
    QSet<QString> result;
    for (const QString& name : names)
        result.insert(name.toLower());
    return result;
}

// What showing the item lists as its shared items, by category icon (1 constants, 3 types):
// the program's own resolution, so that every name a user can click is checked.
struct Needs {
    QStringList constants;
    QStringList types;
};

Needs neededBy(int category, const QString& definition)
{
    ItemList shared;
    if (category == Constants)
        CreateShared_Const(ItemRecord::splitConstant(definition).value, shared);
    else if (category == Declares)
        CreateShared_Declare(definition, shared);
    else
        CreateShared_Type(definition, shared);
    Needs needs;
    for (const ItemEntry& entry : shared.entries())
        (entry.icon == 1 ? needs.constants : needs.types).append(entry.text);
    return needs;
}

// Members with "To" bounds are not resolved for their type when shown; the module must
// still hold those types.
QStringList typesAfterBounds(const QString& definition)
{
    QStringList types;
    for (const QString& member : ItemRecord::splitType(definition).members) {
        const QStringList words = member.simplified().split(u' ');
        if (member.startsWith(u'\'') || words.size() < 2 || words.at(1) != u"To")
            continue;
        for (qsizetype k = 2; k + 1 < words.size() && !words.at(k).startsWith(u'\''); ++k) {
            if (words.at(k) == u"As" && !IsKeyword(words.at(k + 1)))
                types.append(words.at(k + 1));
        }
    }
    return types;
}

QString valueOf(const QString& definition)
{
    const qsizetype at = definition.indexOf(ValueSeparator);
    return at < 0 ? QString() : definition.mid(at + 1);
}

} // namespace

class BundledDataTest : public QObject {
    Q_OBJECT

private:
    QByteArray bytes_;
    NewItems items_;

    const QStringList& names(int category) const { return items_.Names[size_t(category)]; }
    const QStringList& definitions(int category) const { return items_.Definitions[size_t(category)]; }

private Q_SLOTS:
    void initTestCase()
    {
        QFile file(BundledSource);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(BundledSource));
        bytes_ = file.readAll();
        items_ = ParseSourceText(QString::fromLatin1(bytes_));
    }

    // The module is read through any ANSI code page, so it must be plain ASCII, with
    // the CR LF line ends the IDE writes.
    void fileIsAsciiWithCrLfLines()
    {
        const auto nonAscii = std::find_if(bytes_.cbegin(), bytes_.cend(),
                                           [](char c) { return static_cast<unsigned char>(c) >= 128; });
        QVERIFY2(nonAscii == bytes_.cend(),
                 qPrintable(u"non-ASCII byte at offset %1"_s.arg(nonAscii - bytes_.cbegin())));
        for (qsizetype at = bytes_.indexOf('\n'); at >= 0; at = bytes_.indexOf('\n', at + 1))
            QVERIFY2(at > 0 && bytes_.at(at - 1) == '\r', qPrintable(u"bare LF at offset %1"_s.arg(at)));
        QVERIFY(bytes_.startsWith("Attribute VB_Name = \"Win32API\"\r\n"));
        QVERIFY(bytes_.contains("\r\nOption Explicit\r\n"));
    }

    void countsReachTheMinimum()
    {
        QVERIFY2(names(Constants).size() >= 300, qPrintable(QString::number(names(Constants).size())));
        QVERIFY2(names(Declares).size() >= 100, qPrintable(QString::number(names(Declares).size())));
        QVERIFY2(names(Types).size() >= 40, qPrintable(QString::number(names(Types).size())));
        for (int category = 0; category < CategoryCount; ++category)
            QCOMPARE(definitions(category).size(), names(category).size());
    }

    // The store finds names without regard to letter case, so two names that differ
    // only in case would lose one of them in the merge.
    void noNameTwiceInACategory_data()
    {
        QTest::addColumn<int>("category");
        QTest::newRow("constants") << int(Constants);
        QTest::newRow("declares") << int(Declares);
        QTest::newRow("types") << int(Types);
    }
    void noNameTwiceInACategory()
    {
        QFETCH(int, category);
        QSet<QString> seen;
        QStringList twice;
        for (const QString& name : names(category)) {
            QVERIFY(!name.isEmpty());
            if (seen.contains(name.toLower()))
                twice.append(name);
            seen.insert(name.toLower());
        }
        QVERIFY2(twice.isEmpty(), qPrintable(twice.join(u", "_s)));
    }

    void everyDefinitionIsComplete()
    {
        QStringList faults;
        for (qsizetype i = 0; i < names(Constants).size(); ++i) {
            const QString& definition = definitions(Constants).at(i);
            if (!definition.contains(ValueSeparator) || valueOf(definition).trimmed().isEmpty())
                faults.append(u"Const "_s + names(Constants).at(i));
        }
        static const QRegularExpression libraryAndList(u"^\"[a-z0-9]+\" (Alias \"[A-Za-z0-9_]+\" )?\\("_s);
        for (qsizetype i = 0; i < names(Declares).size(); ++i) {
            const QString& definition = definitions(Declares).at(i);
            const QString rest = definition.mid(1);
            const bool marked = definition.startsWith(FunctionMarker) || definition.startsWith(SubMarker);
            // a function returns a value; a wide ("W") entry point would garble Basic strings
            const bool returns =
                definition.startsWith(FunctionMarker) == collapseSpaces(rest).contains(u") As "_s);
            if (!marked || !libraryAndList.match(rest).hasMatch() || !returns || rest.contains(u"W\" ("_s))
                faults.append(u"Declare "_s + names(Declares).at(i));
        }
        for (qsizetype i = 0; i < names(Types).size(); ++i) {
            const QString& definition = definitions(Types).at(i);
            // an unclosed block leaves the definition empty; a closing line that is not
            // plain "End Type" lets the block swallow the statements after it
            bool swallowed = false;
            for (const QString& member : definition.section(HeaderSeparator, 1).split(MemberSeparator)) {
                static const QSet<QString> statements{u"end"_s,     u"type"_s,  u"public"_s,
                                                      u"private"_s, u"const"_s, u"declare"_s};
                swallowed = swallowed || statements.contains(member.section(u' ', 0, 0).toLower());
            }
            if (!definition.contains(HeaderSeparator) || definition.section(HeaderSeparator, 1).isEmpty() ||
                swallowed)
                faults.append(u"Type "_s + names(Types).at(i));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u", "_s)));
    }

    void declaresNeedOnlyPresentTypes()
    {
        const QSet<QString> types = lowerCased(names(Types));
        QStringList missing;
        int references = 0;
        for (qsizetype i = 0; i < names(Declares).size(); ++i) {
            for (const QString& type : neededBy(Declares, definitions(Declares).at(i)).types) {
                ++references;
                if (!types.contains(type.toLower()))
                    missing.append(names(Declares).at(i) + u" needs "_s + type);
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", "_s)));
        QVERIFY(references > 0);
    }

    void typesNeedOnlyPresentTypesAndConstants()
    {
        const QSet<QString> types = lowerCased(names(Types));
        const QSet<QString> constants = lowerCased(names(Constants));
        QStringList missing;
        int constantReferences = 0;
        int typeReferences = 0;
        for (qsizetype i = 0; i < names(Types).size(); ++i) {
            Needs needs = neededBy(Types, definitions(Types).at(i));
            needs.types += typesAfterBounds(definitions(Types).at(i));
            for (const QString& type : needs.types) {
                ++typeReferences;
                if (!types.contains(type.toLower()))
                    missing.append(names(Types).at(i) + u" needs the type "_s + type);
            }
            for (const QString& constant : needs.constants) {
                ++constantReferences;
                if (constant.isEmpty() || !constants.contains(constant.toLower()))
                    missing.append(names(Types).at(i) + u" needs the constant "_s + constant);
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", "_s)));
        QVERIFY(typeReferences > 0);
        QVERIFY(constantReferences > 0);
    }

    void constantValuesNeedOnlyPresentConstants()
    {
        const QSet<QString> constants = lowerCased(names(Constants));
        QStringList missing;
        for (qsizetype i = 0; i < names(Constants).size(); ++i) {
            for (const QString& name : neededBy(Constants, definitions(Constants).at(i)).constants) {
                if (!constants.contains(name.toLower()))
                    missing.append(names(Constants).at(i) + u" needs "_s + name);
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", "_s)));
    }

    // The build makes the bundled database with the command-line importer; every parsed
    // item must arrive in it.
    void importKeepsEveryItem()
    {
        ScratchDir scratch;
        const QString database = scratch.file(u"Win32 API.api"_s);
        QProcess import;
        import.start(QStringLiteral(QUILLORY_CLI),
                     {u"import"_s, database, BundledSource, u"--name"_s, u"Win32 API"_s, u"--codepage"_s,
                      u"windows-1250"_s, u"--json"_s});
        QVERIFY(import.waitForFinished(60000));
        QVERIFY2(import.exitCode() == 0, import.readAllStandardError().constData());
        const QJsonObject counts = QJsonDocument::fromJson(import.readAllStandardOutput()).object();
        QCOMPARE(counts.value(u"constants"_s).toInt(-1), int(names(Constants).size()));
        QCOMPARE(counts.value(u"declares"_s).toInt(-1), int(names(Declares).size()));
        QCOMPARE(counts.value(u"types"_s).toInt(-1), int(names(Types).size()));

        QProcess dump;
        dump.start(QStringLiteral(QUILLORY_CLI), {u"dump"_s, database, u"--json"_s});
        QVERIFY(dump.waitForFinished(60000));
        QCOMPARE(dump.exitCode(), 0);
        const QJsonObject stored = QJsonDocument::fromJson(dump.readAllStandardOutput()).object();
        QCOMPARE(stored.value(u"name"_s).toString(), u"Win32 API"_s);
        QCOMPARE(stored.value(u"types"_s).toArray().size(), names(Types).size());
    }
};

QUILLORY_TEST(BundledDataTest);
#include "BundledDataTest.moc"
