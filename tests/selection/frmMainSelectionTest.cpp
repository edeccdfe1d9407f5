// The main window's shared-items list, selection list, popup menu and output buttons,
// driven through the real window.
#include "common/TestRegistry.h"
#include "common/WindowFixture.h"
#include "ide/ActiveCodeModule.h"
#include "platform/Clipboard.h"
#include "search/frmFind.h"
#include "settings/frmOptions.h"
#include "store/FileText.h"

#include "mainwindow/frmMain_itemview.h"
#include "mainwindow/frmMain_listbox.h"
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolTip>

namespace {

const QString ExportFilter = QStringLiteral(
    "Zdrojové súbory pre Visual Basic|*.frm;*.ctl;*.dob;*.pag;*.bas;*.cls|Textové súbory|*.txt");

QByteArray sampleDatabase()
{
    return databaseBytes(
        "Sample",
        {{"ALPHA", ConstDef("", "1")},
         {"BETA", ConstDef("Long", "&H10")},
         {"LOST", ConstDef("", "ALPHA + NOWHERE")},
         {"ZETA", ConstDef("", "ALPHA + 1")}},
        {{"GetThing", FunctionDef("\"kernel32\" (lpBox As BOX) As Long")},
         {"Sleep", SubDef("\"kernel32\" (ByVal dwMilliseconds As Long)")}},
        {{"BOX", TypeDef("", {"x As Long", "y As Long"})}, {"RECT", TypeDef("", {"Left As Long"})}});
}

QStringList entryTexts(const ItemList& list)
{
    QStringList texts;
    for (const ItemEntry& entry : list.entries())
        texts << entry.text;
    return texts;
}

QPoint entryPoint(QAbstractItemView* view, int position)
{
    return view->visualRect(view->model()->index(position - 1, 0)).center();
}

// What the clipboard and the export get for ALPHA, BETA, GetThing and BOX.
QString sampleText(const QString& scope)
{
    return scope + QStringLiteral(" Const ALPHA = 1\r\n") + scope +
           QStringLiteral(" Const BETA As Long = &H10\r\n") + scope +
           QStringLiteral(" Declare Function GetThing Lib \"kernel32\" (lpBox As BOX) As Long\r\n\r\n") +
           scope + QStringLiteral(" Type BOX\r\n\tx As Long\r\n\ty As Long\r\nEnd Type\r\n");
}

// Counts the search and options dialogs that open while it lives; an options dialog is
// closed again at once, so that its modal run returns.
class DialogWatch : public QObject {
public:
    DialogWatch() { qApp->installEventFilter(this); }
    int finds = 0;
    int options = 0;
    int modalOptions = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (qobject_cast<frmFind*>(watched)) {
            ++finds;
        } else if (auto* dialog = qobject_cast<frmOptions*>(watched)) {
            ++options;
            if (dialog->isModal())
                ++modalOptions;
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }
};

// A module of a development environment, as one would plug it in.
class RecordingModule : public CodeModule {
public:
    class Component : public VBComponent {
    public:
        IdeResult<QString> Name() override { return QStringLiteral("Module1"); }
        IdeResult<std::shared_ptr<::CodeModule>> CodeModule() override { return IdeErrors::objectNotSet(); }
    };
    IdeResult<std::shared_ptr<VBComponent>> Parent() override
    {
        return std::shared_ptr<VBComponent>(std::make_shared<Component>());
    }
    IdeResult<int> CountOfLines() override { return 10; }
    IdeResult<int> CountOfDeclarationLines() override
    {
        return declarationLines ? IdeResult<int>(*declarationLines)
                                : IdeResult<int>(IdeErrors::objectNotSet());
    }
    IdeStatus InsertLines(int line, const QString& text) override
    {
        insertions << qMakePair(line, text);
        return IdeOk();
    }
    std::optional<int> declarationLines = 3;
    QList<QPair<int, QString>> insertions;
};

} // namespace

class frmMainSelectionTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    frmMain& openSample()
    {
        f->writeDatabase(QStringLiteral("sample.api"), sampleDatabase());
        frmMain& w = f->load(f->scratch.file(QStringLiteral("sample.api")));
        w.cmbSelector->setCurrentIndex(0);
        return w;
    }

    // The user picks the category, types the name over the box's text and presses Enter.
    static void typeAndAdd(frmMain& w, int category, const QString& name)
    {
        w.cmbSelector->setCurrentIndex(category);
        w.txtInput->selectAll();
        QTest::keyClicks(w.txtInput, name);
        QTest::keyClick(w.txtInput, Qt::Key_Return);
    }

    static bool enabled(frmMain& w, const char16_t* key)
    {
        return w.toolbarButton(QString::fromUtf16(key))->isEnabled();
    }

    static void clickButton(frmMain& w, const char16_t* key)
    {
        QWidget* button = w.Toolbar1->widgetForAction(w.toolbarButton(QString::fromUtf16(key)));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    static void doubleClick(QAbstractItemView* view, const QPoint& at)
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    }

    // A right click on the selection list at the point; the popup menu when it opened.
    static QMenu* rightClick(frmMain& w, const QPoint& at)
    {
        QTest::mouseClick(w.lstAdd->viewport(), Qt::RightButton, {}, at);
        return w.mnuPopupAddList->isVisible() ? w.mnuPopupAddList : nullptr;
    }

    static void choose(QMenu* menu, QAction* action)
    {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        QTRY_VERIFY(!menu->isVisible());
    }

    void addSample(frmMain& w)
    {
        typeAndAdd(w, 1, QStringLiteral("getthing"));
        typeAndAdd(w, 0, QStringLiteral("beta"));
        typeAndAdd(w, 2, QStringLiteral("box"));
        typeAndAdd(w, 0, QStringLiteral("alpha"));
    }

private Q_SLOTS:
    void init() { f = std::make_unique<WindowFixture>(); }
    void cleanup()
    {
        SetActiveCodeModule(nullptr);
        QVERIFY2(f->dialogs.finished(), qPrintable(f->dialogs.shown().join(u'|')));
        f.reset();
    }

    void enterAddsInGroupedOrderAndTheButtonsFollow()
    {
        frmMain& w = openSample();
        QAbstractItemModelTester tester(&CurrentSelection().list(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (const char16_t* key : {u"delete", u"copy", u"export", u"insert"})
            QVERIFY(!enabled(w, key));

        typeAndAdd(w, 0, QStringLiteral("zeta"));
        QVERIFY(CurrentSelection().HideSelection() == false);
        typeAndAdd(w, 2, QStringLiteral("box"));
        typeAndAdd(w, 1, QStringLiteral("getthing"));
        typeAndAdd(w, 0, QStringLiteral("alpha"));
        QCOMPARE(entryTexts(CurrentSelection().list()),
                 QStringList({QStringLiteral("ALPHA"), QStringLiteral("ZETA"), QStringLiteral("GetThing"),
                              QStringLiteral("BOX")}));
        QCOMPARE(CurrentSelection().list().icon(3), 2);
        // The new entry is the selected one, in the view too.
        QCOMPARE(CurrentSelection().list().selected(), 1);
        QCOMPARE(w.lstAdd->currentIndex().row(), 0);
        for (const char16_t* key : {u"delete", u"copy", u"export"})
            QVERIFY(enabled(w, key));
        // Nothing to insert into on this platform.
        QVERIFY(!enabled(w, u"insert"));

        // The same name again, in another case, adds nothing.
        typeAndAdd(w, 0, QStringLiteral("Alpha"));
        QCOMPARE(CurrentSelection().list().count(), 4);
        QCOMPARE(CurrentSelection().SelectionRecordCount(), 4);
    }

    void aClickInACategoryListHidesTheSelection()
    {
        frmMain& w = openSample();
        typeAndAdd(w, 0, QStringLiteral("zeta"));
        const QPalette shown = w.lstAdd->palette();
        QVERIFY(shown.color(QPalette::Inactive, QPalette::Highlight) !=
                shown.color(QPalette::Inactive, QPalette::Base));
        QTest::mouseClick(w.lstConst->viewport(), Qt::LeftButton, {}, w.lstConst->entryRect(0).center());
        QVERIFY(CurrentSelection().HideSelection());
        const QPalette hidden = w.lstAdd->palette();
        QCOMPARE(hidden.color(QPalette::Inactive, QPalette::Highlight),
                 hidden.color(QPalette::Inactive, QPalette::Base));
        QCOMPARE(hidden.color(QPalette::Inactive, QPalette::HighlightedText),
                 hidden.color(QPalette::Inactive, QPalette::Text));
        typeAndAdd(w, 0, QStringLiteral("alpha"));
        QVERIFY(!CurrentSelection().HideSelection());
        QVERIFY(w.lstAdd->palette().color(QPalette::Inactive, QPalette::Highlight) !=
                w.lstAdd->palette().color(QPalette::Inactive, QPalette::Base));
    }

    void clickingAndMovingInTheSelectionShowsTheEntry()
    {
        frmMain& w = openSample();
        QAbstractItemModelTester tester(w.SharedItems,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        typeAndAdd(w, 0, QStringLiteral("zeta"));
        typeAndAdd(w, 1, QStringLiteral("getthing"));
        w.PrintFormatText(QStringLiteral("Const OTHER = 2"));
        w.SharedItems->clear();

        QTest::mouseClick(w.lstAdd->viewport(), Qt::LeftButton, {}, entryPoint(w.lstAdd, 1));
        QCOMPARE(CurrentSelection().list().selected(), 1);
        QCOMPARE(w.RTB->toPlainText(), QStringLiteral("Const ZETA = ALPHA + 1"));
        QCOMPARE(entryTexts(*w.SharedItems), QStringList{QStringLiteral("ALPHA")});
        QCOMPARE(w.SharedItems->icon(1), 1);

        QTest::keyClick(w.lstAdd, Qt::Key_Down);
        QCOMPARE(CurrentSelection().list().selected(), 2);
        QCOMPARE(w.RTB->toPlainText(),
                 QStringLiteral("Declare Function GetThing Lib \"kernel32\" (lpBox As BOX) As Long"));
        QCOMPARE(entryTexts(*w.SharedItems), QStringList{QStringLiteral("BOX")});
        QCOMPARE(w.SharedItems->icon(1), 3);

        // The shown record is the one kept at the add, whatever the database holds now.
        Store().Definitions[1][0] = QStringLiteral("\x0a\"user32\" ()");
        w.PrintFormatText(QString());
        QTest::mouseClick(w.lstAdd->viewport(), Qt::LeftButton, {}, entryPoint(w.lstAdd, 2));
        QCOMPARE(w.RTB->toPlainText(),
                 QStringLiteral("Declare Function GetThing Lib \"kernel32\" (lpBox As BOX) As Long"));
    }

    void aSharedItemIsShownByAClickAndAddedByADoubleClick()
    {
        frmMain& w = openSample();
        typeAndAdd(w, 0, QStringLiteral("zeta"));
        QTest::mouseClick(w.lstAdd->viewport(), Qt::LeftButton, {}, entryPoint(w.lstAdd, 1));
        QCOMPARE(entryTexts(*w.SharedItems), QStringList{QStringLiteral("ALPHA")});

        QTest::mouseClick(w.lstShare->viewport(), Qt::LeftButton, {}, entryPoint(w.lstShare, 1));
        QCOMPARE(w.RTB->toPlainText(), QStringLiteral("Const ALPHA = 1"));
        QCOMPARE(entryTexts(*w.SharedItems), QStringList{QStringLiteral("ALPHA")}); // not rebuilt
        QCOMPARE(CurrentSelection().list().count(), 1);

        doubleClick(w.lstShare, entryPoint(w.lstShare, 1));
        QCOMPARE(entryTexts(CurrentSelection().list()),
                 QStringList({QStringLiteral("ALPHA"), QStringLiteral("ZETA")}));
        QCOMPARE(CurrentSelection().SelectionRecords().last(), MakeSelectionRecord(0, QStringLiteral("ALPHA"),
                                                                                   QStringLiteral("\x0e"
                                                                                                  "1")));
        // The selection list showed its entry, so the shared add leaves ZETA selected.
        QCOMPARE(CurrentSelection().list().selected(), 2);
        QCOMPARE(w.lstAdd->currentIndex().row(), 1);

        // Already selected: nothing more.
        doubleClick(w.lstShare, entryPoint(w.lstShare, 1));
        QCOMPARE(CurrentSelection().list().count(), 2);
        QCOMPARE(CurrentSelection().SelectionRecordCount(), 2);
    }

    void aSharedTypeAddedWhileTheSelectionIsHiddenIsSelected()
    {
        frmMain& w = openSample();
        typeAndAdd(w, 0, QStringLiteral("alpha"));
        w.cmbSelector->setCurrentIndex(1);
        QTest::mouseClick(w.lstDeclare->viewport(), Qt::LeftButton, {}, w.lstDeclare->entryRect(0).center());
        QVERIFY(CurrentSelection().HideSelection());
        QCOMPARE(entryTexts(*w.SharedItems), QStringList{QStringLiteral("BOX")});
        doubleClick(w.lstShare, entryPoint(w.lstShare, 1));
        QCOMPARE(entryTexts(CurrentSelection().list()),
                 QStringList({QStringLiteral("ALPHA"), QStringLiteral("BOX")}));
        QCOMPARE(CurrentSelection().list().selected(), 2);
        QVERIFY(!CurrentSelection().HideSelection());
    }

    // The lists' last events while the window goes (focus out, hide) reach no handler
    // of the window already half destroyed.
    void destroyingTheWindowWithAListInFocus_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::newRow("shared items") << true;
        QTest::newRow("selection") << false;
    }
    void destroyingTheWindowWithAListInFocus()
    {
        QFETCH(bool, shared);
        frmMain& w = openSample();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        typeAndAdd(w, 0, QStringLiteral("zeta"));
        QAbstractItemView* view = shared ? w.lstShare : w.lstAdd;
        view->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(view->hasFocus());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entryPoint(view, 1));
        QPointer<QAbstractItemView> watched(view);
        f->window.reset();
        QVERIFY(watched.isNull());
        QCOMPARE(CurrentSelection().list().count(), 1);
        QCOMPARE(CurrentSelection().SelectionRecordCount(), 1);
    }

    void enterAddsOnlyAfterAPressOnAnEntry()
    {
        frmMain& w = openSample();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        typeAndAdd(w, 0, QStringLiteral("zeta"));
        QTest::mouseClick(w.lstAdd->viewport(), Qt::LeftButton, {}, entryPoint(w.lstAdd, 1));
        // Into the shared list by keyboard, an entry chosen with the keys.
        w.lstShare->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w.lstShare->hasFocus());
        // Getting the focus chooses nothing by itself.
        QCOMPARE(w.SharedItems->selected(), 0);
        QVERIFY(!w.lstShare->currentIndex().isValid());
        QCOMPARE(w.RTB->toPlainText(), QStringLiteral("Const ZETA = ALPHA + 1"));
        QTest::keyClick(w.lstShare, Qt::Key_Down);
        QCOMPARE(w.SharedItems->selected(), 1);
        QCOMPARE(w.RTB->toPlainText(), QStringLiteral("Const ALPHA = 1"));
        QTest::keyClick(w.lstShare, Qt::Key_Return);
        QCOMPARE(CurrentSelection().list().count(), 1);
        // A press on the entry, then Enter.
        QTest::mouseClick(w.lstShare->viewport(), Qt::LeftButton, {}, entryPoint(w.lstShare, 1));
        QTest::keyClick(w.lstShare, Qt::Key_Return);
        QCOMPARE(entryTexts(CurrentSelection().list()),
                 QStringList({QStringLiteral("ALPHA"), QStringLiteral("ZETA")}));
    }

    void leavingTheSharedListAndComingBackShowsTheSameEntry()
    {
        frmMain& w = openSample();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.cmbSelector->setCurrentIndex(2);
        w.txtInput->setFocus();
        QTest::keyClicks(w.txtInput, QStringLiteral("box"));
        typeAndAdd(w, 1, QStringLiteral("getthing"));
        QTest::mouseClick(w.lstAdd->viewport(), Qt::LeftButton, {}, entryPoint(w.lstAdd, 1));
        QTest::mouseClick(w.lstShare->viewport(), Qt::LeftButton, {}, entryPoint(w.lstShare, 1));
        QCOMPARE(w.RTB->toPlainText(), QStringLiteral("Type BOX\n\tx As Long\n\ty As Long\nEnd Type"));

        w.txtFind->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w.txtFind->hasFocus());
        QCOMPARE(w.SharedItems->selected(), 0);
        QVERIFY(!w.lstShare->selectionModel()->hasSelection());
        w.PrintFormatText(QStringLiteral("Const OTHER = 2"));

        w.lstShare->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w.lstShare->hasFocus());
        QCOMPARE(w.SharedItems->selected(), 1);
        QCOMPARE(w.lstShare->currentIndex().row(), 0);
        QVERIFY(w.RTB->toPlainText().startsWith(QStringLiteral("Type BOX")));
    }

    void aSharedItemMissingFromTheDatabaseGivesTheMessage()
    {
        frmMain& w = openSample();
        typeAndAdd(w, 0, QStringLiteral("lost"));
        QCOMPARE(entryTexts(*w.SharedItems),
                 QStringList({QStringLiteral("ALPHA"), QStringLiteral("NOWHERE")}));
        QTest::mouseClick(w.lstShare->viewport(), Qt::LeftButton, {}, entryPoint(w.lstShare, 1));
        const QString before = w.RTB->toPlainText();
        QCOMPARE(before, QStringLiteral("Const ALPHA = 1"));

        const QString message = QStringLiteral("Položka 'NOWHERE' nie je v databáze.");
        f->dialogs.expectMessage(message, Msg::OKOnly | Msg::Exclamation);
        QTest::mouseClick(w.lstShare->viewport(), Qt::LeftButton, {}, entryPoint(w.lstShare, 2));
        QVERIFY(f->dialogs.finished());
        QCOMPARE(w.RTB->toPlainText(), before);

        // A double click on it: the click's message again, and neither it nor ALPHA,
        // shown before, is added.
        f->dialogs.expectMessage(message, Msg::OKOnly | Msg::Exclamation);
        doubleClick(w.lstShare, entryPoint(w.lstShare, 2));
        QCOMPARE(CurrentSelection().list().count(), 1);
        QCOMPARE(CurrentSelection().SelectionRecordCount(), 1);
    }

    void deleteKeyRemovesTheSelectedEntry()
    {
        frmMain& w = openSample();
        typeAndAdd(w, 0, QStringLiteral("alpha"));
        typeAndAdd(w, 0, QStringLiteral("beta"));
        typeAndAdd(w, 1, QStringLiteral("getthing"));
        QTest::mouseClick(w.lstAdd->viewport(), Qt::LeftButton, {}, entryPoint(w.lstAdd, 3));
        QTest::keyClick(w.lstAdd, Qt::Key_Delete);
        // The last one went: the one before it is selected and shown.
        QCOMPARE(entryTexts(CurrentSelection().list()),
                 QStringList({QStringLiteral("ALPHA"), QStringLiteral("BETA")}));
        QCOMPARE(CurrentSelection().list().selected(), 2);
        QCOMPARE(w.lstAdd->currentIndex().row(), 1);
        QCOMPARE(w.RTB->toPlainText(), QStringLiteral("Const BETA As Long = &H10"));
        QCOMPARE(CurrentSelection().SelectionRecordCount(), 3);
        // The toolbar's "delete" does the same.
        clickButton(w, u"delete");
        clickButton(w, u"delete");
        QCOMPARE(CurrentSelection().list().count(), 0);
        QCOMPARE(CurrentSelection().list().selected(), 0);
        QVERIFY(!w.lstAdd->selectionModel()->hasSelection());
        for (const char16_t* key : {u"delete", u"copy", u"export", u"insert"})
            QVERIFY(!enabled(w, key));
    }

    void thePopupRemovesAnEntryAGroupAndAll()
    {
        frmMain& w = openSample();
        typeAndAdd(w, 2, QStringLiteral("rect"));
        typeAndAdd(w, 0, QStringLiteral("zeta"));
        addSample(w);
        QCOMPARE(entryTexts(CurrentSelection().list()),
                 QStringList({QStringLiteral("ALPHA"), QStringLiteral("BETA"), QStringLiteral("ZETA"),
                              QStringLiteral("GetThing"), QStringLiteral("BOX"), QStringLiteral("RECT")}));

        QMenu* menu = rightClick(w, entryPoint(w.lstAdd, 4));
        QVERIFY(menu);
        QCOMPARE(w.mnuDelOnce->text(), QStringLiteral("Odstrániť &položku 'GetThing'"));
        QCOMPARE(w.mnuDelGroup->text(), QStringLiteral("Odstrániť &skupinu 'Declares'"));
        QCOMPARE(w.mnuDelAll->text(), QStringLiteral("Odstrániť &všetky položky"));
        QVERIFY(w.mnuDelOnce->isEnabled() && w.mnuDelGroup->isEnabled());
        QCOMPARE(CurrentSelection().list().selected(), 4); // the right click chose it
        choose(menu, w.mnuDelOnce);
        QCOMPARE(entryTexts(CurrentSelection().list()),
                 QStringList({QStringLiteral("ALPHA"), QStringLiteral("BETA"), QStringLiteral("ZETA"),
                              QStringLiteral("BOX"), QStringLiteral("RECT")}));
        QCOMPARE(CurrentSelection().list().selected(), 4);
        QVERIFY(w.RTB->toPlainText().startsWith(QStringLiteral("Type BOX")));

        menu = rightClick(w, entryPoint(w.lstAdd, 5));
        QVERIFY(menu);
        QCOMPARE(w.mnuDelGroup->text(), QStringLiteral("Odstrániť &skupinu 'Types'"));
        choose(menu, w.mnuDelGroup);
        QCOMPARE(entryTexts(CurrentSelection().list()),
                 QStringList({QStringLiteral("ALPHA"), QStringLiteral("BETA"), QStringLiteral("ZETA")}));
        QCOMPARE(CurrentSelection().list().selected(), 3);
        QCOMPARE(w.lstAdd->currentIndex().row(), 2);

        // Below the last entry: the menu without the entry's items.
        menu = rightClick(w, QPoint(5, w.lstAdd->viewport()->height() - 3));
        QVERIFY(menu);
        QVERIFY(!w.mnuDelOnce->isEnabled() && !w.mnuDelGroup->isEnabled());
        QCOMPARE(w.mnuDelOnce->text(), QStringLiteral("Odstrániť &položku"));
        QCOMPARE(w.mnuDelGroup->text(), QStringLiteral("Odstrániť &skupinu"));
        choose(menu, w.mnuDelAll);
        QCOMPARE(CurrentSelection().list().count(), 0);
        QCOMPARE(CurrentSelection().SelectionRecordCount(), 0);
        QVERIFY(!enabled(w, u"copy"));

        // On an empty list no menu opens.
        QVERIFY(!rightClick(w, entryPoint(w.lstAdd, 1)));
    }

    void removingTheTopGroupSelectsTheNewFirstEntry()
    {
        frmMain& w = openSample();
        addSample(w);
        QMenu* menu = rightClick(w, entryPoint(w.lstAdd, 2));
        QVERIFY(menu);
        QCOMPARE(w.mnuDelGroup->text(), QStringLiteral("Odstrániť &skupinu 'Constants'"));
        choose(menu, w.mnuDelGroup);
        QCOMPARE(entryTexts(CurrentSelection().list()),
                 QStringList({QStringLiteral("GetThing"), QStringLiteral("BOX")}));
        QCOMPARE(CurrentSelection().list().selected(), 1);
        QCOMPARE(CurrentSelection().SelectionRecordCount(), 4);
    }

    void copyPutsTheGeneratedTextOnTheClipboard()
    {
        frmMain& w = openSample();
        addSample(w);
        Clipboard::SetText(QStringLiteral("old"));
        clickButton(w, u"copy");
        QCOMPARE(Clipboard::GetText(), sampleText(QStringLiteral("Private")));
        w.cmbRange->setCurrentIndex(1);
        clickButton(w, u"copy");
        QCOMPARE(Clipboard::GetText(), sampleText(QStringLiteral("Public")));
    }

    void exportWritesTheFile_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("oldContent"); // empty: no such file yet
        QTest::addColumn<QByteArray>("expectedBefore");
        QTest::addColumn<QByteArray>("expectedAfter"); // around the generated text
        QTest::addColumn<bool>("readMessage");

        QTest::newRow("module") << "Module1.bas"
                                << QByteArray("Attribute VB_Name = \"Module1\"\r\nOption Explicit\r\n")
                                << QByteArray("Attribute VB_Name = \"Module1\"\r\n")
                                << QByteArray("\r\nOption Explicit\r\n") << false;
        QTest::newRow("module in upper case")
            << "MOD.BAS" << QByteArray("Attribute VB_Name = \"MOD\"\r\n")
            << QByteArray("Attribute VB_Name = \"MOD\"\r\n") << QByteArray("\r\n") << false;
        QTest::newRow("one line without a break")
            << "Old.bas" << QByteArray("Option Explicit") << QByteArray() << QByteArray("\r\nOption Explicit")
            << false;
        // A module that does not exist yet is created without a message.
        QTest::newRow("new module") << "New.bas" << QByteArray() << QByteArray() << QByteArray("\r\n")
                                    << false;
        QTest::newRow("text file") << "out.txt" << QByteArray("Attribute VB_Name = \"x\"\r\nold\r\n")
                                   << QByteArray() << QByteArray() << false;
        QTest::newRow("text file in upper case")
            << "OUT.TXT" << QByteArray("old") << QByteArray() << QByteArray() << false;
    }

    void exportWritesTheFile()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, oldContent);
        QFETCH(QByteArray, expectedBefore);
        QFETCH(QByteArray, expectedAfter);
        QFETCH(bool, readMessage);
        frmMain& w = openSample();
        addSample(w);
        const QString path = f->scratch.file(fileName);
        if (!oldContent.isEmpty())
            f->scratch.write(fileName, oldContent);
        f->dialogs.expectSaveFile(path, ExportFilter);
        if (readMessage)
            f->dialogs.expectMessage(ReadErrorMessage, Msg::OKOnly | Msg::Critical);
        clickButton(w, u"export");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
                 expectedBefore + sampleText(QStringLiteral("Private")).toLatin1() + expectedAfter);
    }

    void aCancelledExportWritesNothing()
    {
        frmMain& w = openSample();
        addSample(w);
        f->dialogs.expectSaveFile(std::nullopt, ExportFilter);
        clickButton(w, u"export");
        QCOMPARE(QDir(f->scratch.path())
                     .entryList({QStringLiteral("*.bas"), QStringLiteral("*.txt")}, QDir::Files),
                 QStringList());
    }

    void insertAsksAndInsertsAfterTheDeclarations()
    {
        frmMain& w = openSample();
        addSample(w);
        QVERIFY(!enabled(w, u"insert"));
        // Without a module the command does nothing, even when called.
        w.Toolbar1_ButtonClick(QStringLiteral("insert"));

        auto module = std::make_shared<RecordingModule>();
        SetActiveCodeModule(module);
        QVERIFY(enabled(w, u"insert"));
        const QString question = QStringLiteral("Vložiť do 'Module1' ?");
        f->dialogs.expectMessage(question, Msg::YesNo | Msg::Question, Msg::AnswerNo);
        clickButton(w, u"insert");
        QVERIFY(module->insertions.isEmpty());
        f->dialogs.expectMessage(question, Msg::YesNo | Msg::Question, Msg::AnswerYes);
        clickButton(w, u"insert");
        QCOMPARE(module->insertions.size(), 1);
        QCOMPARE(module->insertions.first().first, 4);
        QCOMPARE(module->insertions.first().second, sampleText(QStringLiteral("Private")));

        // A module that stopped answering is dropped.
        module->declarationLines.reset();
        f->dialogs.expectMessage(question, Msg::YesNo | Msg::Question, Msg::AnswerYes);
        clickButton(w, u"insert");
        QCOMPARE(GetActiveCodeModule(), nullptr);
        QVERIFY(!enabled(w, u"insert"));

        // An empty selection keeps "insert" off even with a module.
        CurrentSelection().RemoveAll();
        SetActiveCodeModule(module);
        QVERIFY(!enabled(w, u"insert"));
    }

    void findAndSettingsOpenTheirDialogsByTheExactKey()
    {
        frmMain& w = openSample();
        DialogWatch watch;
        clickButton(w, u"find");
        QCOMPARE(watch.finds, 1);
        QVERIFY(FindDialog() && FindDialog()->isVisible() && !FindDialog()->isModal());
        FindDialog()->close();
        QTRY_VERIFY(!FindDialog());
        clickButton(w, u"settings");
        QCOMPARE(watch.modalOptions, 1);
        QCOMPARE(watch.options, 1);

        // Keys the table does not hold, also in another case or with a space, do nothing.
        typeAndAdd(w, 0, QStringLiteral("alpha"));
        Clipboard::SetText(QStringLiteral("old"));
        for (const char* key : {"Find", "settings ", "Copy", "DELETE", "unknown", ""})
            w.Toolbar1_ButtonClick(QString::fromLatin1(key));
        QApplication::processEvents();
        QCOMPARE(watch.finds, 1);
        QCOMPARE(watch.options, 1);
        QVERIFY(!FindDialog());
        QCOMPARE(Clipboard::GetText(), QStringLiteral("old"));
        QCOMPARE(CurrentSelection().list().count(), 1);
    }

    void addTakesTheChosenItemAsEnterDoes()
    {
        frmMain& w = openSample();
        w.cmbSelector->setCurrentIndex(1);
        QVERIFY(!enabled(w, u"add"));
        QTest::keyClicks(w.txtInput, QStringLiteral("sl"));
        QVERIFY(enabled(w, u"add"));
        clickButton(w, u"add");
        QCOMPARE(entryTexts(CurrentSelection().list()), QStringList{QStringLiteral("Sleep")});
        QCOMPARE(CurrentSelection().list().icon(1), 2);
    }

    // The entry that a group's removal chooses is shown, with its needed items.
    void removingAGroupShowsTheEntryItChooses()
    {
        frmMain& w = openSample();
        addSample(w); // ALPHA, BETA, GetThing, BOX; BOX shown last
        QMenu* menu = rightClick(w, entryPoint(w.lstAdd, 3));
        QVERIFY(menu);
        choose(menu, w.mnuDelGroup);
        QCOMPARE(CurrentSelection().list().selected(), 2);
        QCOMPARE(CurrentSelection().list().text(2), QStringLiteral("BETA"));
        QVERIFY2(w.RTB->toPlainText().startsWith(QStringLiteral("Const BETA")),
                 qPrintable(w.RTB->toPlainText()));
        QCOMPARE(w.SharedItems->count(), 0);
    }

    void toolbarCommandsHaveShortcutsInTheirToolTips_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("copy") << "copy"
                              << "Kopírovať (Ctrl+Shift+C)";
        QTest::newRow("export") << "export"
                                << "Exportovať do súboru (Ctrl+E)";
        QTest::newRow("insert") << "insert"
                                << "Vložiť do aktívneho projektu (Ctrl+I)";
        QTest::newRow("find") << "find"
                              << "Rozšírené vyhľadávanie... (Ctrl+F)";
        QTest::newRow("settings") << "settings"
                                  << "Nastavenia... (Ctrl+Shift+O)";
        QTest::newRow("open has its menu's key") << "open"
                                                 << "Otvoriť";
    }
    void toolbarCommandsHaveShortcutsInTheirToolTips()
    {
        QFETCH(QString, key);
        QFETCH(QString, toolTip);
        frmMain& w = openSample();
        QCOMPARE(w.toolbarButton(key)->toolTip(), toolTip);
    }

    void shortcutsRunTheCommandsFromAnyControl()
    {
        frmMain& w = openSample();
        addSample(w);
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Clipboard::SetText(QStringLiteral("old"));
        w.txtInput->setFocus();
        QTest::keyClick(w.txtInput, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Clipboard::GetText(), sampleText(QStringLiteral("Private")));
        QVERIFY(!FindDialog());
        QTest::keyClick(w.lstAdd, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(FindDialog());
        FindDialog()->close();
    }

    void theKeyboardOpensTheSelectionMenu_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
        QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    }
    void theKeyboardOpensTheSelectionMenu()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        frmMain& w = openSample();
        addSample(w); // ALPHA chosen last
        w.lstAdd->setFocus();
        QTest::keyClick(w.lstAdd, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(w.mnuPopupAddList->isVisible());
        QCOMPARE(w.mnuDelOnce->text(), QStringLiteral("Odstrániť &položku 'ALPHA'"));
        QCOMPARE(w.mnuDelGroup->text(), QStringLiteral("Odstrániť &skupinu 'Constants'"));
        w.mnuPopupAddList->close();
    }

    void aCutOffNameShowsWholeInItsToolTip()
    {
        frmMain& w = openSample();
        addSample(w);
        auto toolTipAt = [&](int columnWidth) {
            w.lstAdd->setColumnWidth(columnWidth);
            const QPoint at = w.lstAdd->visualRect(w.lstAdd->model()->index(2, 0)).topLeft() + QPoint(8, 4);
            QToolTip::hideText();
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
                return QStringLiteral("an old tool tip stays");
            QHelpEvent help(QEvent::ToolTip, at, w.lstAdd->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(w.lstAdd->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(toolTipAt(30), QStringLiteral("GetThing")); // the third entry
        QCOMPARE(toolTipAt(400), QString());
    }
};

QUILLORY_TEST(frmMainSelectionTest);
#include "frmMainSelectionTest.moc"
