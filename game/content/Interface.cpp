/*
 * Builds the scene's interface in code: small factories create one widget each, larger builders
 * assemble them into panels, and pointers to the widgets go into the components that drive them.
 * BuildInterface creates the UIController and passes it down, so that the builders fill its fields
 * as they go. Timer has to run before PlayHudWidgets, which hangs a caption under the panel that
 * Timer stores. Panels that must not show at the start are built in full and then switched off.
 * The skin lists and buttons all follow the order of SkinLooks(), which keeps their indices in
 * step.
 */
#include "game/content/Interface.h"

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/JoystickWidget.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/WorldImage.h"
#include "engine/ui/WorldText.h"
#include "engine/world/World.h"
#include "game/content/GameSounds.h"
#include "game/content/MuteButton.h"
#include "game/content/Skins.h"
#include "game/flow/CheatingPanels.h"
#include "game/flow/MenuController.h"
#include "game/ui/AimHint.h"
#include "game/ui/PlayHud.h"
#include "game/ui/SkinController.h"
#include "game/ui/SkinSelection.h"
#include "game/ui/SoundController.h"
#include "game/ui/TextAnimation.h"
#include "game/ui/TutorialHandAnimation.h"
#include "game/ui/UIController.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::World;

namespace {

constexpr float W = engine::UIRect::REFERENCE_WIDTH;

// `position` counts from the anchor, with y upwards: {1, 1} is the parent's top right corner and
// {0.5, 0.5} its centre. A null parent makes a root object.
GameObject& Widget(World& world, const std::string& name, GameObject* parent, Vector2 anchor,
                   Vector2 position, Vector2 size) {
    GameObject& object = world.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    auto& rect = object.AddComponent<engine::UIRect>();
    rect.anchor = anchor;
    rect.position = position;
    rect.size = size;
    return object;
}

// The backdrop's alpha decides how much of the game stays visible behind the panel.
GameObject& FullScreen(World& world, const std::string& name, GameObject* parent, Color backdrop) {
    GameObject& object = world.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    object.AddComponent<engine::UIRect>().fullScreen = true;
    object.AddComponent<engine::Panel>().color = backdrop;
    return object;
}

// Centred on the parent by default. The Text is returned so that callers can recolour it, keep its
// address or add a Panel behind it.
engine::Text& Label(World& world, GameObject& parent, const std::string& text, float fontSize,
                    Vector2 position = {}, Vector2 size = {900, 120}) {
    auto& label = Widget(world, "Text", &parent, {0.5f, 0.5f}, position, size).AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    return label;
}

engine::Image& Picture(World& world, GameObject& parent, const std::string& name, const std::string& sprite,
                       Vector2 position, Vector2 size) {
    auto& image = Widget(world, name, &parent, {0.5f, 0.5f}, position, size).AddComponent<engine::Image>();
    image.sprite = sprite;
    return image;
}

// A coloured plate with a caption; result buttons wait for the panel to enable them.
engine::Button& MakeButton(World& world, GameObject& parent, const std::string& name,
                           const std::string& caption, Vector2 position, Color color, bool interactable,
                           Vector2 size = {520, 150}) {
    GameObject& object = Widget(world, name, &parent, {0.5f, 0.5f}, position, size);
    object.AddComponent<engine::Image>().color = color;
    auto& button = object.AddComponent<engine::Button>();
    button.interactable = interactable;
    // The handler holds the world by reference, so the world must outlive the button. Subscribing
    // here gives every button from this factory the click sound; the start control in StartMenu is
    // made without it.
    button.onClick.Subscribe([&world] { GameSounds::Play(world, GameSounds::Cue::Button); });
    Label(world, object, caption, 56, {}, size);
    return button;
}

// Green marks the buttons that go on or accept, orange the retry, grey the refusal and the
// testers' level buttons.
const Color GREEN(0.2f, 0.75f, 0.3f), ORANGE(1.0f, 0.6f, 0.1f), GREY(0.55f, 0.55f, 0.6f);
// The dark translucent ground of the play HUD's plates.
const Color PLATE(0.05f, 0.1f, 0.25f, 0.6f);
const Color GOLD(1.0f, 0.79f, 0.16f);

void ResultPanels(World& world, UIController& ui) {
    GameObject& lose = FullScreen(world, "LosePanel", nullptr, Color(0.3f, 0, 0, 0.6f));
    ui.LosePanel = &lose;
    // Drops in from above the screen.
    ui.LoseImage = &Picture(world, lose, "LoseImage", "LoseBanner", {0, 0}, {800, 300});
    ui.LoseImage->transform().SetLocalPosition({0, 900, 0});
    // A bare transform without a UIRect, so it draws nothing: it only marks a place 500 units
    // below the banner's start at 900.
    ui.LoseEndPosition = &world.CreateGameObject("LoseEndPosition", &lose.transform()).transform();
    ui.LoseEndPosition->SetLocalPosition({0, 400, 0});
    // On the banner, so that it drops in with it.
    Label(world, ui.LoseImage->gameObject(), "LEVEL FAILED", 84, {0, 0}, {640, 120});
    ui.RetryButton = &MakeButton(world, lose, "RetryButton", "RETRY", {0, -500}, ORANGE, true);

    GameObject& win = FullScreen(world, "WinPanel", nullptr, Color(0, 0.15f, 0.3f, 0.6f));
    ui.WinPanel = &win;
    ui.WinImage = &Picture(world, win, "WinImage", "WinBanner", {0, 600}, {800, 300});
    // At scale zero the banner and its caption stay invisible, even with the panel active, until
    // the scale is raised.
    ui.WinImage->transform().SetLocalScale(engine::Vector3::zero());
    // On the banner, so that it grows with it and stays inside the ribbon all the while.
    Label(world, ui.WinImage->gameObject(), "LEVEL COMPLETE", 80, {0, 0}, {640, 120});

    GameObject& skinPanel = Widget(world, "SkinPanel", &win, {0.5f, 0.5f}, {0, 50}, {800, 600});
    skinPanel.AddComponent<engine::Panel>().color = Color(1, 1, 1, 0.15f);
    ui.SkinPanel = &skinPanel;
    Label(world, skinPanel, "NEW SKIN", 64, {0, 230});
    // The shadow and the coloured picture share place and size. The shadow is created first, so
    // the picture lies over it and covers it from the left as its fill grows.
    ui.ProgressShadow = &Picture(world, skinPanel, "ProgressShadow", "", {0, 0}, {360, 360});
    ui.ProgressShadow->color = Color(0.1f, 0.1f, 0.1f, 0.8f);
    ui.ProgressImage = &Picture(world, skinPanel, "ProgressImage", "", {0, 0}, {360, 360});
    ui.ProgressImage->fillMethod = engine::FillMethod::Horizontal;
    ui.ProgressImage->fillOrigin = engine::Image::ORIGIN_LEFT;
    ui.ProgressText = &Label(world, skinPanel, "0%", 72, {0, -240});

    // This button and the next overlap: both are 150 high, centred at -500 and -450, so they share
    // the band from -525 to -425. Both start inactive and must not be shown together.
    engine::Button& next = MakeButton(world, win, "NextLevelButton", "NEXT", {0, -500}, GREEN, false);
    next.gameObject().SetActive(false);
    ui.NextLevelButton = &next;
    engine::Button& take = MakeButton(world, win, "VideoRevenueButton", "TAKE SKIN", {0, -450}, GREEN, false);
    take.gameObject().SetActive(false);
    ui.VideoRevenueButton = &take;
    // Offered together with the skin.
    ui.RejectSkinButton = &MakeButton(world, take.gameObject(), "RejectSkinButton", "NO, THANKS", {0, -200},
                                      GREY, false, {420, 110});
    lose.SetActive(false);
    win.SetActive(false);
    skinPanel.SetActive(false);

    // Both lists grow in the same pass, so one index names the same skin in each, and in the
    // template list that Skins fills.
    for (const SkinLook& look : SkinLooks()) {
        ui.skinSprites.push_back(look.sprite);
        ui.shadowSkinSprites.push_back(look.shadowSprite);
    }
}

void Timer(World& world, UIController& ui) {
    // Below the level plate at the right, with room for its caption.
    GameObject& timer = Widget(world, "TimerPanel", nullptr, {1, 1}, {-180, -360}, {200, 200});
    ui.TimerPanel = &timer;
    // The spent part of the dial shows as a dark disc.
    Picture(world, timer, "TimerBack", "Circle", {}, {200, 200}).color = PLATE;
    // Created after the dark disc and of the same size, so it hides the disc where it is filled.
    // The fill runs round the full circle from the top.
    auto& dial = Picture(world, timer, "TimerImage", "SuperArrow", {}, {200, 200});
    dial.fillMethod = engine::FillMethod::Radial360;
    dial.fillOrigin = engine::Image::ORIGIN_TOP;
    ui.timerImage = &dial;
    ui.SuperArrow = "SuperArrow";
    ui.DoublePowerArrow = "DoublePowerArrow";
    timer.SetActive(false);
}

void Tutorial(World& world, UIController& ui) {
    GameObject& tutorial = FullScreen(world, "TutorialPanel", nullptr, Color(0, 0, 0, 0.35f));
    ui.TutorialPanel = &tutorial;
    Label(world, tutorial, "HOLD TO RUN, SLIDE TO STEER", 60, {0, 300}, {960, 120})
        .gameObject()
        .AddComponent<engine::Panel>()
        .color = PLATE;
    // The two ends of the sweep are empty objects. They are siblings of the hand, so their local
    // positions can be applied to it unchanged.
    auto& left = world.CreateGameObject("HandLeft", &tutorial.transform());
    left.transform().SetLocalPosition({-250, 0, 0});
    auto& right = world.CreateGameObject("HandRight", &tutorial.transform());
    right.transform().SetLocalPosition({250, 0, 0});
    auto& hand = Picture(world, tutorial, "Hand", "Hand", {0, -200}, {220, 220}).gameObject();
    hand.transform().SetLocalPosition(left.transform().localPosition());
    auto& sweep = hand.AddComponent<TutorialHandAnimation>();
    sweep.left = &left.transform();
    sweep.right = &right.transform();
    tutorial.SetActive(false);
}

// The level plate at the top, the crowd's head count and the caption of the arrow countdown; the level
// plate's bar shows how far the leader has come towards the finish.
void PlayHudWidgets(World& world, UIController& ui) {
    GameObject& plate = Widget(world, "LevelPlate", nullptr, {0.5f, 1}, {0, -120}, {640, 170});
    plate.AddComponent<engine::Panel>().color = PLATE;
    // PlayHud sits on the level plate but also drives widgets outside it: the caption under the
    // timer and the count in the world.
    auto& hud = plate.AddComponent<PlayHud>();
    hud.levelText = &Label(world, plate, "LEVEL", 60, {0, 34}, {600, 80});
    auto& track = Widget(world, "ProgressTrack", &plate, {0.5f, 0.5f}, {0, -40}, {560, 40});
    track.AddComponent<engine::Image>().color = Color(1, 1, 1, 0.25f);
    auto& fill =
        Widget(world, "ProgressFill", &track, {0.5f, 0.5f}, {}, {560, 40}).AddComponent<engine::Image>();
    fill.color = GOLD;
    fill.fillOrigin = engine::Image::ORIGIN_LEFT;
    hud.progressFill = &fill;

    // Being a child of the timer panel, the caption is hidden with it. The dial reaches down to
    // -100 and the caption spans -113 to -177, which leaves a gap of 13.
    auto& caption = Label(world, *ui.TimerPanel, "", 40, {0, -145}, {330, 64});
    caption.gameObject().AddComponent<engine::Panel>().color = PLATE;
    caption.color = GOLD;
    hud.timerCaption = &caption;

    // Stands in the world above the crowd, so it follows the crowd on screen.
    GameObject& count = world.CreateGameObject("CrowdCount");
    // The plate is 0.25 world units higher than the number on the same object, which leaves a
    // margin around the digits.
    auto& tag = count.AddComponent<engine::WorldImage>();
    tag.sprite = "CountPlate";
    tag.worldHeight = 0.85f;
    auto& number = count.AddComponent<engine::WorldText>();
    number.worldHeight = 0.6f;
    hud.crowdCount = &number;
}

// Above the crowd, under the count's level: an arrow that points towards the red crowd.
void AimHintWidgets(World& world) {
    // The hint's own object stays active to watch the volleys; its child is what shows.
    GameObject& watch = Widget(world, "AimHint", nullptr, {0.5f, 0.5f}, {0, 80}, {620, 300});
    auto& aim = watch.AddComponent<AimHint>();
    GameObject& hint = Widget(world, "Hint", &watch, {0.5f, 0.5f}, {}, {620, 300});
    aim.hint = &hint;
    // The arrow and the text fill the 300 units of the hint exactly: the arrow spans 150 to -70,
    // the text -70 to -150. Enlarging one means moving the other.
    engine::Image& arrow = Picture(world, hint, "HintArrow", aim.rightSprite, {0, 40}, {220, 220});
    auto& pulse = arrow.gameObject().AddComponent<TextAnimation>();
    pulse.scaleValue = 1.15f;
    pulse.animationTime = 0.4f;
    pulse.Loop = true;
    aim.arrow = &arrow;
    engine::Text& text = Label(world, hint, "STEER TO AIM", 60, {0, -110}, {620, 80});
    text.color = Color(0.1f, 0.2f, 0.55f);
}

void StartMenu(World& world, GameObject& menu) {
    menu.AddComponent<engine::UIRect>().fullScreen = true;
    // The whole screen is the start control.
    auto& start = menu.AddComponent<engine::Button>();
    // The menu must already carry its MenuController when this runs: the pointer is captured here
    // and used without a check on each press.
    auto* controller = menu.GetComponent<MenuController>();
    start.onClick.Subscribe([controller] { controller->TapDownStartPlay(); });
    engine::Text& tap = Label(world, menu, "TAP TO PLAY", 84, {0, -500});
    // Over the light road: a deep blue reads where white would not.
    tap.color = Color(0.1f, 0.2f, 0.55f);
    auto& pulse = tap.gameObject().AddComponent<TextAnimation>();
    pulse.scaleValue = 1.15f;
    pulse.Loop = true;

    // Above the start control, so a press on a skin wears it without starting the level.
    auto& choice = Widget(world, "SkinButtons", &menu, {0.5f, 0}, {0, 260}, {W, 180});
    auto& selection = choice.AddComponent<SkinSelection>();
    const auto& looks = SkinLooks();
    float spacing = 190;
    // Centres the row on its parent. Three skins would start at -190 and stand at -190, 0 and 190;
    // the buttons are 170 wide, so 20 units stay free between neighbours.
    float first = -spacing * (static_cast<float>(looks.size()) - 1) / 2;
    for (size_t i = 0; i < looks.size(); ++i) {
        engine::Button& button =
            MakeButton(world, choice, "SkinButton", "", {first + spacing * static_cast<float>(i), 0},
                       Color(1, 1, 1, 0.8f), true, {170, 170});
        // The plate that MakeButton coloured becomes the skin's picture, keeping the slightly
        // transparent white as its tint.
        button.gameObject().GetComponent<engine::Image>()->sprite = looks[i].sprite;
        selection.SkinButtons.emplace_back(&button);
    }

    // Sound on or off, in the top right corner, above the start control like the skins.
    engine::Button& mute =
        MakeButton(world, menu, "MuteButton", "", {-100, -250}, Color(1, 1, 1, 0.8f), true, {130, 130});
    // MakeButton anchors to the centre, so the anchor is moved afterwards, and {-100, -250} then
    // counts from the top right corner. The button's right edge ends 35 units inside the screen.
    mute.GetComponent<engine::UIRect>()->anchor = {1, 1};
    mute.gameObject().AddComponent<MuteButton>();
}

void Skins(World& world) {
    auto& skins = world.CreateGameObject("SkinController").AddComponent<SkinController>();
    for (const SkinLook& look : SkinLooks()) skins.skins.push_back(look.templateName);
}

void Sounds(World& world) {
    GameObject& object = world.CreateGameObject("SoundController");
    auto& sound = object.AddComponent<SoundController>();
    object.AddComponent<GameSounds>();
    // Each kind of sound gets a child object with a source of its own, so that their volumes can
    // be set apart.
    auto source = [&](const char* name, float volume) {
        auto& s = world.CreateGameObject(name, &object.transform()).AddComponent<engine::AudioSource>();
        s.volume = volume;
        return &s;
    };
    sound.ArrowSoundsSource = source("ArrowSoundsSource", 0.6f);
    sound.ArrowHitSource = source("ArrowHitSource", 0.5f);
    sound.WinHitSource = source("WinHitSource", 0.8f);
    // Three variants of each sound, synthesised here rather than loaded. The plucks get 220, 260
    // and 300 as their first value; the thuds differ by seed alone.
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        sound.ArrowSounds.push_back(std::make_shared<engine::AudioClip>(
            engine::ClipSynth::Pluck(180.0f + 40.0f * seed, 0.35f, 0.25f, seed)));
        sound.ArrowHit.push_back(std::make_shared<engine::AudioClip>(engine::ClipSynth::Thud(0.15f, seed)));
    }
    sound.WinSound.push_back(std::make_shared<engine::AudioClip>(
        engine::ClipSynth::Arpeggio({523.25f, 659.25f, 783.99f, 1046.5f}, 0.18f)));
}

// Built last, and only on request, so it is drawn over the other widgets. The buttons' inner edges
// at 65 units from the centre just clear the label, which reaches 60.
void DebugPanel(World& world) {
    // Under the level plate, at the left.
    GameObject& panel = Widget(world, "CheatingPanels", nullptr, {0, 1}, {200, -300}, {360, 120});
    auto& cheats = panel.AddComponent<CheatingPanels>();
    cheats.levelText = &Label(world, panel, "0", 56, {}, {120, 120});
    cheats.PrevLevelButton =
        &MakeButton(world, panel, "PrevLevelButton", "<", {-120, 0}, GREY, true, {110, 110});
    cheats.NextLevelButton =
        &MakeButton(world, panel, "NextLevelButton", ">", {120, 0}, GREY, true, {110, 110});
}

}  // namespace

// Call it once per scene: it adds components to `joystick` and `menu` and creates a new
// UIController each time.
void BuildInterface(World& world, GameObject& joystick, GameObject& menu, bool debugPanel) {
    joystick.AddComponent<engine::UIRect>().fullScreen = true;
    // A swipe across half the screen carries the crowd most of the way across the road.
    joystick.AddComponent<engine::JoystickWidget>().xRange = 7;

    GameObject& object = world.CreateGameObject("UIController");
    auto& ui = object.AddComponent<UIController>();
    ui.FirstSkinProgressValue = 0.25f;
    ui.OtherSkinsProgressValue = 0.2f;
    // Drawn in creation order: the HUD and the hint under the panels that dim the screen.
    Timer(world, ui);
    PlayHudWidgets(world, ui);
    AimHintWidgets(world);
    ResultPanels(world, ui);
    Tutorial(world, ui);
    StartMenu(world, menu);
    Skins(world);
    Sounds(world);
    if (debugPanel) DebugPanel(world);
}
