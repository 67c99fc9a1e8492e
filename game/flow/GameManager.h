#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

// Knows whether play has begun or ended, ends the level once, and carries the arrow-mode notifications.
class GameManager : public engine::Component {
public:
    static constexpr const char* TUTORIAL = "tutorial";
    // The world's latest GameManager: a later one replaces it, a scene load keeps it.
    static engine::Ref<GameManager>& Instance(const engine::World& world);

    // The world's: the subscriber lists outlive a scene load, so subscribers leave in OnDestroy.
    static engine::Event<bool>& OnSetGreenArrows(engine::World& world);
    static engine::Event<bool>& OnSetSuperArrows(engine::World& world);
    static engine::Event<bool>& OnSetPowerArrows(engine::World& world);

    float timeBeforeTutorial = 1;
    float TimeBeforeLosePanel = 2;
    float TimeBeforeWinPanel = 0.5f;
    bool gameBegins = false;
    bool gameStopped = false;
    int tuto = 0;

    bool CanShowTutorial() const { return tuto == 0; }
    void ShowTutorialTimer();
    void ShowTutorial();

    void SetGreenArrows(bool value) { OnSetGreenArrows(world()).Raise(value); }
    void SetSuperArrows(bool value) { OnSetSuperArrows(world()).Raise(value); }
    void SetPowerArrows(bool value) { OnSetPowerArrows(world()).Raise(value); }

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
