/*
 * Presents two differently stored keyframe lists, one of owning pointers and one of plain
 * pointers, through the same indexing and iteration. Each constructor sets one of two pointers,
 * and size() and operator[] choose the list by testing the first; everything else, iterators
 * included, goes through those two.
 */
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace Marrowby::Quillon {

// A read view of a profile's keyframes in order: either all of them or the open-path subset, without
// copying either list. Valid until the profile's keyframes change.
template <class Point>
class KeyframeList {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Point;
        using difference_type = std::ptrdiff_t;
        using pointer = Point*;
        using reference = Point&;

        iterator() = default;
        // Keeps the address of the view, not of the vector, so the view must outlive its
        // iterators.
        iterator(const KeyframeList* list, size_t index) : list_(list), index_(index) {}
        Point& operator*() const { return (*list_)[index_]; }
        Point* operator->() const { return &(*list_)[index_]; }
        iterator& operator++() {
            ++index_;
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++index_;
            return old;
        }
        // Compares positions only, so both iterators must come from the same view.
        bool operator==(const iterator& other) const { return index_ == other.index_; }

    private:
        const KeyframeList* list_ = nullptr;
        size_t index_ = 0;
    };

    explicit KeyframeList(const std::vector<std::unique_ptr<Point>>& all) : all_(&all) {}
    explicit KeyframeList(const std::vector<Point*>& subset) : subset_(&subset) {}

    size_t size() const { return all_ ? all_->size() : subset_->size(); }
    bool empty() const { return size() == 0; }
    // Unchecked, and the keyframe stays writable through a const view, which CacheDistances relies
    // on.
    Point& operator[](size_t i) const { return all_ ? *(*all_)[i] : *(*subset_)[i]; }
    Point& front() const { return (*this)[0]; }
    // Needs a non-empty list: with size 0 the index would wrap around to a huge value.
    Point& back() const { return (*this)[size() - 1]; }
    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, size()); }

private:
    const std::vector<std::unique_ptr<Point>>* all_ = nullptr;
    const std::vector<Point*>* subset_ = nullptr;
};

}  // namespace Marrowby::Quillon
