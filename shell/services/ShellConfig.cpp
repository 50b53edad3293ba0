/*
 * Turns shell.json into a ShellSettings and keeps it for the process. Load starts from the
 * struct's defaults, and small typed readers overwrite a field only when its value is present and
 * of the right type; settings-store values are laid on top at the end. Get loads on first use,
 * Reload replaces the kept copy, and ApplyAdSettings copies the advertising part into the
 * controller. The cache has no lock of its own.
 */
#include "shell/services/ShellConfig.h"

#include "framework/core/AdController.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/settings/SettingsStore.h"

#include <optional>

namespace Shell {

using Platform::Log;
using Platform::SettingsStore;
using nlohmann::json;

namespace {

std::optional<ShellSettings>& Cache()
{
    static std::optional<ShellSettings> c;
    return c;
}

void Bad(const std::string& where, const char* expected) { Log::Errorf("{}: {}: expected {}", ShellConfig::kFile, where, expected); }

// A missing section gives null silently, one of the wrong type gives null and an error. The field
// readers accept null and do nothing, so the defaults remain. The pointer refers into doc and is
// valid only as long as doc is.
const json* Section(const json& doc, const char* name)
{
    auto it = doc.find(name);
    if (it == doc.end())
        return nullptr;
    if (!it->is_object()) {
        Bad(name, "an object");
        return nullptr;
    }
    return &*it;
}

void Str(const json* obj, const char* section, const char* field, std::string& out)
{
    if (!obj)
        return;
    auto it = obj->find(field);
    if (it == obj->end())
        return;
    if (!it->is_string())
        return Bad(std::string(section) + "." + field, "a string");
    out = it->get<std::string>();
}

// Takes any JSON number and converts it to the field's type, so 2.7 read into an int becomes 2. A
// boolean is not a number here and is reported.
template <class T> void Num(const json* obj, const char* section, const char* field, T& out)
{
    if (!obj)
        return;
    auto it = obj->find(field);
    if (it == obj->end())
        return;
    if (!it->is_number())
        return Bad(std::string(section) + "." + field, "a number");
    out = it->get<T>();
}

void Bool(const json* obj, const char* section, const char* field, bool& out)
{
    if (!obj)
        return;
    auto it = obj->find(field);
    if (it == obj->end())
        return;
    if (!it->is_boolean())
        return Bad(std::string(section) + "." + field, "true or false");
    out = it->get<bool>();
}

template <class T> void List(const json* obj, const char* section, const char* field, std::vector<T>& out)
{
    if (!obj)
        return;
    auto it = obj->find(field);
    if (it == obj->end())
        return;
    // Collected apart from out so that a single bad element rejects the list as a whole: hours of
    // [1, "x", 24] keep the default hours instead of ending up as [1]. An empty list is valid and
    // replaces the default with nothing.
    std::vector<T> values;
    if (!it->is_array())
        return Bad(std::string(section) + "." + field, "a list");
    for (const json& v : *it) {
        if constexpr (std::is_same_v<T, std::string>) {
            if (!v.is_string())
                return Bad(std::string(section) + "." + field, "a list of strings");
            values.push_back(v.get<std::string>());
        } else {
            // A number written as 24.0 is parsed as floating point and is refused too.
            if (!v.is_number_integer())
                return Bad(std::string(section) + "." + field, "a list of whole numbers");
            values.push_back(v.get<T>());
        }
    }
    out = std::move(values);
}

// A setting of the store wins over the file.
void Override(const std::string& key, std::string& value)
{
    // The lookup uses the full key, for example "adUnit.main.banner" for format "banner" in set
    // "main". The present value doubles as the fallback.
    if (SettingsStore::HasKey(key))
        value = SettingsStore::GetString(key, value);
}

ShellSettings Load()
{
    ShellSettings s;
    Platform::JsonResult r = Platform::Resources::LoadJson(ShellConfig::kFile);
    if (!r.ok) {
        Log::Error(r.error);
        return s;
    }
    if (!r.json.is_object()) {
        Bad("(top)", "an object");
        return s;
    }
    // Refers into r, which lives until the end of the function, so the section pointers below stay
    // valid.
    const json& doc = r.json;
    if (const json* ads = Section(doc, "ads")) {
        if (auto units = ads->find("units"); units != ads->end()) {
            if (!units->is_object()) {
                Bad("ads.units", "an object of sets");
            } else {
                // Bad entries are skipped one by one. With {"main": {"banner": "a", "rewarded":
                // 5}} the banner identifier is stored, and only "ads.units.main.rewarded" is
                // reported.
                for (auto& [set, formats] : units->items()) {
                    if (!formats.is_object()) {
                        Bad("ads.units." + set, "an object of format: identifier");
                        continue;
                    }
                    for (auto& [format, id] : formats.items()) {
                        if (!id.is_string()) {
                            Bad("ads.units." + set + "." + format, "a string");
                            continue;
                        }
                        s.adUnits[set][format] = id.get<std::string>();
                    }
                }
            }
        }
        Bool(ads, "ads", "useTestAds", s.useTestAds);
        List(ads, "ads", "testDeviceIds", s.testDeviceIds);
        Str(ads, "ads", "consentDebugGeography", s.consentDebugGeography);
        Num(ads, "ads", "rewardType", s.rewardType);
        // This section is nested, so it is looked up inside ads and not in the document; the
        // longer prefix makes field errors show the full path.
        if (const json* standIn = Section(*ads, "standIn")) {
            Num(standIn, "ads.standIn", "loadSeconds", s.standInLoadSeconds);
            Num(standIn, "ads.standIn", "rewardedSeconds", s.standInRewardedSeconds);
            List(standIn, "ads.standIn", "failLoads", s.standInFailLoads);
            List(standIn, "ads.standIn", "failShows", s.standInFailShows);
        }
    }
    if (const json* store = Section(doc, "store")) {
        Str(store, "store", "noAdsProductId", s.noAdsProductId);
        if (auto prices = store->find("prices"); prices != store->end() && prices->is_object())
            for (auto& [id, price] : prices->items())
                if (price.is_string())
                    s.prices[id] = price.get<std::string>();
        Str(store, "store", "storePageUrl", s.storePageUrl);
        Str(store, "store", "developerPageUrl", s.developerPageUrl);
    }
    if (const json* share = Section(doc, "share")) {
        Str(share, "share", "gameTitle", s.gameTitle);
        Str(share, "share", "promoText", s.promoText);
    }
    // This field sits at the top level, so the document itself serves as the section.
    Str(&doc, "(top)", "channelUrl", s.videoChannelUrl);
    if (const json* more = Section(doc, "moreGames")) {
        Num(more, "moreGames", "waitSeconds", s.moreGamesWaitSeconds);
        if (auto games = more->find("games"); games != more->end() && games->is_array()) {
            for (const json& g : *games) {
                PromotedGameTile tile;
                // The order of the tests matters: on a const JSON object operator[] must not be
                // used with a missing key, so contains() has to come first. A bad entry costs only
                // its own tile.
                if (!g.is_object() || !g.contains("title") || !g["title"].is_string() || !g.contains("url") || !g["url"].is_string()) {
                    Bad("moreGames.games", "objects with title and url");
                    continue;
                }
                tile.title = g["title"].get<std::string>();
                tile.url = g["url"].get<std::string>();
                // A colour counts only as a list of exactly three; otherwise the tile keeps its
                // default. A channel that is not a number becomes 0, so [0.2, "x", 1] gives 0.2,
                // 0, 1.
                if (auto c = g.find("color"); c != g.end() && c->is_array() && c->size() == 3)
                    for (int i = 0; i < 3; ++i)
                        tile.color[i] = (*c)[static_cast<size_t>(i)].is_number() ? (*c)[static_cast<size_t>(i)].get<float>() : 0.f;
                s.moreGames.push_back(tile);
            }
        }
    }
    if (const json* n = Section(doc, "notifications")) {
        Str(n, "notifications", "content", s.notificationContent);
        List(n, "notifications", "texts", s.notificationTexts);
        List(n, "notifications", "hours", s.notificationHours);
    }
    // Settings-store overrides of the identifiers and addresses.
    for (auto& [set, formats] : s.adUnits)
        for (auto& [format, id] : formats)
            Override("adUnit." + set + "." + format, id);
    // The store holds this flag as an integer, so it is converted both ways; any value but 0 turns
    // test ads on.
    if (SettingsStore::HasKey("useTestAds"))
        s.useTestAds = SettingsStore::GetInt("useTestAds", s.useTestAds ? 1 : 0) != 0;
    Override("storePageUrl", s.storePageUrl);
    Override("consentDebugGeography", s.consentDebugGeography);
    Override("developerPageUrl", s.developerPageUrl);
    return s;
}

} // namespace

const ShellSettings& ShellConfig::Get()
{
    // A failed load also fills the cache, with defaults, so the file is not tried again until
    // Reload.
    if (!Cache())
        Cache() = Load();
    return *Cache();
}

void ShellConfig::Reload()
{
    // The resource cache is emptied first so that LoadJson does not hand back the document it read
    // before.
    Platform::Resources::ClearCache();
    // When settings are already loaded, this assigns into the same object: references from Get
    // stay valid and show the new values, but iterators and pointers into its strings and lists do
    // not survive.
    Cache() = Load();
}

// The values are copied, so a controller keeps the old ones after a Reload until this is called
// again.
void ShellConfig::ApplyAdSettings(Ordvane::AdController& c)
{
    const ShellSettings& s = Get();
    c.adUnits = s.adUnits;
    c.useTestAds = s.useTestAds;
    // Two fields change name on the way: rewardType fills extraDayRewardKind, and developerPageUrl
    // fills moreGamesUrl.
    c.extraDayRewardKind = s.rewardType;
    c.gameTitle = s.gameTitle;
    c.moreGamesUrl = s.developerPageUrl;
}

} // namespace Shell
