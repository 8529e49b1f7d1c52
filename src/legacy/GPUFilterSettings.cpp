/*
 * Holds the settings of the glow, drop shadow and blur filters and makes the GPU filters from
 * them. Each constructor gives a full set of default texts, and `setup` overwrites those that a
 * tag names. The texts are turned into numbers each time a filter or its reach is asked for, so a
 * later `setup` counts for the next filter made, not for those already made.
 */
#include "legacy/GPUFilterSettings.h"

#include "foundation/Log.h"
#include "platform/gpu/Filter.h"

#include <fmt/format.h>

namespace mirel::legacy {

void GPUFilterSettings::setup(const EffectParameters& parameters) {
    for (const auto& [name, value] : parameters) {
        // The defaults double as the list of valid names, so a new parameter has to get a default
        // in its constructor before a tag can set it.
        if (_settings.contains(name))
            _settings[name] = value;
        else
            Log::warn(fmt::format("{} is not a parameter for {}.", name, _kind));
    }
}

// The name has to be among the defaults, because `at` throws for one that is missing.
double GPUFilterSettings::real(const std::string& name) const {
    return toNumber(_settings.at(name));
}

int GPUFilterSettings::whole(const std::string& name) const {
    return toInt(real(name));
}

std::uint32_t GPUFilterSettings::color() const {
    // Red is the highest byte. The glow's defaults of 255, 196 and 35 give 0xFFC423.
    return toUint(real("red")) << 16 | toUint(real("green")) << 8 | toUint(real("blue"));
}

GlowSettings::GlowSettings()
    : GPUFilterSettings(Styles::Glow, {{"alpha", "0.65"},
                                       {"blur", "7"},
                                       {"red", "255"},
                                       {"green", "196"},
                                       {"blue", "35"},
                                       {"resolution", "1"}}) {}

std::shared_ptr<gpu::Filter> GlowSettings::getFilter() const {
    return gpu::Filter::createGlow(color(), real("alpha"), real("blur"), real("resolution"));
}

Point GlowSettings::getInflationPoint() const {
    // The glow spreads evenly, so the blur counts both ways: 7 by default.
    return Point(whole("blur"), whole("blur"));
}

DropShadowSettings::DropShadowSettings()
    : GPUFilterSettings(Styles::DropShadow, {{"angle", "45.0"},
                                             {"offset", "6"},
                                             {"blur", "6"},
                                             {"alpha", "0"},
                                             {"red", "20"},
                                             {"green", "20"},
                                             {"blue", "20"},
                                             {"resolution", "0.5"}}) {}

std::shared_ptr<gpu::Filter> DropShadowSettings::getFilter() const {
    return gpu::Filter::createDropShadow(real("offset"), real("angle"), color(), real("alpha"), real("blur"),
                                         real("resolution"));
}

Point DropShadowSettings::getInflationPoint() const {
    // The angle is left out, so the reach is enough whichever way the shadow falls. The defaults
    // give 6 + 6 = 12. Adding as doubles keeps two large whole numbers from overflowing.
    const double reach = double(whole("blur")) + whole("offset");
    return {reach, reach};
}

BlurSettings::BlurSettings() : GPUFilterSettings(Styles::Blur, {{"blurX", "4"}, {"blurY", "4"}}) {}

std::shared_ptr<gpu::Filter> BlurSettings::getFilter() const {
    return gpu::Filter::createBlur(whole("blurX"), whole("blurY"));
}

Point BlurSettings::getInflationPoint() const {
    return Point(whole("blurX"), whole("blurY"));
}

} // namespace mirel::legacy
