/*
 * Moves the store between C++ and the browser's local storage; strings from the page arrive as
 * heap copies that Take turns into optionals and frees. Load parses the entry, and text that fails
 * to parse goes to SetAside, which copies it under an unused key. If that copy is refused,
 * saveBlocked_ is set and nothing here clears it, so later saves by the same object log an error
 * and leave the old entry as it was.
 */
#include "app/web/LocalStorageBackend.h"

#include <emscripten.h>

#include <cstdlib>
#include <optional>
#include <utility>
#include <variant>

#include "engine/core/Log.h"
#include "engine/storage/StoreJson.h"

namespace {

// A string made by the page, copied into the heap for C++ (freed by Take), or null.
EM_JS(char*, StorageGet, (const char* key), {
    let text = null;
    try {
        // Reading the localStorage property can itself throw, so it has to sit inside the try
        // along with the call.
        text = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
        // Storage turned off by the user: nothing was kept.
    }
    if (text == null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

// Null when stored, else the browser's reason.
EM_JS(char*, StorageSet, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 0;
    } catch (e) {
        const text = String(e);
        // The UTF-8 length leaves out the ending zero, hence the extra byte.
        const size = lengthBytesUTF8(text) + 1;
        const copy = _malloc(size);
        stringToUTF8(text, copy, size);
        return copy;
    }
});

// Takes over the page's malloc'd copy, so a pointer may be passed in once only. An empty string
// arrives as a lone zero byte, not as null, and so stays distinct from no string.
std::optional<std::string> Take(char* text) {
    if (!text) return std::nullopt;
    std::string copy(text);
    std::free(text);
    return copy;
}

std::string Quoted(const std::string& key) {
    return "'" + key + "'";
}

}  // namespace

std::optional<std::string> ReadLocalStorage(const std::string& key) {
    return Take(StorageGet(key.c_str()));
}

std::optional<std::string> WriteLocalStorage(const std::string& key, const std::string& value) {
    return Take(StorageSet(key.c_str(), value.c_str()));
}

LocalStorageBackend::LocalStorageBackend(std::string key) : key_(std::move(key)) {}

std::map<std::string, engine::StoreValue> LocalStorageBackend::Load() {
    std::optional<std::string> text = ReadLocalStorage(key_);
    // An absent entry is no error: the store starts empty, without a warning, and saving stays
    // allowed.
    if (!text) return {};
    auto parsed = engine::ParseStoreJson(*text);
    if (auto* problem = std::get_if<std::string>(&parsed)) {
        SetAside(*text, *problem);
        return {};
    }
    return std::get<std::map<std::string, engine::StoreValue>>(std::move(parsed));
}

void LocalStorageBackend::SetAside(const std::string& text, const std::string& problem) {
    std::string aside = key_ + ".corrupt";
    // Stops at the first key with nothing under it, so earlier copies are kept: with
    // archers.store.corrupt taken, n = 1 tries archers.store.corrupt.1, then n = 2 tries
    // archers.store.corrupt.2.
    for (int n = 1; ReadLocalStorage(aside); ++n) aside = key_ + ".corrupt." + std::to_string(n);
    std::string where = "stored entry " + Quoted(key_) + " " + problem;
    if (std::optional<std::string> refused = WriteLocalStorage(aside, text)) {
        saveBlocked_ = true;
        engine::Log::Warning(where + "; it could not be copied to " + Quoted(aside) + " (" + *refused +
                             "), so it will not be saved over; starting empty");
        return;
    }
    engine::Log::Warning(where + "; copied it to " + Quoted(aside) + " and started empty");
}

void LocalStorageBackend::Save(const std::map<std::string, engine::StoreValue>& entries) {
    std::string where = "stored entry " + Quoted(key_);
    if (saveBlocked_) {
        engine::Log::Error("not saving " + where + ": the unreadable entry there was not copied aside");
        return;
    }
    std::string text = engine::StoreToJson(entries, where);
    if (std::optional<std::string> refused = WriteLocalStorage(key_, text))
        engine::Log::Error("cannot save " + where + " in the page's local storage: " + *refused);
}
