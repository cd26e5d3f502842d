// Result<T>: what a loader gives back, either the value it made or the one
// message that says why it could not (naming the file, object and field).
// A failure is made with Fail("message"); Result<> (void) carries no value.
// Reading the value of a failure, or the message of a success, is a
// programmer's mistake and asserts.
#pragma once

#include <string>
#include <utility>
#include <variant>

#include "engine/core/assert.h"

namespace engine {

// The message of a failed result, on its way into a Result of any type.
struct Failure {
    std::string message;
};
inline Failure Fail(std::string message) {
    return Failure{std::move(message)};
}

template <class T = void>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : m_state(std::in_place_index<1>, std::move(failure)) {}

    bool Ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return Ok(); }

    T& Value() & {
        ENGINE_ASSERT(Ok(), "Result::Value of a failed result");
        return std::get<0>(m_state);
    }
    const T& Value() const& {
        ENGINE_ASSERT(Ok(), "Result::Value of a failed result");
        return std::get<0>(m_state);
    }
    T&& Value() && {
        ENGINE_ASSERT(Ok(), "Result::Value of a failed result");
        return std::get<0>(std::move(m_state));
    }
    // The value, or `fallback` on failure.
    T ValueOr(T fallback) const& { return Ok() ? std::get<0>(m_state) : std::move(fallback); }
    T ValueOr(T fallback) && { return Ok() ? std::get<0>(std::move(m_state)) : std::move(fallback); }

    const std::string& Error() const {
        ENGINE_ASSERT(!Ok(), "Result::Error of a successful result");
        return std::get<1>(m_state).message;
    }
    // The failure, to hand on as the result of a caller of another type.
    Failure TakeFailure() && { return std::get<1>(std::move(m_state)); }

private:
    std::variant<T, Failure> m_state;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : m_failed(true), m_error(std::move(failure.message)) {}

    bool Ok() const { return !m_failed; }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const {
        ENGINE_ASSERT(!Ok(), "Result::Error of a successful result");
        return m_error;
    }
    Failure TakeFailure() && { return Failure{std::move(m_error)}; }

private:
    bool m_failed = false;
    std::string m_error;
};

}  // namespace engine
