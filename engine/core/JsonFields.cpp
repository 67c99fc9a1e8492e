#include "engine/core/JsonFields.h"

#include "engine/storage/ReadableFloat.h"

namespace engine {

using Json = nlohmann::ordered_json;

namespace {

// Negative zero reads "-0.0" in a file and means nothing more than zero.
double Number(float value) { return value == 0 ? 0.0 : ReadableDouble(value); }

std::string Join(const std::string& place, std::string_view name) {
    if (place.empty()) return std::string(name);
    if (name.empty()) return place;
    return place + "." + std::string(name);
}

}  // namespace

JsonFieldReader::JsonFieldReader(const Json& object, std::string place) : object_(object), place_(std::move(place)) {}

void JsonFieldReader::Read(const Json& object, const std::string& place, const std::function<void(FieldVisitor&)>& visit) {
    JsonFieldReader reader(object, place);
    visit(reader);
    reader.RejectUnknownFields();
}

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
        value = v->get<int>();
    }
}

void JsonFieldReader::Field(std::string_view name, float& value) {
    if (const Json* v = Find(name)) {
        if (!v->is_number()) Fail(name, "expected a number");
        value = v->get<float>();
    }
}

void JsonFieldReader::Field(std::string_view name, std::string& value) {
    if (const Json* v = Find(name)) {
        if (!v->is_string()) Fail(name, "expected a text");
        value = v->get<std::string>();
    }
}

std::vector<float> JsonFieldReader::Numbers(std::string_view name, const Json& value, size_t count) {
    bool ok = value.is_array() && value.size() == count;
    for (size_t i = 0; ok && i < count; ++i) ok = value[i].is_number();
    if (!ok) Fail(name, "expected an array of " + std::to_string(count) + " numbers");
    std::vector<float> numbers(count);
    for (size_t i = 0; i < count; ++i) numbers[i] = value[i].get<float>();
    return numbers;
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
    resize(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
        Read((*v)[i], Join(place_, name) + "[" + std::to_string(i) + "]",
             [&](FieldVisitor& entry) { element(i, entry); });
    }
}

JsonFieldWriter::JsonFieldWriter(Json& out) : out_(out) {}

Json JsonFieldWriter::Write(const std::function<void(FieldVisitor&)>& visit) {
    Json out = Json::object();
    JsonFieldWriter writer(out);
    visit(writer);
    return out;
}

Json& JsonFieldWriter::Slot(std::string_view name) { return name.empty() ? out_ : out_[std::string(name)]; }

void JsonFieldWriter::Field(std::string_view name, bool& value) { Slot(name) = value; }
void JsonFieldWriter::Field(std::string_view name, int& value) { Slot(name) = value; }
void JsonFieldWriter::Field(std::string_view name, float& value) { Slot(name) = Number(value); }
void JsonFieldWriter::Field(std::string_view name, std::string& value) { Slot(name) = value; }
void JsonFieldWriter::Field(std::string_view name, Vector2& value) {
    Slot(name) = Json::array({Number(value.x), Number(value.y)});
}
void JsonFieldWriter::Field(std::string_view name, Vector3& value) {
    Slot(name) = Json::array({Number(value.x), Number(value.y), Number(value.z)});
}
void JsonFieldWriter::Field(std::string_view name, Quaternion& value) {
    Slot(name) = Json::array(
        {Number(value.x), Number(value.y), Number(value.z), Number(value.w)});
}
void JsonFieldWriter::Field(std::string_view name, Color& value) {
    Slot(name) = Json::array(
        {Number(value.r), Number(value.g), Number(value.b), Number(value.a)});
}

void JsonFieldWriter::Record(std::string_view name, const std::function<void(FieldVisitor&)>& visit) {
    Slot(name) = Write(visit);
}

void JsonFieldWriter::List(std::string_view name, size_t currentCount, const std::function<void(size_t)>&,
                           const std::function<void(size_t, FieldVisitor&)>& element) {
    Json array = Json::array();
    for (size_t i = 0; i < currentCount; ++i) {
        Json entry = Json::object();
        JsonFieldWriter writer(entry);
        element(i, writer);
        array.push_back(std::move(entry));
    }
    Slot(name) = std::move(array);
}

}  // namespace engine
