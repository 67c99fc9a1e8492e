#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A typed multicast notification. Subscribers run synchronously in order of subscription; one that
// unsubscribes (or subscribes another) during a raise does not disturb the raise in progress.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler handler) {
        int token = nextToken_++;
        handlers_.push_back({token, std::move(handler)});
        return token;
    }

    void Unsubscribe(int token) {
        std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
    }

    void Raise(Args... args) const {
        auto snapshot = handlers_;
        for (const Entry& entry : snapshot) {
            if (IsSubscribed(entry.token)) entry.handler(args...);
        }
    }

    bool IsSubscribed(int token) const {
        for (const Entry& e : handlers_)
            if (e.token == token) return true;
        return false;
    }

    size_t SubscriberCount() const { return handlers_.size(); }

private:
    struct Entry {
        int token;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    int nextToken_ = 1;
};

}  // namespace engine
