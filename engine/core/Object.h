#pragma once

#include <memory>
#include <type_traits>

namespace engine {

// Base of everything that lives in a world and can be destroyed. Its life token is what weak
// references watch: it is released when the object is really gone.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Numbered by the world it joins, from 1 in the order of joining; 0 while it is on no world.
    int GetInstanceID() const { return instanceId_; }
    std::weak_ptr<const void> LifeToken() const { return life_; }

protected:
    void SetInstanceID(int id) { instanceId_ = id; }

private:
    int instanceId_ = 0;
    std::shared_ptr<const void> life_;
};

// A weak handle: reads empty once the object it names has been destroyed, so "is it gone" is a
// plain test and nothing dangles. Works for any type that exposes LifeToken().
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : object_(object) {
        if (object) life_ = object->LifeToken();
    }
    Ref(T& object) : Ref(&object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return life_.expired() ? nullptr : object_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { *this = Ref(); }

private:
    T* object_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace engine
