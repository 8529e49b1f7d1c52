#include "base/Instances.h"

#include <gmock/gmock.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("TZ", "UTC", 1);

    testing::InitGoogleMock(&argc, argv);
    const int status = RUN_ALL_TESTS();
    mirel::Instances::clear();
    return status;
}
