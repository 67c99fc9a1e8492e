/*
 * Converts between store entries and JSON text. Parsing is all or nothing: ToStoreValue checks
 * each value, and the first bad one rejects the whole text. Problems are returned as phrases such
 * as "holds a JSON array, not an object", which the caller places after the file's name.
 */
#include "engine/storage/StoreJson.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/storage/ReadableFloat.h"

namespace engine {

using Json = nlohmann::ordered_json;

namespace {

// The value as an int or a float, or why it is neither.
std::variant<StoreValue, std::string> ToStoreValue(const std::string& key, const Json& value) {
    std::string where = "the value of \"" + key + "\" ";
    // Must come before the signed test, which is also true for unsigned numbers. Here 2147483647
    // is accepted and 2147483648 is refused.
    if (value.is_number_unsigned()) {
        auto number = value.get<uint64_t>();
        if (number <= INT_MAX) return StoreValue(static_cast<int>(number));
        return where + "(" + value.dump() + ") is too large for an int";
    }
    if (value.is_number_integer()) {
        auto number = value.get<int64_t>();
        if (number >= INT_MIN && number <= INT_MAX) return StoreValue(static_cast<int>(number));
        return where + "(" + value.dump() + ") is too large for an int";
    }
    if (value.is_number_float()) {
        // A double can exceed the float range: 1e39 becomes infinity and is refused below.
        auto number = static_cast<float>(value.get<double>());
        if (std::isfinite(number)) return StoreValue(number);
        return where + "(" + value.dump() + ") is too large for a float";
    }
    return where + "is a JSON " + value.type_name() + ", not an int or a float";
}

}  // namespace

std::variant<std::map<std::string, StoreValue>, std::string> ParseStoreJson(const std::string& text) {
    Json json;
    try {
        json = ParseJson(text, "");
    } catch (const FieldError& e) {
        return std::string("is ") + e.what();
    }
    if (!json.is_object()) return std::string("holds a JSON ") + json.type_name() + ", not an object";
    std::map<std::string, StoreValue> entries;
    for (const auto& [key, value] : json.items()) {
        auto entry = ToStoreValue(key, value);
        // Skipping the bad entry instead would lose it at the next save.
        if (auto* problem = std::get_if<std::string>(&entry)) return "is not a store: " + *problem;
        entries.emplace(key, std::get<StoreValue>(entry));
    }
    return entries;
}

std::string StoreToJson(const std::map<std::string, StoreValue>& entries, const std::string& where) {
    Json json = Json::object();
    for (const auto& [key, value] : entries) {
        if (const float* number = std::get_if<float>(&value)) {
            // The JSON library writes NaN and infinity as null, which ToStoreValue refuses, so one
            // such value would make the whole file unreadable at the next load. Only this entry is
            // left out.
            if (!std::isfinite(*number)) {
                Log::Error("not saving \"" + key + "\" to " + where + ": " + std::to_string(*number) +
                           " has no JSON form");
                continue;
            }
            // A whole float such as 1 is written as 1.0, so it loads as a float again and not as
            // an int.
            json[key] = ReadableDouble(*number);
        } else {
            json[key] = std::get<int>(value);
        }
    }
    // The map is sorted by key, so equal entries give the same text.
    return json.dump(2) + "\n";
}

}  // namespace engine
