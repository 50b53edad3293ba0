#pragma once
// Invites the player back: on creation it cancels what was scheduled before and, unless the
// player opted out ("Stopnotification" = 1), schedules one notification per text, entry i at
// its own delay AllTimervalueinhrs[i] hours. Opting out (SetOptOut) cancels what was scheduled.
#include "platform/scene/GameObject.h"
#include "shell/notifications/LocalNotifications.h"

#include <memory>
#include <string>
#include <vector>

namespace Shell {

class Notifynow : public Platform::Behaviour {
    HH_COMPONENT(Notifynow)
public:
    static Notifynow* Instance() { return s_Instance.get(); }
    static void SetService(std::shared_ptr<NotificationService> s) { s_Service = std::move(s); }

    void Awake() override;
    void Update() override; // schedules once the consent form was answered
    void OnDestroy() override;
    void ScheduleAll();
    void CheckNotificationsnow();
    static void SetOptOut(bool optOut);
    static bool OptedOut();

    std::string title;
    std::string content = "Open now and play game!";
    std::vector<std::string> Allnotificaiontexts;
    std::vector<int> AllTimervalueinhrs{1, 24, 48, 72, 96, 120, 144, 168, 192, 360};
    int Timervalueinhrs = 10;
    int Notificationindexvalue = 0;

private:
    bool m_Scheduled = false;
    static inline Platform::Ref<Notifynow> s_Instance;
    static inline std::shared_ptr<NotificationService> s_Service;
};

} // namespace Shell
