/*
 * Builds the list of danger bands afresh on each call from the active listed traps and spikes.
 * Each band is centred on the object's lateral offset and widened by a reach that depends on its
 * kind.
 */
#include "game/player/Dangers.h"

#include <algorithm>

#include "engine/world/World.h"
#include "game/content/Listed.h"
#include "game/hazards/SawController.h"
#include "game/hazards/SpikesController.h"
#include "game/hazards/TrapController.h"
#include "game/player/MoveAlongCurveController.h"

namespace {

constexpr float SAW_REACH = 3.6f;     // a saw sweeps this far either side of its place
constexpr float BLADE_REACH = 1.9f;   // half a guillotine blade, with room
constexpr float SPIKE_MARGIN = 0.3f;  // beyond a spike set's half-width (1, 2 or 3)

}  // namespace

std::vector<Danger> Dangers(const engine::World& world) {
    std::vector<Danger> dangers;
    Listed<TrapController>::ForEachActive(world, [&](TrapController& trap) {
        // Any trap that isn't a saw gets the blade's reach.
        float reach = dynamic_cast<SawController*>(&trap) ? SAW_REACH : BLADE_REACH;
        dangers.push_back({trap.distanceAlongCurve, trap.xOffset - reach, trap.xOffset + reach,
                           trap.GetInstanceID(), trap.transform().position()});
    });
    Listed<SpikesController>::ForEachActive(world, [&](SpikesController& spikes) {
        // Spikes hold no track position of their own, so it comes from the curve controller on the
        // same object; without one they add no band.
        if (auto* place = spikes.gameObject().GetComponent<MoveAlongCurveController>()) {
            // Amount 2 at offset 1 gives a reach of 2.3, so a band from -1.3 to 3.3. The clamp
            // keeps the reach within 1.3 to 3.3 for amounts out of range.
            float reach = static_cast<float>(std::clamp(spikes.amount, 1, 3)) + SPIKE_MARGIN;
            dangers.push_back({place->distanceAlongCurve, place->xOffset - reach, place->xOffset + reach,
                               spikes.GetInstanceID(), spikes.transform().position()});
        }
    });
    return dangers;
}
