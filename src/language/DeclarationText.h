#pragma once
// The source text of an item, built the same way wherever an item is shown: the Const
// and Declare lines and the Type block (lines joined by CR LF, no trailing break).
#include <QString>
#include <QStringList>

// With `ptrSafe` every Declare reads "Declare PtrSafe Sub|Function", as 64-bit VBA
// needs it; otherwise the texts are the plain ones.
QString ConstText(const QString& name, const QString& definition);
QString DeclareText(const QString& name, const QString& definition, bool ptrSafe = false);
QString TypeText(const QString& name, const QString& definition);

// By category number 0, 1, 2; "" for any other category.
QString DeclarationText(int category, const QString& name, const QString& definition, bool ptrSafe = false);

// Appends the same text to `out`, for callers that build one long text of many items.
void AppendDeclarationText(QString& out, int category, const QString& name, const QString& definition,
                           bool ptrSafe = false);

// Appends the texts of a category's items, separated by `separator`; a missing
// definition counts as empty.
void AppendDeclarationTexts(QString& out, const QStringList& names, const QStringList& definitions,
                            int category, QStringView separator, bool ptrSafe = false);
// The same for the items from `from` up to (not including) `to`.
void AppendDeclarationTexts(QString& out, const QStringList& names, const QStringList& definitions,
                            int category, QStringView separator, bool ptrSafe, qsizetype from, qsizetype to);

// A shown text in its 64-bit form: "PtrSafe " after a leading "Declare " that a "Sub " or
// "Function " follows; any other text is returned as it is.
QString WithPtrSafe(const QString& text);
