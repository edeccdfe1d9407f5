#include "language/DeclarationText.h"

#include "language/ItemRecord.h"
#include "language/MarkerScan.h"

#include <QStringList>

#include <algorithm>
#include <cstring>

namespace {

constexpr QStringView SubWord = u"Sub ";
constexpr QStringView FunctionWord = u"Function ";

// Hands the text on in pieces with every marker character written out as its keyword,
// as the Declare line replaces them over the whole line.
template <typename Emit> void withKeywords(QStringView text, Emit& emit)
{
    if (!HoldsDeclareMarker(text)) {
        emit(text);
        return;
    }
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != ItemRecord::SubMarker && c != ItemRecord::FunctionMarker)
            continue;
        emit(text.mid(from, i - from));
        emit(c == ItemRecord::SubMarker ? SubWord : FunctionWord);
        from = i + 1;
    }
    emit(text.mid(from));
}

// The one description of the three texts: the pieces of an item's text, in order.
template <typename Emit>
void forEachPiece(int category, QStringView name, QStringView definition, bool ptrSafe, Emit& emit)
{
    switch (category) {
    case 0: {
        const ItemRecord::ConstantView constant = ItemRecord::viewConstant(definition);
        emit(u"Const ");
        emit(name);
        if (!constant.type.isEmpty()) {
            emit(u" As ");
            emit(constant.type);
        }
        emit(u" = ");
        emit(constant.value);
        break;
    }
    case 1:
        emit(ptrSafe ? QStringView(u"Declare PtrSafe ") : QStringView(u"Declare "));
        withKeywords(definition.left(1), emit);
        withKeywords(name, emit);
        emit(u" Lib ");
        withKeywords(definition.mid(1), emit);
        break;
    case 2: {
        // Without the separator (a block never closed) the whole text counts as the header.
        const ItemRecord::TypeView type = ItemRecord::viewType(definition);
        emit(u"Type ");
        emit(name);
        if (!type.header.isEmpty()) {
            emit(u" ");
            emit(type.header);
        }
        emit(u"\r\n");
        if (!type.memberList.isEmpty()) {
            for (const QStringView entry : type.memberList.tokenize(ItemRecord::MemberSeparator)) {
                emit(entry.startsWith(u'\'') ? QStringView(u"\t\t\t") : QStringView(u"\t"));
                emit(entry);
                emit(u"\r\n");
            }
        }
        emit(u"End Type");
        break;
    }
    default:
        break;
    }
}

// Writes the pieces at the end of a text, growing it in large steps; finish() cuts off
// the room left over (the capacity stays for the next writer).
class Writer {
public:
    explicit Writer(QString& out) : out_(out), at_(out.size()) {}

    void operator()(QStringView piece)
    {
        if (at_ + piece.size() > out_.size()) {
            // First the room reserved already, then twice the text.
            const qsizetype room = out_.capacity() > out_.size() ? out_.capacity() : out_.size() * 2 + 256;
            out_.resize(std::max(at_ + piece.size(), room));
        }
        if (!piece.isEmpty())
            std::memcpy(static_cast<void*>(out_.data() + at_), piece.data(),
                        size_t(piece.size()) * sizeof(QChar));
        at_ += piece.size();
    }

    void finish() { out_.resize(at_); }

private:
    QString& out_;
    qsizetype at_;
};

} // namespace

void AppendDeclarationText(QString& out, int category, const QString& name, const QString& definition,
                           bool ptrSafe)
{
    Writer writer(out);
    forEachPiece(category, name, definition, ptrSafe, writer);
    writer.finish();
}

void AppendDeclarationTexts(QString& out, const QStringList& names, const QStringList& definitions,
                            int category, QStringView separator, bool ptrSafe)
{
    static const QString missing;
    Writer writer(out);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0)
            writer(separator);
        forEachPiece(category, names.at(i), i < definitions.size() ? definitions.at(i) : missing, ptrSafe,
                     writer);
    }
    writer.finish();
}

QString ConstText(const QString& name, const QString& definition)
{
    return DeclarationText(0, name, definition);
}

QString DeclareText(const QString& name, const QString& definition, bool ptrSafe)
{
    return DeclarationText(1, name, definition, ptrSafe);
}

QString TypeText(const QString& name, const QString& definition)
{
    return DeclarationText(2, name, definition);
}

QString DeclarationText(int category, const QString& name, const QString& definition, bool ptrSafe)
{
    QString text;
    text.reserve(name.size() + definition.size() * 2 + 32);
    AppendDeclarationText(text, category, name, definition, ptrSafe);
    return text;
}

QString WithPtrSafe(const QString& text)
{
    static const QString declare = QStringLiteral("Declare ");
    if (!text.startsWith(declare))
        return text;
    const QStringView after = QStringView(text).mid(declare.size());
    if (!after.startsWith(SubWord) && !after.startsWith(FunctionWord))
        return text;
    QString marked = text;
    marked.insert(declare.size(), QStringLiteral("PtrSafe "));
    return marked;
}
