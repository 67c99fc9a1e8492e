#include <gtest/gtest.h>

#include "engine/core/JsonFields.h"

using engine::FieldError;
using engine::FieldVisitor;
using Json = nlohmann::ordered_json;

namespace {

enum class Mode { Off = 0, On = 1 };

struct Point {
    engine::Vector3 position;
    bool locked = false;
    void StoredFields(FieldVisitor& v) {
        v.Field("position", position);
        v.Field("locked", locked);
    }
};

struct Record {
    int count = 3;
    float speed = 1.5f;
    std::string label = "none";
    Mode mode = Mode::Off;
    engine::Color color = engine::Color::white();
    std::vector<Point> points;
    std::vector<float> values;
    Point anchor;

    void StoredFields(FieldVisitor& v) {
        v.Field("count", count);
        v.Field("speed", speed);
        v.Field("label", label);
        v.Field("mode", mode);
        v.Field("color", color);
        engine::ListField(v, "points", points, [](Point& p, FieldVisitor& e) { p.StoredFields(e); });
        engine::ListField(v, "values", values, [](float& f, FieldVisitor& e) { e.Field("", f); });
        v.Record("anchor", [&](FieldVisitor& r) { anchor.StoredFields(r); });
    }
};

void Read(Record& r, const Json& j) {
    engine::JsonFieldReader::Read(j, "Level7.json: objects[3] (Enemy)", [&](FieldVisitor& v) { r.StoredFields(v); });
}

}  // namespace

TEST(Fields, ReadThenWriteRoundTripsEveryKind) {
    Json stored = Json::parse(R"({"count": 7, "speed": 0.1, "label": "gate", "mode": 1, "color": [1, 0.5, 0, 1],
        "points": [{"position": [1, 2, 3], "locked": true}, {"position": [4, 5, 6]}], "values": [0.25, 90],
        "anchor": {"position": [0, 0, 9]}})");
    Record r;
    Read(r, stored);
    EXPECT_EQ(r.count, 7);
    EXPECT_FLOAT_EQ(r.speed, 0.1f);
    EXPECT_EQ(r.mode, Mode::On);
    ASSERT_EQ(r.points.size(), 2u);
    EXPECT_EQ(r.points[1].position, engine::Vector3(4, 5, 6));
    EXPECT_FALSE(r.points[1].locked);
    EXPECT_EQ(r.values, (std::vector<float>{0.25f, 90}));
    EXPECT_EQ(r.anchor.position, engine::Vector3(0, 0, 9));

    Json written = engine::JsonFieldWriter::Write([&](FieldVisitor& v) { r.StoredFields(v); });
    EXPECT_EQ(written["speed"].dump(), "0.1") << "floats are written in their shortest form";
    Record again;
    Read(again, written);
    EXPECT_EQ(engine::JsonFieldWriter::Write([&](FieldVisitor& v) { again.StoredFields(v); }), written);
}

TEST(Fields, AbsentFieldsKeepTheirDefaults) {
    Record r;
    Read(r, Json::object());
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.label, "none");
}

TEST(Fields, ErrorsNameThePlaceAndTheField) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"hp": 3})", "Level7.json: objects[3] (Enemy): unknown field 'hp'"},
        {R"({"count": 2.5})", "Level7.json: objects[3] (Enemy).count: expected a whole number"},
        {R"({"speed": "fast"})", "Level7.json: objects[3] (Enemy).speed: expected a number"},
        {R"({"color": [1, 0]})", "Level7.json: objects[3] (Enemy).color: expected an array of 4 numbers"},
        {R"({"points": [{"position": [1, 2, 3]}, {"size": 1}]})",
         "Level7.json: objects[3] (Enemy).points[1]: unknown field 'size'"},
        {R"({"anchor": {"position": [0, "x", 0]}})",
         "Level7.json: objects[3] (Enemy).anchor.position: expected an array of 3 numbers"},
        {R"({"points": 4})", "Level7.json: objects[3] (Enemy).points: expected an array"},
    };
    for (const Case& c : cases) {
        Record r;
        try {
            Read(r, Json::parse(c.json));
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const FieldError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.json;
        }
    }
}
