#pragma once
// The screen's mouse pointer and the processing of pending window messages.

namespace Screen {
inline constexpr int DefaultPointer = 0;
inline constexpr int Hourglass = 11;

// Sets the pointer of the whole program (0 default, 11 hourglass).
void SetMousePointer(int pointer);
int MousePointer();

// Lets pending window messages run once (Basic's DoEvents).
void DoEvents();
} // namespace Screen

// Sets the hourglass for a scope and restores the default pointer at its end.
class HourglassScope {
public:
    HourglassScope() { Screen::SetMousePointer(Screen::Hourglass); }
    ~HourglassScope() { Screen::SetMousePointer(Screen::DefaultPointer); }
    HourglassScope(const HourglassScope&) = delete;
    HourglassScope& operator=(const HourglassScope&) = delete;
};
