/*
 * Checks hooks, which are callable slots that answer a default until a function is lent to them.
 * Lending replaces the default, and lending null brings it back. A hook marked as required has no
 * such fallback: calling it unlent throws, and a static check throws as well, with a message
 * naming the hook.
 */
#include "base/Hook.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>

namespace mirel {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::Property;
using testing::Throws;

// Matches a callable that throws std::logic_error with the given name somewhere in its message, so
// the rest of the wording may change freely.
auto namingHook(const std::string& name) {
    return Throws<std::logic_error>(Property(&std::logic_error::what, HasSubstr(name)));
}

TEST(Hook, UnlentAnswersItsDefaultAndLentCallsWhatWasLent) {
    Hook<void(int&)> bump{"bump"};
    Hook<std::string(std::string_view)> text{"text"};
    // The second argument replaces the value-initialised answer, which for bool would be false.
    Hook<bool()> soundOn{"soundOn", true};
    Hook<std::shared_ptr<int>()> made{"made"};

    int count = 0;
    bump(count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(text("key"), "");
    EXPECT_TRUE(soundOn());
    EXPECT_EQ(made(), nullptr);

    int step = 2;
    bump.lend([step](int& value) { value += step; });
    // Captures count by reference, so the text follows its value at the time of the call: bump
    // raises it from 0 to 2 first, which gives "key2".
    text.lend([&count](std::string_view key) { return std::string(key) + std::to_string(count); });
    soundOn.lend([] { return false; });
    bump(count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(text("key"), "key2");
    EXPECT_FALSE(soundOn());

    // Null takes the loan back, and the answer is the hook's own default of true again, not the
    // last lent answer.
    soundOn.lend(nullptr);
    EXPECT_FALSE(soundOn.lent());
    EXPECT_TRUE(soundOn());
}

TEST(Hook, ARequiredHookUnlentIsNamedByTheStartUpCheckAndByItsCall) {
    int shared = 7;
    Hook<int&()> counter{"counterOfTheTest", AnyHook::REQUIRED};
    Hook<void()> notice{"noticeOfTheTest", AnyHook::REQUIRED};
    Hook<void()> optional{"optionalOfTheTest"};
    notice.lend([] {});

    // The check takes no hooks as arguments, so it has to know the living ones by itself. Its
    // message may name only hooks that are both required and unlent: notice is lent, and optional
    // is not required.
    EXPECT_THAT([] { AnyHook::checkRequired(); },
                Throws<std::logic_error>(Property(&std::logic_error::what,
                                                  AllOf(HasSubstr("counterOfTheTest"),
                                                        Not(HasSubstr("noticeOfTheTest")),
                                                        Not(HasSubstr("optionalOfTheTest"))))));
    EXPECT_THAT([&] { counter(); }, namingHook("counterOfTheTest"));
    notice.lend(nullptr);
    EXPECT_THAT([&] { notice(); }, namingHook("noticeOfTheTest"));

    counter.lend([&shared]() -> int& { return shared; });
    notice.lend([] {});
    EXPECT_NO_THROW(AnyHook::checkRequired());
    // Comparing addresses shows that the hook passes the reference through and does not return a
    // copy's address.
    EXPECT_EQ(&counter(), &shared);
}

// The inner scope destroys a required hook that was never lent. If it stayed registered, the check
// would throw and would be reading a dead object.
TEST(Hook, ARequiredHookThatIsGoneIsNoLongerChecked) {
    { Hook<void()> passing{"passingOfTheTest", AnyHook::REQUIRED}; }
    EXPECT_NO_THROW(AnyHook::checkRequired());
}

} // namespace
} // namespace mirel
