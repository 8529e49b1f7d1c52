#include "drive/Session.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "support/GameTest.h"

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>

namespace mirel::platform {
namespace {

using SingleCopyTest = GameTest;
using testing::AllOf;
using testing::HasSubstr;

struct CopyOutcome {
    int exitCode = -1;
    std::string output;
};

/// Runs the real game in a process of its own. With no display server it can show no dialog, and must not
/// wait for one: a game that still runs after two minutes is stopped, and fails the test by its exit code.
CopyOutcome runGame(const std::string& dataDir) {
    const std::string command = fmt::format("timeout -k 10 120 env -u DISPLAY -u WAYLAND_DISPLAY "
                                            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '{}' --data-dir '{}' 2>&1",
                                            MIREL_EXECUTABLE, dataDir);
    CopyOutcome outcome;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return outcome;
    char buffer[512];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe))
        outcome.output.append(buffer, read);
    const int status = ::pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

/// Every file below the folder, with its bytes and time of change.
std::map<std::string, std::string> folderSnapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const auto changed = entry.last_write_time().time_since_epoch().count();
        // Reading the folder's lock here would let go of this process's lock on it.
        const bool read = entry.is_regular_file() && entry.path().filename() != DataFolder::LOCK_FILE;
        files[entry.path()] = fmt::format("{} {}", changed, read ? *readFile(entry.path()) : "");
    }
    return files;
}

TEST_F(SingleCopyTest, ASecondCopySaysSoAndLeavesTheSaveAlone) {
    const std::string folder = tempDir() + "/mirel";
    DataFolder playing;
    ASSERT_TRUE(playing.open(folder));
    ASSERT_TRUE(writeFile(folder + "/player.db", "the village so far"));
    ASSERT_TRUE(writeFile(folder + "/storage/settings", "{}"));
    const auto before = folderSnapshot(folder);

    const CopyOutcome second = runGame(folder);
    EXPECT_EQ(second.exitCode, EXIT_FAILURE);
    EXPECT_THAT(second.output, HasSubstr("Mirel is already running with the data folder"));
    EXPECT_EQ(folderSnapshot(folder), before);
}

TEST_F(SingleCopyTest, AFileWhereTheDataFolderShouldBeIsToldAndKept) {
    const std::string notFolder = tempDir() + "/mirel";
    ASSERT_TRUE(writeFile(notFolder, "not a folder"));

    // The game and the driver say what is wrong and where, in the words of the game's dialog.
    const std::string told = fmt::format("its folder {} (", notFolder);
    const CopyOutcome start = runGame(notFolder);
    EXPECT_EQ(start.exitCode, EXIT_FAILURE);
    EXPECT_THAT(start.output, HasSubstr(told));
    drive::Options options;
    options.dataDir = notFolder;
    try {
        drive::Session session(options);
        ADD_FAILURE() << "the driver played on a file";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), AllOf(HasSubstr(told), HasSubstr("start the game again")));
    }
    EXPECT_EQ(*readFile(notFolder), "not a folder");
}

} // namespace
} // namespace mirel::platform
