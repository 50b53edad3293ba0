#pragma once
// What the invitation to come back asks of a local-notifications kit, and the local stand-in:
// the scheduled notifications are kept in <state>/notifications.json (identifier, title,
// text, small and large icon, the UTC time it is due), so a developer sees what would fire.
#include <filesystem>
#include <string>
#include <vector>

namespace Shell {

struct ScheduledNotification {
    int id = 0;
    std::string title;
    std::string text;
    double delaySeconds = 0.0;
    std::string smallIcon = "icon_message";
    float smallIconColor[4] = {0.f, 0.5f, 0.f, 1.f};
    std::string largeIcon = "app_icon";
    std::string ticker = "Ticker";
    bool sound = true, vibrate = true, lights = true;
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void Schedule(const ScheduledNotification& n) = 0;
    virtual void CancelAll() = 0;
};

class LocalNotifications : public NotificationService {
public:
    void Schedule(const ScheduledNotification& n) override;
    void CancelAll() override;
    static std::filesystem::path File();
    // What the file holds now (tests, diagnostics): each entry's "text" and "delaySeconds".
    static std::vector<std::pair<std::string, double>> Pending();
};

} // namespace Shell
