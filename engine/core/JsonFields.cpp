/*
 * Reads and writes the fields listed through a FieldVisitor as JSON. ParseJson first runs the text
 * through JsonPlaceTracker, so that a syntax error becomes a FieldError with its place, and then
 * builds the document. JsonFieldReader::Read wraps one JSON value, lets the visit pull fields by
 * name and afterwards refuses names that were not asked for; records and list entries go through
 * Read again with a longer place. JsonFieldWriter mirrors this and fills an ordered document in
 * the order the fields are visited.
 */
#include "engine/core/JsonFields.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/storage/ReadableFloat.h"

namespace engine {

using Json = nlohmann::ordered_json;

namespace {

// Negative zero reads "-0.0" in a file and means nothing more than zero.
double Number(float value) {
    return value == 0 ? 0.0 : ReadableDouble(value);
}

// "spawns[2]" and "size" give "spawns[2].size". An empty name means the element itself, so the
// place stands alone.
std::string Join(const std::string& place, std::string_view name) {
    if (place.empty()) return std::string(name);
    if (name.empty()) return place;
    return place + "." + std::string(name);
}

// Follows a parse through the text so that a failure can say in which entry and field it happened.
class JsonPlaceTracker {
public:
    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(Json::number_integer_t) { return Value(); }
    bool number_unsigned(Json::number_unsigned_t) { return Value(); }
    bool number_float(Json::number_float_t, const std::string&) { return Value(); }
    bool binary(Json::binary_t&) { return Value(); }
    bool string(std::string& text) {
        // An entry's template names it in messages, as the level loader does.
        if (!frames_.empty() && frames_.back().isObject && frames_.back().key == "template")
            frames_.back().tag = text;
        return Value();
    }
    bool start_object(std::size_t) { return Open(true); }
    bool start_array(std::size_t) { return Open(false); }
    bool key(std::string& name) {
        // The key stays until the next one replaces it, so a failure inside its value is reported
        // under this field.
        frames_.back().key = name;
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) {
        // The position counts the token's characters: point at its start.
        Fail(position >= token.size() ? position - token.size() + 1 : 1, error.what());
        return false;
    }

    // Empty when the text parsed.
    const std::string& problem() const { return problem_; }

    void Check(const std::string& text) {
        text_ = &text;
        Json::sax_parse(text, this);
    }

private:
    struct Frame {
        bool isObject;
        std::string key;
        size_t index = 0;
        std::string tag;
    };

    bool Value() {
        // In an array, index counts the finished entries, which makes it the index of the entry
        // now being read.
        if (!frames_.empty() && !frames_.back().isObject) ++frames_.back().index;
        return true;
    }
    bool Open(bool isObject) {
        // Tested before the push, so exactly MAX_JSON_DEPTH levels pass and the next opening
        // bracket stops the parse. Position 0 leaves the message with the path alone.
        if (frames_.size() >= static_cast<size_t>(MAX_JSON_DEPTH)) {
            Fail(0, "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
            return false;
        }
        frames_.push_back({isObject, {}, 0, {}});
        return true;
    }
    bool Close() {
        frames_.pop_back();
        // A closed object or array is itself a finished entry of the container around it, so it is
        // counted once its own frame is gone.
        return Value();
    }

    // Builds the path from the outermost frame inwards, putting an entry's template after its
    // index. With the key "objects", two finished entries and a third whose template is "door" and
    // whose current key is "size", the result is "objects[2] (door).size".
    std::string Path() const {
        std::string path;
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& frame = frames_[i];
            if (frame.isObject && frame.key.empty()) break;
            path += frame.isObject ? (path.empty() ? "" : ".") + frame.key
                                   : "[" + std::to_string(frame.index) + "]";
            if (i + 1 < frames_.size() && !frames_[i + 1].tag.empty())
                path += " (" + frames_[i + 1].tag + ")";
        }
        return path;
    }

    // `position` counts the characters read; 0 means "where the parse is", known only to the parser.
    void Fail(size_t position, std::string what) {
        // Drop nlohmann's "[json.exception.parse_error.101] " tag and its own "parse error at ...: ".
        if (auto tag = what.find("] "); what.rfind("[json.exception.", 0) == 0 && tag != std::string::npos)
            what = what.substr(tag + 2);
        std::string where;
        // "parse error at line 3, column 76: syntax error ...": the parser's own place is kept.
        if (what.rfind("parse error at ", 0) == 0) {
            // The prefix is 15 characters long, so the place runs from index 15 up to the first ":
            // " and the message follows it.
            if (auto colon = what.find(": "); colon != std::string::npos) {
                where = what.substr(15, colon - 15);
                what = what.substr(colon + 2);
            }
        } else if (what.rfind("parse error", 0) == 0) {
            if (auto colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
        } else if (position > 0) {
            size_t end = std::min(position, text_->size());
            size_t lineStart = text_->rfind('\n', end == 0 ? 0 : end - 1);
            size_t line = 1 + static_cast<size_t>(std::count(text_->begin(), text_->begin() + end, '\n'));
            size_t column = std::max<size_t>(1, lineStart == std::string::npos ? end : end - lineStart - 1);
            where = "line " + std::to_string(line) + ", column " + std::to_string(column);
        }
        std::string path = Path();
        if (!path.empty()) where += (where.empty() ? "at " : ", at ") + path;
        problem_ = "not valid JSON" + (where.empty() ? "" : " (" + where + ")") + ": " + what;
    }

    const std::string* text_ = nullptr;
    std::vector<Frame> frames_;
    std::string problem_;
};

std::string Prefixed(const std::string& file, const std::string& what) {
    return file.empty() ? what : file + ": " + what;
}

}  // namespace

Json ParseJson(const std::string& text, const std::string& file) {
    // A first pass finds any fault with its place; the second builds the document from sound text.
    JsonPlaceTracker tracker;
    tracker.Check(text);
    if (!tracker.problem().empty()) throw FieldError(Prefixed(file, tracker.problem()));
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        throw FieldError(Prefixed(file, std::string("not valid JSON: ") + e.what()));
    }
}

std::string ReadTextFile(const std::filesystem::path& path, const std::string& file) {
    std::error_code error;
    // The error_code overload does not throw for a missing path, so that case too leaves here as a
    // FieldError carrying the caller's name for the file.
    auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) throw FieldError(Prefixed(file, "no such file"));
    if (std::filesystem::is_directory(status)) throw FieldError(Prefixed(file, "is a folder, not a file"));
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Only the input stream is tested. Copying an empty file sets the fail bit on the output
    // stream instead, so an empty file is returned as an empty text and not reported as
    // unreadable.
    if (!in || in.bad()) throw FieldError(Prefixed(file, "cannot be read"));
    return text.str();
}

JsonFieldReader::JsonFieldReader(const Json& object, std::string place)
    : object_(object), place_(std::move(place)) {}

void JsonFieldReader::Read(const Json& object, const std::string& place,
                           const std::function<void(FieldVisitor&)>& visit) {
    JsonFieldReader reader(object, place);
    visit(reader);
    // Must follow the visit: the names it found are claimed by then, and whatever is left over is
    // unknown.
    reader.RejectUnknownFields();
}

// Returns null for an absent field, which the callers take as "keep the value already there", so
// defaults survive. A name that is found is claimed here, even if its value is then refused. The
// empty name gives the element itself and claims nothing.
const Json* JsonFieldReader::Find(std::string_view name) {
    if (name.empty()) return &object_;
    if (!object_.is_object()) return nullptr;
    auto it = object_.find(std::string(name));
    if (it == object_.end()) return nullptr;
    claimed_.emplace(name);
    return &*it;
}

void JsonFieldReader::Fail(std::string_view name, const std::string& what) const {
    std::string where = Join(place_, name);
    throw FieldError(where.empty() ? what : where + ": " + what);
}

void JsonFieldReader::RejectUnknownFields() const {
    if (!object_.is_object()) return;
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        if (!claimed_.contains(it.key())) {
            throw FieldError((place_.empty() ? "" : place_ + ": ") + "unknown field '" + it.key() + "'");
        }
    }
}

void JsonFieldReader::Field(std::string_view name, bool& value) {
    if (const Json* v = Find(name)) {
        if (!v->is_boolean()) Fail(name, "expected true or false");
        value = v->get<bool>();
    }
}

void JsonFieldReader::Field(std::string_view name, int& value) {
    if (const Json* v = Find(name)) {
        if (!v->is_number_integer()) Fail(name, "expected a whole number");
        // An unsigned number is compared as unsigned, because 18446744073709551615 read as int64_t
        // would turn into -1 and pass the test.
        bool fits = v->is_number_unsigned() ? v->get<uint64_t>() <= INT_MAX
                                            : v->get<int64_t>() >= INT_MIN && v->get<int64_t>() <= INT_MAX;
        if (!fits)
            Fail(name, v->dump() + " is beyond a whole number's range (" + std::to_string(INT_MIN) + " to " +
                           std::to_string(INT_MAX) + ")");
        value = static_cast<int>(v->get<int64_t>());
    }
}

void JsonFieldReader::Field(std::string_view name, float& value) {
    if (const Json* v = Find(name)) {
        value = Number(name, *v);
    }
}

void JsonFieldReader::Field(std::string_view name, std::string& value) {
    if (const Json* v = Find(name)) {
        if (!v->is_string()) Fail(name, "expected a text");
        value = v->get<std::string>();
    }
}

// The shape is checked as a whole before the first conversion, so a wrong length or a text among
// the numbers is reported for the field, while a number out of range is reported for its entry,
// such as "size[1]".
std::vector<float> JsonFieldReader::Numbers(std::string_view name, const Json& value, size_t count) {
    bool ok = value.is_array() && value.size() == count;
    for (size_t i = 0; ok && i < count; ++i) ok = value[i].is_number();
    if (!ok) Fail(name, "expected an array of " + std::to_string(count) + " numbers");
    std::vector<float> numbers(count);
    for (size_t i = 0; i < count; ++i)
        numbers[i] = Number(std::string(name) + "[" + std::to_string(i) + "]", value[i]);
    return numbers;
}

float JsonFieldReader::Number(std::string_view name, const Json& value) const {
    if (!value.is_number()) Fail(name, "expected a number");
    // Beyond the range the float is infinite (IEEE rounding), which no stored value may be.
    auto number = static_cast<float>(value.get<double>());
    if (!std::isfinite(number)) Fail(name, value.dump() + " is beyond a float's range (-3.4e38 to 3.4e38)");
    return number;
}

void JsonFieldReader::Field(std::string_view name, Vector2& value) {
    if (const Json* v = Find(name)) {
        auto n = Numbers(name, *v, 2);
        value = Vector2{n[0], n[1]};
    }
}

void JsonFieldReader::Field(std::string_view name, Vector3& value) {
    if (const Json* v = Find(name)) {
        auto n = Numbers(name, *v, 3);
        value = Vector3(n[0], n[1], n[2]);
    }
}

void JsonFieldReader::Field(std::string_view name, Quaternion& value) {
    if (const Json* v = Find(name)) {
        auto n = Numbers(name, *v, 4);
        value = Quaternion{n[0], n[1], n[2], n[3]};
    }
}

void JsonFieldReader::Field(std::string_view name, Color& value) {
    if (const Json* v = Find(name)) {
        auto n = Numbers(name, *v, 4);
        value = Color(n[0], n[1], n[2], n[3]);
    }
}

// An absent record is not visited at all and keeps its present contents. A present one gets its
// own reader, so its names are claimed and checked apart from the parent's.
void JsonFieldReader::Record(std::string_view name, const std::function<void(FieldVisitor&)>& visit) {
    if (const Json* v = Find(name)) {
        if (!v->is_object()) Fail(name, "expected an object");
        Read(*v, Join(place_, name), visit);
    }
}

void JsonFieldReader::List(std::string_view name, size_t, const std::function<void(size_t)>& resize,
                           const std::function<void(size_t, FieldVisitor&)>& element) {
    const Json* v = Find(name);
    if (!v) return;
    if (!v->is_array()) Fail(name, "expected an array");
    // The list takes its stored length before the first entry is visited, since the element
    // callback may index into it, as ListField does. An empty array empties the list; an absent
    // one leaves it alone.
    resize(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
        Read((*v)[i], Join(place_, name) + "[" + std::to_string(i) + "]",
             [&](FieldVisitor& entry) { element(i, entry); });
    }
}

JsonFieldWriter::JsonFieldWriter(Json& out) : out_(out) {}

Json JsonFieldWriter::Write(const std::function<void(FieldVisitor&)>& visit) {
    // Starts as an object and not as null, so a visit that lists no fields is written as {}.
    Json out = Json::object();
    JsonFieldWriter writer(out);
    visit(writer);
    return out;
}

Json& JsonFieldWriter::Slot(std::string_view name) {
    // Indexing adds a missing key at the end, which keeps the file in visiting order, and a name
    // visited twice overwrites its first value. For the empty name the whole output is the slot,
    // so assigning to it replaces the object with a plain value.
    return name.empty() ? out_ : out_[std::string(name)];
}

void JsonFieldWriter::Field(std::string_view name, bool& value) {
    Slot(name) = value;
}
void JsonFieldWriter::Field(std::string_view name, int& value) {
    Slot(name) = value;
}
void JsonFieldWriter::Field(std::string_view name, float& value) {
    Slot(name) = Number(value);
}
void JsonFieldWriter::Field(std::string_view name, std::string& value) {
    Slot(name) = value;
}
void JsonFieldWriter::Field(std::string_view name, Vector2& value) {
    Slot(name) = Json::array({Number(value.x), Number(value.y)});
}
void JsonFieldWriter::Field(std::string_view name, Vector3& value) {
    Slot(name) = Json::array({Number(value.x), Number(value.y), Number(value.z)});
}
void JsonFieldWriter::Field(std::string_view name, Quaternion& value) {
    Slot(name) = Json::array({Number(value.x), Number(value.y), Number(value.z), Number(value.w)});
}
void JsonFieldWriter::Field(std::string_view name, Color& value) {
    Slot(name) = Json::array({Number(value.r), Number(value.g), Number(value.b), Number(value.a)});
}

void JsonFieldWriter::Record(std::string_view name, const std::function<void(FieldVisitor&)>& visit) {
    Slot(name) = Write(visit);
}

void JsonFieldWriter::List(std::string_view name, size_t currentCount, const std::function<void(size_t)>&,
                           const std::function<void(size_t, FieldVisitor&)>& element) {
    Json array = Json::array();
    for (size_t i = 0; i < currentCount; ++i) {
        // Each entry starts as an empty object. Named fields fill it, while a visit of the empty
        // name replaces it, so a list of the integers 3 and 5 is written as [3,5].
        Json entry = Json::object();
        JsonFieldWriter writer(entry);
        element(i, writer);
        array.push_back(std::move(entry));
    }
    // Stored even when there are no entries: an absent list would keep its default on reading,
    // while [] clears it.
    Slot(name) = std::move(array);
}

}  // namespace engine
