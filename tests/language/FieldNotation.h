/*
 * Turns a readable notation for control characters into the characters and back, and splits or
 * builds lists of "name=definition" entries for the tests. namesOf and definitionsOf, given the
 * same entries, return lists that match by index, and entriesOf puts such lists together again.
 */
#pragma once
// Writes definitions readably in tests: "<10>" to "<14>" stand for the field characters
// and "<0>", "<1>", "<2>", "<27>" for the file's separators.
#include <QRegularExpression>
#include <QString>
#include <QStringList>

inline QString fields(QString text)
{
    static const QRegularExpression code(QStringLiteral("<(\\d+)>"));
    QString result;
    // Marks the end of the last match. The text between matches is copied unchanged, and the rest
    // after the loop.
    qsizetype from = 0;
    for (auto it = code.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        result += QStringView(text).mid(from, match.capturedStart() - from);
        // The number is a decimal character code: "<14>" becomes the one character 14.
        result += QChar(match.captured(1).toUShort());
        from = match.capturedEnd();
    }
    result += QStringView(text).mid(from);
    return result;
}

// The reverse, for readable failure messages.
inline QString notation(const QString& text)
{
    QString result;
    for (const QChar c : text) {
        // A tab is below 32 too, but stays as it is.
        if (c.unicode() < 32 && c != u'\t')
            result += u'<' + QString::number(c.unicode()) + u'>';
        else
            result += c;
    }
    return result;
}

// "name=definition" entries in field notation, split at the first "=".
inline QStringList namesOf(const QStringList& entries)
{
    QStringList names;
    for (const QString& entry : entries)
        names.append(entry.left(entry.indexOf(u'=')));
    return names;
}

inline QStringList definitionsOf(const QStringList& entries)
{
    QStringList definitions;
    for (const QString& entry : entries)
        definitions.append(fields(entry.mid(entry.indexOf(u'=') + 1)));
    return definitions;
}

inline QStringList entriesOf(const QStringList& names, const QStringList& definitions)
{
    QStringList entries;
    // A missing definition reads as empty instead of being taken from beyond the list's end.
    for (qsizetype i = 0; i < names.size(); ++i)
        entries.append(names.at(i) + u'=' + notation(i < definitions.size() ? definitions.at(i) : QString()));
    return entries;
}
