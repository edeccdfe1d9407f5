/*
 * Cuts text into lines at CR LF and lines into words at single spaces, then gives each word a
 * colour from the keyword list and from the quote and comment state of its line. That state starts
 * afresh on every line. The pieces go in text order to a run builder, which tracks only lengths
 * and cuts the runs out of the input, so each character must be inserted exactly once.
 */
#include "language/SyntaxColour.h"

#include <QStringList>

#include <array>

namespace {

// The keyword list, lower-cased once and grouped by length so that testing a word
// needs neither a copy nor a lower-cased text.
class KeywordList {
public:
    KeywordList()
    {
        const QString list = QStringLiteral(
            "Public,Private,As,Function,Sub,Const,Enum,String,Long,Currency,Double,Variant,Integer,"
            "Alias,Lib,Declare,ByVal,ByRef,Any,End,Type,Byte,Boolean,Not,And,Eqv,Imp,Not,Or,Xor,Mod,To");
        for (const QString& word : list.toLower().split(u','))
            if (word.size() < qsizetype(byLength_.size()))
                byLength_[size_t(word.size())].append(word);
    }

    bool contains(QStringView word) const
    {
        // Longer words have no group to index. An empty word finds group 0 empty and is no
        // keyword.
        if (word.size() >= qsizetype(byLength_.size()))
            return false;
        for (const QString& keyword : byLength_[size_t(word.size())]) {
            qsizetype i = 0;
            while (i < word.size() && word[i].toLower() == keyword[i])
                ++i;
            if (i == word.size())
                return true;
        }
        return false;
    }

private:
    std::array<QStringList, 9> byLength_; // the longest keyword has 8 letters
};

const KeywordList& keywords()
{
    static const KeywordList list;
    return list;
}

bool isKeyword(QStringView word)
{
    return keywords().contains(word);
}

bool isBracket(QChar c)
{
    return c == u'(' || c == u')';
}

// A comma is peeled only from the end of a word, so "Long," still matches a keyword but ",Long"
// does not.
bool isPeeledEnd(QChar c)
{
    return c == u',' || c == u')' || c == u'(';
}

// Collects the drawn characters as runs of one colour. Every insertion takes the next
// characters of the input, so a run is a slice of it.
class RunBuilder {
public:
    explicit RunBuilder(const QString& text) : text_(text) {}

    void insert(qsizetype length, ColourValue colour)
    {
        if (length <= 0)
            return;
        // The pending run must be written before colour_ changes, since flush() stores it with
        // that colour.
        if (length_ > 0 && colour != colour_)
            flush();
        colour_ = colour;
        length_ += length;
    }

    QList<ColourRun> finish()
    {
        flush();
        return std::move(runs_);
    }

private:
    void flush()
    {
        if (length_ == 0)
            return;
        runs_.append({text_.mid(start_, length_), colour_});
        start_ += length_;
        length_ = 0;
    }

    // Held by reference, so the text must outlive the builder.
    const QString& text_;
    QList<ColourRun> runs_;
    qsizetype start_ = 0;
    qsizetype length_ = 0;
    ColourValue colour_ = 0;
};

} // namespace

DisplayColours& CurrentColours()
{
    static DisplayColours colours;
    return colours;
}

bool IsKeyword(const QString& word)
{
    return isKeyword(word);
}

QList<ColourRun> ColourText(const QString& text, const DisplayColours& colours)
{
    RunBuilder runs(text);
    if (text.isEmpty())
        return runs.finish();

    const QStringView all(text);
    qsizetype lineStart = 0;
    for (;;) {
        const qsizetype lineBreak = all.indexOf(QStringView(u"\r\n"), lineStart);
        const QStringView line = all.mid(lineStart, lineBreak < 0 ? -1 : lineBreak - lineStart);

        int quotes = 0;
        bool comment = false;
        ColourValue colour = colours.normal;
        qsizetype wordStart = 0;
        for (;;) {
            const qsizetype space = line.indexOf(u' ', wordStart);
            const QStringView word = line.mid(wordStart, space < 0 ? -1 : space - wordStart);
            QStringView w = word;
            if (!w.isEmpty() && isBracket(w.front()))
                w = w.mid(1);
            if (!w.isEmpty() && isPeeledEnd(w.back()))
                w.chop(1);
            if (!word.isEmpty() && isBracket(word.front()))
                runs.insert(1, colour);
            // Counts words that open a string against words that close one: "a b" in quotes goes
            // to 1 at its first word and back to 0 at its second, and keywords between them stay
            // uncoloured.
            if (!w.isEmpty() && w.front() == u'"')
                ++quotes;
            if (!w.isEmpty() && w.back() == u'"')
                --quotes;
            // The comment test looks past tabs; the keyword test below does not.
            qsizetype firstVisible = 0;
            while (firstVisible < w.size() && w[firstVisible] == u'\t')
                ++firstVisible;
            if (firstVisible < w.size() && w[firstVisible] == u'\'') {
                colour = colours.comment;
                // Holds to the end of the line, because the reset to normal below is skipped once
                // it is set.
                comment = true;
            }
            if (quotes == 0 && !comment && isKeyword(w))
                colour = colours.keyword;
            runs.insert(w.size(), colour);
            // Reset before the peeled end and the space are inserted: in "Long) " only the four
            // letters get the keyword colour.
            if (quotes == 0 && !comment)
                colour = colours.normal;
            // A word that is a single bracket was already inserted as its front; without this
            // exception it would count twice and shift all later runs.
            if (!word.isEmpty() && isPeeledEnd(word.back()) && !(word.size() == 1 && isBracket(word.front())))
                runs.insert(1, colour);
            if (space < 0)
                break;
            runs.insert(1, colour);
            wordStart = space + 1;
        }

        if (lineBreak < 0)
            break;
        // The line break takes the colour left by the last word, so after a comment it joins the
        // comment's run.
        runs.insert(2, colour);
        lineStart = lineBreak + 2;
    }
    return runs.finish();
}
