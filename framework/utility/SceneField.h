#pragma once
// A scene chosen in data, stored by name (as content/build.json lists scenes).
#include <string>
#include <string_view>

namespace Ordvane {

class SceneField {
public:
    SceneField() = default;
    explicit SceneField(std::string sceneName) : m_SceneName(std::move(sceneName)) {}

    const std::string& SceneName() const { return m_SceneName; }
    void SetSceneName(std::string sceneName) { m_SceneName = std::move(sceneName); }

    operator const std::string&() const { return m_SceneName; }
    operator std::string_view() const { return m_SceneName; }

    bool operator==(const SceneField&) const = default;

    std::string m_SceneName; // empty when no scene is set
};

} // namespace Ordvane
