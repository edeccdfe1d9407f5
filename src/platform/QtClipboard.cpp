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

} // namespace Clipboard
