// Toolbar1: each button runs its row of the table by its exact key, and the commands
// without a key of their own in a list have shortcuts, driven through the real window.
#include "common/TestRegistry.h"
#include "common/WindowFixture.h"
#include "platform/Clipboard.h"
#include "search/frmFind.h"
#include "selection/SelectionWindow.h"
#include "settings/frmOptions.h"

#include <QApplication>
#include <QTest>

using namespace selection_window;

namespace {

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

} // namespace

class ToolbarTest : public SampleWindowTest {
    Q_OBJECT

private Q_SLOTS:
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

    // At the first start's width, the narrowest the window allows, every button stands in
    // the toolbar, none behind the overflow arrow.
    void everyButtonFitsAtTheDesignWidth()
    {
        frmMain& w = openSample();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.ClientArea->width() <= 618);
        for (QAction* action : w.Toolbar1->actions()) {
            if (action->data().toString().isEmpty())
                continue; // the combo boxes' space
            QWidget* button = w.Toolbar1->widgetForAction(action);
            QVERIFY2(button && button->isVisible(), qPrintable(action->data().toString()));
            QVERIFY2(w.Toolbar1->rect().contains(button->geometry()), qPrintable(action->data().toString()));
        }
    }
};

QUILLORY_TEST(ToolbarTest);
#include "ToolbarTest.moc"
