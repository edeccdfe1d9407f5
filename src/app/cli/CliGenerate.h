#pragma once
// The generated text of a selection named on the command line, shared by `generate` and
// `insert`: the same scope rule, the same item lookup and the same order of adding.
#include "app/cli/CliCommand.h"
#include "selection/CodeGeneration.h"

#include <QList>
#include <QString>
#include <optional>

namespace cli {

// The flags that shape the generated text: --ptrsafe, --with-needed.
QStringList selectionFlags();

struct SelectionRequest {
    QString scope;
    bool ptrSafe = false;
    bool withNeeded = false;
    struct Item {
        int category;
        QString name;
    };
    QList<Item> items;
};

// The --scope option, the selection flags and the CATEGORY:NAME words from positional[firstItem] on; nullopt
// after a usage error went to standard error.
std::optional<SelectionRequest> parseSelectionRequest(const Arguments& args, qsizetype firstItem);

// Loads the database, adds the items to an empty selection and returns CreateSelect's
// text; nullopt after the message went to standard error, with the exit status in
// `status`.
std::optional<QString> generateSelectionText(const QString& database, const SelectionRequest& request,
                                             int& status);
// The same, in `scope`, leaving out the names that `declared` holds.
std::optional<SelectText> generateSelectionText(const QString& database, const SelectionRequest& request,
                                                const QString& scope, const DeclaredNames& declared,
                                                int& status);

} // namespace cli
