// ENGINE_ASSERT(condition, message): stops the program at a programmer's
// mistake inside the engine (an index out of range, a broken invariant),
// naming the condition, the message and the place. Bad data and problems at
// run time are never asserted: they are results or log lines.
//
// Asserts are on in Debug builds (no NDEBUG) and wherever ENGINE_ASSERTS is
// defined to 1 (the sanitizer build defines it); elsewhere the condition is
// not evaluated, so it must have no effect of its own.
#pragma once

#if !defined(ENGINE_ASSERTS)
#if defined(NDEBUG)
#define ENGINE_ASSERTS 0
#else
#define ENGINE_ASSERTS 1
#endif
#endif

namespace engine {

// Whether ENGINE_ASSERT checks in this build (tests of asserts skip otherwise).
inline constexpr bool kAssertsOn = ENGINE_ASSERTS != 0;

// Writes the failure to standard error and aborts.
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace engine

#if ENGINE_ASSERTS
#define ENGINE_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::engine::AssertFailed(#condition, message, __FILE__, __LINE__))
#else
// Still compiled (names in it stay checked and used), never evaluated.
#define ENGINE_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif
