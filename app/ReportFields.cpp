#include "app/ReportFields.h"

#include "framework/ui/core/Panel.h"
#include "framework/ui/menu/PauseMenu.h"
#include "game/ghosts/GhostController.h"
#include "platform/app/RunReport.h"
#include "platform/scene/Find.h"

namespace HollowHouse {

void RegisterReportFields()
{
    using nlohmann::json;
    using Platform::RunReport;
    // Left out where the scene has no pause menu (the shell's scenes).
    RunReport::SetGameField("paused", []() -> json {
        const auto menus = Platform::FindObjectsOfType<Ordvane::PauseMenu>(true);
        if (menus.empty())
            return nullptr;
        bool paused = false;
        for (const Ordvane::PauseMenu* m : menus)
            paused |= m->IsPaused();
        return paused;
    });
    // The names of the panels on screen, in creation order.
    RunReport::SetGameField("panels", [] {
        json names = json::array();
        for (const Ordvane::Panel* p : Platform::FindObjectsOfType<Ordvane::Panel>())
            if (p->IsVisible())
                names.push_back(p->name());
        return names;
    });
    // [x, y, z] of every ghost still hunting, in metres.
    RunReport::SetGameField("ghosts", [] {
        json at = json::array();
        for (const HollowHouse::GhostController* g : Platform::FindObjectsOfType<HollowHouse::GhostController>())
            if (!g->deathState) {
                const Platform::Vector3 v = g->transform()->position();
                at.push_back({v.x, v.y, v.z});
            }
        return at;
    });
}

} // namespace HollowHouse
