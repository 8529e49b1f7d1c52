#include "support/TestMain.h"

#include "base/Instances.h"
#include "model/content/PatchParsers.h"
#include "platform/Device.h"
#include "platform/GameThread.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace mirel {

int runTests(int argc, char** argv, void (*connectUpward)()) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("TZ", "UTC", 1);

    testing::InitGoogleMock(&argc, argv);
    connectUpward();
    // Most tests start a fresh game on the same content.
    model::JSONParser::keepDocuments();
    // `--device ios` or `--device android` plays every test as that phone.
    for (int index = 1; index + 1 < argc; ++index) {
        if (std::string_view(argv[index]) != "--device")
            continue;
        const auto kind = platform::deviceKindNamed(argv[index + 1]);
        if (!kind) {
            std::fprintf(stderr, "--device takes desktop, ios or android\n");
            return EXIT_FAILURE;
        }
        platform::Device::setStartingKind(*kind);
    }
    return platform::runOnGameThread([] {
        const int status = RUN_ALL_TESTS();
        Instances::clear();
        return status;
    });
}

} // namespace mirel
