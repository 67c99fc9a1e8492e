/*
 * Turns a level document into live objects and back. Instantiate checks the document's shape, then
 * builds each entry under a new root; Write walks the same entries and reads the objects' current
 * state into a copy. The two meet only through order: entry i belongs to child i of the root.
 * Format is separate and works on any JSON value.
 */
#include "engine/assets/ObjectTree.h"

#include "engine/core/JsonFields.h"
#include "engine/world/World.h"

namespace engine {

using Json = nlohmann::ordered_json;

namespace {

// Searches the object and its descendants, so an entry can set a component that sits on a child.
// The visit runs to its end, and the check on `found` keeps the first match; a second component of
// the same type can't be reached by name.
Component* FindComponent(GameObject& object, const std::string& typeName) {
    Component* found = nullptr;
    object.VisitTree(true, [&](GameObject& o) {
        for (auto& c : o.components())
            if (!found && c->TypeName() == typeName) found = c.get();
    });
    return found;
}

// Runs before BuildEntry has checked the entry, so it tests each type itself and falls back to the
// bare index, as in "Level7.json: objects[3]".
std::string EntryPlace(const std::string& file, size_t index, const Json& entry) {
    std::string place = file + ": objects[" + std::to_string(index) + "]";
    if (entry.is_object() && entry.contains("template") && entry["template"].is_string())
        place += " (" + entry["template"].get<std::string>() + ")";
    return place;
}

// The result refers into `document`, which must outlive it.
const Json& Entries(const Json& document, const std::string& file) {
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
        throw FieldError(file + ": expected an object with an array 'objects'");
    return document["objects"];
}

void BuildEntry(World& world, const Json& entry, const std::string& place, Transform& parent) {
    if (!entry.is_object()) throw FieldError(place + ": expected an object");
    JsonFieldReader reader(entry, place);
    std::string templateName;
    reader.Field("template", templateName);
    if (templateName.empty()) reader.Fail("template", "missing template name");
    if (!world.templates().Has(templateName))
        reader.Fail("template", "unknown template '" + templateName + "'");

    GameObject& object = world.Instantiate(templateName, &parent);
    reader.Field("name", object.name);
    // Starting from the template's own values lets an entry without "scale", say, keep the scale
    // the template gave it.
    Vector3 position = object.transform().localPosition();
    Vector3 rotation = object.transform().localEulerAngles();
    Vector3 scale = object.transform().localScale();
    reader.Field("position", position);
    reader.Field("rotation", rotation);
    reader.Field("scale", scale);
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalEulerAngles(rotation);
    object.transform().SetLocalScale(scale);

    if (const Json* components = reader.Raw("components")) {
        if (!components->is_object()) reader.Fail("components", "expected an object");
        for (auto it = components->begin(); it != components->end(); ++it) {
            Component* component = FindComponent(object, it.key());
            if (!component) reader.Fail("components", "template has no component '" + it.key() + "'");
            if (!it.value().is_object()) reader.Fail(it.key(), "expected an object");
            // The component gets its own reader, with its type name added to the place so that
            // errors point at the right block.
            JsonFieldReader::Read(it.value(), place + ": " + it.key(),
                                  [&](FieldVisitor& v) { component->StoredFields(v); });
        }
    }
    // Comes last, once the reader has been asked for every key an entry may hold.
    reader.RejectUnknownFields();
}

}  // namespace

GameObject& ObjectTree::Instantiate(World& world, const Json& document, const std::string& file,
                                    const std::string& rootName, Transform* parent) {
    // Checked before Construct, so a malformed document throws before any object is made.
    const Json& entries = Entries(document, file);
    return world.Construct([&]() -> GameObject& {
        GameObject& root = world.CreateGameObject(rootName, parent);
        // Catches everything, not just FieldError, because a template's builder may throw
        // something else; the same exception then goes on to the caller.
        try {
            for (size_t i = 0; i < entries.size(); ++i)
                BuildEntry(world, entries[i], EntryPlace(file, i, entries[i]), root.transform());
        } catch (...) {
            // Never awakened, so it goes without running a single hook.
            world.Destroy(root);
            throw;
        }
        return root;
    });
}

GameObject& ObjectTree::InstantiateText(World& world, const std::string& text, const std::string& file,
                                        const std::string& rootName, Transform* parent) {
    // The parsed temporary lives until the full expression ends, so references into it hold
    // throughout the build.
    return Instantiate(world, ParseJson(text, file), file, rootName, parent);
}

// Pairs by index, so the root's children must still stand in entry order. Entries beyond the last
// child keep their old values, and children beyond the last entry are not written.
Json ObjectTree::Write(const Json& document, GameObject& root) {
    Json out = document;
    Json& entries = out["objects"];
    for (size_t i = 0; i < entries.size() && static_cast<int>(i) < root.transform().childCount(); ++i) {
        Json& entry = entries[i];
        GameObject& object = root.transform().GetChild(static_cast<int>(i)).gameObject();
        Json transform = JsonFieldWriter::Write([&](FieldVisitor& v) {
            Vector3 position = object.transform().localPosition();
            Vector3 rotation = object.transform().localEulerAngles();
            Vector3 scale = object.transform().localScale();
            v.Field("position", position);
            v.Field("rotation", rotation);
            v.Field("scale", scale);
        });
        // Merges key by key, so the template, the name and the components stay, and keys already
        // present keep their position.
        for (auto it = transform.begin(); it != transform.end(); ++it) entry[it.key()] = it.value();
        if (!entry.contains("components")) continue;
        for (auto it = entry["components"].begin(); it != entry["components"].end(); ++it) {
            // A listed component that is no longer found keeps its stored fields.
            if (Component* component = FindComponent(object, it.key()))
                it.value() = JsonFieldWriter::Write([&](FieldVisitor& v) { component->StoredFields(v); });
        }
    }
    return out;
}

namespace {

// Even an empty list or object inside makes the array not flat.
bool IsFlat(const Json& array) {
    for (const Json& item : array)
        if (item.is_structured()) return false;
    return true;
}

// The caller has already indented the opening bracket; `depth` is the level of the closing one. At
// depth 1 the items get 4 spaces and the closing bracket 2.
void FormatValue(const Json& value, int depth, std::string& out) {
    std::string indent(2 * (depth + 1), ' ');
    std::string closing(2 * depth, ' ');
    if (value.is_object() && !value.empty()) {
        out += "{\n";
        size_t i = 0;
        for (auto it = value.begin(); it != value.end(); ++it, ++i) {
            // Dumping the key as a JSON string adds the quotes and escapes.
            out += indent + Json(it.key()).dump() + ": ";
            FormatValue(it.value(), depth + 1, out);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out += closing + "}";
    } else if (value.is_array() && !value.empty() && !IsFlat(value)) {
        out += "[\n";
        for (size_t i = 0; i < value.size(); ++i) {
            out += indent;
            FormatValue(value[i], depth + 1, out);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out += closing + "]";
    } else if (value.is_array()) {
        // Flat lists such as [2.9, 0, 40], and the empty one as [].
        out += "[";
        for (size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + value[i].dump();
        out += "]";
    } else {
        // Scalars, and an empty object as {}.
        out += value.dump();
    }
}

}  // namespace

std::string ObjectTree::Format(const Json& document) {
    std::string out;
    FormatValue(document, 0, out);
    return out + "\n";
}

}  // namespace engine
