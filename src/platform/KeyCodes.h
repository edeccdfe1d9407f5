#pragma once
// The windows' keyboard handlers take Windows virtual-key numbers and the Basic shift
// state; these translate Qt's keys and modifiers to them.
#include <Qt>

// The virtual-key number of a Qt key (Qt::Key), or 0 for a key without one here.
int VirtualKeyFromQt(int qtKey);

// 1 Shift, 2 Ctrl, 4 Alt, added together.
int ShiftStateFromQt(Qt::KeyboardModifiers modifiers);

// Basic's button numbers of a mouse event: 1 left, 2 right, 4 middle (added together
// for the buttons held during a move).
int MouseButtonFromQt(Qt::MouseButton button);
int MouseButtonsFromQt(Qt::MouseButtons buttons);

namespace Shift {
inline constexpr int ShiftMask = 1;
inline constexpr int CtrlMask = 2;
inline constexpr int AltMask = 4;
} // namespace Shift
