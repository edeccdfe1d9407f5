#include "addin/IdeInstances.h"

#include "addin/Connect.h"
#include "addin/VBIdeControl.h"
#include "addin/frmIdeContainer.h"
#include "protocol/Fiber.h"

#include <vector>

void AttachIde(const std::shared_ptr<VBE>& vbe, Connect* connection)
{
    frmIdeContainer& container = IdeContainer();
    if (container.VBIDEC.front()->InUse)
        container.LoadElement();
    VBIdeControl* element = container.VBIDEC.back();
    element->InUse = true;
    element->setVBI(vbe);
    element->AddIn = connection;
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
        for (const std::shared_ptr<VBE>& vbe : others)
            if (IsIdeAlive(vbe))
                return true;
        return false;
    }
    // All are asked at once, each on a fiber of its own, and the first that answers
    // decides: one environment that does not answer must not keep the others waiting.
    struct Race {
        qsizetype left = 0;
        bool alive = false;
        bool suspended = false;
        Fiber* waiting = nullptr;
    };
    const auto race = std::make_shared<Race>();
    race->left = qsizetype(others.size());
    race->waiting = waiting;
    for (const std::shared_ptr<VBE>& vbe : others)
        Fiber::start([race, vbe] {
            const bool alive = IsIdeAlive(vbe);
            race->alive = race->alive || alive;
            --race->left;
            if (race->suspended && (alive || race->left == 0)) {
                race->suspended = false;
                ResumeLater(race->waiting);
            }
        });
    if (!race->alive && race->left > 0) {
        race->suspended = true;
        waiting->suspend();
    }
    return race->alive;
}
