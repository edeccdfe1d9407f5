/*
 * Turns the selected items into Basic declarations and writes them to a file. createSelect walks
 * the selection list, splits each record and lets appendStatement write a Const, Declare or Type
 * statement, leaving out names that are already declared. ExportSelectionText first collects the
 * names a module declares, then asks its callback for the text, and InsertIntoModuleText places
 * that text behind the module's attribute lines. Files without a module extension get the bare
 * text instead.
 */
#include "selection/CodeGeneration.h"

#include "language/ItemRecord.h"
#include "project/CodeModuleFile.h"
#include "store/FileText.h"

#include <QFileInfo>

namespace {

// The index arithmetic below steps by 2, the length of this text.
const QString LineBreak = QStringLiteral("\r\n");

// The marker characters become their keywords wherever they stand, as in the shown text.
void appendWithKeywords(QString& out, QStringView text)
{
    for (const QChar c : text) {
        if (c == ItemRecord::SubMarker)
            out += QStringLiteral("Sub ");
        else if (c == ItemRecord::FunctionMarker)
            out += QStringLiteral("Function ");
        else
            out += c;
    }
}

// Appends piece by piece, so that a long selection costs no temporary texts per entry.
void appendStatement(QString& out, const QString& scope, int category, QStringView name,
                     const QString& definition, bool ptrSafe)
{
    if (category == 2)
        out += LineBreak; // every type is set off by an empty line
    out += scope;
    switch (category) {
    case 0: {
        const ItemRecord::Constant c = ItemRecord::splitConstant(definition);
        out += QStringLiteral(" Const ");
        out += name;
        if (!c.type.isEmpty()) {
            out += QStringLiteral(" As ");
            out += c.type;
        }
        out += QStringLiteral(" = ");
        out += c.value;
        break;
    }
    case 1: {
        out += ptrSafe ? QStringLiteral(" Declare PtrSafe ") : QStringLiteral(" Declare ");
        // The definition of a Declare is split around the name: its first character goes before
        // the name, the rest after Lib. All three parts may hold markers, so each passes through
        // appendWithKeywords.
        appendWithKeywords(out, QStringView(definition).left(1));
        appendWithKeywords(out, name);
        out += QStringLiteral(" Lib ");
        appendWithKeywords(out, QStringView(definition).mid(1));
        break;
    }
    default: {
        const ItemRecord::Type t = ItemRecord::splitType(definition);
        out += QStringLiteral(" Type ");
        out += name;
        if (!t.header.isEmpty()) {
            out += u' ';
            out += t.header;
        }
        out += LineBreak;
        for (const QString& member : t.members) {
            // Members that start with an apostrophe are comments and are indented by three tabs
            // instead of one.
            out += member.startsWith(u'\'') ? QStringLiteral("\t\t\t") : QStringLiteral("\t");
            out += member;
            out += LineBreak;
        }
        out += QStringLiteral("End Type");
        break;
    }
    }
    out += LineBreak;
}

} // namespace

namespace {

// Shared by both CreateSelect overloads. `declared` and `skipped` are either both null, which
// writes every found record, or both set, since a name found in `declared` is appended to
// `skipped` without a further check.
QString createSelect(const Selection& selection, const QString& scope, bool ptrSafe, DeclaredNames* declared,
                     QStringList* skipped)
{
    const ItemList& list = selection.list();
    const QStringList& records = selection.SelectionRecords();
    // Only an estimate for reserve(): the 24 or 32 extra characters allow for keywords and line
    // breaks, and a longer text still grows as usual.
    qsizetype expected = 0;
    for (const QString& record : records)
        expected += record.size() + scope.size() + (ptrSafe ? 32 : 24);
    QString out;
    out.reserve(expected);
    for (int position = 1; position <= list.count(); ++position) {
        const std::optional<QString> record = selection.RecordOf(position);
        if (!record)
            continue;
        // A found record always has its two separators: it begins with its key.
        const qsizetype first = record->indexOf(QChar(0));
        // A record reads key, null character, name, null character, definition. With a
        // two-character key and the name Beep, first is 2 and second is 7, so the name is the 4
        // characters from 3 and the definition starts at 8.
        const qsizetype second = record->indexOf(QChar(0), first + 1);
        const QStringView name = QStringView(*record).mid(first + 1, second - first - 1);
        if (declared) {
            const QString nameText = name.toString();
            if (declared->contains(nameText)) {
                skipped->append(nameText);
                continue;
            }
            // Adding the name here also keeps a later entry of the same name in this selection
            // from being declared twice, whatever its category.
            declared->add(nameText);
        }
        // The first character of the key is the category digit: '0' constant, '1' declare,
        // anything else is written as a type.
        appendStatement(out, scope, record->at(0).unicode() - u'0', name, record->mid(second + 1), ptrSafe);
    }
    // Three breaks in a row become two, which leaves one empty line between statements.
    out.replace(LineBreak + LineBreak + LineBreak, LineBreak + LineBreak);
    qsizetype end = out.size();
    while (end >= 2 && QStringView(out).left(end).endsWith(LineBreak))
        end -= 2;
    qsizetype start = 0;
    while (start + 2 <= end && QStringView(out).mid(start, 2) == LineBreak)
        start += 2;
    // The tail is cut first because `end` counts from the untrimmed beginning. One line break is
    // then put back, so an empty selection yields exactly one line break.
    out.truncate(end);
    out.remove(0, start);
    out += LineBreak;
    return out;
}

} // namespace

QString CreateSelect(const Selection& selection, const QString& scope, bool ptrSafe)
{
    return createSelect(selection, scope, ptrSafe, nullptr, nullptr);
}

SelectText CreateSelect(const Selection& selection, const QString& scope, bool ptrSafe,
                        DeclaredNames declared)
{
    SelectText result;
    result.text = createSelect(selection, scope, ptrSafe, &declared, &result.skipped);
    // When every entry was skipped, only the closing line break is left. Clearing it lets
    // ExportSelectionText see that there is nothing to insert; an empty selection has no skipped
    // names and keeps its line break.
    if (result.text == LineBreak && !result.skipped.isEmpty())
        result.text.clear();
    return result;
}

const QStringList& ModuleFileExtensions()
{
    static const QStringList extensions{QStringLiteral("frm"), QStringLiteral("ctl"), QStringLiteral("dob"),
                                        QStringLiteral("pag"), QStringLiteral("bas"), QStringLiteral("cls")};
    return extensions;
}

bool IsModuleFileName(const QString& fileName)
{
    // Compares the last three characters in lower case, so "Main.BAS" counts as a module.
    return ModuleFileExtensions().contains(fileName.right(3).toLower());
}

namespace {

bool isAttributeLine(const QString& content, qsizetype lineStart)
{
    // The word must stand at the very start of the line. Near the end of the content mid() returns
    // a shorter view, which compares unequal.
    static const QString word = QStringLiteral("attribute");
    return QStringView(content).mid(lineStart, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Index of the line break that ends the first run of attribute lines, or, when there is
// no attribute line, of the first line break after the first character; -1 when that
// line has no line break.
qsizetype insertionBreak(const QString& content)
{
    qsizetype lineStart = 0;
    while (!isAttributeLine(content, lineStart)) {
        const qsizetype lineBreak = content.indexOf(LineBreak, lineStart);
        if (lineBreak < 0)
            return content.indexOf(LineBreak, 1);
        lineStart = lineBreak + 2;
    }
    // For "VERSION", "Attribute A", "Attribute B", "Option" on four lines, the search enters here
    // at 9, passes the break at 20 because another attribute line follows, and returns 33, the
    // break after "Attribute B".
    for (;;) {
        const qsizetype lineBreak = content.indexOf(LineBreak, lineStart);
        if (lineBreak < 0 || !isAttributeLine(content, lineBreak + 2))
            return lineBreak;
        lineStart = lineBreak + 2;
    }
}

} // namespace

QString InsertIntoModuleText(const QString& content, const QString& text)
{
    const qsizetype q = insertionBreak(content);
    if (q < 0)
        return text + LineBreak + content;
    // The break at q is copied twice, once at the end of the left part and once at the start of
    // the right. With q = 1, inserting "T\r\n" into "A\r\nB" gives "A\r\nT\r\n\r\nB", so an empty
    // line follows the inserted text.
    return content.left(q + 2) + text + content.mid(q);
}

ExportOutcome ExportSelectionText(const QString& fileName, const ExportTextFor& textFor)
{
    ExportOutcome outcome;
    if (!IsModuleFileName(fileName)) {
        // Here the old content is not read, and the callback gets an empty set of declared names.
        outcome.written = WriteFileText(fileName, textFor(DeclaredNames(), false).text);
        outcome.writeFailed = !outcome.written;
        return outcome;
    }
    // A module that does not exist yet is simply created; one that exists but cannot
    // be read is reported and left whole, since writing over it would lose it.
    std::optional<QString> old;
    if (QFileInfo::exists(fileName)) {
        old = ReadFileText(fileName);
        if (!old) {
            outcome.readFailed = true;
            return outcome;
        }
    }
    DeclaredNames declared;
    if (old) {
        const CodeModuleFile module(*old);
        // Only the declaration lines at the top of the module are searched for names.
        declared.addModule(module.codeLines().mid(0, module.CountOfDeclarationLines()));
    }
    const SelectText generated = textFor(declared, IsObjectModuleFile(fileName));
    outcome.skipped = generated.skipped;
    // Nothing new to declare: the file is left untouched and outcome.skipped tells which names
    // were already there.
    if (generated.text.isEmpty())
        return outcome;
    // For a new module the old text is empty, so the file holds the generated text followed by an
    // empty line.
    outcome.written = WriteFileText(fileName, InsertIntoModuleText(old.value_or(QString()), generated.text));
    outcome.writeFailed = !outcome.written;
    return outcome;
}

QString InsertQuestion(const QString& componentName)
{
    return QStringLiteral("Vložiť do '") + componentName + QStringLiteral("' ?");
}
