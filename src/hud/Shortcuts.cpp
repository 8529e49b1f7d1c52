/*
 * Wraps the model, the skin registry, the picture loader and the sound manager in free functions,
 * so that widgets need not go through the singletons themselves. Text and rows are looked up in
 * the model at each call. Skins are fetched and checked to be clips in one step. Pictures arrive
 * through a callback, and loadIntoHolder builds on loadPicture so that a late answer cannot
 * replace the picture of a newer request.
 */
#include "hud/Shortcuts.h"

#include "hud/UIHelper.h"
#include "loading/XResourceLoader.h"
#include "model/Model.h"
#include "system/sound/SoundManager.h"
#include "system/ui/UIRegistry.h"

namespace mirel::hud {

using namespace display;

const model::StringValue& stringOf(std::string_view key) {
    return model::Model::instance().stringList().getString(key);
}

std::string textOf(std::string_view key) {
    return stringOf(key).toString();
}

std::string constantText(std::string_view uid) {
    const auto* constant = model::Model::instance().constantCodec().find(uid);
    return constant ? constant->string : std::string();
}

model::PlayerScalarItemType& scalarRow(std::string_view uid) {
    return model::Model::instance().playerScalarCodec().getItemType(uid);
}

std::shared_ptr<MovieClip> asClip(const std::shared_ptr<DisplayObject>& skin) {
    auto clip = std::dynamic_pointer_cast<MovieClip>(skin);
    if (!clip)
        throw std::logic_error("a skin must be a clip");
    if (clip->name().empty())
        clip->setName(clip->symbolName());
    return clip;
}

std::shared_ptr<MovieClip> requireSkin(const std::string& className) {
    const auto skin = ui::UIRegistry::instance().getSkin(className);
    if (!skin)
        throw std::logic_error("the skin " + className + " is not loaded");
    return asClip(skin);
}

void loadPicture(const std::string& address, PictureCallback onLoaded, bool cache) {
    // The answer for an empty address comes before this call returns, so a caller must be ready
    // for it by then.
    if (address.empty())
        return onLoaded(nullptr);
    const auto deliver = [onLoaded = std::move(onLoaded)](const loading::XResource& picture) {
        onLoaded(picture.success() ? picture.bitmapData() : nullptr);
    };
    loading::XResourceLoader::getInstance().loadImage(address, loading::ResourceCallback::unowned(deliver),
                                                      loading::LoadPriority::CONCURRENT, cache);
}

void loadIntoHolder(const std::string& address, DisplayObjectContainer* holder) {
    if (!holder)
        return;
    // Loads end in any order, so each request calls off the one before it.
    constexpr std::string_view NEW_REQUEST = "pictureRequested";
    // The flag is shared by the listener and the load's callback. The event goes out before the
    // new listener is added, or the request would call itself off. Ask for A and then B: B's event
    // clears A's flag, so A is dropped even if it arrives last. An empty address also calls off a
    // pending load, but the picture already shown stays, since fillHolder changes nothing for
    // null.
    const auto wanted = std::make_shared<bool>(true);
    holder->dispatchEvent(NEW_REQUEST);
    holder->once(NEW_REQUEST, holder, [wanted] { *wanted = false; });
    loadPicture(address, {holder, [holder, wanted](const auto& picture) {
                              if (*wanted)
                                  UIHelper::fillHolder(holder, picture);
                          }});
}

Filters counterIconFilters() {
    return {GlowFilter{.color = 0x3F3222, .blurX = 4, .blurY = 4, .strength = 8, .quality = 2},
            DropShadowFilter{
                .distance = 1, .color = 0x5C4931, .blurX = 3, .blurY = 3, .strength = 8, .quality = 2}};
}

void playSound(std::string_view key) {
    sound::SoundManager::instance().playSound(key);
}

} // namespace mirel::hud
