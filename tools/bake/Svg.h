#pragma once

#include "platform/gpu/Pixels.h"

#include <string>

namespace mirel::bake {

class Bakery;

/// Draws a document at `scale` times its width and height, or else those of its viewBox. Throws when it
/// cannot.
gpu::Pixels drawSvg(const std::string& svg, double scale = 1);

std::string toPng(const gpu::Pixels& pixels);

/// The <defs> element of a source that other drawings draw on; empty when there is no such source.
std::string sharedDefinitions(const Bakery& bakery, std::string_view source);
std::string withDefinitions(std::string svg, const std::string& definitions);

} // namespace mirel::bake
