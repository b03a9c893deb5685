// Whether this build runs under a sanitizer, for tests whose waits, figures
// or set-up depend on it (g++ and clang++ say so in different ways).
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ZORVIC_TEST_ADDRESS_SANITIZER 1
#endif
#if defined(__SANITIZE_THREAD__)
#define ZORVIC_TEST_THREAD_SANITIZER 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVIC_TEST_ADDRESS_SANITIZER 1
#endif
#if __has_feature(thread_sanitizer)
#define ZORVIC_TEST_THREAD_SANITIZER 1
#endif
#endif

namespace zorvic::test {

#ifdef ZORVIC_TEST_ADDRESS_SANITIZER
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#ifdef ZORVIC_TEST_THREAD_SANITIZER
inline constexpr bool kThreadSanitizer = true;
#else
inline constexpr bool kThreadSanitizer = false;
#endif

}  // namespace zorvic::test
