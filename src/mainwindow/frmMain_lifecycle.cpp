/*
 * Restores the main window's saved state at load, writes it back when the window is asked to
 * close, and decides whether closing ends the program. Form_Load reads the settings that
 * Form_QueryUnload writes, so a change to one side needs the same change in the other. Closing
 * runs in two steps from closeEvent: Form_QueryUnload stores the state and asks about unsaved
 * changes, then Form_Unload either hides the window or ends the program. Either step stops the
 * close by setting cancel.
 */
#include "mainwindow/frmMain.h"

#include <QTimer>

#include "language/SyntaxColour.h"
#include "mainwindow/ProgramEnd.h"
#include "mainwindow/frmSplash.h"
#include "platform/Screen.h"
#include "platform/WindowPlacement.h"
#include "settings/Settings.h"
#include "store/ItemStore.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QTextEdit>

void frmMain::Form_Load()
{
    MainWindowLoaded = true;
    CodeModuleChecker->start();

    DisplayColours& colours = CurrentColours();
    colours.keyword = ColourValue(readNumber(Setting::KeywordColor));
    colours.comment = ColourValue(readNumber(Setting::CommentColor));
    colours.normal = ColourValue(readNumber(Setting::NormalColor));

    if (readNumber(Setting::SizeSaved) == 1) {
        // The placement values are stored crossed: Left holds the top edge, Top the left.
        WindowPlacement placement;
        placement.flags = 0;
        placement.showCmd = 0;
        placement.left = readNumber(Setting::Top);
        placement.top = readNumber(Setting::Left);
        placement.right = readNumber(Setting::Width);
        placement.bottom = readNumber(Setting::Height);
        RestorePlacement(placement);
    }

    RtbHeight = readNumber(Setting::RtbHeight);
    MainWidth = readNumber(Setting::MainWidth);
    AddHeight = readNumber(Setting::AddHeight);

    // Entry 0 is the fallback: it stays chosen when the stored range lies outside the combo box's
    // entries.
    cmbRange->setCurrentIndex(0);
    EnumDatabases();
    Store().clear();
    const int range = readNumber(Setting::Range);
    if (range >= 0 && range < cmbRange->count())
        cmbRange->setCurrentIndex(range);

    // A stored state outside Normal to Maximized shows the window as Normal, so a bad setting
    // cannot pass an unknown command to ShowWindow.
    const int state = readNumber(Setting::WindowState);
    ShowWindow(this,
               state >= ShowCommand::Normal && state <= ShowCommand::Maximized ? state : ShowCommand::Normal);
    EnsureLaidOut();
    Screen::DoEvents();

    if (!CommandLine.isEmpty() && QFileInfo(CommandLine).isFile()) {
        LoadDatabase(CommandLine);
    } else if (cmbDatabase->count() > 0) {
        // The stored index counts only while the entry there still bears the stored name, since
        // the list may have changed between runs. On a different name the combo box keeps the
        // entry it already had, and an index out of range falls back to entry 0.
        const int index = readNumber(Setting::LastDatabaseIndex);
        const QString name = readText(Setting::LastDatabaseName);
        if (index < 0 || index >= cmbDatabase->count()) // -1 included
            cmbDatabase->setCurrentIndex(0);
        else if (cmbDatabase->itemText(index) == name)
            cmbDatabase->setCurrentIndex(index);
        // Only the user's choice reaches the selector's handler by itself.
        if (cmbDatabase->currentIndex() >= 0)
            cmbDatabase_Click();
    }

    const int selector = readNumber(Setting::Selector);
    cmbSelector->setCurrentIndex(selector >= 0 && selector < cmbSelector->count() ? selector : -1);

    // A first start opens no database: the empty display says how to choose one.
    if (Store().CurrentDatabaseFile.isEmpty())
        RTB->setPlainText(QStringLiteral(
            "Nie je otvorená žiadna databáza.\n\nVyberte ju v zozname Databáza na paneli nástrojov "
            "alebo ju otvorte príkazom Databáza > Otvoriť (Ctrl+O). Novú databázu vytvorí príkaz "
            "Databáza > Nová (Ctrl+N)."));

    if (SplashShown)
        StartSplashUnloadTimer();
}

void frmMain::Form_QueryUnload(int& cancel, int)
{
    // The state is stored before the question about changes, so it is kept even when the user then
    // cancels the close. SizeSaved = 1 is what lets the next Form_Load restore the placement.
    const WindowPlacement placement = GetWindowPlacement(this);
    writeNumber(Setting::Left, placement.top);
    writeNumber(Setting::Top, placement.left);
    writeNumber(Setting::Width, placement.right);
    writeNumber(Setting::Height, placement.bottom);
    writeNumber(Setting::WindowState, placement.showCmd);
    writeNumber(Setting::RtbHeight, RtbHeight);
    writeNumber(Setting::MainWidth, MainWidth);
    writeNumber(Setting::AddHeight, AddHeight);
    writeNumber(Setting::SizeSaved, 1);

    writeNumber(Setting::Selector, cmbSelector->currentIndex());
    writeNumber(Setting::Range, cmbRange->currentIndex());
    writeNumber(Setting::LastDatabaseIndex, cmbDatabase->currentIndex());
    writeText(Setting::LastDatabaseName, cmbDatabase->currentText());

    if (!AskToSaveChanges())
        cancel = 1;
}

void frmMain::Form_Unload(int& cancel)
{
    CodeModuleChecker_Timer();
    // While the callback is set and returns true, the window is only hidden and the close
    // cancelled, so the same window object lives on. Otherwise the program ends here.
    if (IdeStillAnswers && IdeStillAnswers()) {
        hide();
        cancel = 1;
        return;
    }
    EndProgram(0);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    int cancel = 0;
    Form_QueryUnload(cancel, 0);
    // A cancelled question must return before Form_Unload, which could end the program with
    // changes unsaved.
    if (cancel != 0) {
        event->ignore();
        return;
    }
    Form_Unload(cancel);
    if (cancel != 0) {
        event->ignore();
        return;
    }
    event->accept();
}
