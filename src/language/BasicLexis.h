#pragma once
// The characters and words of Basic source as every reader of it sees them: blanks are
// spaces and tabs, a name is a letter or "_" then letters, digits and "_", keywords
// compare without letter case.
#include <QString>
#include <QStringView>

namespace BasicLexis {

inline bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

inline bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

inline bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Two words the same to Basic: letter case ignored.
inline bool sameWord(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The run of blanks a line starts with.
inline QStringView leadingBlanks(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    return line.left(i);
}

// The text after its leading blanks.
inline QStringView withoutLeadingBlanks(QStringView text)
{
    return text.mid(leadingBlanks(text).size());
}

// The first word after the leading blanks, up to the next blank; `end` gets the index
// just past it.
inline QStringView firstWord(QStringView text, qsizetype* end = nullptr)
{
    qsizetype i = leadingBlanks(text).size();
    const qsizetype start = i;
    while (i < text.size() && !isBlank(text[i]))
        ++i;
    if (end)
        *end = i;
    return text.mid(start, i - start);
}

// The type a type-declaration character stands for (`x&` is a Long), or "" for none.
inline QString typeForSuffix(QChar c)
{
    switch (c.unicode()) {
    case u'%':
        return QStringLiteral("Integer");
    case u'&':
        return QStringLiteral("Long");
    case u'!':
        return QStringLiteral("Single");
    case u'#':
        return QStringLiteral("Double");
    case u'@':
        return QStringLiteral("Currency");
    case u'$':
        return QStringLiteral("String");
    case u'^':
        return QStringLiteral("LongLong");
    default:
        return {};
    }
}

} // namespace BasicLexis
