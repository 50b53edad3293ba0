// The app's state from window and phone events, and what the engine layer does on each change:
// the sound holds while the app is not in front, and changed settings reach the disk.
#include "platform/app/AppLifecycle.h"
#include "platform/audio/Audio.h"
#include "platform/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <vector>

namespace {

using namespace Platform;
namespace fs = std::filesystem;

class AppLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppLifecycle::Reset();
        m_Dir = fs::temp_directory_path() / ("hh-lifecycle-" + std::to_string(::getpid()));
        fs::remove_all(m_Dir);
        SettingsStore::Open(m_Dir);
    }
    void TearDown() override
    {
        AppLifecycle::Reset();
        fs::remove_all(m_Dir);
    }
    fs::path m_Dir;
};

TEST_F(AppLifecycleTest, EventsFoldIntoOneState)
{
    using E = AppEvent;
    using S = AppState;
    const struct {
        const char* name;
        std::vector<AppEvent> events;
        AppState expected;
    } cases[] = {
        {"focus lost", {E::FocusLost}, S::Inactive},
        {"focus back", {E::FocusLost, E::FocusGained}, S::Active},
        {"minimised", {E::Minimized}, S::Hidden},
        // A minimised window loses the focus too; restored, it is shown but not yet focused.
        {"minimised and restored", {E::FocusLost, E::Minimized, E::Restored}, S::Inactive},
        {"phone background", {E::EnteredBackground}, S::Hidden},
        {"phone back", {E::EnteredBackground, E::EnteredForeground}, S::Active},
        // Back from the background but still minimised on the desktop: still out of sight.
        {"both", {E::Minimized, E::EnteredBackground, E::EnteredForeground}, S::Hidden},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppLifecycle::Reset();
        for (AppEvent e : c.events)
            AppLifecycle::Report(e);
        EXPECT_EQ(AppLifecycle::State(), c.expected);
        EXPECT_EQ(Audio::IsSuspended(), c.expected != S::Active);
    }
}

TEST_F(AppLifecycleTest, ListenersHearChangesOnlyAndLeavingWritesTheSettings)
{
    std::vector<std::pair<AppState, AppState>> heard;
    int owner = 0;
    AppLifecycle::AddListener(&owner, [&](AppState from, AppState to) { heard.emplace_back(from, to); });

    SettingsStore::SetFloat("senX", 4.5f);
    ASSERT_TRUE(SettingsStore::HasPendingChanges());
    AppLifecycle::Report(AppEvent::FocusLost);
    AppLifecycle::Report(AppEvent::FocusLost); // no change, no call
    EXPECT_FALSE(SettingsStore::HasPendingChanges()) << "leaving the foreground writes the settings";
    EXPECT_TRUE(fs::exists(m_Dir / SettingsStore::FileName));
    AppLifecycle::Report(AppEvent::EnteredBackground);
    AppLifecycle::Report(AppEvent::EnteredForeground);
    EXPECT_EQ(heard, (std::vector<std::pair<AppState, AppState>>{
                         {AppState::Active, AppState::Inactive},
                         {AppState::Inactive, AppState::Hidden},
                         {AppState::Hidden, AppState::Inactive}}));

    AppLifecycle::RemoveListeners(&owner);
    AppLifecycle::Report(AppEvent::FocusGained);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_FALSE(Audio::IsSuspended());
}

} // namespace
