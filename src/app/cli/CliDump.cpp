// quillory-cli dump DB: loads a database as the window would and prints it.
#include "app/cli/CliCommand.h"
#include "store/DatabaseFile.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString CategoryWords[CategoryCount] = {QStringLiteral("constants"), QStringLiteral("declares"),
                                              QStringLiteral("types")};

// Field characters and other controls as \xNN, so a definition stays on one line.
QString readable(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x20)
            result += QStringLiteral("\\x%1").arg(int(c.unicode()), 2, 16, QLatin1Char('0'));
        else if (c == u'\\')
            result += QStringLiteral("\\\\");
        else
            result += c;
    }
    return result;
}

QString jsonText(const ParsedDatabase& db)
{
    QJsonObject root;
    root.insert(QStringLiteral("name"), db.Name);
    for (int k = 0; k < CategoryCount; ++k) {
        const QStringList& names = db.Names[size_t(k)];
        const QStringList& definitions = db.Definitions[size_t(k)];
        QJsonArray items;
        for (qsizetype i = 0; i < names.size(); ++i)
            items.append(QJsonArray{names.at(i), i < definitions.size() ? definitions.at(i) : QString()});
        root.insert(CategoryWords[k], items);
    }
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact)) + u'\n';
}

QString plainText(const ParsedDatabase& db)
{
    QString text = QStringLiteral("name: ") + readable(db.Name) + u'\n';
    for (int k = 0; k < CategoryCount; ++k) {
        const QStringList& names = db.Names[size_t(k)];
        const QStringList& definitions = db.Definitions[size_t(k)];
        text += CategoryWords[k] + QStringLiteral(" (") + QString::number(names.size()) + QStringLiteral("):\n");
        for (qsizetype i = 0; i < names.size(); ++i)
            text += QStringLiteral("  ") + readable(names.at(i)) + QStringLiteral(" = ") +
                    readable(i < definitions.size() ? definitions.at(i) : QString()) + u'\n';
    }
    return text;
}

int runDump(const cli::Arguments& args)
{
    if (args.positional.size() != 1)
        return cli::usageError(QStringLiteral("usage: dump DB [--json] [--codepage NAME]"));
    const QString path = args.positional.first();
    if (!QFileInfo::exists(path)) {
        cli::err(QStringLiteral("no such file: ") + path + u'\n');
        return cli::NotFound;
    }
    LoadResult loaded = ReadDatabaseFile(path);
    if (loaded.readFailed) {
        cli::err(loaded.errorMessage + u'\n');
        return cli::FileError;
    }
    if (!loaded.database) {
        cli::err(loaded.errorMessage + u'\n');
        return cli::Usage;
    }
    cli::out(args.json ? jsonText(*loaded.database) : plainText(*loaded.database));
    return cli::Success;
}

const cli::Registration registration(QStringLiteral("dump"),
                                     cli::CommandInfo{QStringLiteral("dump DB [--json]"), {}, {}, runDump});

} // namespace
