#pragma once
// What the layers below the game flow (the interface, the player, vitals, the pause menu) may ask
// of it. The flow (GameManager, framework/flow) sits above them and installs itself here; they
// call through this face and never touch its fields, and the flow drives the interface through
// the interface's own operations. Every call is optional: without a flow (tests, menus) callers
// get null from Current() and do nothing.
namespace Ordvane {

class GameFlow {
public:
    // The live flow of the loaded scenes, or null. Found by the finder the flow installs when it
    // is created (the same lookup as GameManager::Instance()).
    static GameFlow* Current() { return s_Finder ? s_Finder() : nullptr; }
    static void SetFinder(GameFlow* (*finder)()) { s_Finder = finder; }

    // State ------------------------------------------------------------------------------------
    // The opening story plays: the player is frozen and cannot be hurt.
    virtual bool InStory() const = 0;
    // Game over or won: final until the scene reloads.
    virtual bool IsGameFinished() const = 0;
    virtual int SpecialKeyCount() const = 0;
    virtual bool IsMapShown() const = 0;

    // Requests ---------------------------------------------------------------------------------
    // After a death and the respawn delay; false when the player stays dead (offer, game over).
    virtual bool SetPlayerPosition() = 0;
    virtual void ShowGameWin() = 0;
    virtual void CheckInteraction() = 0;
    virtual void SkipIntro() = 0;
    virtual void WatchVideoSuccess() = 0;
    virtual void CloseWatchVideo() = 0;
    virtual void StartGame(int index) = 0;
    virtual void Quit() = 0;
    // Shows or hides the map (and its close button; the HUD and joystick canvases the other way).
    virtual void ToggleMap() = 0;
    // Adds `num` (may be negative) door keys; returns the new count.
    virtual int AddDoorKeys(int num) = 0;

protected:
    GameFlow() = default;
    ~GameFlow() = default;

private:
    static inline GameFlow* (*s_Finder)() = nullptr;
};

} // namespace Ordvane
