/*
 * Passes text and pictures to and from the system clipboard through Qt, naming the Clipboard mode
 * each time so that the X11 mouse selection is left alone; when Qt has no clipboard, writes do
 * nothing and reads give an empty value.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Clipboard {

void Clear()
{
    if (QClipboard* board = QGuiApplication::clipboard())
        board->clear(QClipboard::Clipboard);
}

void SetText(const QString& text)
{
    if (QClipboard* board = QGuiApplication::clipboard())
        board->setText(text, QClipboard::Clipboard);
}

QString GetText()
{
    QClipboard* board = QGuiApplication::clipboard();
    return board ? board->text(QClipboard::Clipboard) : QString();
}

void SetPicture(const QImage& picture)
{
    QClipboard* board = QGuiApplication::clipboard();
    if (!board)
        return;
    // A null picture empties the clipboard, so that no earlier contents stay behind to be pasted.
    if (picture.isNull())
        board->clear(QClipboard::Clipboard);
    else
        board->setImage(picture, QClipboard::Clipboard);
}

QImage GetPicture()
{
    QClipboard* board = QGuiApplication::clipboard();
    return board ? board->image(QClipboard::Clipboard) : QImage();
}

} // namespace Clipboard
