/*
 * Passes a finished video on to the interface manager only when the controller's current reward
 * type equals its extra-day kind; a missing singleton ends the call quietly.
 */
#include "shell/ads/CallBacksController.h"

#include "framework/core/AdController.h"
#include "framework/ui/core/UIManager.h"

namespace Shell {

void CallBacksController::CallBackVideoWatched()
{
    Ordvane::AdController* ads = Ordvane::AdController::instance();
    if (!ads || ads->rewardType != ads->extraDayRewardKind)
        return;
    if (Ordvane::UIManager* ui = Ordvane::UIManager::instance())
        ui->CallBackVideo();
}

} // namespace Shell
