#pragma once

#include <memory>
#include <utility>

namespace kavrel {

/// Owns an object whose class the owner's header only declares, as `std::unique_ptr` would. That template costs the
/// compiler a tuple and its traits for each class, in every file that includes the owner's header; this costs next
/// to nothing. As with `std::unique_ptr`, the owner's destructor is defined where the class is complete.
template <class T>
class OwnedPart {
public:
    OwnedPart() = default;
    OwnedPart(std::unique_ptr<T> made) : object(made.release()) {}
    OwnedPart(OwnedPart&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
    OwnedPart& operator=(OwnedPart&& other) noexcept {
        reset(std::exchange(other.object, nullptr));
        return *this;
    }
    ~OwnedPart() { delete object; }

    /// Takes `replacement`, then destroys what it held.
    void reset(T* replacement = nullptr) { delete std::exchange(object, replacement); }
    T* get() const { return object; }
    T& operator*() const { return *object; }
    T* operator->() const { return object; }
    explicit operator bool() const { return object != nullptr; }

private:
    T* object = nullptr;
};

} // namespace kavrel
