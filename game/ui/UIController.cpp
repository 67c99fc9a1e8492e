/*
 * Drives the panels of a level. ShowWinPanel stores the next level number, picks the skin's
 * pictures and starts the skin bar through GetSkinProgress; when the bar's tween completes,
 * EndSkinProgress saves the result, brings up the skin button or the next-level button and makes
 * the buttons usable. The handlers bound in OnStart then reload the scene, the two skin buttons
 * clearing the progress first. Apart from that, ShowTimerPanel runs the dial of a timed bonus,
 * whose end switches the arrow modes off. Both tweens are kept as handles so that a restart can
 * kill the one before.
 */
#include "game/ui/UIController.h"

#include "engine/core/Fields.h"
#include "engine/world/World.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelController.h"
#include "game/player/PlayerNavigationController.h"
#include "game/ui/SkinController.h"
#include "game/ui/SoundController.h"

engine::Ref<UIController>& UIController::Instance(const engine::World& world) {
    return world.context().Get<engine::Ref<UIController>>();
}

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}

}  // namespace

void UIController::OnCreate() {
    Instance(world()) = this;
}

void UIController::StoredFields(engine::FieldVisitor& v) {
    v.Field("FirstSkinProgressValue", FirstSkinProgressValue);
    v.Field("OtherSkinsProgressValue", OtherSkinsProgressValue);
}

void UIController::Bind(engine::Button* button, std::function<void()> press) {
    if (button) button->onClick.Subscribe(std::move(press));
}

void UIController::OnStart() {
    auto reload = [this] { world().LoadScene(LevelController::GAME_SCENE); };
    auto resetProgress = [this] {
        world().store().SetFloat(SKIN_PROGRESS, 0);
        world().store().Save();
    };
    Bind(RetryButton.Get(), reload);
    // The level number was already advanced when the win panel opened.
    Bind(NextLevelButton.Get(), reload);
    // The lambda copies reload and resetProgress, since they are locals of OnStart and a press
    // comes after it has returned. The reset is saved before the reload starts.
    Bind(VideoRevenueButton.Get(), [=, this] {
        if (SkinController* skins = SkinController::Instance(world()).Get()) skins->NextSkin();
        resetProgress();
        reload();
    });
    Bind(RejectSkinButton.Get(), [=] {
        resetProgress();
        reload();
    });
}

std::string UIController::OpenPanel() const {
    if (Shown(WinPanel)) return "win";
    if (Shown(LosePanel)) return "lose";
    if (Shown(TutorialPanel)) return "tutorial";
    return "";
}

void UIController::ShowTutorial() {
    Show(TutorialPanel, true);
}

void UIController::HideTutorial() {
    // ShowTutorial does not freeze the game itself, but hiding the panel sets the clock back to
    // full speed.
    world().time().timeScale = 1;
    Show(TutorialPanel, false);
}

void UIController::ShowLosePanel() {
    Show(LosePanel, true);
    if (LoseImage && LoseEndPosition)
        world().tweens().Move(LoseImage->transform(), LoseEndPosition->position(), 1)->SetUnscaled();
}

void UIController::ShowWinPanel() {
    Show(WinPanel, true);
    if (SoundController* sound = SoundController::Instance(world()).Get()) sound->PlayWinSound();
    if (WinImage) world().tweens().Scale(WinImage->transform(), engine::Vector3::one(), 1)->SetUnscaled();
    if (LevelController* levels = LevelController::Instance(world()).Get()) levels->NextLevel(false);
    SkinController* skins = SkinController::Instance(world()).Get();
    int skin = skins ? skins->currentSkin : 0;
    // One index is used in three lists, so it must lie within each. With skin 2 and two shadow
    // pictures, 2 < 2 fails and the win panel goes without the bar.
    bool hasSkin = skins && skin >= 0 && skin < static_cast<int>(skins->skins.size()) &&
                   skin < static_cast<int>(skinSprites.size()) &&
                   skin < static_cast<int>(shadowSkinSprites.size());
    if (!hasSkin) {
        // No bar will run, so EndSkinProgress will not come to enable the buttons.
        EnableButtons();
        return;
    }
    if (ProgressImage) ProgressImage->sprite = skinSprites[skin];
    if (ProgressShadow) ProgressShadow->sprite = shadowSkinSprites[skin];
    Show(SkinPanel, true);
    GetSkinProgress();
}

void UIController::EnableButtons() {
    for (engine::Button* button :
         {NextLevelButton.Get(), RetryButton.Get(), VideoRevenueButton.Get(), RejectSkinButton.Get()})
        if (button) button->interactable = true;
}

void UIController::ShowProgressPercent(float fill) {
    // The cast drops the fraction: a fill of 0.999 shows as 99%.
    if (ProgressText) ProgressText->text = std::to_string(static_cast<int>(fill * 100)) + "%";
}

void UIController::GetSkinProgress() {
    if (!ProgressImage) return;
    engine::KeyValueStore& store = world().store();
    float p = store.GetFloat(SKIN_PROGRESS, 0);
    // Read once here and carried to EndSkinProgress, so the step and the ending belong to the same
    // case.
    bool first = store.GetInt(FIRST_SKIN, 0) == 0;
    float step = first ? FirstSkinProgressValue : OtherSkinsProgressValue;
    ProgressImage->SetFillAmount(p);
    ShowProgressPercent(ProgressImage->fillAmount());
    engine::Image* bar = ProgressImage.Get();
    if (skinProgress_) skinProgress_->Kill();
    // From a stored 0.5 with a step of 0.25 the bar goes to 0.75 in one second. The callbacks use
    // the bare image pointer, and the image's own life token goes with the tween.
    skinProgress_ = world().tweens().Float(
        p, p + step, 1, [bar](float fill) { bar->SetFillAmount(fill); }, bar->LifeToken());
    skinProgress_->SetUnscaled()
        .OnUpdate([this, bar] { ShowProgressPercent(bar->fillAmount()); })
        .OnComplete([this, first] { EndSkinProgress(first); });
}

void UIController::EndSkinProgress(bool first) {
    engine::KeyValueStore& store = world().store();
    float f = ProgressImage ? ProgressImage->fillAmount() : 0;
    // With steps of 0.25 from 0, the fourth win reaches 1 and offers the skin; the first three
    // store 0.25, 0.5 and 0.75 and offer the next level.
    if (f >= 1) {
        // The stored progress keeps its old value until a skin button resets it.
        if (first) {
            store.SetInt(FIRST_SKIN, 1);
            store.Save();
        }
        if (VideoRevenueButton) VideoRevenueButton->gameObject().SetActive(true);
    } else {
        if (NextLevelButton) NextLevelButton->gameObject().SetActive(true);
        store.SetFloat(SKIN_PROGRESS, f);
        store.Save();
    }
    EnableButtons();
}

void UIController::SetTimerPanelSprite(BonusType type) {
    if (!timerImage) return;
    if (type == BonusType::ArrowPowerUp)
        timerImage->sprite = DoublePowerArrow;
    else if (type == BonusType::ArrowUpgrade)
        timerImage->sprite = SuperArrow;
}

void UIController::ShowTimerPanel(float timer) {
    if (timerImage) timerImage->SetFillAmount(1);
    // The old countdown must go first, or its end would switch off the arrow modes in the middle
    // of the new one.
    if (countdown_) countdown_->Kill();
    countdown_ = world().tweens().Float(
        1, 0, timer,
        [dial = timerImage](float fill) {
            if (engine::Image* image = dial.Get()) image->SetFillAmount(fill);
        },
        LifeToken());
    // The dial shows the time left, so it runs down evenly.
    countdown_->SetEase(engine::Ease::Linear).OnComplete([this] { EndCountdown(); });
    Show(TimerPanel, true);
}

void UIController::EndCountdown() {
    GameManager* game = GameManager::Instance(world()).Get();
    if (game) {
        game->SetSuperArrows(false);
        game->SetGreenArrows(false);
        game->SetPowerArrows(false);
    }
    if (PlayerNavigationController* leader = PlayerNavigationController::Instance(world()).Get())
        leader->speedVariation = 0;
    Show(TimerPanel, false);
}

void UIController::HideTimerPanel() {
    if (countdown_) countdown_->Kill();
    if (timerImage) timerImage->SetFillAmount(0);
    Show(TimerPanel, false);
}
