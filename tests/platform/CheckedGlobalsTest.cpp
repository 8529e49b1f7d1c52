#include <gtest/gtest.h>

#include <cstddef>

// Sanitized programs leave the undefined-behaviour checker's own descriptions out of the globals that the
// address checker guards; ours must all stay guarded.
#ifdef __SANITIZE_ADDRESS__
namespace mirel::platform {
namespace {

char eightLetters[8];

TEST(CheckedGlobalsDeathTest, AReadOrWritePastAGlobalOfOursIsCaught) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Through a pointer that the other checker cannot follow, so that the address checker is the one to see it.
    char* volatile letters = eightLetters;
    EXPECT_DEATH(letters[sizeof eightLetters] = 'x', "global-buffer-overflow");
    EXPECT_DEATH(static_cast<void>(*static_cast<volatile char*>(letters + sizeof eightLetters)),
                 "global-buffer-overflow");
    letters[sizeof eightLetters - 1] = 'x';
    EXPECT_EQ(eightLetters[sizeof eightLetters - 1], 'x');
}

} // namespace
} // namespace mirel::platform
#endif
