#include "base/Instances.h"
#include "model/content/PatchParsers.h"
#include "platform/Device.h"
#include "platform/GameThread.h"
#include "shell/LowerFolders.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("TZ", "UTC", 1);

    testing::InitGoogleMock(&argc, argv);
    mirel::shell::connectLowerFolders();
    // Most tests start a fresh game on the same content.
    mirel::model::JSONParser::keepDocuments();
    // `--device ios` or `--device android` plays every test as that phone.
    for (int index = 1; index + 1 < argc; ++index) {
        if (std::string_view(argv[index]) != "--device")
            continue;
        const auto kind = mirel::platform::deviceKindNamed(argv[index + 1]);
        if (!kind) {
            std::fprintf(stderr, "--device takes desktop, ios or android\n");
            return EXIT_FAILURE;
        }
        mirel::platform::Device::setStartingKind(*kind);
    }
    return mirel::platform::runOnGameThread([] {
        const int status = RUN_ALL_TESTS();
        mirel::Instances::clear();
        return status;
    });
}
