#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class GameObject;
class World;
}  // namespace engine

// Runs every edit hook of the objects under `root`, then places every object that stands on the track
// from its distance and lateral offset. The world must be in editing mode.
void AuthorObjects(engine::GameObject& root);

// The authoring step of a level file: builds it in a world in editing mode, runs AuthorObjects and
// returns the document with the resulting transforms and fields. At play time nothing is derived again.
// Throws engine::FieldError for bad data, naming `file`.
nlohmann::ordered_json AuthorLevel(engine::World& world, const nlohmann::ordered_json& document,
                                   const std::string& file);
