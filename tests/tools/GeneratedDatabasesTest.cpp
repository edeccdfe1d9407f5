// The bundled databases against the C compiler: the generator writes them again over the
// real MinGW-w64 headers, and mingw-w64 gcc, i686 and x86_64, says what C makes of the
// same headers. Every Type's size and member offsets under Basic's layout, every
// constant's value and every 32-bit Declare's stack bytes must be C's.
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"
#include "language/BasicLayout.h"
#include "language/ItemRecord.h"
#include "language/SourceParser.h"

#include "ImportLibrary.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using BasicLayout::Target;

namespace {

// Set by the build, so the test finds the scripts and the committed data from whatever folder it
// is run in.
const QString SourceDir = QStringLiteral(QUILLORY_SOURCE_DIR);

// As in the other helpers that take bits, 64 is tested for and anything else counts as 32.
QString compilerOf(int bits)
{
    return bits == 64 ? u"x86_64-w64-mingw32-gcc"_s : u"i686-w64-mingw32-gcc"_s;
}

QString libDirOf(int bits)
{
    return bits == 64 ? u"/usr/x86_64-w64-mingw32/lib"_s : u"/usr/i686-w64-mingw32/lib"_s;
}

// The bytes of the one array a `gcc -S` output defines, from its data directives.
QByteArray arrayBytes(const QByteArray& assembly, const QByteArray& label)
{
    // Copies the data directives between the label and the next unrelated directive into bytes,
    // just as the assembler would lay them out. A label that is not found gives an empty array,
    // which compileValues reports as a wrong count.
    QByteArray bytes;
    bool inside = false;
    for (QByteArray line : assembly.split('\n')) {
        line = line.trimmed();
        // 32-bit Windows puts an underscore before C symbols and 64-bit does not, so both
        // spellings are accepted.
        if (line == label + ':' || line == '_' + label + ':') {
            inside = true;
            continue;
        }
        if (!inside)
            continue;
        // The operand is set off by a tab or, failing that, by a space. The tab is looked for
        // first.
        const int space = line.indexOf('\t') >= 0 ? line.indexOf('\t') : line.indexOf(' ');
        const QByteArray directive = line.left(space);
        const QByteArray value = line.mid(space + 1).trimmed();
        int width = 0;
        if (directive == ".quad")
            width = 8;
        else if (directive == ".long")
            width = 4;
        else if (directive == ".value" || directive == ".word" || directive == ".short")
            width = 2;
        else if (directive == ".byte")
            width = 1;
        else if (directive == ".zero" || directive == ".space") {
            // A run of zeros may be written as one directive with a count. Skipping it would shift
            // the values behind it: a count of 16 stands for two whole entries.
            bytes.append(QByteArray(value.toInt(), '\0'));
            // Alignment directives and lines that do not start with a dot are passed over below.
            // Any other directive means that the array has ended.
            continue;
        } else if (directive.startsWith(".") && !directive.startsWith(".align") &&
                   !directive.startsWith(".p2align"))
            break;
        else
            continue;
        // Operands are read as signed decimals. A .long of -1 becomes four FF bytes, the low four
        // of the 64-bit number.
        const qint64 number = value.toLongLong();
        // Lowest byte first, as on x86. This also joins values that the 32-bit compiler writes as
        // two .long: 5 comes as 5 and 0, together the eight bytes of a 64-bit 5.
        for (int i = 0; i < width; ++i)
            bytes.append(char((quint64(number) >> (8 * i)) & 0xFF));
    }
    return bytes;
}

struct Compiled {
    // Empty means success. Callers must look here before they index values.
    QString errors;
    // One value for each expression, in the same order, and then the closing 0.
    QList<qint64> values;
};

// Compiles `const long long quillory_values[] = {expressions}` after the headers.
Compiled compileValues(int bits, const QStringList& includes, const QStringList& headers,
                       const QStringList& defines, const QStringList& expressions,
                       const QStringList& undefines = {})
{
    // Nothing is linked or run: the expressions are constant initialisers, so the compiler has to
    // work them out and the results can be read from its assembly. That is how Windows targets can
    // be checked on another system.
    QByteArray source;
    for (const QString& h : headers)
        source += "#include <" + h.toUtf8() + ">\n";
    // Comes after the headers, which define the macros, and before the expressions, where a macro
    // of the same name would replace a member name inside offsetof.
    for (const QString& u : undefines)
        source += "#undef " + u.toUtf8() + "\n";
    source += "#include <stddef.h>\nconst long long quillory_values[] = {\n";
    for (const QString& e : expressions)
        source += e.toUtf8() + ",\n";
    // The closing 0 ends the list after the last comma and keeps the array from being empty. It is
    // the one extra value in the count check.
    source += "0};\n";
    // Assembly goes to standard output and the source comes from standard input, so no temporary
    // files are needed. Standard input has no file extension, hence the explicit language.
    // Warnings are off, so that text on the error channel can be treated as a failure.
    QStringList args{u"-S"_s, u"-w"_s, u"-o"_s, u"-"_s, u"-x"_s, u"c"_s, u"-"_s};
    for (const QString& d : defines)
        args.prepend(u"-D"_s + d);
    // Each folder is put in front of the earlier ones, so the last one in the manifest is searched
    // first.
    for (const QString& dir : includes)
        args.prepend(u"-I"_s + dir);
    QProcess gcc;
    gcc.start(compilerOf(bits), args);
    gcc.write(source);
    // The compiler reads to the end of its input. With the channel left open it would wait for
    // more until the timeout.
    gcc.closeWriteChannel();
    Compiled result;
    // Up to five minutes. A compiler that cannot be started ends here as well.
    if (!gcc.waitForFinished(300000)) {
        result.errors = u"gcc did not finish"_s;
        return result;
    }
    const QByteArray assembly = gcc.readAllStandardOutput();
    result.errors = QString::fromUtf8(gcc.readAllStandardError()).left(4000);
    if (gcc.exitCode() != 0)
        return result;
    const QByteArray bytes = arrayBytes(assembly, "quillory_values");
    // Puts eight bytes at a time back together, lowest first, the reverse of what arrayBytes did.
    for (qsizetype at = 0; at + 8 <= bytes.size(); at += 8) {
        qint64 v = 0;
        for (int i = 0; i < 8; ++i)
            v |= qint64(quint8(bytes[at + i])) << (8 * i);
        result.values.append(v);
    }
    // Callers pair values with their own lists by index, so a short array has to become an error
    // here and not a read past the end there.
    if (result.values.size() != expressions.size() + 1)
        result.errors =
            u"the array has %1 values, not %2"_s.arg(result.values.size()).arg(expressions.size() + 1);
    return result;
}

// What Basic makes of a constant's literal: &H...&, &H...^, decimal.
std::optional<qint64> basicValue(const QString& type, QString text)
{
    text = text.trimmed();
    // A Basic comment may follow the literal on the same line and would make the number
    // unreadable.
    const int comment = text.indexOf(u'\'');
    if (comment >= 0)
        text = text.left(comment).trimmed();
    bool ok = false;
    qint64 value = 0;
    if (text.startsWith(u"&H"_s, Qt::CaseInsensitive)) {
        QString digits = text.mid(2);
        // The suffix gives the literal's type and is no digit. The original text is kept, as the
        // check for a short Integer below needs to see whether there was one.
        if (digits.endsWith(u'&') || digits.endsWith(u'^'))
            digits.chop(1);
        // Read as unsigned so that sixteen F digits fit. The conversion then makes them -1.
        value = qint64(digits.toULongLong(&ok, 16));
        // a 4-digit &H without & is an Integer, sign-extended
        if (ok && !text.endsWith(u'&') && !text.endsWith(u'^') && digits.size() <= 4)
            value = qint16(value);
    } else
        value = text.toLongLong(&ok);
    // Text that is no number gives no value, which the caller lists as a failure and does not take
    // for 0.
    if (!ok)
        return std::nullopt;
    // Types other than LongLong are cut to 32 bits with their sign: &HFFFFFFFF& is read as
    // 4294967295 and comes out as -1. The C side is narrowed in the same way in constantsAreC.
    return type.compare(u"LongLong"_s, Qt::CaseInsensitive) == 0 ? value : qint64(qint32(value));
}

// Counts the bytes that a 32-bit call pushes for a Declare's parameter list. ByVal a As Double, b
// As Long gives 8 + 4 = 12.
int stackBytesOf(const QString& parameters)
{
    int bytes = 0;
    for (const QString& p : parameters.split(u", "_s, Qt::SkipEmptyParts)) {
        // Without ByVal the address is passed, 4 bytes whatever the type.
        const bool byVal = p.startsWith(u"ByVal "_s);
        // The type is what follows the last As. The 4 skips that word together with its two
        // spaces.
        const QString type = p.mid(p.lastIndexOf(u" As "_s) + 4).trimmed();
        if (byVal &&
            (type == u"Double"_s || type == u"Currency"_s || type == u"Date"_s || type == u"LongLong"_s))
            bytes += 8;
        else if (byVal && type == u"Variant"_s)
            bytes += 16;
        else
            bytes += 4;
    }
    // An empty parameter list gives 0, because the split drops empty parts.
    return bytes;
}

// What the generator's layout file says about how to ask C the same questions: how to compile the
// headers, and what each Type and its members are called there.
struct Manifest {
    QStringList includes; // folders of our own headers
    QStringList headers;
    QStringList defines;
    QStringList undefines; // member names that the headers define as macros too
    struct Type {
        QString name;
        QString cType;
        // One for each member of the Basic Type, in order. An empty one marks a member that is not
        // compared.
        QStringList designators;
    };
    QList<Type> types;
};

Manifest readManifest(const QString& path)
{
    // A file that cannot be opened gives an empty manifest. The comparison of Type counts in
    // typeLayoutsAreC then fails.
    Manifest m;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return m;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        // Empty fields are kept by the split. They have to be, since a designator's position says
        // which member it belongs to.
        const QStringList fields = QString::fromUtf8(raw).split(u'\t');
        if (fields.size() >= 2 && fields[0] == u"header"_s)
            m.headers << fields[1];
        else if (fields.size() >= 2 && fields[0] == u"define"_s)
            m.defines << fields[1];
        else if (fields.size() >= 2 && fields[0] == u"include"_s)
            m.includes << fields[1];
        else if (fields.size() >= 2 && fields[0] == u"undef"_s)
            m.undefines << fields[1];
        else if (fields.size() >= 3 && fields[0] == u"type"_s)
            m.types.append({fields[1], fields[2], fields.mid(3)});
    }
    return m;
}

} // namespace

// initTestCase runs the generator once into a scratch folder, and the tests then read the
// databases and layout files from there. The comparisons go through parallel lists of C
// expressions, labels and Basic values, gather all differences and fail once at the end.
class GeneratedDatabasesTest : public QObject {
    Q_OBJECT
    ScratchDir scratch;
    QString generationErrors;
    bool generated = false;

    QString databasePath(int bits) const
    {
        return scratch.file(bits == 64 ? u"win64api.bas"_s : u"win32api.bas"_s);
    }
    // An unreadable file gives no items. The minimum count in constantsAreC keeps that from
    // passing as a success.
    NewItems parsed(int bits) const
    {
        QFile file(databasePath(bits));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return ParseSourceText(QString::fromLatin1(file.readAll()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A machine without the tools skips and does not fail. A skip in initTestCase skips all
        // tests of the class.
        for (int bits : {32, 64})
            if (QStandardPaths::findExecutable(compilerOf(bits)).isEmpty())
                QSKIP("the mingw-w64 gcc compilers are not installed (scripts/deps installs them)");
        if (!QFile::exists(u"/usr/share/mingw-w64/include/windows.h"_s))
            QSKIP("the MinGW-w64 headers are not installed");
        QProcess script;
        // Starts from the current environment, so that bash and the tools it calls are still
        // found. The output variable sends the results to the scratch folder and leaves the
        // committed data alone.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QUILLORY_DATABASES_OUT"_s, scratch.path());
        env.insert(u"QUILLORY_HEADERS"_s, QStringLiteral(QUILLORY_HEADERS_TOOL));
        script.setProcessEnvironment(env);
        script.start(u"bash"_s, {SourceDir + u"/scripts/generate-databases"_s});
        // Up to ten minutes, as the generator works through the real Windows headers for both
        // targets.
        QVERIFY(script.waitForFinished(600000));
        generationErrors = QString::fromUtf8(script.readAllStandardError());
        QVERIFY2(script.exitCode() == 0, qPrintable(generationErrors));
        generated = true;
    }

    // Shared rows. Qt Test looks for a function with the test's name and _data, so the tests that
    // use them have small forwarders to this one.
    void bits_data()
    {
        QTest::addColumn<int>("bits");
        QTest::newRow("Win32 API") << 32;
        QTest::newRow("Win64 API") << 64;
    }

    // The committed databases are what the generator writes today.
    void committedDatabaseIsTheGenerated_data() { bits_data(); }
    void committedDatabaseIsTheGenerated()
    {
        QFETCH(int, bits);
        const QString name = bits == 64 ? u"win64api.bas"_s : u"win32api.bas"_s;
        QFile committed(SourceDir + u"/data/"_s + name);
        QFile fresh(databasePath(bits));
        QVERIFY(committed.open(QIODevice::ReadOnly) && fresh.open(QIODevice::ReadOnly));
        // Compares every byte, so a changed line ending or order counts too. On failure it names
        // the script to run and does not print the contents.
        QVERIFY2(committed.readAll() == fresh.readAll(),
                 qPrintable(u"data/%1 is not what scripts/generate-databases writes"_s.arg(name)));
    }

    void typeLayoutsAreC_data() { bits_data(); }
    void typeLayoutsAreC()
    {
        QFETCH(int, bits);
        const NewItems items = parsed(bits);
        // Basic ignores case in names, so both tables are keyed by the lower-case name and looked
        // up the same way.
        QHash<QString, QString> types, constants;
        for (qsizetype i = 0; i < items.Names[Types].size(); ++i)
            types.insert(items.Names[Types][i].toLower(), items.Definitions[Types][i]);
        for (qsizetype i = 0; i < items.Names[Constants].size(); ++i)
            constants.insert(items.Names[Constants][i].toLower(),
                             ItemRecord::splitConstant(items.Definitions[Constants][i]).value);
        // The two functions hold references to the tables above, so the resolver must not outlive
        // this test.
        BasicLayout::Resolver resolver;
        resolver.typeDefinition = [&](const QString& n) -> std::optional<QString> {
            const auto found = types.constFind(n.toLower());
            return found == types.cend() ? std::nullopt : std::optional<QString>(*found);
        };
        resolver.constantValue = [&](const QString& n) -> std::optional<QString> {
            const auto found = constants.constFind(n.toLower());
            return found == constants.cend() ? std::nullopt : std::optional<QString>(*found);
        };
        const Manifest manifest =
            readManifest(scratch.file(bits == 64 ? u"win64api.layout"_s : u"win32api.layout"_s));
        // A Type that the manifest leaves out would otherwise go unchecked without a word.
        QCOMPARE(manifest.types.size(), items.Names[Types].size());

        // sizeof, then each offsetof, Type after Type
        QStringList expressions, what;
        QList<qint64> basic;
        QStringList failed;
        // A Type that cannot be compared is noted as failed and skipped before anything is added,
        // which keeps expressions, what and basic in step.
        for (const Manifest::Type& t : manifest.types) {
            const auto layout =
                BasicLayout::LayoutType(t.name, resolver, bits == 64 ? Target::Vba64 : Target::Basic32);
            if (!layout.ok) {
                failed << t.name + u": "_s + layout.error;
                continue;
            }
            if (t.cType.isEmpty()) {
                failed << t.name + u": no C type to check it by"_s;
                continue;
            }
            if (layout.members.size() != t.designators.size()) {
                failed << t.name + u": %1 members, %2 in the manifest"_s.arg(layout.members.size())
                                       .arg(t.designators.size());
                continue;
            }
            // With two members, one of them without a designator, a Type adds two entries: its
            // size and one offset.
            expressions << u"sizeof(%1)"_s.arg(t.cType);
            what << t.name + u" size"_s;
            basic << layout.size;
            for (qsizetype m = 0; m < t.designators.size(); ++m) {
                if (t.designators[m].isEmpty())
                    continue;
                expressions << u"offsetof(%1, %2)"_s.arg(t.cType, t.designators[m]);
                what << t.name + u'.' + layout.members[m].name;
                basic << layout.members[m].offset;
            }
        }
        // The undefines are passed here and not in constantsAreC, where a removed macro could be
        // the very constant to be measured.
        const Compiled c = compileValues(bits, manifest.includes, manifest.headers, manifest.defines,
                                         expressions, manifest.undefines);
        QVERIFY2(c.errors.isEmpty(), qPrintable(c.errors));
        // Runs over basic and not over the values, which leaves out the closing 0.
        for (qsizetype i = 0; i < basic.size(); ++i)
            if (c.values[i] != basic[i])
                failed << u"%1: C %2, Basic %3"_s.arg(what[i]).arg(c.values[i]).arg(basic[i]);
        qInfo("%lld Types, %lld sizes and offsets compared, %lld differ", qint64(manifest.types.size()),
              qint64(basic.size()), qint64(failed.size()));
        QVERIFY2(failed.isEmpty(), qPrintable(failed.mid(0, 60).join(u'\n')));
    }

    void constantsAreC_data() { bits_data(); }
    void constantsAreC()
    {
        QFETCH(int, bits);
        const NewItems items = parsed(bits);
        const Manifest manifest =
            readManifest(scratch.file(bits == 64 ? u"win64api.layout"_s : u"win32api.layout"_s));
        QStringList expressions, names;
        QList<qint64> basic;
        QStringList failed;
        for (qsizetype i = 0; i < items.Names[Constants].size(); ++i) {
            const ItemRecord::Constant constant = ItemRecord::splitConstant(items.Definitions[Constants][i]);
            const auto value = basicValue(constant.type, constant.value);
            if (!value) {
                failed << items.Names[Constants][i] + u": cannot read "_s + constant.value;
                continue;
            }
            // Some C constants are pointers. They are first converted to an integer as wide as a
            // pointer on the target and then widened to the array's type.
            expressions << u"(long long)(__INTPTR_TYPE__)(%1)"_s.arg(items.Names[Constants][i]);
            names << items.Names[Constants][i];
            basic << *value;
            // Narrowed to 32 bits as in basicValue. 0xFFFFFFFF would be 4294967295 in C on the
            // 64-bit target, while Basic's Long holds -1. After the cast both are -1.
            if (constant.type.compare(u"LongLong"_s, Qt::CaseInsensitive) != 0)
                expressions.last() = u"(long long)(int)(%1)"_s.arg(expressions.last());
        }
        // Comparing an empty or half-read database would find no differences and pass.
        QVERIFY(expressions.size() > 1000);
        const Compiled c =
            compileValues(bits, manifest.includes, manifest.headers, manifest.defines, expressions);
        QVERIFY2(c.errors.isEmpty(), qPrintable(c.errors));
        for (qsizetype i = 0; i < basic.size(); ++i)
            if (c.values[i] != basic[i])
                failed << u"%1: C %2, Basic %3"_s.arg(names[i]).arg(c.values[i]).arg(basic[i]);
        qInfo("%lld constants compared, %lld differ", qint64(basic.size()), qint64(failed.size()));
        QVERIFY2(failed.isEmpty(), qPrintable(failed.mid(0, 60).join(u'\n')));
    }

    // What a 32-bit Declare puts on the stack is what the export's _Name@N says.
    void stackBytesAreTheDecoration()
    {
        headers::Exports exports;
        // Reads all 32-bit import libraries into one table, from which the Declares below are
        // looked up by export name.
        for (const QString& lib : QDir(libDirOf(32)).entryList({u"lib*.a"_s}, QDir::Files))
            headers::ReadImportLibrary((libDirOf(32) + u'/' + lib).toStdString(), exports);
        QFile file(databasePath(32));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Public Declare Function name Lib "dll" [Alias "export"] (parameters) [As type]
        static const QRegularExpression declare(
            u"^Public Declare (?:Sub|Function) (\\w+) Lib \"([^\"]+)\"(?: Alias \"([^\"]+)\")? \\((.*)\\)(?: As \\w+)?$"_s);
        // The counts go into the summary, so that a fall in the number of Declares really compared
        // can be seen.
        int compared = 0, undecorated = 0;
        QStringList failed;
        // The import library's decoration against the headers' prototype, which the
        // documentation of each function agrees with.
        static const QStringList misdecorated{
            // BindingHandle and AssociationContext
            u"I_RpcGetAssociationContext: @4, the Declare passes 8"_s,
            // ppropvarDest, propvarSrc (a reference), flags, vt
            u"PropVariantChangeType: @20, the Declare passes 16"_s,
        };
        for (const QByteArray& raw : file.readAll().split('\n')) {
            // Trimming removes a carriage return, which would keep the pattern from matching at
            // the end of the line. Other lines of the database do not match and are passed over.
            const QRegularExpressionMatch m = declare.match(QString::fromLatin1(raw).trimmed());
            if (!m.hasMatch())
                continue;
            // The alias, where there is one, is the name the DLL exports. The name before Lib is
            // then known to Basic alone.
            const QString exportName = m.captured(3).isEmpty() ? m.captured(1) : m.captured(3);
            const auto decorations = exports.stackBytes.find(exportName.toStdString());
            if (decorations == exports.stackBytes.end()) {
                // An export without a decoration says nothing about its stack bytes. It is counted
                // and not taken for a failure.
                ++undecorated;
                continue;
            }
            // the DLL the Declare names, or any when it names what implements an API set
            int decoration = decorations->second.begin()->second;
            // Starts from the first DLL's figure and replaces it when the DLL of the Declare is
            // found, as several DLLs may export the same name.
            for (const auto& [dll, n] : decorations->second)
                if (QString::fromStdString(headers::BasicLibraryName(dll)) == m.captured(2))
                    decoration = n;
            ++compared;
            const int bytes = stackBytesOf(m.captured(4));
            if (bytes != decoration)
                failed << u"%1: @%2, the Declare passes %3"_s.arg(exportName).arg(decoration).arg(bytes);
        }
        qInfo("%d Declares compared with their decoration, %d without one, %lld differ", compared,
              undecorated, qint64(failed.size()));
        // Guards against a pattern or a library folder that no longer matches anything, which
        // would leave almost nothing to compare.
        QVERIFY(compared > 1000);
        // The list must be equal, text and order included. A new difference fails, and so does a
        // known one that has gone, which keeps the exceptions up to date. Their order is that of
        // the Declares in the database.
        QVERIFY2(failed == misdecorated, qPrintable(failed.join(u'\n')));
    }
};

QUILLORY_TEST(GeneratedDatabasesTest);
#include "GeneratedDatabasesTest.moc"
