#pragma once
// The windows' keyboard handlers take Windows virtual-key numbers and the Basic shift
// state; these translate Qt's keys and modifiers to them.
#include <Qt>

// The virtual-key number of a Qt key (Qt::Key), or 0 for a key without one here.
int VirtualKeyFromQt(int qtKey);

// 1 Shift, 2 Ctrl, 4 Alt, added together.
int ShiftStateFromQt(Qt::KeyboardModifiers modifiers);

namespace Shift {
inline constexpr int ShiftMask = 1;
inline constexpr int CtrlMask = 2;
inline constexpr int AltMask = 4;
} // namespace Shift
