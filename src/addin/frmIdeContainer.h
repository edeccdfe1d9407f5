#pragma once
// The hidden form that holds one watcher element per attached environment. Element 0
// exists from the start; further elements are added on demand and never removed.
#include "addin/Extensibility.h"

#include <QList>
#include <QWidget>

class VBIdeControl;

class frmIdeContainer : public QWidget {
    Q_OBJECT
public:
    explicit frmIdeContainer(QWidget* parent = nullptr);
    ~frmIdeContainer() override;

    QList<VBIdeControl*> VBIDEC;

    // A new element with the index after the highest one.
    VBIdeControl* LoadElement();
    // A component selected in any attached environment: its code module becomes the
    // active one, or none when it has no code.
    void VBIDEC_ComponentSelected(int index, const std::shared_ptr<VBComponent>& component);
};

// The container, created on first use.
frmIdeContainer& IdeContainer();
bool IdeContainerExists();
