#pragma once
// The end of the program from inside it (the add-in's disconnection, Abort in a failure
// question, closing the main window with no environment attached): every window closes
// and the process leaves its event loop with the code.
#include <functional>

void EndProgram(int code);
// Tests watch the end instead of having it; an empty function restores the real one.
void SetProgramEndHandler(std::function<void(int code)> handler);
// Runs first on every real end, e.g. to send the answers still waiting to be written.
void SetBeforeProgramEnd(std::function<void()> action);
