/*
 * Lets callers start a social network service and ask whether it has started.
 */
#pragma once

namespace engine {

class ISocialNetwork {
public:
    virtual ~ISocialNetwork();
    virtual bool IsInitialized() const = 0;
    virtual void Init() = 0;
};

}  // namespace engine
