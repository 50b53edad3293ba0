/*
 * Turns controller files into shared controller objects and lists the clips a controller plays.
 * Loading follows a chain: an override file names its base, the base is taken from the cache or
 * loaded by the same recursive function, and the override is then built on top of it. The cache is
 * keyed by the path text as given and shared by all loads.
 */
#include "platform/animation/RuntimeAnimatorController.h"

#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorOverrideController.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace Platform {

std::vector<ClipPtr> RuntimeAnimatorController::animationClips() const
{
    std::vector<ClipPtr> out;
    const AnimatorController* def = definition();
    if (!def)
        return out;
    // The repeat check comes after Resolve, so two states whose clips are overridden by the same
    // clip add one entry. States that resolve to null are skipped, and the order is that of first
    // use.
    for (const auto& layer : def->layers)
        for (const auto& s : layer.states)
            if (ClipPtr c = Resolve(s.clip); c && std::find(out.begin(), out.end(), c) == out.end())
                out.push_back(c);
    return out;
}

namespace {
std::map<std::string, std::shared_ptr<RuntimeAnimatorController>>& Cache()
{
    static std::map<std::string, std::shared_ptr<RuntimeAnimatorController>> c;
    return c;
}

// `loading` holds the paths opened during one Load call. If A names B as base and B names A, the
// second insert of A fails, and null passes back up before either is cached.
std::shared_ptr<RuntimeAnimatorController> LoadUncached(const std::string& path, std::set<std::string>& loading)
{
    if (!loading.insert(path).second) {
        Log::Errorf("Animator controller '{}' names itself as its base", path);
        return nullptr;
    }
    JsonResult r = Resources::LoadJson(path);
    if (!r.ok) {
        Log::Errorf("Animator controller '{}' could not be loaded: {}", path, r.error);
        return nullptr;
    }
    const std::string name = std::filesystem::path(path).stem().string();
    if (r.json.is_object() && r.json.contains("baseController")) {
        const auto& b = r.json["baseController"];
        if (!b.is_string()) {
            Log::Errorf("{}: baseController: expected a content path", path);
            return nullptr;
        }
        auto it = Cache().find(b.get<std::string>());
        auto base = it != Cache().end() ? it->second : LoadUncached(b.get<std::string>(), loading);
        if (!base)
            return nullptr;
        // Stored before the override is built, so the base stays cached even if a bad override
        // entry fails this file below.
        Cache()[b.get<std::string>()] = base;
        auto oc = std::make_shared<AnimatorOverrideController>(base);
        oc->setName(r.json.contains("name") && r.json["name"].is_string() ? r.json["name"].get<std::string>() : name);
        if (r.json.contains("overrides")) {
            const auto& o = r.json["overrides"];
            if (!o.is_object()) {
                Log::Errorf("{}: overrides: expected an object of clip name to clip path", path);
                return nullptr;
            }
            for (auto it2 = o.begin(); it2 != o.end(); ++it2) {
                if (!it2.value().is_string()) {
                    Log::Errorf("{}: overrides.{}: expected a clip path", path, it2.key());
                    return nullptr;
                }
                ClipPtr clip = AnimationClip::Load(it2.value().get<std::string>());
                if (!clip)
                    return nullptr;
                oc->SetOverride(it2.key(), clip);
            }
        }
        return oc;
    }
    std::string error;
    auto c = AnimatorController::FromJson(r.json, name, error);
    if (!c) {
        Log::Errorf("{}: {}", path, error);
        return nullptr;
    }
    return c;
}
} // namespace

std::shared_ptr<RuntimeAnimatorController> RuntimeAnimatorController::Load(const std::string& path)
{
    auto it = Cache().find(path);
    if (it != Cache().end())
        return it->second;
    std::set<std::string> loading;
    auto c = LoadUncached(path, loading);
    // Failures are not stored, so the next Load of the path reads the file again.
    if (c)
        Cache()[path] = c;
    return c;
}

// Controllers still held through a shared_ptr outlive this; a later Load builds new objects.
void RuntimeAnimatorController::ClearCache() { Cache().clear(); }

} // namespace Platform
