#pragma once
// Standard output for the commands that print a whole database: text goes in as UTF-8
// straight into a reserved buffer, which goes out in blocks, so the output never exists
// whole, neither as text nor as bytes.
#include <QString>
#include <QStringView>
#include <string_view>

namespace cli {

class Output {
public:
    Output();
    ~Output() { flush(); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Bytes that are already what is to be printed, such as "[" or "\": ".
    void ascii(std::string_view bytes);
    void number(qint64 value);
    // As QString::toUtf8 writes it.
    void text(QStringView text);

    // How a JSON string writes a surrogate without its partner: escaped, as QJsonDocument
    // does, or as '?', as QString::toUtf8 does (the documents written by hand).
    enum class LoneSurrogate { Escaped, Replaced };
    // A JSON string with its quotes: " and \ and the characters below 0x20 escaped
    // (\b \f \n \r \t, the others \u00xx), everything else as UTF-8.
    void jsonString(QStringView text, LoneSurrogate lone = LoneSurrogate::Escaped);

    // How each byte of a single-byte code page goes into a JSON string: the bytes that
    // jsonString writes for the unit the byte converts to.
    class JsonBytes {
    public:
        explicit JsonBytes(const char16_t (&units)[256]);

    private:
        friend class Output;
        struct Entry {
            char bytes[8];
            qsizetype length;
        };
        Entry entries_[256];
    };
    // The JSON string of bytes in that code page, as jsonString writes their text.
    void jsonString(std::string_view bytes, const JsonBytes& table);

    // [[icon, name], ...], the form of every item list the commands print.
    template <class Entries, class Name> void iconNamePairs(const Entries& entries, Name nameOf)
    {
        ascii("[");
        bool first = true;
        for (const auto& entry : entries) {
            ascii(first ? "[" : ",[");
            first = false;
            number(entry.icon);
            ascii(",");
            jsonString(nameOf(entry));
            ascii("]");
        }
        ascii("]");
    }

    void flush();

private:
    // Room for `bytes` more; the buffer goes out first when it is full enough.
    char* room(qsizetype bytes);
    // The closing quote of a JSON string, and the buffer out when it is full enough.
    void endString();
    static void utf8(const char16_t* in, qsizetype size, LoneSurrogate lone, char*& out);

    QByteArray buffer_;
    qsizetype used_ = 0;
};

} // namespace cli
