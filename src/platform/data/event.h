#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace kavrel {

/// Ends the running operation without a message. It passes through handlers, clicks made by code and
/// modal calls, and is stopped before Qt's event loop. It is no `Error`.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

/// Sets a variable until the end of the scope: `Override filling(qry.Tag, 99);`
template <class T>
class [[nodiscard]] Override {
public:
    Override(T& variable, std::type_identity_t<T> value)
        : variable(variable), saved(std::exchange(variable, std::move(value))) {}
    Override(const Override&) = delete;
    ~Override() { variable = std::move(saved); }

private:
    T& variable;
    T saved;
};

/// What every event can do, whatever its arguments.
class EventBase {
public:
    using Id = int;

    EventBase() = default;
    EventBase(const EventBase&) = delete;

    bool assigned() const { return handlers && !suspended; }
    void operator-=(Id handler);
    void clear() { handlers.reset(); }
    /// Moves the handlers of an event of the same kind here, so that something else can run before them.
    void takeHandlersOf(EventBase& other) { handlers = std::exchange(other.handlers, {}); }

    /// Silences the event until the result goes out of scope.
    Override<bool> suspend() { return {suspended, true}; }
    bool suspended = false;

protected:
    struct Handler {
        Id id;
        std::shared_ptr<void> function;
    };
    Id attach(std::shared_ptr<void> function);

    // Replaced, never changed, so that a handler may attach and detach while the event fires.
    std::shared_ptr<const std::vector<Handler>> handlers;
};

/// Calls its handlers at once, in the order of attachment. A handler takes all the arguments or none.
template <class... Arguments>
class Event : public EventBase {
public:
    using Function = std::function<void(Arguments...)>;

    template <class Callable>
    Id operator+=(Callable handler) {
        if constexpr (std::is_invocable_v<Callable&, Arguments...>)
            return attach(std::make_shared<Function>(std::move(handler)));
        else
            return attach(std::make_shared<Function>([handler](Arguments...) mutable { handler(); }));
    }

    /// Most events have no handler: that is settled where the event is fired.
    void operator()(Arguments... arguments) const {
        if (assigned())
            fire(arguments...);
    }

private:
    [[gnu::noinline]] void fire(Arguments... arguments) const {
        const auto running = handlers;
        for (const Handler& handler : *running)
            (*static_cast<Function*>(handler.function.get()))(arguments...);
    }
};

} // namespace kavrel
