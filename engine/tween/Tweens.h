#pragma once
// Placeholder until the tween helper lands its version.
namespace engine {
class Tweens {
public:
    void Update(float, float) {}
    void Clear() {}
};
}  // namespace engine
