/*
 * Makes the camera glide after a drag. Each pan() moves the camera and remembers the move as the
 * speed, stop() (in the header) starts the glide, and update() then slows and applies that speed
 * frame by frame until both axes rest and COMPLETE goes out. The module reads the tuning once the
 * model is ready and hands the helper to the layout.
 */
#include "game/module/panInertia/PanInertiaModule.h"

#include "engine/Command.h"
#include "engine/display/Layout.h"
#include "gpurenderer/world/World.h"
#include "model/Model.h"

#include <cmath>

namespace mirel::game {

namespace {

constexpr double DEFAULT_MAX_SPEED = 300;
constexpr double DEFAULT_DECELERATION = 0.85;
/// At 1 the glide would never end.
constexpr double WEAKEST_DECELERATION = 0.99999;
constexpr double SLOWEST_GLIDE = 1;

double tuning(std::string_view uid, double fallback) {
    // NaN needs its own test: as the top speed it would make std::min return the raw move, and the
    // cap would be gone.
    const double value = model::Model::instance().constantCodec().numberOr(uid, fallback);
    return std::isnan(value) ? fallback : value;
}

} // namespace

void PanInertiaHelper::setup(double maxSpeed, double deceleration) {
    _maxSpeed = maxSpeed;
    _deceleration = std::min(WEAKEST_DECELERATION, deceleration);
    _speed = {};
    _performingInertia = false;
}

void PanInertiaHelper::pan(double dx, double dy) {
    // Caps the size and keeps the sign: with a limit of 300, a move of -450 is remembered as -300.
    // Only the glide is capped; the camera still follows the full move.
    const auto limited = [&](double move) {
        return std::copysign(std::min(std::abs(move), _maxSpeed), move);
    };
    // A new drag ends a running glide without sending COMPLETE.
    _performingInertia = false;
    _speed = {limited(dx), limited(dy)};
    gpurenderer::World::instance().camera().pan(dx, dy);
}

void PanInertiaHelper::update() {
    if (!_performingInertia)
        return;
    // With a factor of 0.85, 300 becomes 255 and then 216.75. A speed of 1.1 would become 0.935,
    // which is not above SLOWEST_GLIDE, so it drops to 0. Without that floor the speed would
    // shrink for very long without the glide ending.
    const auto slowed = [&](double speed) {
        return std::abs(speed * _deceleration) > SLOWEST_GLIDE ? speed * _deceleration : 0;
    };
    _speed = {slowed(_speed.x), slowed(_speed.y)};
    gpurenderer::World::instance().camera().pan(_speed.x, _speed.y);
    if (_speed != Point())
        return;
    // Cleared before the event, so listeners already see the glide as over.
    _performingInertia = false;
    _events.dispatchEvent(Event::COMPLETE);
}

void PanInertiaHelper::addEventCompleteCallback(Listener callback) {
    _events.addEventListener(Event::COMPLETE, std::move(callback));
}

void PanInertiaHelper::removeEventCompleteCallback(const Listener& callback) {
    _events.removeEventListener(Event::COMPLETE, callback);
}

void PanInertiaModule::setup() {
    if (auto& model = model::Model::instance(); model.ready())
        install();
    else
        model.once(Event::COMPLETE, this, &PanInertiaModule::install);
}

void PanInertiaModule::install() {
    _helper.setup(tuning("PAN_INERTIA_MAXSPEED", DEFAULT_MAX_SPEED),
                  tuning("PAN_INERTIA_DECELERATION", DEFAULT_DECELERATION));
    // The layout is given the address of a member, so this module must live as long as the layout
    // uses it.
    engine::Command::layout().setPanInertiaHelper(&_helper);
}

} // namespace mirel::game
