/*
 * Turns a choice in one of the three category lists into text on the display. The click handlers
 * pass their list and category number to one helper, which fetches the definition by row number,
 * so a list's rows must stand in the store's order. The focus handlers run the click handlers, so
 * coming back to a list draws its chosen item again.
 */
#include "mainwindow/frmMain.h"

#include "language/DeclarationText.h"
#include "mainwindow/NameListBox.h"
#include "selection/SharedItems.h"
#include "store/ItemStore.h"

namespace {

// Shows the item chosen in a category list: its text, what it needs, then the drawing.
void showChosenItem(frmMain& window, CategoryListBox* list, int category)
{
    const int row = list->currentRow();
    // With nothing chosen the display keeps what it last showed.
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
