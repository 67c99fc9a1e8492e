/*
 * Bakes derived placement into a level document: the objects are built in an editing world,
 * adjusted, written back and destroyed.
 */
#include "game/content/LevelAuthoring.h"

#include "engine/assets/ObjectTree.h"
#include "engine/world/World.h"
#include "game/player/MoveAlongCurveController.h"

void AuthorObjects(engine::GameObject& root) {
    // Collected before any hook runs, so that a hook adding components cannot disturb the walk.
    std::vector<engine::Component*> components;
    root.VisitTree(true, [&](engine::GameObject& o) {
        for (auto& c : o.components()) components.push_back(c.get());
    });
    for (engine::Component* c : components) c->OnEdit();
    // A second pass, so that each placement sees the results of all edit hooks.
    for (engine::Component* c : components)
        if (auto* placement = dynamic_cast<MoveAlongCurveController*>(c))
            placement->PlaceAt(placement->distanceAlongCurve, placement->xOffset);
}

nlohmann::ordered_json AuthorLevel(engine::World& world, const nlohmann::ordered_json& document,
                                   const std::string& file) {
    world.SetEditing(true);
    engine::GameObject& root = engine::ObjectTree::Instantiate(world, document, file, "Authoring", nullptr);
    AuthorObjects(root);
    // Reads the live objects, so it must come before Destroy.
    nlohmann::ordered_json authored = engine::ObjectTree::Write(document, root);
    world.Destroy(root);
    world.SetEditing(false);
    return authored;
}
