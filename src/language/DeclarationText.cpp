#include "language/DeclarationText.h"

#include "language/ItemRecord.h"

namespace {

const QString SubWord = QStringLiteral("Sub ");
const QString FunctionWord = QStringLiteral("Function ");

// Appends text with every marker character written out as its keyword, as the Declare
// line replaces them over the whole line.
void appendWithKeywords(QString& out, QStringView text)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != ItemRecord::SubMarker && c != ItemRecord::FunctionMarker)
            continue;
        out.append(text.mid(from, i - from));
        out.append(c == ItemRecord::SubMarker ? SubWord : FunctionWord);
        from = i + 1;
    }
    out.append(text.mid(from));
}

qsizetype keywordGrowth(QStringView text)
{
    qsizetype growth = 0;
    for (const QChar c : text) {
        if (c == ItemRecord::SubMarker)
            growth += SubWord.size() - 1;
        else if (c == ItemRecord::FunctionMarker)
            growth += FunctionWord.size() - 1;
    }
    return growth;
}

} // namespace

QString ConstText(const QString& name, const QString& definition)
{
    const qsizetype at = definition.indexOf(ItemRecord::ValueSeparator);
    const QStringView type = at < 0 ? QStringView(definition) : QStringView(definition).left(at);
    const QStringView value = at < 0 ? QStringView() : QStringView(definition).mid(at + 1);
    QString text;
    text.reserve(6 + name.size() + 4 + type.size() + 3 + value.size());
    text.append(u"Const ").append(name);
    if (!type.isEmpty())
        text.append(u" As ").append(type);
    text.append(u" = ").append(value);
    return text;
}

QString DeclareText(const QString& name, const QString& definition)
{
    const QStringView marker = QStringView(definition).left(1);
    const QStringView rest = QStringView(definition).mid(1);
    QString text;
    text.reserve(8 + 1 + name.size() + 5 + rest.size() + keywordGrowth(definition) + keywordGrowth(name));
    text.append(u"Declare ");
    appendWithKeywords(text, marker);
    appendWithKeywords(text, name);
    text.append(u" Lib ");
    appendWithKeywords(text, rest);
    return text;
}

QString TypeText(const QString& name, const QString& definition)
{
    const qsizetype at = definition.indexOf(ItemRecord::HeaderSeparator);
    const QStringView header = at < 0 ? QStringView(definition) : QStringView(definition).left(at);
    const QStringView list = at < 0 ? QStringView() : QStringView(definition).mid(at + 1);

    const qsizetype entries = list.isEmpty() ? 0 : list.count(ItemRecord::MemberSeparator) + 1;
    QString text;
    // Each entry gains at most three tabs and a line break in place of its separator.
    text.reserve(5 + name.size() + 1 + header.size() + 2 + list.size() + entries * 5 + 8);
    text.append(u"Type ").append(name);
    if (!header.isEmpty())
        text.append(u' ').append(header);
    text.append(u"\r\n");
    if (!list.isEmpty()) {
        for (const QStringView entry : list.tokenize(ItemRecord::MemberSeparator)) {
            text.append(entry.startsWith(u'\'') ? QStringView(u"\t\t\t") : QStringView(u"\t"));
            text.append(entry).append(u"\r\n");
        }
    }
    text.append(u"End Type");
    return text;
}

QString DeclarationText(int category, const QString& name, const QString& definition)
{
    switch (category) {
    case 0:
        return ConstText(name, definition);
    case 1:
        return DeclareText(name, definition);
    case 2:
        return TypeText(name, definition);
    default:
        return QString();
    }
}
