/*
 * Checks that what is written while the disk is full can still be read through Disk, and reaches
 * its file with a later write or when the Disk is destroyed. FullDisk makes writes fail while it
 * is in scope.
 */
#include "standin/Disk.h"
#include "platform/Files.h"
#include "support/FullDisk.h"
#include "support/GameTest.h"

namespace mirel::standin {
namespace {

using DiskTest = GameTest;

TEST_F(DiskTest, HoldsWhatCannotBeWrittenAndWritesItOnceThereIsRoom) {
    const std::string kept = tempDir() + "/kept.json";
    const std::string fresh = tempDir() + "/new/fresh.json";
    const std::string later = tempDir() + "/later.json";
    Disk disk;
    disk.write(kept, "old");
    {
        const FullDisk full;
        disk.write(kept, "new");
        disk.write(fresh, "fresh");
        EXPECT_EQ(disk.read(kept), "new");
        EXPECT_TRUE(disk.exists(fresh));
        EXPECT_FALSE(disk.writeHeld());
    }
    EXPECT_EQ(platform::readFile(kept).valueOr(""), "old") << "nothing held is half written";
    EXPECT_FALSE(platform::fileExists(fresh));

    // With room again, this one write also brings out the two held files.
    disk.write(later, "later");
    for (const auto& [path, bytes] : {std::pair{kept, "new"}, {fresh, "fresh"}, {later, "later"}})
        EXPECT_EQ(platform::readFile(path).valueOr(""), bytes) << path;
    EXPECT_FALSE(disk.read(tempDir() + "/missing.json"));
}

TEST_F(DiskTest, WritesWhatItHoldsWhenItStops) {
    const std::string path = tempDir() + "/snapshot.json";
    {
        // Declared before the FullDisk, so destroyed after it: room is back when the destructor
        // writes.
        Disk disk;
        const FullDisk full;
        disk.write(path, "{}");
    }
    EXPECT_EQ(platform::readFile(path).valueOr(""), "{}");
}

} // namespace
} // namespace mirel::standin
