/*
 * Passes the shoot event of a model tagged as the player on to the leader as a ShootOrder, and
 * does nothing when there is no leader.
 */
#include "game/player/AnimationEvents.h"

#include "engine/core/GameObject.h"
#include "game/player/PlayerNavigationController.h"

void AnimationEvents::ShootEvent() {
    if (!gameObject().CompareTag(PLAYER_TAG)) return;
    if (PlayerNavigationController* leader = PlayerNavigationController::Instance(world()).Get())
        leader->ShootOrder();
}

void AnimationEvents::OnAnimationEvent(const std::string& name) {
    if (name == SHOOT_EVENT) ShootEvent();
}
