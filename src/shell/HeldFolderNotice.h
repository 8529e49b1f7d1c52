#pragma once

#include "base/Instances.h"
#include "base/Tracked.h"

#include <memory>
#include <string>

namespace mirel::display {
class MovieClip;
}

namespace mirel::shell {

/// What a copy of the game shows in place of the game while another copy plays its data folder: the game's
/// own notice over its picture of a journey, in the language last chosen in that folder's village, with a
/// button that ends this copy, as closing the window or Escape does, with `EXIT_FAILURE`. Nothing of the
/// folder is opened but the entry that names the language, and nothing in it is written.
class HeldFolderNotice : public Tracked, public Singleton<HeldFolderNotice> {
public:
    /// The application's texts and built-in movies must have been loaded.
    void show(const std::string& folder);

private:
    void layOut();
    void quit();

    std::shared_ptr<display::MovieClip> _backdrop;
    std::shared_ptr<display::MovieClip> _notice;
};

} // namespace mirel::shell
