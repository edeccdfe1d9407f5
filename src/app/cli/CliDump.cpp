// quillory-cli dump DB: loads a database as the window would and prints it.
#include "app/cli/CliCommand.h"
#include "app/cli/CliDatabase.h"
#include "store/DatabaseFile.h"

#include <QFileInfo>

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

// A JSON string; the field characters become \n, \u000b, \f, \r, \u000e.
void appendJson(QString& out, const QString& text)
{
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\b':
            out += QStringLiteral("\\b");
            break;
        case u'\f':
            out += QStringLiteral("\\f");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
}

// In the documented order: name first, then the categories in store order.
QString jsonText(const ParsedDatabase& db)
{
    QString out = QStringLiteral("{\"name\": ");
    appendJson(out, db.Name);
    for (int k = 0; k < CategoryCount; ++k) {
        const QStringList& names = db.Names[size_t(k)];
        const QStringList& definitions = db.Definitions[size_t(k)];
        out += QStringLiteral(", \"") + CategoryWords[k] + QStringLiteral("\": [");
        for (qsizetype i = 0; i < names.size(); ++i) {
            out += i ? QStringLiteral(", [") : QStringLiteral("[");
            appendJson(out, names.at(i));
            out += QStringLiteral(", ");
            appendJson(out, i < definitions.size() ? definitions.at(i) : QString());
            out += u']';
        }
        out += u']';
    }
    out += QStringLiteral("}\n");
    return out;
}

QString plainText(const ParsedDatabase& db)
{
    QString text = QStringLiteral("name: ") + readable(db.Name) + u'\n';
    for (int k = 0; k < CategoryCount; ++k) {
        const QStringList& names = db.Names[size_t(k)];
        const QStringList& definitions = db.Definitions[size_t(k)];
        text +=
            CategoryWords[k] + QStringLiteral(" (") + QString::number(names.size()) + QStringLiteral("):\n");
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
    int status = cli::Success;
    const std::optional<ParsedDatabase> database = cli::readDatabase(path, status);
    if (!database)
        return status;
    cli::out(args.json ? jsonText(*database) : plainText(*database));
    return cli::Success;
}

const cli::Registration registration(QStringLiteral("dump"),
                                     cli::CommandInfo{QStringLiteral("dump DB [--json]"), {}, {}, runDump});

} // namespace
