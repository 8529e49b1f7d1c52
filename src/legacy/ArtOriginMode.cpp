/*
 * Turns the mode numbers of legacy art into anchors. The table starts with the three presets, and
 * `fromInt` adds or overwrites the custom entries, which every later caller then shares.
 */
#include "legacy/ArtOriginMode.h"

#include "base/Instances.h"

#include <map>

namespace mirel::legacy {
namespace {

struct OriginModes : Singleton<OriginModes> {
    OriginModes() {
        for (const auto& preset : {ArtOriginMode::ORIGIN_CENTER, ArtOriginMode::ORIGIN_BOTTOM_MIDDLE,
                                   ArtOriginMode::ORIGIN_TOP_LEFT})
            byNumber[preset.value] = preset;
    }

    std::map<int, ArtOriginMode> byNumber;
};

} // namespace

ArtOriginMode ArtOriginMode::fromInt(int number, std::optional<Point> offset) {
    auto& modes = OriginModes::instance().byNumber;
    if (offset && (number == CUSTOM || number == CUSTOM_SORTED))
        modes[number] = {.value = number, .offset = *offset, .canSlice = true, .preset = false};
    // Until a first offset is given, 4 and 5 are not in the table and give `ORIGIN_BOTTOM_MIDDLE`
    // too.
    return modes.contains(number) ? modes[number] : ORIGIN_BOTTOM_MIDDLE;
}

} // namespace mirel::legacy
