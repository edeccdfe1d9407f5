/*
 * Puts the Qt side of the interface into Slovak: the default locale, Qt's own catalogue, and a
 * built-in table of button texts. Qt asks the translator installed last first, so the table is
 * installed after the catalogue and a text it does not know falls through to the catalogue. The
 * application object must exist before the install function can do its work, and it owns both
 * translators.
 */
#include "platform/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt's Slovak catalogue leaves out the standard buttons of the dialog button boxes
// ("Cancel" in the file and colour dialogs), which Qt asks for in this context.
class StandardButtonTexts final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        // A null string tells Qt to go on to the next translator.
        if (qstrcmp(context, "QPlatformTheme") != 0 || !sourceText)
            return {};
        static const QHash<QByteArray, QString> texts{
            {"OK", QStringLiteral("OK")},
            {"Save", QStringLiteral("Uložiť")},
            {"Save All", QStringLiteral("Uložiť všetko")},
            {"Open", QStringLiteral("Otvoriť")},
            {"&Yes", QStringLiteral("&Áno")},
            {"Yes to &All", QStringLiteral("Áno pre &všetky")},
            {"&No", QStringLiteral("&Nie")},
            {"N&o to All", QStringLiteral("N&ie pre všetky")},
            {"Abort", QStringLiteral("Prerušiť")},
            {"Retry", QStringLiteral("Opakovať")},
            {"Ignore", QStringLiteral("Ignorovať")},
            {"Close", QStringLiteral("Zavrieť")},
            {"Cancel", QStringLiteral("Zrušiť")},
            {"Discard", QStringLiteral("Zahodiť")},
            {"Help", QStringLiteral("Pomocník")},
            {"Apply", QStringLiteral("Použiť")},
            {"Reset", QStringLiteral("Obnoviť")},
            {"Restore Defaults", QStringLiteral("Obnoviť predvolené")},
        };
        // The match is exact, mnemonic included: "&Yes" is found and "Yes" is not. A missing key
        // gives a null string, which again passes the request on.
        return texts.value(QByteArray(sourceText));
    }

    // The base class judges by a loaded catalogue file, and none is loaded here, so it would call
    // this translator empty.
    bool isEmpty() const override { return false; }
};

} // namespace

void InstallInterfaceLanguage()
{
    static bool installed = false;
    // A call made before the application exists leaves the flag unset, so a later call can still
    // do the work.
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    const QLocale slovak(QLocale::Slovak, QLocale::Slovakia);
    // Dates and numbers in the dialogs; the files' code page still follows the user's own locale.
    QLocale::setDefault(slovak);
    QCoreApplication* app = QCoreApplication::instance();
    auto* catalogue = new QTranslator(app);
    if (catalogue->load(slovak, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(catalogue);
    else
        delete catalogue;
    QCoreApplication::installTranslator(new StandardButtonTexts(app));
}
