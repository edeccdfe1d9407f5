#pragma once
// The source text of an item, built the same way wherever an item is shown: the Const
// and Declare lines and the Type block (lines joined by CR LF, no trailing break).
#include <QString>

QString ConstText(const QString& name, const QString& definition);
QString DeclareText(const QString& name, const QString& definition);
QString TypeText(const QString& name, const QString& definition);

// By category number 0, 1, 2; "" for any other category.
QString DeclarationText(int category, const QString& name, const QString& definition);
