#pragma once
// The clipboard for text: the generated declarations go there as plain text.
#include <QString>

namespace Clipboard {
// Empties the clipboard of every format.
void Clear();
// Puts the text on the clipboard as plain text.
void SetText(const QString& text);
// The plain text on the clipboard, "" when it holds none.
QString GetText();
} // namespace Clipboard
