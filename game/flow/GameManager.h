#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

// Knows whether play has begun or ended, ends the level once, and carries the arrow-mode notifications.
class GameManager : public engine::Component {
public:
    static constexpr const char* TUTORIAL = "tutorial";
    static engine::Ref<GameManager> Instance;

    // Static: the subscriber lists outlive a scene load, so subscribers leave in OnDestroy.
    static engine::Event<bool> OnSetGreenArrows;
    static engine::Event<bool> OnSetSuperArrows;
    static engine::Event<bool> OnSetPowerArrows;

    float timeBeforeTutorial = 1;
    float TimeBeforeLosePanel = 2;
    float TimeBeforeWinPanel = 0.5f;
    bool gameBegins = false;
    bool gameStopped = false;
    int tuto = 0;

    bool CanShowTutorial() const { return tuto == 0; }
    void ShowTutorialTimer();
    void ShowTutorial();

    void SetGreenArrows(bool value) { OnSetGreenArrows.Raise(value); }
    void SetSuperArrows(bool value) { OnSetSuperArrows.Raise(value); }
    void SetPowerArrows(bool value) { OnSetPowerArrows.Raise(value); }

    void WinGame();
    void LoseGame();

    // Whole seconds of game time since the scene was loaded, truncated toward zero.
    int GetTime() const;

    void OnCreate() override;
    void OnStart() override;
    void StoredFields(engine::FieldVisitor& v) override;

private:
    void EndGame(bool won);
};
