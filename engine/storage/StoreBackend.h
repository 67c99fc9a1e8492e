#pragma once

#include <map>
#include <string>
#include <variant>

namespace engine {

using StoreValue = std::variant<int, float>;

// Where a KeyValueStore keeps its entries between runs.
class StoreBackend {
public:
    virtual ~StoreBackend();
    virtual std::map<std::string, StoreValue> Load() = 0;
    virtual void Save(const std::map<std::string, StoreValue>& entries) = 0;
};

}  // namespace engine
