/*
 * Builds game objects from a JSON document in a small world that knows one template, then checks
 * the built tree, the JSON written back from it and the errors for bad documents. The fixture
 * registers the template, Instantiate or InstantiateText looks it up by name for each entry, and
 * the component records what it saw when its hook ran. Failures are compared by their full text,
 * so the wording of a message is part of what is held fixed.
 */
#include "engine/assets/ObjectTree.h"

#include <gtest/gtest.h>

#include "engine/core/JsonFields.h"
#include "engine/world/World.h"

using engine::FieldVisitor;
using engine::GameObject;
using engine::World;
using Json = nlohmann::ordered_json;

namespace {

struct Marker : engine::Component {
    float distance = 0;
    bool created = false;
    // Starts at -1 so that three outcomes can be told apart: -1 if the hook never ran, 0 if it ran
    // before the stored fields were read, and 120 if it ran after.
    float distanceAtCreate = -1;
    void OnCreate() override {
        created = true;
        distanceAtCreate = distance;
    }
    void StoredFields(FieldVisitor& v) override { v.Field("distance", distance); }
};

struct Fixture {
    World world;
    Fixture() {
        // The template has to be registered before a document is instantiated, since entries refer
        // to it by name. The component is added here, and a document only sets fields on
        // components the template already has.
        world.templates().Register("Marker", [](World& w, engine::Transform* parent) -> GameObject& {
            GameObject& o = w.CreateGameObject("Marker", parent);
            o.AddComponent<Marker>();
            return o;
        });
    }
};

}  // namespace

TEST(ObjectTree, BuildsEntriesWithTransformsAndFieldsBeforeHooks) {
    Fixture f;
    Json doc = Json::parse(R"({"objects": [
        {"template": "Marker", "name": "Finish", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": {"Marker": {"distance": 120}}},
        {"template": "Marker"}]})");
    GameObject& root = engine::ObjectTree::Instantiate(f.world, doc, "Level1.json", "Level1", nullptr);
    ASSERT_EQ(root.transform().childCount(), 2);
    GameObject& finish = root.transform().GetChild(0).gameObject();
    EXPECT_EQ(finish.name, "Finish");
    EXPECT_EQ(finish.transform().position(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(finish.transform().forward(), engine::Vector3(1, 0, 0));
    auto* marker = finish.GetComponent<Marker>();
    EXPECT_TRUE(marker->created);
    EXPECT_FLOAT_EQ(marker->distanceAtCreate, 120) << "stored fields are in place before OnCreate";

    // The writer takes the source document along with the tree. The second entry listed no
    // components and gets none on writing, while its position, also absent from the source, is
    // written out as zeros.
    Json written = engine::ObjectTree::Write(doc, root);
    EXPECT_EQ(written["objects"][0]["components"]["Marker"]["distance"], 120);
    EXPECT_FALSE(written["objects"][1].contains("components"));
    EXPECT_EQ(written["objects"][1]["position"], Json::parse("[0, 0, 0]"));
}

TEST(ObjectTree, RejectsBadEntriesNamingFileEntryAndFieldAndLeavesNothing) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The place in a message grows with what is known: an entry without a template is only
    // "objects[0]", while one with a template name is "objects[1] (Dragon)", even when that name
    // is unknown.
    const Case cases[] = {
        {R"({"things": []})", "Level7.json: expected an object with an array 'objects'"},
        {R"({"objects": [{"name": "x"}]})", "Level7.json: objects[0].template: missing template name"},
        {R"({"objects": [{"template": "Marker"}, {"template": "Dragon"}]})",
         "Level7.json: objects[1] (Dragon).template: unknown template 'Dragon'"},
        {R"({"objects": [{"template": "Marker", "components": {"Enemy": {}}}]})",
         "Level7.json: objects[0] (Marker).components: template has no component 'Enemy'"},
        {R"({"objects": [{"template": "Marker", "components": {"Marker": {"hp": 3}}}]})",
         "Level7.json: objects[0] (Marker): Marker: unknown field 'hp'"},
        {R"({"objects": [{"template": "Marker", "colour": 1}]})",
         "Level7.json: objects[0] (Marker): unknown field 'colour'"},
        {R"({"objects": [{"template": "Marker", "position": [1, 2]}]})",
         "Level7.json: objects[0] (Marker).position: expected an array of 3 numbers"},
    };
    for (const Case& c : cases) {
        // A new world for each case, so objects left behind by one case cannot show up in the
        // next.
        Fixture f;
        try {
            engine::ObjectTree::InstantiateText(f.world, c.json, "Level7.json", "Level7", nullptr);
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const engine::FieldError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // A frame of zero seconds gives the world its chance to finish any removal before the
        // count. The Dragon case matters most here, because a good entry stands ahead of the bad
        // one.
        f.world.Frame(0);
        EXPECT_TRUE(f.world.objects().empty()) << c.json;
        EXPECT_TRUE(f.world.FindAll<Marker>(true).empty());
    }
}

TEST(ObjectTree, MalformedJsonNamesTheFileAndPosition) {
    Fixture f;
    try {
        engine::ObjectTree::InstantiateText(f.world, "{\"objects\": [\n  {\"template\": }", "Level2.json", "L", nullptr);
        FAIL();
    } catch (const engine::FieldError& e) {
        std::string message = e.what();
        // Finding the text at position 0, with the search limited to position 0, means the message
        // starts with it.
        EXPECT_EQ(message.rfind("Level2.json: not valid JSON", 0), 0u) << message;
        // The line break inside the text puts the missing value on the second line, so a position
        // counted from the wrong place would show.
        EXPECT_NE(message.find("line 2"), std::string::npos) << message;
    }
}
