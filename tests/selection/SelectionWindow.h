#pragma once
// The main window over a small sample database, with the few steps the selection and
// toolbar tests take in it.
#include "addin/ActiveCodeModule.h"
#include "common/WindowTest.h"
#include "mainwindow/ItemListView.h"
#include "selection/ItemList.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>

namespace selection_window {

inline QByteArray sampleDatabase()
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

inline QStringList entryTexts(const ItemList& list)
{
    QStringList texts;
    for (const ItemEntry& entry : list.entries())
        texts << entry.text;
    return texts;
}

inline QPoint entryPoint(QAbstractItemView* view, int position)
{
    return view->visualRect(view->model()->index(position - 1, 0)).center();
}

// The user chooses the action in the open menu.
inline void choose(QMenu* menu, QAction* action)
{
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    QTRY_VERIFY(!menu->isVisible());
}

// What the clipboard and the export get for ALPHA, BETA, GetThing and BOX.
inline QString sampleText(const QString& scope)
{
    return scope + QStringLiteral(" Const ALPHA = 1\r\n") + scope +
           QStringLiteral(" Const BETA As Long = &H10\r\n") + scope +
           QStringLiteral(" Declare Function GetThing Lib \"kernel32\" (lpBox As BOX) As Long\r\n\r\n") +
           scope + QStringLiteral(" Type BOX\r\n\tx As Long\r\n\ty As Long\r\nEnd Type\r\n");
}

// The window loaded with the sample database, showing the Constants.
inline frmMain& openSample(WindowFixture& f)
{
    f.writeDatabase(QStringLiteral("sample.api"), sampleDatabase());
    frmMain& w = f.load(f.scratch.file(QStringLiteral("sample.api")));
    w.cmbSelector->setCurrentIndex(0);
    return w;
}

// The user picks the category, types the name over the box's text and presses Enter.
inline void typeAndAdd(frmMain& w, int category, const QString& name)
{
    w.cmbSelector->setCurrentIndex(category);
    w.txtInput->selectAll();
    QTest::keyClicks(w.txtInput, name);
    QTest::keyClick(w.txtInput, Qt::Key_Return);
}

inline bool enabled(frmMain& w, const char16_t* key)
{
    return w.toolbarButton(QString::fromUtf16(key))->isEnabled();
}

inline void clickButton(frmMain& w, const char16_t* key)
{
    QWidget* button = w.Toolbar1->widgetForAction(w.toolbarButton(QString::fromUtf16(key)));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// ALPHA, BETA, GetThing and BOX, added in another order.
inline void addSample(frmMain& w)
{
    typeAndAdd(w, 1, QStringLiteral("getthing"));
    typeAndAdd(w, 0, QStringLiteral("beta"));
    typeAndAdd(w, 2, QStringLiteral("box"));
    typeAndAdd(w, 0, QStringLiteral("alpha"));
}

// A test class over the sample window; no active code module outlives a test function.
class SampleWindowTest : public WindowTest {
    Q_OBJECT

protected:
    frmMain& openSample() { return selection_window::openSample(*f); }

protected Q_SLOTS:
    void cleanup()
    {
        SetActiveCodeModule(nullptr);
        WindowTest::cleanup();
    }
};

} // namespace selection_window
