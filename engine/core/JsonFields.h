#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/Fields.h"

namespace engine {

// The one way stored JSON is read. Any failure (bad syntax, a number beyond a double, nesting deeper
// than MAX_JSON_DEPTH) raises FieldError naming `file` (when not empty), the line and column, the entry
// and field being read ("objects[3] (Enemy).components.Curve3D.samplesPerSegment") and what is wrong.
constexpr int MAX_JSON_DEPTH = 64;
nlohmann::ordered_json ParseJson(const std::string& text, const std::string& file);

// The text of a file; FieldError naming `file` when it is missing, a folder or cannot be read.
std::string ReadTextFile(const std::filesystem::path& path, const std::string& file);

// Reads a JSON object into a field table. Fields absent from the JSON keep their current value;
// a key that no field claims, or a value of the wrong kind, raises FieldError naming its path.
class JsonFieldReader : public FieldVisitor {
public:
    // `place` prefixes every error ("Level7.json: objects[3] (Enemy): Curve3D").
    JsonFieldReader(const nlohmann::ordered_json& object, std::string place);

    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, int& value) override;
    void Field(std::string_view name, float& value) override;
    void Field(std::string_view name, std::string& value) override;
    void Field(std::string_view name, Vector2& value) override;
    void Field(std::string_view name, Vector3& value) override;
    void Field(std::string_view name, Quaternion& value) override;
    void Field(std::string_view name, Color& value) override;
    using FieldVisitor::Field;
    void Record(std::string_view name, const std::function<void(FieldVisitor&)>& visit) override;
    void List(std::string_view name, size_t currentCount, const std::function<void(size_t)>& resize,
              const std::function<void(size_t, FieldVisitor&)>& element) override;
    bool IsReading() const override { return true; }

    // Claims a key and hands over its raw value (null when absent), for data that is not a table.
    const nlohmann::ordered_json* Raw(std::string_view name) { return Find(name); }
    [[noreturn]] void Fail(std::string_view name, const std::string& what) const override;

    // Raises for the first key of the object that no field claimed.
    void RejectUnknownFields() const;

    // Reads `object` into `visit` and rejects keys it did not claim.
    static void Read(const nlohmann::ordered_json& object, const std::string& place,
                     const std::function<void(FieldVisitor&)>& visit);

private:
    const nlohmann::ordered_json* Find(std::string_view name);
    std::vector<float> Numbers(std::string_view name, const nlohmann::ordered_json& value, size_t count);
    // A finite number within a float's range.
    float Number(std::string_view name, const nlohmann::ordered_json& value) const;

    const nlohmann::ordered_json& object_;
    std::string place_;
    std::set<std::string, std::less<>> claimed_;
};

// Writes a field table as a JSON object, in the order the table lists its fields.
class JsonFieldWriter : public FieldVisitor {
public:
    explicit JsonFieldWriter(nlohmann::ordered_json& out);

    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, int& value) override;
    void Field(std::string_view name, float& value) override;
    void Field(std::string_view name, std::string& value) override;
    void Field(std::string_view name, Vector2& value) override;
    void Field(std::string_view name, Vector3& value) override;
    void Field(std::string_view name, Quaternion& value) override;
    void Field(std::string_view name, Color& value) override;
    using FieldVisitor::Field;
    void Record(std::string_view name, const std::function<void(FieldVisitor&)>& visit) override;
    void List(std::string_view name, size_t currentCount, const std::function<void(size_t)>& resize,
              const std::function<void(size_t, FieldVisitor&)>& element) override;
    bool IsReading() const override { return false; }

    static nlohmann::ordered_json Write(const std::function<void(FieldVisitor&)>& visit);

private:
    nlohmann::ordered_json& Slot(std::string_view name);
    nlohmann::ordered_json& out_;
};

}  // namespace engine
