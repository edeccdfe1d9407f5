#include "addin/IdeInstances.h"

#include "addin/Connect.h"
#include "addin/VBIdeControl.h"
#include "addin/frmIdeContainer.h"
#include "protocol/Fiber.h"

#include <QEventLoop>
#include <QTimer>

#include <vector>

namespace {

constexpr int AskMoreAfter = 20; // milliseconds

struct AliveRace {
    std::vector<std::shared_ptr<VBE>> others;
    size_t next = 0;      // the first not asked yet
    qsizetype asking = 0; // asked and not answered
    bool alive = false;
    bool decided = false;
    bool suspended = false;
    Fiber* waiting = nullptr;
    QTimer more;
};

void Ask(const std::shared_ptr<AliveRace>& race, size_t count)
{
    for (; count > 0 && race->next < race->others.size(); --count) {
        const std::shared_ptr<VBE> vbe = race->others[race->next++];
        ++race->asking;
        Fiber::start([race, vbe] {
            const bool alive = IsIdeAlive(vbe);
            --race->asking;
            if (race->decided)
                return;
            if (!alive && race->next < race->others.size()) {
                // One gone (it failed at once) or silent: with none asked, the next now.
                if (race->asking == 0)
                    Ask(race, 1);
                return;
            }
            if (!alive && race->asking > 0)
                return;
            race->decided = true;
            race->alive = alive;
            race->more.stop();
            if (race->suspended)
                ResumeLater(race->waiting);
        });
    }
}

} // namespace

void AttachIde(const std::shared_ptr<VBE>& vbe, Connect* connection)
{
    frmIdeContainer& container = IdeContainer();
    VBIdeControl* element = nullptr;
    for (VBIdeControl* candidate : container.VBIDEC)
        if (!candidate->InUse) {
            element = candidate;
            break;
        }
    if (!element)
        element = container.LoadElement();
    element->InUse = true;
    element->AddIn = connection;
    element->setVBI(vbe);
}

void DetachIde(const std::shared_ptr<VBE>& vbe)
{
    if (!vbe || !IdeContainerExists())
        return;
    for (VBIdeControl* element : IdeContainer().VBIDEC)
        if (element->InUse && element->VBI() == vbe)
            element->release();
}

bool IsIdeAlive(const std::shared_ptr<VBE>& vbe)
{
    return vbe && vbe->Version().ok();
}

bool AnotherIdeAlive(const std::shared_ptr<VBE>& exclude)
{
    if (!IdeContainerExists())
        return false;
    std::vector<std::shared_ptr<VBE>> others;
    for (const VBIdeControl* element : IdeContainer().VBIDEC)
        if (element->VBI() && element->VBI() != exclude)
            others.push_back(element->VBI());
    Fiber* waiting = Fiber::current();
    if (!waiting) {
        // Asked from the thread's own stack (the main window's close): the same race on a
        // fiber, waited for in one event loop.
        bool alive = false;
        bool done = false;
        QEventLoop loop;
        Fiber::start([&] {
            alive = AnotherIdeAlive(exclude);
            done = true;
            loop.quit();
        });
        if (!done)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        return alive;
    }
    // In their order, each on a fiber of its own, with more asked every few milliseconds
    // while none has answered: the first that answers decides, so one environment that
    // does not answer keeps the others waiting a moment at most, and a live first one
    // costs one request.
    const auto race = std::make_shared<AliveRace>();
    race->others = std::move(others);
    race->waiting = waiting;
    if (race->others.empty())
        return false;
    Ask(race, 1);
    if (race->decided)
        return race->alive;
    const std::weak_ptr<AliveRace> weak = race;
    QObject::connect(&race->more, &QTimer::timeout, &race->more, [weak] {
        // Twice as many as were asked so far, while none has answered.
        if (const std::shared_ptr<AliveRace> held = weak.lock())
            Ask(held, held->next);
    });
    race->more.start(AskMoreAfter);
    race->suspended = true;
    waiting->suspend();
    return race->alive;
}
