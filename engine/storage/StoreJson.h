#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/storage/StoreBackend.h"

namespace engine {

// The store's text form, shared by the backends that keep it as text: one JSON object in which ints are
// ints and floats have a fraction or an exponent ({"currentLevel": 3, "skinprogress": 0.25}).

// The entries of `text`, or what is wrong with it ("is not valid JSON: ...", "holds a JSON array, not an
// object", "is not a store: the value of \"x\" ..."), to follow the name of where it was read from.
std::variant<std::map<std::string, StoreValue>, std::string> ParseStoreJson(const std::string& text);

// The text of the entries. A float with no JSON form is left out with an error that names the key and
// `where` (say "store file '/x/store.json'").
std::string StoreToJson(const std::map<std::string, StoreValue>& entries, const std::string& where);

}  // namespace engine
