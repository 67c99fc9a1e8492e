// The store's text: parsed, written back and parsed again, which must give the same entries.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/StoreJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetEcho(false);
    using Entries = std::map<std::string, engine::StoreValue>;
    auto parsed = engine::ParseStoreJson(std::string(reinterpret_cast<const char*>(data), size));
    auto* entries = std::get_if<Entries>(&parsed);
    if (!entries) return 0;
    auto again = engine::ParseStoreJson(engine::StoreToJson(*entries, "fuzz"));
    auto* back = std::get_if<Entries>(&again);
    if (!back || *back != *entries) std::abort();  // a save that does not read back as it was
    return 0;
}
