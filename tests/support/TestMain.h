#pragma once

namespace mirel {

/// Runs the tests of a program on the game's thread, after `connectUpward` has lent the hooks that the
/// folders at the bottom ask of those above (foundation/Upward.h). `--device ios|android` plays every test as
/// that phone.
int runTests(int argc, char** argv, void (*connectUpward)());

} // namespace mirel
