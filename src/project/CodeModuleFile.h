#pragma once
// The text of a Basic module file as the development environment sees it: the hidden
// lines (the header of forms and classes and every Attribute line) and the code lines
// between them, which are the code module. Every byte that no edit touches is written
// back as it was read, line breaks included.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class CodeModuleFile {
public:
    CodeModuleFile() = default;
    explicit CodeModuleFile(const QString& text);

    // The file read through the code page; nullopt when it cannot be read.
    static std::optional<CodeModuleFile> read(const QString& path);
    // Writes the whole text atomically through the code page; false leaves the old file.
    bool write(const QString& path) const;

    QString text() const;

    // The value of the first hidden `Attribute VB_Name = "..."` line; empty without one.
    QString vbName() const;

    QStringList codeLines() const;
    int CountOfLines() const;
    int CountOfDeclarationLines() const;

    // Puts the text, split at CR LF, in front of code line `line` (1-based), or after
    // the file's last line when `line` is past the last code line. False for a line
    // below 1. `insertedCount` is the number of lines the text split into.
    bool InsertLines(int line, const QString& text, int* insertedCount = nullptr);

    // Removes `count` code lines from `line` (1-based) on, with their line breaks; the
    // hidden lines between them stay. False when the range is not inside the module.
    bool DeleteLines(int line, int count = 1);
    // Puts the text in place of code line `line`, keeping the line's break. False for a
    // line outside the module or a text that holds a line feed.
    bool ReplaceLine(int line, const QString& text);

    // The file line (1-based) that holds code line `line` (1-based); 0 outside the module.
    int fileLine(int line) const;

    // Replaces the code lines with an edited version of them, keeping the hidden lines
    // and the line breaks of the lines that did not change.
    void setCodeLines(const QStringList& lines);

    // The word tests of the module rules, exposed for the project reader.
    static bool isProcedureLine(const QString& line);
    static bool isBlankOrComment(const QString& line);

private:
    struct Line {
        QString content;
        QString lineBreak; // "\r\n", "\n" or "" for a last line without one
        bool hidden = false;
    };
    QList<Line> lines_;

    // Index into lines_ of each code line, in order; kept until the lines change, so
    // that many line operations in a row do not each walk the whole file.
    const QList<qsizetype>& codeIndexes() const;
    void linesChanged() { indexesValid_ = false; }
    mutable QList<qsizetype> indexes_;
    mutable bool indexesValid_ = false;
    void classify();
};
