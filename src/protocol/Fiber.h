#pragma once
// Procedures with a stack of their own, on the one user-interface thread. A procedure that
// waits for a peer's answer suspends its fiber and the event loop goes on; the answer (or
// the time limit) resumes it where it stopped. So one peer that never answers holds up no
// other, and no number of waiting peers piles frames on any one stack, while the code
// that waits still reads as one straight procedure.
#include <cstddef>
#include <functional>

class Fiber {
public:
    // Runs `procedure` on a fiber now; returns when it has ended or waits for the first time.
    static void start(std::function<void()> procedure);

    // The fiber that runs now; nullptr on the thread's own stack.
    static Fiber* current();
    // Fibers that have started and not ended.
    static int running();
    // The number of fibers started so far; with runningSince(), whether the fibers that a
    // command started have all ended.
    static unsigned long long started();
    static bool runningSince(unsigned long long started);

    // Called on the current fiber: returns once someone has called resume().
    void suspend();
    // Runs a suspended fiber until it waits again or ends; from the event loop, never from
    // inside the fiber itself. The fiber may be gone when this returns.
    void resume();

    Fiber(const Fiber&) = delete;
    Fiber& operator=(const Fiber&) = delete;

private:
    struct State;
    explicit Fiber(std::function<void()> procedure);
    ~Fiber();
    static void entry();

    State* state_;
};

// Resumes the fiber from the event loop, once control is back there.
void ResumeLater(Fiber* fiber);
