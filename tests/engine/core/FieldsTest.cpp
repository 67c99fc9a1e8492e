/*
 * Reads JSON into plain structs and writes it back through one StoredFields method per struct,
 * which names each field once for both directions. The reader and the writer are both field
 * visitors handed to that method, so names and order cannot drift apart between loading and
 * saving. The remaining tests feed in wrong input at three levels: values of the wrong type or
 * size, values outside a field's own limits, and text that is not JSON at all. They compare whole
 * messages, because the file, the place and the field are what someone editing the data needs.
 */
#include <gtest/gtest.h>

#include "engine/core/JsonFields.h"

using engine::FieldError;
using engine::FieldVisitor;
using Json = nlohmann::ordered_json;

namespace {

enum class Mode { Off = 0, On = 1 };
// Gives the lowest and highest number that may be stored for the enum. The parameter is there only
// to choose the overload by type, and its value is not used. A new enumerator above On needs the
// upper bound raised, or reading it fails as "outside 0 to 1".
constexpr engine::StoredRange StoredValues(Mode) {
    return {0, 1};
}

struct Point {
    engine::Vector3 position;
    bool locked = false;
    void StoredFields(FieldVisitor& v) {
        v.Field("position", position);
        v.Field("locked", locked);
    }
};

// Has one field of each kind that is exercised: plain values, an enum, a colour, a list of
// records, a list of bare numbers and a nested record. The initial values matter, as they are what
// a field keeps when the JSON leaves it out.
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
        // The callback runs once per element with a visitor for that element, which is how an
        // error can name "points[1]".
        engine::ListField(v, "points", points, [](Point& p, FieldVisitor& e) { p.StoredFields(e); });
        // The elements are bare numbers with no key of their own, so the field name is empty and
        // the list is stored as [0.25, 90].
        engine::ListField(v, "values", values, [](float& f, FieldVisitor& e) { e.Field("", f); });
        v.Record("anchor", [&](FieldVisitor& r) { anchor.StoredFields(r); });
    }
};

// The place passed in becomes the start of every error message, and the field's path is added
// after it.
void Read(Record& r, const Json& j) {
    engine::JsonFieldReader::Read(j, "Level7.json: objects[3] (Enemy)",
                                  [&](FieldVisitor& v) { r.StoredFields(v); });
}

}  // namespace

TEST(Fields, ReadThenWriteRoundTripsEveryKind) {
    Json stored =
        Json::parse(R"({"count": 7, "speed": 0.1, "label": "gate", "mode": 1, "color": [1, 0.5, 0, 1],
        "points": [{"position": [1, 2, 3], "locked": true}, {"position": [4, 5, 6]}], "values": [0.25, 90],
        "anchor": {"position": [0, 0, 9]}})");
    Record r;
    Read(r, stored);
    EXPECT_EQ(r.count, 7);
    EXPECT_FLOAT_EQ(r.speed, 0.1f);
    EXPECT_EQ(r.mode, Mode::On);
    ASSERT_EQ(r.points.size(), 2u);
    EXPECT_EQ(r.points[1].position, engine::Vector3(4, 5, 6));
    // The second point leaves "locked" out, so it keeps the struct's own default.
    EXPECT_FALSE(r.points[1].locked);
    EXPECT_EQ(r.values, (std::vector<float>{0.25f, 90}));
    EXPECT_EQ(r.anchor.position, engine::Vector3(0, 0, 9));

    Json written = engine::JsonFieldWriter::Write([&](FieldVisitor& v) { r.StoredFields(v); });
    // 0.1f widened to a double is 0.10000000149011612, which is what a plain conversion would put
    // in the file.
    EXPECT_EQ(written["speed"].dump(), "0.1") << "floats are written in their shortest form";
    Record again;
    Read(again, written);
    // Comparing the two written forms covers every field that is stored, without an equality
    // operator on the structs.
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
    // A wrong shape is reported against the whole field, as with the two-number colour, while a
    // number that is too large is reported against its element, as with "color[2]". Both -1e39 and
    // 1e300 are fine as doubles and fail only because the target is a float, whose limit is about
    // 3.4e38. In the same way 10000000000 is a whole number in JSON but is past the 2147483647 an
    // int can hold.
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
        {R"({"count": 10000000000})",
         "Level7.json: objects[3] (Enemy).count: 10000000000 is beyond a whole number's range (-2147483648 "
         "to "
         "2147483647)"},
        {R"({"speed": -1e39})",
         "Level7.json: objects[3] (Enemy).speed: -1e+39 is beyond a float's range (-3.4e38 to 3.4e38)"},
        {R"({"color": [1, 1, 1e300, 1]})",
         "Level7.json: objects[3] (Enemy).color[2]: 1e+300 is beyond a float's range (-3.4e38 to 3.4e38)"},
        {R"({"mode": 2})", "Level7.json: objects[3] (Enemy).mode: 2 is outside 0 to 1"},
        {R"({"mode": -1})", "Level7.json: objects[3] (Enemy).mode: -1 is outside 0 to 1"},
    };
    for (const Case& c : cases) {
        // A new record per case, since a read that throws may already have set some fields.
        Record r;
        try {
            Read(r, Json::parse(c.json));
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const FieldError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.json;
        }
    }
}

TEST(Fields, BoundedValuesNameTheirLimits) {
    // Sets limits tighter than the types' own, to show that they are checked and named in the
    // message. The place is only the file here, so the field follows it directly, as in
    // "x.json.count".
    struct Sized {
        int count = 2;
        float density = 1;
        void StoredFields(FieldVisitor& v) {
            v.Bounded("count", count, {2, 1000});
            v.Bounded("density", density, 0, 100);
        }
    };
    const std::pair<const char*, const char*> cases[] = {
        {R"({"count": 100000000})", "x.json.count: 100000000 is outside 2 to 1000"},
        {R"({"count": 1})", "x.json.count: 1 is outside 2 to 1000"},
        {R"({"density": 100.5})", "x.json.density: 100.5 is outside 0 to 100"},
    };
    for (const auto& [json, message] : cases) {
        Sized sized;
        try {
            engine::JsonFieldReader::Read(Json::parse(json), "x.json",
                                          [&](FieldVisitor& v) { sized.StoredFields(v); });
            ADD_FAILURE() << "accepted " << json;
        } catch (const FieldError& e) {
            EXPECT_EQ(std::string(e.what()), message) << json;
        }
    }
    Sized sized;
    // Puts one field at its upper limit and the other at its lower one, so an exclusive comparison
    // at either end would throw.
    engine::JsonFieldReader::Read(Json::parse(R"({"count": 1000, "density": 0})"), "x.json",
                                  [&](FieldVisitor& v) { sized.StoredFields(v); });
    EXPECT_EQ(sized.count, 1000) << "the limits themselves are allowed";
}

TEST(Fields, ParseFailuresNameTheFileThePlaceAndTheField) {
    // The first number is past the range of a double, so parsing itself fails, at column 18 where
    // the number begins. In the second text the 5 is accepted and column 76 is the x after it; the
    // path can say "(Enemy)" because the template name was read earlier. Empty text has a position
    // but no path, as nothing was opened. The last text is valid JSON, with 100 arrays inside each
    // other, and is refused only for its depth.
    const std::pair<std::string, const char*> cases[] = {
        {R"({"skinprogress": 1e309})",
         "store.json: not valid JSON (line 1, column 18, at skinprogress): number overflow parsing '1e309'"},
        {"{\n  \"objects\": [\n    {\"template\": \"Enemy\", \"components\": {\"Curve3D\": "
         "{\"samplesPerSegment\": 5x}}}",
         "store.json: not valid JSON (line 3, column 76, at objects[0] "
         "(Enemy).components.Curve3D.samplesPerSegment): "
         "syntax error while parsing object - invalid literal; last read: '5x'; expected '}'"},
        {"",
         "store.json: not valid JSON (line 1, column 1): syntax error while parsing value - unexpected end "
         "of "
         "input; expected '[', '{', or a literal"},
        {std::string(100, '[') + std::string(100, ']'),
         "store.json: not valid JSON (at "
         "[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]"
         "[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]): "
         "nested deeper than 64 levels"},
    };
    for (const auto& [text, message] : cases) {
        try {
            engine::ParseJson(text, "store.json");
            ADD_FAILURE() << "accepted " << text;
        } catch (const FieldError& e) {
            EXPECT_EQ(std::string(e.what()), message) << text;
        }
    }
    // Ordinary text still parses, so the cases above do not pass merely because everything is
    // refused.
    EXPECT_EQ(engine::ParseJson(R"({"a": [1, 2]})", "store.json")["a"][1], 2);
}
