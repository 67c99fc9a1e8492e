#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/StoredRange.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The one table of stored fields of a type. A type lists its fields once, by visiting them; the same
// listing reads them from a file and writes them back, so names and errors have one source.
//
// Inside a list element the empty name "" addresses the element itself (a list of plain values).
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, int& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    virtual void Field(std::string_view name, Vector2& value) = 0;
    virtual void Field(std::string_view name, Vector3& value) = 0;
    virtual void Field(std::string_view name, Quaternion& value) = 0;
    virtual void Field(std::string_view name, Color& value) = 0;

    // Enumerations are stored as their integer value, within the range of their StoredValues.
    template <class E>
    requires std::is_enum_v<E>
    void Field(std::string_view name, E& value) {
        static_assert(
            requires { StoredValues(E{}); }, "a stored enumeration needs StoredValues(E)");
        int number = static_cast<int>(value);
        Bounded(name, number, StoredValues(E{}));
        value = static_cast<E>(number);
    }

    // A count or size (or any number with limits): a value read outside the range is an error that
    // names the range, so no file can ask for more than the game can hold.
    void Bounded(std::string_view name, int& value, StoredRange range);
    void Bounded(std::string_view name, float& value, float min, float max);

    // Stored data that does not fit: raises FieldError naming the field and where it is.
    [[noreturn]] virtual void Fail(std::string_view name, const std::string& what) const;

    // A nested record stored inside its parent.
    virtual void Record(std::string_view name, const std::function<void(FieldVisitor&)>& visit) = 0;

    // A list: `resize` is called with the stored count when reading; `element` visits entry i.
    virtual void List(std::string_view name, size_t currentCount, const std::function<void(size_t)>& resize,
                      const std::function<void(size_t, FieldVisitor&)>& element) = 0;

    // True while reading stored data into objects, false while writing them out.
    virtual bool IsReading() const = 0;
};

// Convenience for a vector of records or values: `visit(item, visitor)` lists one element's fields.
template <class T, class Visit>
void ListField(FieldVisitor& visitor, std::string_view name, std::vector<T>& items, Visit visit) {
    visitor.List(
        name, items.size(), [&](size_t count) { items.resize(count); },
        [&](size_t i, FieldVisitor& element) { visit(items[i], element); });
}

// Stored data that does not fit its table: names the place and what is wrong.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
