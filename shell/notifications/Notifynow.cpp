/*
 * Schedules the come-back notifications once per component, after consent has been gathered. Awake
 * picks the single active instance and copies its texts and delays from the settings, Update waits
 * for consent, and ScheduleAll passes each pair through public fields to CheckNotificationsnow,
 * which hands it to the service.
 */
#include "shell/notifications/Notifynow.h"

#include "framework/core/AdController.h"
#include "platform/core/Log.h"
#include "platform/settings/SettingsStore.h"
#include "shell/ads/AdsManager.h"
#include "shell/services/ShellConfig.h"

#include <random>

namespace Shell {

using namespace Platform;

HH_REGISTER_COMPONENT(Notifynow, Platform::Behaviour)
void Notifynow::RegisterType(Platform::TypeBuilder<Notifynow>& t)
{
    t.Field("content", &Notifynow::content);
    t.Field("Timervalueinhrs", &Notifynow::Timervalueinhrs).Range(0, 8760).Unit("hours");
    t.Method("CheckNotificationsnow", &Notifynow::CheckNotificationsnow);
}

void Notifynow::Awake()
{
    // When an AdController exists, only a component on its object may become the instance, and the
    // first one wins. Others stay idle because Update compares itself with s_Instance.
    Ordvane::AdController* ac = Ordvane::AdController::instance();
    if ((ac && ac->gameObject() != gameObject()) || s_Instance)
        return;
    s_Instance = this;
    const ShellSettings& s = ShellConfig::Get();
    title = ac ? ac->gameTitle : s.gameTitle;
    content = s.notificationContent;
    Allnotificaiontexts = s.notificationTexts;
    AllTimervalueinhrs = s.notificationHours;
}

void Notifynow::Update()
{
    if (m_Scheduled || s_Instance.get() != this || !AdsManager::ConsentGathered())
        return;
    m_Scheduled = true;
    ScheduleAll();
}

void Notifynow::OnDestroy()
{
    // A rejected duplicate must not clear the real instance when it is destroyed.
    if (s_Instance.get() == this)
        s_Instance = nullptr;
}

void Notifynow::ScheduleAll()
{
    if (!s_Service)
        return;
    // What an earlier run scheduled goes first, opted out or not.
    s_Service->CancelAll();
    if (OptedOut())
        return;
    for (size_t i = 0; i < Allnotificaiontexts.size(); ++i) {
        Notificationindexvalue = static_cast<int>(i);
        // Texts and delays pair by index and the shorter list ends the loop: 12 texts with 10
        // delays give 10 notifications.
        if (i >= AllTimervalueinhrs.size())
            break;
        Timervalueinhrs = AllTimervalueinhrs[i];
        content = Allnotificaiontexts[i];
        CheckNotificationsnow();
    }
}

void Notifynow::CheckNotificationsnow()
{
    // A negative delay schedules nothing; zero is accepted.
    if (!s_Service || Timervalueinhrs < 0)
        return;
    ScheduledNotification n;
    // Its own generator: the game's shared one stays untouched, so replays repeat exactly.
    static std::mt19937 ids{std::random_device{}()};
    n.id = std::uniform_int_distribution<int>(0, 2147483646)(ids);
    n.title = title;
    n.text = " " + content;
    // Hours to seconds: 48 becomes 172800.
    n.delaySeconds = static_cast<double>(Timervalueinhrs) * 3600.0;
    s_Service->Schedule(n);
}

bool Notifynow::OptedOut() { return SettingsStore::GetInt("Stopnotification", 0) == 1; }

void Notifynow::SetOptOut(bool optOut)
{
    // Stored first, because ScheduleAll reads the choice back through OptedOut.
    SettingsStore::SetInt("Stopnotification", optOut ? 1 : 0);
    if (optOut) {
        if (s_Service)
            s_Service->CancelAll();
    } else if (Notifynow* n = Instance()) {
        n->ScheduleAll();
    }
}

} // namespace Shell
