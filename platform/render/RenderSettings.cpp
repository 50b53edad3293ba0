/*
 * Turns a scene's settings JSON into a RenderSettings value and mixes the fog colour for an eye
 * position. FromJson starts from the defaults and handles each top-level key on its own, so a bad
 * one falls back alone while the rest still apply. The readers above it only return false on bad
 * input; FromJson then puts that block's defaults back and warns. FogColorAt depends on the areas
 * keeping their order in the JSON, since earlier ones take their weight first.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace Platform {

namespace {
// The set lasts as long as the process, so parsing a scene again, even with edited settings, does
// not repeat a warning already given for that key.
void WarnOnce(const std::string& scene, const std::string& key, const char* what)
{
    static std::set<std::string> warned;
    if (warned.insert(scene + "/" + key).second)
        Log::Warningf("Scene '{}': settings \"{}\" {}; the default is used", scene, key, what);
}

// `out` is assigned only after every element has passed, so a failed read leaves it as it was.
// Three numbers get alpha 1, and values above 1 are accepted.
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

bool ReadVec3(const nlohmann::json& j, Vector3& out)
{
    if (!j.is_array() || j.size() != 3)
        return false;
    for (size_t i = 0; i < 3; ++i)
        if (!j[i].is_number() || !std::isfinite(j[i].get<double>()))
            return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

// Writes into `r` while reading: a failure at the third area leaves the blend and two areas
// behind, so the caller has to reset both.
bool ReadFogAreas(const nlohmann::json& f, RenderSettings& r)
{
    if (f.contains("blend")) {
        if (!f["blend"].is_number() || !std::isfinite(f["blend"].get<double>()) || f["blend"].get<double>() <= 0.0)
            return false;
        r.fogBlend = f["blend"].get<float>();
    }
    if (!f.contains("areas"))
        return true;
    if (!f["areas"].is_array())
        return false;
    for (const auto& a : f["areas"]) {
        RenderSettings::FogArea area;
        if (!a.is_object() || !a.contains("min") || !a.contains("max") || !a.contains("color") || !ReadVec3(a["min"], area.min) ||
            !ReadVec3(a["max"], area.max) || !ReadRgb(a["color"], area.color))
            return false;
        if (area.max.x < area.min.x || area.max.y < area.min.y || area.max.z < area.min.z)
            return false;
        r.fogAreas.push_back(area);
    }
    return true;
}

// A missing key counts as success and leaves `out` untouched, so whatever the caller put there
// beforehand serves as the default.
bool ReadGradeNumber(const nlohmann::json& g, const char* key, float lo, float hi, float& out)
{
    if (!g.contains(key))
        return true;
    const auto& v = g[key];
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi)
        return false;
    out = v.get<float>();
    return true;
}
} // namespace

Color RenderSettings::FogColorAt(const Vector3& eye) const
{
    float total = 0.f;
    Vector3 mixed{0.f};
    for (const FogArea& a : fogAreas) {
        if (total >= 1.f)
            break;
        // Per axis, how far the eye lies beyond the box; zero between its faces, so the length is
        // 0 anywhere inside.
        const Vector3 outside = glm::max(glm::max(a.min - eye, eye - a.max), Vector3(0.f));
        // With a blend of 1 m, an eye 0.25 m outside the first area gives it weight 0.75; a second
        // area containing the eye then gets only the remaining 0.25, and the base colour nothing.
        // The 1e-3 floor avoids dividing by a zero blend.
        const float w = std::min(std::clamp(1.f - glm::length(outside) / std::max(fogBlend, 1e-3f), 0.f, 1.f), 1.f - total);
        if (w <= 0.f)
            continue;
        mixed += w * Vector3(a.color.r, a.color.g, a.color.b);
        total += w;
    }
    mixed += (1.f - total) * Vector3(fogColor.r, fogColor.g, fogColor.b);
    return {mixed.x, mixed.y, mixed.z, 1.f};
}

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
        // The comma expression stores the number and yields true, so a start of 0 does not read as
        // a failure.
        if (ok && f.contains("start"))
            ok = f["start"].is_number() && std::isfinite(f["start"].get<double>()) && (r.fogStart = f["start"].get<float>(), true);
        if (ok && f.contains("end"))
            ok = f["end"].is_number() && std::isfinite(f["end"].get<double>()) && (r.fogEnd = f["end"].get<float>(), true);
        // Checked with defaults filled in: {"end": 1} alone fails, because the start is still 2.
        if (ok && r.fogEnd <= r.fogStart)
            ok = false;
        if (ok)
            ok = ReadFogAreas(f, r);
        if (ok) {
            r.fog = true;
        } else {
            r.fogColor = d.fogColor;
            r.fogStart = d.fogStart;
            r.fogEnd = d.fogEnd;
            r.fogAreas.clear();
            r.fogBlend = d.fogBlend;
            WarnOnce(scene, "fog", "must be {\"color\": [r, g, b], \"start\": metres, \"end\": metres} with end > start, "
                                   "\"areas\" boxes of {\"min\", \"max\", \"color\"} and a positive \"blend\"");
        }
    }
    if (auto it = s.find("grade"); it != s.end()) {
        RenderSettings d;
        const auto& g = *it;
        // All or nothing: a good exposure followed by a vignette of 3 puts the exposure back to
        // its default too.
        const bool ok = g.is_object() && ReadGradeNumber(g, "exposure", 0.1f, 8.f, r.exposure) &&
                        ReadGradeNumber(g, "vignette", 0.f, 1.f, r.vignette) && ReadGradeNumber(g, "grain", 0.f, 0.5f, r.grain);
        if (!ok) {
            r.exposure = d.exposure;
            r.vignette = d.vignette;
            r.grain = d.grain;
            WarnOnce(scene, "grade", "must be {\"exposure\": 0.1..8, \"vignette\": 0..1, \"grain\": 0..0.5}");
        }
    }
    if (auto it = s.find("bloom"); it != s.end()) {
        RenderSettings d;
        const auto& b = *it;
        // Must come before the reads: an empty object keeps 0.5, while an explicit intensity of 0
        // overwrites it and turns bloom off.
        r.bloomIntensity = 0.5f; // asked for: on unless the scene says how much
        const bool ok = b.is_object() && ReadGradeNumber(b, "threshold", 0.f, 1.f, r.bloomThreshold) &&
                        ReadGradeNumber(b, "intensity", 0.f, 2.f, r.bloomIntensity);
        if (!ok) {
            r.bloomThreshold = d.bloomThreshold;
            r.bloomIntensity = d.bloomIntensity;
            WarnOnce(scene, "bloom", "must be {\"threshold\": 0..1, \"intensity\": 0..2}");
        }
    }
    return r;
}

} // namespace Platform
