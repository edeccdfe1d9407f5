#include "addin/IdeInstances.h"

#include "addin/Connect.h"
#include "addin/VBIdeControl.h"
#include "addin/frmIdeContainer.h"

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
    for (const VBIdeControl* element : IdeContainer().VBIDEC)
        if (element->VBI() != exclude && IsIdeAlive(element->VBI()))
            return true;
    return false;
}
