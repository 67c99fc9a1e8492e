#include "game/content/Palette.h"

#include <map>
#include <stdexcept>

#include "engine/math/Color.h"

using engine::Color;
using engine::Material;

namespace Palette {

namespace {

constexpr int ENEMY_LOOKS = 5;
constexpr float MATTE = 0.3f;
constexpr float GLOSSY = 0.9f;  // the jelly look

std::shared_ptr<Material> Make(const std::string& name, Color color, float glossiness,
                               bool transparent = false) {
    return std::make_shared<Material>(Material{name, color, glossiness, transparent});
}

std::string EnemyName(int hp, bool jelly) {
    return (jelly ? "EnemyJellyHP" : "EnemyHP") + std::to_string(hp);
}

std::map<std::string, std::shared_ptr<Material>> MakeAll() {
    std::map<std::string, std::shared_ptr<Material>> all;
    auto add = [&](const std::string& name, Color color, float glossiness, bool transparent = false) {
        all[name] = Make(name, color, glossiness, transparent);
    };
    // The player's crowd.
    add("CrowdBody", Color(0.16f, 0.45f, 0.95f), MATTE);
    add("CrowdJelly", Color(0.25f, 0.55f, 1.0f), GLOSSY);
    add("CrowdLimb", Color(0.1f, 0.28f, 0.7f), MATTE);
    add("Bow", Color(0.45f, 0.28f, 0.12f), MATTE);
    add("GreenBow", Color(0.2f, 0.85f, 0.3f), GLOSSY);
    add("RedBow", Color(0.95f, 0.2f, 0.15f), GLOSSY);
    // Enemies: light red at 1 hit point to dark red at 5, grey when dead.
    for (int hp = 1; hp <= ENEMY_LOOKS; ++hp) {
        float t = static_cast<float>(hp - 1) / (ENEMY_LOOKS - 1);
        Color red = Color::Lerp(Color(1.0f, 0.55f, 0.5f), Color(0.5f, 0.03f, 0.03f), t);
        add(EnemyName(hp, false), red, MATTE);
        add(EnemyName(hp, true), red, GLOSSY);
    }
    add("EnemyLimb", Color(0.35f, 0.08f, 0.08f), MATTE);
    add("EnemyDead", Color(0.55f, 0.55f, 0.55f), MATTE);
    add("EnemyJellyDead", Color(0.6f, 0.6f, 0.6f), GLOSSY);
    // Gates: translucent frames; the speed panels on the road.
    add("GateAdd", Color(0.2f, 0.5f, 1.0f, 0.55f), GLOSSY, true);
    // Violet, apart from the add gate's blue at a glance.
    add("GateMultiply", Color(0.62f, 0.3f, 0.95f, 0.55f), GLOSSY, true);
    add("GateArrowUpgrade", Color(1.0f, 0.55f, 0.1f, 0.55f), GLOSSY, true);
    add("GateShootForAllies", Color(0.2f, 0.85f, 0.3f, 0.55f), GLOSSY, true);
    add("GatePost", Color(0.92f, 0.92f, 0.95f), MATTE);
    add("Marking", Color::white(), MATTE);  // painted on the road in its vertex colours
    add("PanelSpeed", Color(0.2f, 0.85f, 0.3f), MATTE);
    add("PanelSlow", Color(0.9f, 0.15f, 0.12f), MATTE);
    add("IconHand", Color::white(), MATTE);
    add("IconArrow", Color(1.0f, 0.95f, 0.8f), MATTE);
    add("IconGreen", Color(0.6f, 1.0f, 0.6f), MATTE);
    // Traps read as danger: metal blades on red-and-white stands.
    add("Metal", Color(0.62f, 0.64f, 0.68f), GLOSSY);
    add("StandRed", Color(0.88f, 0.1f, 0.1f), MATTE);
    add("StandWhite", Color(0.96f, 0.96f, 0.96f), MATTE);
    // The world around the track.
    add("Leaves", Color(0.2f, 0.52f, 0.24f), MATTE);
    add("LeavesLight", Color(0.42f, 0.7f, 0.28f), MATTE);
    add("Trunk", Color(0.45f, 0.3f, 0.17f), MATTE);
    add("Rock", Color(0.62f, 0.62f, 0.65f), MATTE);
    add("FlagBlue", Color(0.15f, 0.45f, 0.95f), MATTE);
    add("FlagYellow", Color(1.0f, 0.8f, 0.15f), MATTE);
    add("FlagGreen", Color(0.2f, 0.8f, 0.35f), MATTE);
    add("FlagOrange", Color(1.0f, 0.55f, 0.1f), MATTE);
    // Arrows and their hits.
    // Dark against the light road and sky, with a bright streak behind.
    add("ArrowShaft", Color(0.3f, 0.17f, 0.07f), MATTE);
    add("ArrowTrail", Color(1.0f, 0.9f, 0.45f, 0.55f), MATTE, true);
    add("HitDust", Color(0.72f, 0.68f, 0.6f), MATTE);
    add("ArrowHead", Color(0.7f, 0.72f, 0.75f), GLOSSY);
    add("SuperArrow", Color(1.0f, 0.6f, 0.1f), GLOSSY);
    add("HitFlash", Color(1.0f, 0.95f, 0.6f, 0.8f), MATTE, true);
    return all;
}

const std::map<std::string, std::shared_ptr<Material>>& All() {
    static const auto ALL = MakeAll();
    return ALL;
}

}  // namespace

std::shared_ptr<Material> Get(const std::string& name) {
    auto it = All().find(name);
    if (it == All().end()) throw std::out_of_range("Palette: no material '" + name + "'");
    return it->second;
}

std::shared_ptr<Material> EnemyBody(int hp, bool jelly) {
    return Get(EnemyName(hp, jelly));
}

}  // namespace Palette
