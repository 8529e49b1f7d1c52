#pragma once

#include "base/Instances.h"
#include "system/ui/IModule.h"
#include "system/ui/ModalWindowManager.h"

namespace mirel::shell {

/// Owns the window manager of alerts, which show above everything else, the loading screen included.
class AlertModule : public ui::IModule, public Singleton<AlertModule> {
public:
    void setup() override;

private:
    std::shared_ptr<ui::ModalWindowManager> _windowManager;
};

} // namespace mirel::shell
