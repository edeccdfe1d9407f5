// The main window's text display RTB: the coloured drawing of a declaration text.
#include "mainwindow/frmMain.h"

#include "language/DeclarationText.h"
#include "language/SyntaxColour.h"
#include "platform/Colour.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

void frmMain::PrintFormatText(const QString& plainText)
{
    DisplayedText = plainText; // drawn again when the 64-bit form is switched
    const QString text = PtrSafe ? WithPtrSafe(plainText) : plainText;
    RTB->setVisible(false);
    RTB->clear();
    if (text.isEmpty())
        return;
    QTextCursor cursor(RTB->document());
    QTextCharFormat format;
    // The display keeps lines as blocks: one CR LF becomes one break, also when the CR
    // ends one run and the LF begins the next.
    bool pendingReturn = false;
    for (const ColourRun& run : ColourText(text, CurrentColours())) {
        format.setForeground(ColourToQColor(run.colour));
        QString piece = run.text;
        if (pendingReturn && !piece.startsWith(u'\n'))
            piece.prepend(u'\r');
        pendingReturn = piece.endsWith(u'\r');
        if (pendingReturn)
            piece.chop(1);
        piece.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        cursor.insertText(piece, format);
    }
    if (pendingReturn)
        cursor.insertText(QStringLiteral("\r"), format);
    QTextCursor start(RTB->document());
    start.movePosition(QTextCursor::Start);
    RTB->setTextCursor(start);
    RTB->setVisible(true);
}
