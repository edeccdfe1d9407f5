/*
 * Converts between the window's inner size, three adjustable pane sizes and the places of the
 * panes and bars. ComputeMainLayout places everything; during a drag, LimitBarPosition bounds the
 * bar and SizeFromBarPosition turns its place back into a size for the next layout. The offsets in
 * these functions depend on each other, so a changed gap must be changed in all of them.
 */
#include "mainwindow/MainLayout.h"

#include <algorithm>

using namespace DesignPlace;

MainLayout ComputeMainLayout(int w, int h, int mainWidth, int rtbHeight, int addHeight)
{
    MainLayout l;
    // Keeps the quick-find list at least 17 pixels high: with h 400, rtbHeight 200 and addHeight
    // 150 only 50 remain, so addHeight drops to 127 and addTop becomes 68.
    if (h - rtbHeight - addHeight < 73)
        addHeight = h - rtbHeight - 73;
    if (w - mainWidth < 200)
        mainWidth = w - 200;
    l.mainWidth = mainWidth;
    l.rtbHeight = rtbHeight;
    l.addHeight = addHeight;

    // The lists end at h - rtbHeight - 5 and RTB begins 3 pixels lower, which leaves exactly the
    // bar's thickness between them.
    const int listsHeight = h - rtbHeight - 53;
    l.lists = QRect(Margin, ListsTop, mainWidth, listsHeight);
    l.posMainWidth = QRect(mainWidth + 2, RowTop, BarThickness, listsHeight + 22);
    l.rtb = QRect(Margin, listsHeight + 51, w - 4, rtbHeight);

    const int right = w - mainWidth - 7;
    const int rightLeft = mainWidth + 5;
    const int addTop = h - rtbHeight - addHeight - 5;
    l.txtFind = QRect(rightLeft, RowTop, right, RowHeight);
    l.lstFind = QRect(rightLeft, ListsTop, right, addTop - 51);
    // A right side of 194 gives 95 here and 96 for the shared list; with the gap of 3 they fill it
    // exactly.
    const int addWidth = (right - 3) / 2;
    // The shared-items list takes the odd pixel: (R - 3) / 2 + 0.5, whole part.
    const int shareWidth = (right - 3 + 1) / 2;
    l.lstAdd = QRect(rightLeft, addTop, addWidth, addHeight);
    l.lstShare = QRect(rightLeft + addWidth + 3, addTop, shareWidth, addHeight);
    l.txtInput = QRect(Margin, RowTop, mainWidth, RowHeight);
    l.posRtbHeight = QRect(Margin, l.rtb.top() - 3, l.rtb.width(), BarThickness);
    l.posAddHeight = QRect(rightLeft, addTop - 3, right, BarThickness);
    l.addColumnWidth = addWidth - 20;
    l.shareColumnWidth = shareWidth - 20;
    return l;
}

int BarRestingPlace(BarKind kind, int h, int mainWidth, int rtbHeight, int addHeight)
{
    switch (kind) {
    case BarKind::MainWidth:
        return mainWidth + 2;
    case BarKind::RtbHeight:
        return h - rtbHeight - 5;
    case BarKind::AddHeight:
        return h - rtbHeight - addHeight - 8;
    }
    return 0;
}

int LimitBarPosition(BarKind kind, int position, int w, int h, int rtbHeight)
{
    int lower = 0;
    int upper = 0;
    switch (kind) {
    case BarKind::MainWidth:
        lower = 100;
        upper = w - 200;
        break;
    case BarKind::RtbHeight:
        lower = 87;
        upper = h - 29;
        break;
    // The lower limit of 65 yields an addHeight of h - rtbHeight - 73, the same bound
    // ComputeMainLayout applies; the upper one leaves 19 pixels.
    case BarKind::AddHeight:
        lower = 65;
        upper = h - rtbHeight - 27;
        break;
    }
    // The order matters when the limits cross: at w 250 the upper limit is 50, below the lower
    // 100, and the result is 50.
    position = std::max(position, lower);
    return std::min(position, upper);
}

int SizeFromBarPosition(BarKind kind, int position, int h, int rtbHeight)
{
    switch (kind) {
    case BarKind::MainWidth:
        return position - 2;
    case BarKind::RtbHeight:
        return h - position - 5;
    case BarKind::AddHeight:
        return h - position - rtbHeight - 8;
    }
    return 0;
}
