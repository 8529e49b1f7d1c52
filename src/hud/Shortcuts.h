#pragma once

#include "model/content/StringList.h"
#include "platform/display/MovieClip.h"

namespace mirel::display {
class BitmapData;
}
namespace mirel::model {
class PlayerScalarItemType;
}

// Short names for what every widget and popup of the HUD does.
namespace mirel::hud {

/// The row of the string table, and its HTML text.
const model::StringValue& stringOf(std::string_view key);
std::string textOf(std::string_view key);

/// Empty for a constant that the content lacks.
std::string constantText(std::string_view uid);

model::PlayerScalarItemType& scalarRow(std::string_view uid);

/// These throw for a skin that is no clip, or whose library is not loaded. A clip without a name gets
/// that of its symbol, so that scripted play can tell windows apart.
std::shared_ptr<display::MovieClip> asClip(const std::shared_ptr<display::DisplayObject>& skin);
std::shared_ptr<display::MovieClip> requireSkin(const std::string& className);

/// Answers with null when the address is empty or the load fails.
using PictureCallback = Callback<void(const std::shared_ptr<display::BitmapData>&)>;
void loadPicture(const std::string& address, PictureCallback onLoaded, bool cache = true);

/// Fills the holder, if there is one, with that picture once it has loaded, unless it has been asked to show
/// another by then.
void loadIntoHolder(const std::string& address, display::DisplayObjectContainer* holder);

/// The dark rim of an icon that stands for a counter.
display::Filters counterIconFilters();

void playSound(std::string_view key);

/// Makes a tap on the child at that path, if there is one, call the owner.
template <class Owner, class Function>
void onClick(const display::DisplayObjectContainer& skin, std::string_view path, Owner* owner,
             Function function) {
    if (auto* button = skin.find(path))
        button->addEventListener(display::MouseEvent::CLICK, owner, std::move(function));
}

} // namespace mirel::hud
