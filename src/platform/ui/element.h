#pragma once

#include "platform/data/component.h"
#include "platform/data/event.h"

#include <QString>
#include <utility>

namespace kavrel {

class Element;
class Form;

/// A setting of something on a screen. It reads and assigns like a variable, and the screen follows.
template <class T>
class Property {
public:
    explicit Property(Element* element, T value = {}) : element_(element), value_(std::move(value)) {}
    Property(const Property&) = delete;

    Property& operator=(T value);
    Property& operator=(const Property& other) { return *this = other.value_; }

    operator const T&() const { return value_; }
    const T& operator()() const { return value_; }
    const T* operator->() const { return &value_; }

private:
    Element* element_;
    T value_;
};

/// A component that the user can see: a control, a menu item or a grid column.
class Element : public Component {
public:
    Property<QString> Caption{this};
    Property<QString> Hint{this};
    Property<bool> Visible{this, true};
    Property<bool> Enabled{this, true};

    /// The form that this element belongs to, through any frames; null when it has none.
    Form* form() const;

protected:
    /// Runs after any property took a new value.
    virtual void changed() {}

private:
    template <class T>
    friend class Property;
};

template <class T>
Property<T>& Property<T>::operator=(T value) {
    if (!(value_ == value)) {
        value_ = std::move(value);
        element_->changed();
    }
    return *this;
}

} // namespace kavrel
