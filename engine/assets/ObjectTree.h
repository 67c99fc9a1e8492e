#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class GameObject;
class Transform;
class World;

// A stored tree of objects (a level): a JSON document {"objects": [...]} whose entries name a
// template, an optional name, the transform (position, rotation as Euler degrees, scale) and the
// stored fields of the template's components by type name:
//   {"template": "Gate", "position": [2.9, 0, 40], "components": {"BonusGate": {"BonusValue": 10}}}
// Errors name the file, the entry and the field: "Level7.json: objects[3] (Enemy): unknown field 'hp'".
class ObjectTree {
public:
    // Builds the entries as children of a new root object named `rootName` under `parent`, with hooks
    // held back until the whole tree is built. On bad data throws FieldError and leaves nothing behind.
    static GameObject& Instantiate(World& world, const nlohmann::ordered_json& document, const std::string& file,
                                   const std::string& rootName, Transform* parent);
    // Parses `text` (errors name the file and the line) and instantiates it.
    static GameObject& InstantiateText(World& world, const std::string& text, const std::string& file,
                                       const std::string& rootName, Transform* parent);

    // The document again from a built tree: each entry of `document` gets the transform of its object
    // and the current fields of the components it lists.
    static nlohmann::ordered_json Write(const nlohmann::ordered_json& document, GameObject& root);

    // The document as a person reads it: one key a line, short lists of numbers on one line.
    static std::string Format(const nlohmann::ordered_json& document);
};

}  // namespace engine
