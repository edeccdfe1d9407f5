#include "mainwindow/frmMain.h"

#include "language/DeclarationText.h"
#include "language/SyntaxColour.h"
#include "platform/Colour.h"
#include "selection/SharedItems.h"
#include "store/ItemStore.h"

#include <QListWidget>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// Shows the item chosen in a category list: its text, what it needs, then the drawing.
void showChosenItem(frmMain& window, QListWidget* list, int category)
{
    const int row = list->currentRow();
    if (row < 0)
        return;
    const QString name = frmMain::ListText(list);
    const QString definition = Store().definition(category, row);
    const QString text = DeclarationText(category, name, definition);
    if (window.SharedItems)
        ResolveSharedItems(category, definition, *window.SharedItems);
    window.PrintFormatText(text);
}

} // namespace

void frmMain::lstConst_Click()
{
    showChosenItem(*this, lstConst, Constants);
}

void frmMain::lstDeclare_Click()
{
    showChosenItem(*this, lstDeclare, Declares);
}

void frmMain::lstType_Click()
{
    showChosenItem(*this, lstType, Types);
}

void frmMain::lstConst_GotFocus()
{
    lstConst_Click();
}

void frmMain::lstDeclare_GotFocus()
{
    lstDeclare_Click();
}

void frmMain::lstType_GotFocus()
{
    lstType_Click();
}

void frmMain::PrintFormatText(const QString& text)
{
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
