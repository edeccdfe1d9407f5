#pragma once
// The clipboard for text and pictures: the generated declarations go there as plain
// text; the add-in's connection borrows it for the face of its toolbar button.
#include <QImage>
#include <QString>

namespace Clipboard {
// Empties the clipboard of every format.
void Clear();
// Puts the text on the clipboard as plain text.
void SetText(const QString& text);
// The plain text on the clipboard, "" when it holds none.
QString GetText();
// Puts the picture on the clipboard (replacing what it held); a null image empties it.
void SetPicture(const QImage& picture);
// The picture on the clipboard, a null image when it holds none.
QImage GetPicture();
} // namespace Clipboard
