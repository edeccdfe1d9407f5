/*
 * Places the controls in the window's inner area and lets the user move the three splitter bars.
 * Form_Resize computes the whole layout from the area's size and the fields MainWidth, RtbHeight
 * and AddHeight. During a drag only the bar moves; the release turns its position into one of
 * those fields and runs Form_Resize again. Dragging and DragCancelled carry the drag's state from
 * press to release.
 */
#include "mainwindow/ItemListView.h"
#include "mainwindow/MainLayout.h"
#include "mainwindow/NameListBox.h"
#include "mainwindow/SplitterBar.h"
#include "mainwindow/frmMain.h"
#include "platform/KeyCodes.h"
#include "platform/WindowPlacement.h"

#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QResizeEvent>
#include <QTextEdit>
#include <QToolBar>

void frmMain::Form_Resize()
{
    if (RestoringPlacement)
        return;
    using namespace DesignPlace;
    const QSize outer = frameGeometry().size();
    const QSize frameExtra = outer - size();
    // Each minimum check enlarges the window and returns; the resize event then brings a visible
    // window back here. A window too small both ways takes one pass for the width and another for
    // the height.
    if (outer.width() < MinimumOuterWidth) {
        resize(MinimumOuterWidth - frameExtra.width(), height());
        if (!isVisible()) // a hidden window gets no resize event; lay it out now
            Form_Resize();
        return;
    }
    if (outer.height() < MinimumOuterHeight) {
        resize(width(), MinimumOuterHeight - frameExtra.height());
        if (!isVisible())
            Form_Resize();
        return;
    }
    // The inner area follows the window at once only when the main window's layout has run.
    if (QLayout* windowLayout = layout())
        windowLayout->activate();
    const int w = ClientArea->width();
    const int h = ClientArea->height();
    const MainLayout l = ComputeMainLayout(w, h, MainWidth, RtbHeight, AddHeight);
    // The sizes actually used are kept, so that the bars' resting places agree with what is on the
    // screen.
    AddHeight = l.addHeight;
    MainWidth = l.mainWidth;

    WindowUpdateLock freeze(this);
    Toolbar1->setGeometry(0, 0, w, ToolbarHeight);
    // The space in the toolbar's row reaches to the right edge of cmbRange.
    if (QLayout* toolbarLayout = Toolbar1->layout())
        toolbarLayout->activate();
    // With cmbRange at 349 and 75 wide, right() is 423 and the space ends at 426.
    const int comboSpaceEnd = cmbRange->geometry().right() + 3;
    ToolbarComboSpace->setFixedWidth(std::max(0, comboSpaceEnd - ToolbarComboSpace->x()));
    for (CategoryListBox* list : {lstConst, lstDeclare, lstType})
        list->setGeometry(l.lists);
    PosMainWidth->setGeometry(l.posMainWidth);
    RTB->setGeometry(l.rtb);
    txtFind->setGeometry(l.txtFind);
    lstAdd->setGeometry(l.lstAdd);
    lstShare->setGeometry(l.lstShare);
    txtInput->setGeometry(l.txtInput);
    PosRtbHeight->setGeometry(l.posRtbHeight);
    lstFind->setGeometry(l.lstFind);
    PosAddHeight->setGeometry(l.posAddHeight);
    lstAdd->setColumnWidth(l.addColumnWidth);
    lstShare->setColumnWidth(l.shareColumnWidth);
    LayoutApplied = true;
}

void frmMain::RestorePlacement(const WindowPlacement& placement)
{
    // Form_Resize returns at once while this is set, so the layout is left to a later call.
    RestoringPlacement = true;
    SetWindowPlacement(this, placement);
    RestoringPlacement = false;
}

void frmMain::EnsureLaidOut()
{
    if (!LayoutApplied)
        Form_Resize();
}

int frmMain::BarRestingPlace(const SplitterBar* bar) const
{
    return ::BarRestingPlace(bar->kind(), ClientArea->height(), MainWidth, RtbHeight, AddHeight);
}

void frmMain::PosBar_MouseDown(SplitterBar* bar, int button, int, int screen)
{
    if (button == MouseButton::Left) {
        DragStart = screen;
        bar->setDragged(true);
        bar->raise();
        Dragging = true;
    }
    DragCancelled = false;
}

void frmMain::PosBar_MouseMove(SplitterBar* bar, int button, int, int screen)
{
    if (button == 0) {
        if (bar->mousePointer() == 0)
            bar->setMousePointer(bar->isVertical() ? 9 : 7);
        return;
    }
    if ((button & MouseButton::Left) == 0 || !Dragging || DragCancelled)
        return;
    // Counted from the resting place, not from the bar's present position, so moves do not add up:
    // a bar resting at 302, pressed at 500 and now at 520, is proposed at 322.
    const int proposed = BarRestingPlace(bar) + (screen - DragStart);
    bar->setPosition(
        LimitBarPosition(bar->kind(), proposed, ClientArea->width(), ClientArea->height(), RtbHeight));
}

void frmMain::PosBar_MouseUp(SplitterBar* bar, int button, int, int)
{
    if (button == MouseButton::Left && Dragging && !DragCancelled) {
        bar->setDragged(false);
        const int size = SizeFromBarPosition(bar->kind(), bar->position(), ClientArea->height(), RtbHeight);
        switch (bar->kind()) {
        case BarKind::MainWidth:
            MainWidth = size;
            break;
        case BarKind::RtbHeight:
            RtbHeight = size;
            break;
        case BarKind::AddHeight:
            AddHeight = size;
            break;
        }
        Form_Resize();
    }
    Dragging = false;
}

void frmMain::PosBar_KeyDown(SplitterBar* bar, int& keyCode, int)
{
    if (keyCode != Key::Escape)
        return;
    bar->setDragged(false);
    bar->setPosition(BarRestingPlace(bar));
    bar->setMousePointer(0);
    // The button may still be down; this makes later moves and the release ignored. No size has
    // changed yet, so putting the bar back is enough.
    DragCancelled = true;
}

void frmMain::PosBar_DblClick(SplitterBar* bar)
{
    // The release that follows a double click then sets no size.
    DragCancelled = true;
    bar->setDragged(false);
}
