/*
 * Throws paper once when the open panel is found to be "win", then moves each piece by hand.
 * Updates poll the UI until then; Burst makes a layer with the papers under it and fills the list
 * that later updates step through. When the life time is over, the layer is destroyed and the list
 * emptied, which makes further updates return early. The burst flag is not reset, so a component
 * bursts a single time.
 */
#include "game/content/Confetti.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "engine/world/World.h"
#include "game/ui/UIController.h"

using engine::Color;
using engine::Vector2;

namespace {

constexpr float W = engine::UIRect::REFERENCE_WIDTH, H = engine::UIRect::REFERENCE_HEIGHT;
constexpr float GRAVITY = 1500;  // reference units per second squared
constexpr float DRAG = 1.6f;     // per second: paper soon drifts rather than flies
const Color COLOURS[] = {{1.0f, 0.82f, 0.1f},  {0.2f, 0.55f, 1.0f}, {0.25f, 0.85f, 0.4f}, {1.0f, 0.55f, 0.1f},
                         {1.0f, 0.45f, 0.75f}, {0.65f, 0.4f, 1.0f}, {0.3f, 0.9f, 0.95f},  {1.0f, 1.0f, 1.0f}};

}  // namespace

void Confetti::OnUpdate() {
    if (!burst_) {
        UIController* ui = UIController::Instance(world()).Get();
        if (!ui || ui->OpenPanel() != "win") return;
        burst_ = true;
        Burst();
    }
    if (pieces_.empty()) return;
    float dt = world().time().unscaledDeltaTime;
    elapsed_ += dt;
    if (elapsed_ >= lifeTime) {
        // The pieces hold plain pointers to transforms under this layer, so the list is emptied in
        // the same step and no later update follows them.
        if (layer_) world().Destroy(*layer_);
        pieces_.clear();
        return;
    }
    // Exponential decay makes the drag independent of the frame rate: two steps of 1/60 s slow a
    // piece as much as one of 1/30 s, to about 0.948 of its speed.
    float slow = std::exp(-DRAG * dt);
    for (Piece& p : pieces_) {
        p.velocity = p.velocity * slow + Vector2(0, -GRAVITY * dt);
        // Paper falls no faster than it can flutter.
        if (p.velocity.y < -260) p.velocity.y = -260;
        // The sideways sway is added to the position, not the velocity, so drag does not eat it.
        // It peaks at 40 units per second, about 13 units either way.
        p.at = p.at + p.velocity * dt + Vector2(std::sin(elapsed_ * 3 + p.flutter) * 40 * dt, 0);
        p.transform->SetLocalPosition({p.at.x, p.at.y, 0});
        // Turning over: seen edge-on, then face-on.
        float face = std::abs(std::cos(elapsed_ * p.spin + p.flutter));
        // Width runs from 0.25 to 1, so a piece seen edge-on still shows as a sliver.
        p.transform->SetLocalScale({0.25f + 0.75f * face, 1, 1});
    }
}

void Confetti::Burst() {
    engine::GameObject& layer = world().CreateGameObject("Confetti");
    auto& area = layer.AddComponent<engine::UIRect>();
    area.size = {W, H};
    layer_ = &layer;
    for (int i = 0; i < pieces; ++i) {
        // Even pieces start on the left, odd ones on the right.
        float side = i % 2 == 0 ? -1.0f : 1.0f;
        engine::GameObject& paper = world().CreateGameObject("Paper", &layer.transform());
        auto& rect = paper.AddComponent<engine::UIRect>();
        rect.size = {random_.Range(18, 28), random_.Range(30, 46)};
        auto& image = paper.AddComponent<engine::Image>();
        image.color = COLOURS[i % std::size(COLOURS)];
        // From the bottom corners, up and in towards the middle.
        Vector2 from(side * W * 0.5f, -H * 0.5f);
        float angle = random_.Range(60, 82) * 3.14159265f / 180;
        float speed = random_.Range(1900, 2900);
        // The minus sign turns the throw inwards. From the left corner (side -1) at 60 degrees and
        // speed 2000, the velocity is 550 to the right and about 1732 up.
        pieces_.push_back({&paper.transform(), from,
                           Vector2(-side * std::cos(angle) * speed * 0.55f, std::sin(angle) * speed),
                           random_.Range(0, 6.28f), random_.Range(4, 9)});
        paper.transform().SetLocalPosition({from.x, from.y, 0});
    }
}
