#pragma once
// The main window's division into panes, computed from its inner size and the three
// sizes the user sets with the splitter bars. Pixels throughout.
#include <QRect>

// Design-time places that the layout leaves alone.
namespace DesignPlace {
inline constexpr int ToolbarHeight = 26;
inline constexpr int RowTop = 26;    // typing box, quick-find box, bars' tops
inline constexpr int RowHeight = 19; // typing box and quick-find box
inline constexpr int ListsTop = 48;
inline constexpr int Margin = 2; // left edge of the lists, the typing box and RTB
inline constexpr int BarThickness = 3;
// The smallest outer size of the window (9330 by 6000 twips at 15 twips a pixel).
inline constexpr int MinimumOuterWidth = 622;
inline constexpr int MinimumOuterHeight = 400;
} // namespace DesignPlace

struct MainLayout {
    // The sizes after the clamps that keep the panes inside the window.
    int mainWidth = 0;
    int rtbHeight = 0;
    int addHeight = 0;

    QRect lists; // lstConst, lstDeclare and lstType share it
    QRect txtInput;
    QRect posMainWidth;
    QRect txtFind;
    QRect lstFind;
    QRect posAddHeight;
    QRect lstAdd;
    QRect lstShare;
    QRect posRtbHeight;
    QRect rtb;
    // The single column of lstAdd and lstShare.
    int addColumnWidth = 0;
    int shareColumnWidth = 0;
};

// The places for an inner size of w by h.
MainLayout ComputeMainLayout(int w, int h, int mainWidth, int rtbHeight, int addHeight);

enum class BarKind { MainWidth, RtbHeight, AddHeight };

// The bar's left (MainWidth) or top (the other two) when no drag is under way.
int BarRestingPlace(BarKind kind, int h, int mainWidth, int rtbHeight, int addHeight);

// A dragged bar's position held inside its limits; the upper limit wins in a window too
// small for both.
int LimitBarPosition(BarKind kind, int position, int w, int h, int rtbHeight);

// The size a bar released at `position` stands for; the inverse of BarRestingPlace.
int SizeFromBarPosition(BarKind kind, int position, int h, int rtbHeight);
