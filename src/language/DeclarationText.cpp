#include "language/DeclarationText.h"

#include "language/ItemRecord.h"
#include "language/PieceCopy.h"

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
    if (emit.withoutMarker(text))
        return;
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
        // The first unit is the marker in every well-formed definition.
        if (definition.startsWith(ItemRecord::SubMarker))
            emit(SubWord);
        else if (definition.startsWith(ItemRecord::FunctionMarker))
            emit(FunctionWord);
        else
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
            QStringView rest = type.memberList;
            for (;;) {
                const qsizetype end =
                    PieceCopy::findUnit(rest.utf16(), rest.size(), ItemRecord::MemberSeparator.unicode());
                const QStringView entry = end < 0 ? rest : rest.left(end);
                emit(entry.startsWith(u'\'') ? QStringView(u"\t\t\t") : QStringView(u"\t"));
                emit(entry);
                emit(u"\r\n");
                if (end < 0)
                    break;
                rest = rest.mid(end + 1);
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
    explicit Writer(QString& out) : out_(out)
    {
        const qsizetype used = out_.size();
        // The room reserved already is taken at once; the pieces then go in unchecked
        // until it runs out.
        out_.resize(std::max(used, out_.capacity()));
        at_ = base() + used;
        end_ = base() + out_.size();
    }

    void operator()(QStringView piece)
    {
        if (end_ - at_ < piece.size())
            grow(piece.size());
        PieceCopy::copyUnits(at_, piece.utf16(), piece.size());
        at_ += piece.size();
    }

    // A literal's length is known here, so its copy is a few moves.
    template <std::size_t Size> void operator()(const char16_t (&literal)[Size])
    {
        constexpr qsizetype size = qsizetype(Size) - 1;
        if (end_ - at_ < size)
            grow(size);
        std::memcpy(at_, literal, size_t(size) * sizeof(char16_t));
        at_ += size;
    }

    // Writes the piece when it holds no marker; otherwise writes nothing and says so.
    bool withoutMarker(QStringView piece)
    {
        if (end_ - at_ < piece.size())
            grow(piece.size());
        if (!PieceCopy::copyUnitsWithoutMarker(at_, piece.utf16(), piece.size()))
            return false;
        at_ += piece.size();
        return true;
    }

    void finish() { out_.resize(at_ - base()); }

private:
    char16_t* base() { return reinterpret_cast<char16_t*>(out_.data()); }

    Q_DECL_COLD_FUNCTION void grow(qsizetype size)
    {
        const qsizetype used = at_ - base();
        // Twice the text, so that a long text is copied a few times only.
        out_.resize(std::max(used + size, out_.size() * 2 + 256));
        out_.resize(std::max(used + size, out_.capacity()));
        at_ = base() + used;
        end_ = base() + out_.size();
    }

    QString& out_;
    char16_t* at_;
    char16_t* end_;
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
    AppendDeclarationTexts(out, names, definitions, category, separator, ptrSafe, 0, names.size());
}

void AppendDeclarationTexts(QString& out, const QStringList& names, const QStringList& definitions,
                            int category, QStringView separator, bool ptrSafe, qsizetype from, qsizetype to)
{
    Writer writer(out);
    for (qsizetype i = from; i < to; ++i) {
        if (i > from)
            writer(separator);
        forEachPiece(category, names.at(i),
                     i < definitions.size() ? QStringView(definitions.at(i)) : QStringView(), ptrSafe,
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
