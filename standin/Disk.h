#pragma once

#include <map>
#include <optional>
#include <string>

namespace mirel::standin {

/// The files that the stand-in keeps. It plays a server, whose disk does not fill up or turn read-only with
/// the player's folder: a file that cannot be written now is held in memory, read from there, and written
/// with each later write and when the stand-in stops. Not safe from several threads at once.
class Disk {
public:
    Disk() = default;
    ~Disk() { writeHeld(); }
    Disk(const Disk&) = delete;
    Disk& operator=(const Disk&) = delete;

    /// Nothing when there is no such file.
    std::optional<std::string> read(const std::string& path) const;
    bool exists(const std::string& path) const { return read(path).has_value(); }
    /// Replaces the file in one step; makes missing folders.
    void write(const std::string& path, std::string bytes);

    /// Tries to write what is held; answers whether all of it is on the disk now.
    bool writeHeld();

private:
    std::map<std::string, std::string> _held;
};

} // namespace mirel::standin
