#pragma once

#include "platform/sql/error.h"

#include <memory>

namespace kavrel {

[[noreturn]] void raiseMissingFeature(const char* feature);

/// A call from a lower module to an upper one. The lower module declares
///
///     inline Port<DocumentPrinter> documentPrinter{"Yazdırma"};
///
/// and the program connects an implementation. Code that only informs tests the port first
/// (`if (port) port->saved()`); otherwise `->` tells the user that this program lacks the feature.
template <class Interface>
class Port {
public:
    constexpr explicit Port(const char* feature) : feature(feature) {}

    template <class Implementation, class... Arguments>
    Implementation& connect(Arguments&&... arguments) {
        auto made = std::make_shared<Implementation>(std::forward<Arguments>(arguments)...);
        target = made;
        return *made;
    }
    void disconnect() { target.reset(); }
    /// Connects an implementation for a while: the one before comes back when the answer goes.
    template <class Implementation, class... Arguments>
    [[nodiscard]] std::shared_ptr<void> connectFor(Arguments&&... arguments) {
        std::shared_ptr<Interface> before = target;
        connect<Implementation>(std::forward<Arguments>(arguments)...);
        return std::shared_ptr<void>(nullptr, [this, before](void*) { target = before; });
    }

    explicit operator bool() const { return target != nullptr; }

    Interface* operator->() const {
        if (!target)
            raiseMissingFeature(feature);
        return target.get();
    }

private:
    const char* feature;
    std::shared_ptr<Interface> target;
};

} // namespace kavrel
