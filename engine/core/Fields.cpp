/*
 * Checks limits on stored numbers and raises the plain FieldError. Bounded lets Field fill the
 * value first and tests it only while reading, so a default left in place by an absent field is
 * tested too.
 */
#include "engine/core/Fields.h"

#include <sstream>

namespace engine {

namespace {

std::string Text(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

void FieldVisitor::Bounded(std::string_view name, int& value, StoredRange range) {
    Field(name, value);
    if (IsReading() && (value < range.min || value > range.max))
        Fail(name, std::to_string(value) + " is outside " + std::to_string(range.min) + " to " +
                       std::to_string(range.max));
}

void FieldVisitor::Bounded(std::string_view name, float& value, float min, float max) {
    Field(name, value);
    // Written as a negated test so that NaN, which fails both comparisons, is refused.
    if (IsReading() && !(value >= min && value <= max))
        Fail(name, Text(value) + " is outside " + Text(min) + " to " + Text(max));
}

void FieldVisitor::Fail(std::string_view name, const std::string& what) const {
    throw FieldError(std::string(name) + ": " + what);
}

}  // namespace engine
