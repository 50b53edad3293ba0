#include "platform/render/RenderSettings.h"

#include "platform/core/Log.h"

#include <cmath>
#include <set>

namespace Platform {

namespace {
void WarnOnce(const std::string& scene, const std::string& key, const char* what)
{
    static std::set<std::string> warned;
    if (warned.insert(scene + "/" + key).second)
        Log::Warningf("Scene '{}': settings \"{}\" {}; the default is used", scene, key, what);
}

bool ReadRgb(const nlohmann::json& j, Color& out)
{
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        return false;
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number() || !std::isfinite(j[i].get<double>()) || j[i].get<double>() < 0.0)
            return false;
        c[i] = j[i].get<float>();
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}
} // namespace

RenderSettings RenderSettings::FromJson(const nlohmann::json& s, const std::string& scene)
{
    RenderSettings r;
    if (!s.is_object())
        return r;
    if (auto it = s.find("ambient"); it != s.end() && !ReadRgb(*it, r.ambient)) {
        r.ambient = RenderSettings().ambient;
        WarnOnce(scene, "ambient", "must be [r, g, b] with non-negative numbers");
    }
    if (auto it = s.find("sky"); it != s.end() && !ReadRgb(*it, r.sky)) {
        r.sky = RenderSettings().sky;
        WarnOnce(scene, "sky", "must be [r, g, b] with non-negative numbers");
    }
    if (auto it = s.find("renderScale"); it != s.end()) {
        if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0.25 && it->get<double>() <= 1.0)
            r.renderScale = it->get<float>();
        else
            WarnOnce(scene, "renderScale", "must be a number from 0.25 to 1");
    }
    if (auto it = s.find("fog"); it != s.end() && !it->is_null()) {
        const auto& f = *it;
        RenderSettings d;
        bool ok = f.is_object();
        if (ok && f.contains("color"))
            ok = ReadRgb(f["color"], r.fogColor);
        if (ok && f.contains("start"))
            ok = f["start"].is_number() && std::isfinite(f["start"].get<double>()) && (r.fogStart = f["start"].get<float>(), true);
        if (ok && f.contains("end"))
            ok = f["end"].is_number() && std::isfinite(f["end"].get<double>()) && (r.fogEnd = f["end"].get<float>(), true);
        if (ok && r.fogEnd <= r.fogStart)
            ok = false;
        if (ok) {
            r.fog = true;
        } else {
            r.fogColor = d.fogColor;
            r.fogStart = d.fogStart;
            r.fogEnd = d.fogEnd;
            WarnOnce(scene, "fog", "must be {\"color\": [r, g, b], \"start\": metres, \"end\": metres} with end > start");
        }
    }
    return r;
}

} // namespace Platform
