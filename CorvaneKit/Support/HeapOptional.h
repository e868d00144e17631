/*
 * Wraps a unique_ptr in the interface of std::optional, where a null pointer means no value.
 * Copying allocates a new T and moving hands the pointer over. The isOptionalLike trait keeps
 * optionals and nullopt out of the templates that take a plain value, so that each goes to the
 * overload made for it.
 */
#pragma once
// An optional value kept on the heap: 8 bytes inline whether present or not, for the parts of a
// record that most values lack (a summary's list headers, labels). Reads and writes like
// std::optional, and copies are deep.
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace corvane {

template <class T>
class HeapOptional;

template <class U>
inline constexpr bool isOptionalLike = false;
template <class U>
inline constexpr bool isOptionalLike<HeapOptional<U>> = true;
template <class U>
inline constexpr bool isOptionalLike<std::optional<U>> = true;
template <>
inline constexpr bool isOptionalLike<std::nullopt_t> = true;

template <class T>
class HeapOptional {
public:
    using value_type = T;

    HeapOptional() = default;
    HeapOptional(std::nullopt_t) {}
    HeapOptional(const HeapOptional& other)
        : value_(other.value_ ? std::make_unique<T>(*other.value_) : nullptr) {}
    // The source is left empty, unlike a moved-from std::optional, which still has a value.
    HeapOptional(HeapOptional&&) noexcept = default;
    HeapOptional(const std::optional<T>& other) : value_(other ? std::make_unique<T>(*other) : nullptr) {}
    // Moves the T into a new allocation; `other` stays engaged with a moved-from value.
    HeapOptional(std::optional<T>&& other)
        : value_(other ? std::make_unique<T>(std::move(*other)) : nullptr) {}
    // Without the first condition a HeapOptional passed as a non-const lvalue could match U&&
    // better than the copy constructor.
    template <class U = T>
    requires(!isOptionalLike<std::remove_cvref_t<U>> && std::is_constructible_v<T, U&&>)
        HeapOptional(U&& value)
        : value_(std::make_unique<T>(std::forward<U>(value))) {}

    HeapOptional& operator=(const HeapOptional& other) {
        // The copy is complete before the old value goes, so a throwing copy leaves this object
        // unchanged.
        if (this != &other) *this = HeapOptional(other);
        return *this;
    }
    HeapOptional& operator=(HeapOptional&&) noexcept = default;
    HeapOptional& operator=(std::nullopt_t) {
        value_.reset();
        return *this;
    }

    bool has_value() const { return value_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    // Unchecked: dereferencing while empty is undefined behaviour, where value() throws.
    const T& operator*() const& { return *value_; }
    T& operator*() & { return *value_; }
    T&& operator*() && { return std::move(*value_); }
    const T* operator->() const { return value_.get(); }
    T* operator->() { return value_.get(); }
    const T& value() const& {
        if (!value_) throw std::bad_optional_access();
        return *value_;
    }
    T& value() & {
        if (!value_) throw std::bad_optional_access();
        return *value_;
    }
    template <class U>
    T value_or(U&& fallback) const& {
        return value_ ? *value_ : static_cast<T>(std::forward<U>(fallback));
    }
    template <class U>
    T value_or(U&& fallback) && {
        return value_ ? std::move(*value_) : static_cast<T>(std::forward<U>(fallback));
    }
    void reset() { value_.reset(); }
    template <class... Args>
    T& emplace(Args&&... args) {
        // The new T is built before the old one is destroyed, so the arguments may refer to the
        // current value.
        value_ = std::make_unique<T>(std::forward<Args>(args)...);
        return *value_;
    }

    std::optional<T> optional() const { return value_ ? std::optional<T>(*value_) : std::nullopt; }
    explicit operator std::optional<T>() const { return optional(); }

    // Compares the values and not the pointers; two empty ones are equal.
    friend bool operator==(const HeapOptional& a, const HeapOptional& b) {
        if (!a || !b) return !a && !b;
        return *a == *b;
    }
    friend bool operator==(const HeapOptional& a, std::nullopt_t) { return !a; }
    template <class U>
    friend bool operator==(const HeapOptional& a, const std::optional<U>& b) {
        if (!a || !b) return !a && !b;
        return *a == *b;
    }
    template <class U>
    friend bool operator==(const std::optional<U>& a, const HeapOptional& b) {
        return b == a;
    }
    template <class U>
    requires(!isOptionalLike<U>) friend bool operator==(const HeapOptional& a, const U& b) {
        // An empty one equals no plain value.
        return a && *a == b;
    }

private:
    std::unique_ptr<T> value_;
};

}  // namespace corvane
