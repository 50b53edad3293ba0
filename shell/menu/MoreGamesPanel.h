#pragma once
// The rotating more-games banner: every waitTime seconds the next promoted game of shell.json
// "moreGames" is shown (its colour and title); a tap opens the game shown's store address and
// logs "MoreGameClicked_" with the index of the game that comes next. A heading control opens
// the maker's developer page (AdController::MoreGames).
#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"

#include <string>

namespace Platform {
class Text;
class UIImage;
} // namespace Platform

namespace Shell {

class MoreGamesPanel : public Platform::Behaviour {
    HH_COMPONENT(MoreGamesPanel)
public:
    void Start() override;
    void OnMoreGamesClick();

    std::string moreGamesUrl; // address of the game on show
    int imageCount = 0;       // index of the next game to show
    int waitTime = 2;         // seconds each game stays

private:
    Platform::Routine StartMoreGamesDisplay();
    Platform::Ref<Platform::UIImage> moreGamesImage;
    Platform::Ref<Platform::Text> m_Title;
};

// The cross-promotion stand-in's promotion: a card at the bottom left of the screen naming one
// of our other games, with OPEN (its store page) and CLOSE; it never blocks the menu behind it.
// It is asked for at once but shows only while the menu's home panel is clear (consent
// answered, no other question or promotion up, no settings page on screen), and hides again
// while it is not.
void ShowCrossPromotionCard();

// Shows the card of ShowCrossPromotionCard only while MainPanelManager::HomeIsClear (or, with no
// menu, once consent is answered); it lives on the card's root.
class CrossPromotionCardView : public Platform::Behaviour {
    HH_COMPONENT(CrossPromotionCardView)
public:
    void Update() override;
    Platform::Ref<Platform::GameObject> card;

private:
    bool m_Seen = false; // on screen once: it may come back after something covered it
};

// Shows the cross-promotion once per run, 1 s after it is created (on the main menu).
class CrossPromotionCall : public Platform::Behaviour {
    HH_COMPONENT(CrossPromotionCall)
public:
    static inline bool crossPromotionShown = false;
    void Start() override { Invoke("ShowCrossPromotionAd", 1.f); }
    void ShowCrossPromotionAd();
};

} // namespace Shell
