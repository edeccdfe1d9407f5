/*
 * Switches between the caller's stack and separately mapped ones with ucontext. start() creates a
 * fiber and resumes it; entry() runs the procedure on the new stack, suspend() goes back to
 * whoever resumed last, and resume() deletes the fiber once its procedure has ended. The counters
 * and the kept stacks are plain shared data without locks, so all of this has to stay on one
 * thread.
 */
#include "protocol/Fiber.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QUILLORY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLORY_ASAN 1
#endif
#endif

#if defined(QUILLORY_ASAN)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Room for a message box's event loop under a sanitizer; only the pages a fiber touches
// take memory.
constexpr size_t StackSize = size_t(1) << 20;
constexpr size_t KeptStacks = 32; // ended fibers' stacks kept for the next ones

struct Stack {
    void* base = nullptr; // the guard page first
    size_t size = 0;      // usable bytes above the guard page
    char* bottom() const { return static_cast<char*>(base) + pageSize(); }
    static size_t pageSize() { return size_t(sysconf(_SC_PAGESIZE)); }
};

std::vector<Stack>& keptStacks()
{
    static std::vector<Stack> stacks;
    return stacks;
}

// The newest kept stack is reused as it is, its guard page still in place. A stack grows
// downwards, so the guard is the lowest page of the mapping.
Stack takeStack()
{
    std::vector<Stack>& kept = keptStacks();
    if (!kept.empty()) {
        const Stack stack = kept.back();
        kept.pop_back();
        return stack;
    }
    Stack stack;
    stack.size = StackSize;
    stack.base = mmap(nullptr, StackSize + Stack::pageSize(), PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (stack.base == MAP_FAILED)
        std::abort(); // no address space left: nothing sensible goes on
    // Overflowing the stack faults at once instead of writing over the next one.
    mprotect(stack.base, Stack::pageSize(), PROT_NONE);
    return stack;
}

void giveBackStack(const Stack& stack)
{
    std::vector<Stack>& kept = keptStacks();
    if (kept.size() < KeptStacks) {
        kept.push_back(stack);
        return;
    }
    munmap(stack.base, stack.size + Stack::pageSize());
}

thread_local Fiber* currentFiber = nullptr;
// Hands the new fiber to entry(), because makecontext() passes int arguments only, which need not
// hold a pointer.
thread_local Fiber* startingFiber = nullptr;
int runningFibers = 0;
unsigned long long startedFibers = 0;
std::set<unsigned long long>& liveSerials()
{
    static std::set<unsigned long long> serials;
    return serials;
}

} // namespace

// `context` is where the fiber stopped and `caller` is where its latest resume() was called; each
// switch saves one and loads the other.
struct Fiber::State {
    std::function<void()> procedure;
    Stack stack;
    ucontext_t context{};
    ucontext_t caller{};
    bool ended = false;
    unsigned long long serial = 0;
    // The stack that resumed the fiber, for the sanitizer's view of stack switches.
    const void* callerBottom = nullptr;
    size_t callerSize = 0;
    void* fakeStack = nullptr;
};

Fiber::Fiber(std::function<void()> procedure) : state_(new State)
{
    state_->procedure = std::move(procedure);
    state_->stack = takeStack();
#if defined(QUILLORY_ASAN)
    // What a suspended fiber's frames hold is still in use.
    __lsan_register_root_region(state_->stack.bottom(), state_->stack.size);
#endif
    getcontext(&state_->context);
    state_->context.uc_stack.ss_sp = state_->stack.bottom();
    state_->context.uc_stack.ss_size = state_->stack.size;
    // With no link, returning from entry() would end the thread, so entry() leaves through
    // setcontext() instead.
    state_->context.uc_link = nullptr;
    makecontext(&state_->context, &Fiber::entry, 0);
    ++runningFibers;
    state_->serial = ++startedFibers;
    liveSerials().insert(state_->serial);
}

Fiber::~Fiber()
{
#if defined(QUILLORY_ASAN)
    __lsan_unregister_root_region(state_->stack.bottom(), state_->stack.size);
#endif
    giveBackStack(state_->stack);
    liveSerials().erase(state_->serial);
    delete state_;
    --runningFibers;
}

void Fiber::start(std::function<void()> procedure)
{
    auto* fiber = new Fiber(std::move(procedure));
    startingFiber = fiber;
    fiber->resume();
}

Fiber* Fiber::current()
{
    return currentFiber;
}

int Fiber::running()
{
    return runningFibers;
}

unsigned long long Fiber::started()
{
    return startedFibers;
}

bool Fiber::runningSince(unsigned long long started)
{
    // Serials grow by one for each fiber. If started() gave 5 and fibers 6 and 7 followed, this is
    // true until both have ended, however long fiber 5 or an older one keeps waiting.
    return liveSerials().upper_bound(started) != liveSerials().end();
}

void Fiber::entry()
{
    Fiber* self = startingFiber;
    startingFiber = nullptr;
    State* state = self->state_;
#if defined(QUILLORY_ASAN)
    __sanitizer_finish_switch_fiber(nullptr, &state->callerBottom, &state->callerSize);
#endif
    state->procedure();
    state->procedure = nullptr; // what it holds goes while its stack is still there
    // The fiber cannot free the stack it is running on, so it only sets this mark and resume()
    // deletes it from the other stack.
    state->ended = true;
#if defined(QUILLORY_ASAN)
    // A null first argument tells the sanitizer that this stack is being left for good.
    __sanitizer_start_switch_fiber(nullptr, state->callerBottom, state->callerSize);
#endif
    setcontext(&state->caller);
}

void Fiber::suspend()
{
    State* state = state_;
#if defined(QUILLORY_ASAN)
    __sanitizer_start_switch_fiber(&state->fakeStack, state->callerBottom, state->callerSize);
#endif
    swapcontext(&state->context, &state->caller);
#if defined(QUILLORY_ASAN)
    // The next resume() may come from a different stack, so the caller's bounds are taken afresh
    // after each switch.
    __sanitizer_finish_switch_fiber(state->fakeStack, &state->callerBottom, &state->callerSize);
#endif
}

void Fiber::resume()
{
    // A fiber may start or resume another one, so the outer fiber has to be current again when the
    // inner one stops.
    Fiber* previous = currentFiber;
    currentFiber = this;
    State* state = state_;
#if defined(QUILLORY_ASAN)
    void* fakeStack = nullptr;
    __sanitizer_start_switch_fiber(&fakeStack, state->stack.bottom(), state->stack.size);
#endif
    // Returns when the fiber suspends or ends. `state` is still valid in both cases, since the
    // deletion comes only below.
    swapcontext(&state->caller, &state->context);
#if defined(QUILLORY_ASAN)
    __sanitizer_finish_switch_fiber(fakeStack, nullptr, nullptr);
#endif
    currentFiber = previous;
    if (state->ended)
        delete this;
}

void ResumeLater(Fiber* fiber)
{
    // The call holds the bare pointer, so the fiber must still be suspended when the event is
    // handled: queue one resume for one suspend().
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [fiber] { fiber->resume(); }, Qt::QueuedConnection);
}
