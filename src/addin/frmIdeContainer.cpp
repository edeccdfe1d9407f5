/*
 * Turns a selection reported by a watcher element into the active code module. LoadElement
 * connects the element's signal to a fiber running VBIDEC_ComponentSelected, which passes the
 * component's code module, or null, to SetActiveCodeModule. IdeContainer creates the form and a
 * QPointer tracks it, so once it is destroyed IdeContainerExists gives false and the next
 * IdeContainer call builds another.
 */
#include "addin/frmIdeContainer.h"

#include "addin/ActiveCodeModule.h"
#include "addin/VBIdeControl.h"
#include "protocol/Fiber.h"

#include <QPointer>

namespace {
QPointer<frmIdeContainer> container;
} // namespace

frmIdeContainer::frmIdeContainer(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("frmIdeContainer"));
    LoadElement();
}

frmIdeContainer::~frmIdeContainer() = default;

VBIdeControl* frmIdeContainer::LoadElement()
{
    // The size is read before the append, so Index equals the position in VBIDEC: 0 for the first
    // element.
    auto* element = new VBIdeControl(VBIDEC.size(), this);
    connect(element, &VBIdeControl::ComponentSelected, this,
            [this, index = element->Index](std::shared_ptr<VBComponent> component) {
                // The code module is asked on a fiber of its own, which may wait for the
                // environment after this slot has returned.
                QPointer<frmIdeContainer> self(this);
                Fiber::start([self, index, component] {
                    if (self)
                        self->VBIDEC_ComponentSelected(index, component);
                });
            });
    VBIDEC.append(element);
    return element;
}

void frmIdeContainer::VBIDEC_ComponentSelected(int, const std::shared_ptr<VBComponent>& component)
{
    const IdeResult<std::shared_ptr<CodeModule>> module =
        component ? component->CodeModule()
                  : IdeResult<std::shared_ptr<CodeModule>>(IdeErrors::objectNotSet());
    if (module && *module)
        SetActiveCodeModule(*module);
    else
        SetActiveCodeModule(nullptr);
}

frmIdeContainer& IdeContainer()
{
    if (!container)
        container = new frmIdeContainer;
    return *container;
}

bool IdeContainerExists()
{
    return !container.isNull();
}
