#pragma once
// The rating prompt, on the kept AdController object: after the 1st, 3rd, 5th, 7th and 9th game
// over of a run (never again once "RateSubmitted" is stored) a panel slides in with five stars,
// SUBMIT and LATER. A rating above 3 opens this game's store page (http(s) only).
#include "platform/scene/GameObject.h"

#include <string>
#include <vector>

namespace Shell {

class RateScript : public Platform::Behaviour {
    HH_COMPONENT(RateScript)
public:
    static RateScript* instance() { return s_Instance.get(); }
    static inline int rateCount = 0; // game overs seen this run (reset when the process restarts)

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CheckRateToShow();
    void ShowRate();
    void CloseRate();
    void RateGame(int n);
    void OnSubmitRating();

    bool shown() const;
    int promptsShown = 0; // this run
    int rating = 5;
    std::string urlToOpen;

private:
    void BuildPopUp();
    Platform::Ref<Platform::GameObject> m_Canvas;
    Platform::Ref<Platform::GameObject> ratePopUp;
    std::vector<Platform::Ref<Platform::GameObject>> stars;
    static inline Platform::Ref<RateScript> s_Instance;
};

} // namespace Shell
