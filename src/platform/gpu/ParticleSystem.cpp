/*
 * Reads particle settings from XML and runs them. Each particle draws its random variations once,
 * at birth, and its size, colour and rotation then follow from its progress through life.
 * `advanceTime` moves the living, removes the expired and then emits new ones, which `emit` moves
 * by their own age. `render` draws one textured quad for each particle, or for each of a held copy
 * while the picture is held.
 */
#include "platform/gpu/ParticleSystem.h"

#include "platform/Random.h"
#include "platform/Xml.h"
#include "platform/gpu/Image.h"
#include "platform/gpu/TextureAtlas.h"

#include <cmath>
#include <numbers>

namespace mirel::gpu {

namespace {

constexpr double DEGREE = std::numbers::pi / 180;
constexpr double BLEND_FACTOR_ONE = 1;
constexpr std::string_view CHANNELS[] = {"red", "green", "blue", "alpha"};

/// Particle files are loose about the case of their element names.
double numberIn(const platform::XmlNode& xml, std::string_view element, std::string_view attribute = "value",
                double fallback = 0) {
    // The letters are taken as unsigned because `std::tolower` is undefined for negative values.
    const auto sameLetter = [](unsigned char a, unsigned char b) {
        return std::tolower(a) == std::tolower(b);
    };
    // The first match decides, and later elements of the same name are ignored.
    for (const auto& child : xml.children)
        if (std::ranges::equal(child.name, element, sameLetter))
            return numberAttribute(child, attribute, fallback);
    return fallback;
}

ParticleConfig::Varied varied(const platform::XmlNode& xml, const std::string& element, double unit = 1) {
    return {numberIn(xml, element) * unit, numberIn(xml, element + "Variance") * unit};
}

// Missing channels count as 1 and missing variances as 0, so a file without the element gives
// opaque white.
std::array<ParticleConfig::Varied, 4> variedColor(const platform::XmlNode& xml, const std::string& element) {
    std::array<ParticleConfig::Varied, 4> color;
    for (std::size_t i = 0; i < color.size(); ++i)
        color[i] = {numberIn(xml, element, CHANNELS[i], 1), numberIn(xml, element + "Variance", CHANNELS[i])};
    return color;
}

Point direction(double angle) {
    return {std::cos(angle), std::sin(angle)};
}

} // namespace

double ParticleConfig::Varied::draw() const {
    // For a value of 5 and a variance of 2, a random 0 gives 3 and 0.5 gives 5. Without variance
    // no random number is used up.
    return variance == 0 ? value : value + variance * (2 * platform::Random::next() - 1);
}

ParticleConfig::ParticleConfig(const platform::XmlNode& xml)
    : maxParticles(int(std::clamp<double>(numberIn(xml, "maxParticles"), 0, MAX_PARTICLES))),
      duration(numberIn(xml, "duration")), radial(numberIn(xml, "emitterType") == 1),
      blend(numberIn(xml, "blendFuncDestination") == BLEND_FACTOR_ONE ? BlendMode::ADD : BlendMode::NORMAL),
      gravity(numberIn(xml, "gravity", "x"), numberIn(xml, "gravity", "y")),
      minRadius(numberIn(xml, "minRadius")) {
    // The value is 0 because particles start around the emitter; only the spread is read.
    sourceX = {0, numberIn(xml, "sourcePositionVariance", "x")};
    sourceY = {0, numberIn(xml, "sourcePositionVariance", "y")};
    lifeSpan = varied(xml, "particleLifeSpan");
    angle = varied(xml, "angle", DEGREE);
    speed = varied(xml, "speed");
    // The variance elements shorten the name to `Accel`, so `varied` would not find them.
    radialAcceleration = {numberIn(xml, "radialAcceleration"), numberIn(xml, "radialAccelVariance")};
    tangentialAcceleration = {numberIn(xml, "tangentialAcceleration"),
                              numberIn(xml, "tangentialAccelVariance")};
    maxRadius = varied(xml, "maxRadius");
    rotatePerSecond = varied(xml, "rotatePerSecond", DEGREE);
    startSize = varied(xml, "startParticleSize");
    finishSize = varied(xml, "finishParticleSize");
    startRotation = varied(xml, "rotationStart", DEGREE);
    finishRotation = varied(xml, "rotationEnd", DEGREE);
    startColor = variedColor(xml, "startColor");
    finishColor = variedColor(xml, "finishColor");
}

ParticleSystem::ParticleSystem(const platform::XmlNode& config, TexturePtr texture)
    : _config(config), _texture(std::move(texture)) {}

void ParticleSystem::stop(bool clearParticles) {
    // Particles already out live on to their end unless they are cleared too.
    _emissionTime = 0;
    if (clearParticles && (!_particles.empty() || (_held && !_held->empty()))) {
        _particles.clear();
        if (_held)
            _held->clear();
        countChange();
    }
}

void ParticleSystem::reset() {
    stop(true);
    _due = 0;
    _emitter = {};
}

void ParticleSystem::holdPicture(bool held) {
    if (held == _held.has_value())
        return;
    if (held) {
        // The copy is what shows from now on, while the particles themselves go on moving. Nothing
        // visible changes until the hold ends.
        _held = _particles;
    } else {
        _held.reset();
        countChange();
    }
}

void ParticleSystem::advanceTime(double seconds) {
    // Read before anything expires, so that the step in which the last particle goes can still
    // report completion, and idle steps report nothing.
    const bool wasActive = isEmitting() || !_particles.empty();
    if (wasActive && !_held)
        countChange();
    for (auto& particle : _particles)
        move(particle, seconds);
    std::erase_if(_particles, [](const Particle& particle) { return particle.age >= particle.lifeSpan; });

    if (isEmitting()) {
        // Emits only for the time left: with 0.1 seconds remaining, a step of 0.25 emits for 0.1.
        emit(std::min(seconds, _emissionTime));
        _emissionTime = std::max(0.0, _emissionTime - seconds);
    }
    if (wasActive && !isEmitting() && _particles.empty())
        dispatchEvent(Event::COMPLETE);
}

void ParticleSystem::emit(double seconds) {
    // Written this way round, it turns away NaN as well as zero and negative lives, by which the
    // rate could not be divided.
    if (!(_config.lifeSpan.value > 0))
        return;
    // Births balance deaths at the limit: 100 particles living 2 seconds give 50 a second. The cap
    // below keeps a long step from owing more than one full set.
    const double rate = _config.maxParticles / _config.lifeSpan.value;
    _due = std::min<double>(_due + rate * seconds, _config.maxParticles);
    while (_due >= 1) {
        _due -= 1;
        auto particle = makeParticle();
        // It was due part of the way through this step.
        const double age = _due / rate;
        // A particle that has outlived its life already, or finds no room, is dropped, and its
        // share of `_due` is still spent.
        if (age < particle.lifeSpan && std::ssize(_particles) < _config.maxParticles) {
            move(particle, age);
            _particles.push_back(particle);
        }
    }
}

ParticleSystem::Particle ParticleSystem::makeParticle() const {
    // One draw serves both the direction of flight and the start of the orbit.
    const double angle = _config.angle.draw();
    Particle particle;
    particle.lifeSpan = _config.lifeSpan.draw();
    // Kept for the particle's life, so the accelerations stay centred on its birthplace when the
    // emitter moves.
    particle.origin = _emitter;
    particle.position = _emitter + Point{_config.sourceX.draw(), _config.sourceY.draw()};
    particle.velocity = direction(angle) * _config.speed.draw();
    particle.radialAcceleration = _config.radialAcceleration.draw();
    particle.tangentialAcceleration = _config.tangentialAcceleration.draw();
    // The end is the whole turn over a life: 90 degrees a second for 2 seconds ends 180 degrees
    // on.
    particle.orbitAngle = {angle, angle + _config.rotatePerSecond.draw() * particle.lifeSpan};
    particle.orbitRadius = {_config.maxRadius.draw(), _config.minRadius};
    // A negative size would turn the quad round, so it is held at 0.
    particle.size = {std::max(0.0, _config.startSize.draw()), std::max(0.0, _config.finishSize.draw())};
    particle.rotation = {_config.startRotation.draw(), _config.finishRotation.draw()};
    for (std::size_t i = 0; i < particle.color.size(); ++i)
        particle.color[i] = {_config.startColor[i].draw(), _config.finishColor[i].draw()};
    return particle;
}

void ParticleSystem::move(Particle& particle, double seconds) const {
    particle.age += seconds;
    if (_config.radial) {
        const double progress = particle.progress();
        // The orbit depends only on progress and the emitter's present place, so these particles
        // follow a moving emitter and their velocity goes unused.
        particle.position =
            _emitter - direction(particle.orbitAngle.at(progress)) * particle.orbitRadius.at(progress);
        return;
    }
    const auto offset = particle.position - particle.origin;
    // The lower limit avoids dividing by zero at the origin, where the direction becomes zero and
    // gravity alone acts.
    const auto outward = offset / std::max(0.01, offset.length());
    const auto acceleration = _config.gravity + outward * particle.radialAcceleration +
                              Point(-outward.y, outward.x) * particle.tangentialAcceleration;
    // Velocity changes first and the new one moves the particle: from rest, an acceleration of 10
    // over 0.1 seconds gives a speed of 1 and a move of 0.1.
    particle.velocity += acceleration * seconds;
    particle.position += particle.velocity * seconds;
}

void ParticleSystem::render(Painter& painter, const Placement& placement) {
    // An empty region would make the aspect below divide by zero.
    if (!_texture || _texture->region().isEmpty())
        return;
    const auto aspect = float(_texture->region().height / _texture->region().width);
    // One unit wide and centred, so that a particle's size is its width: a region of 20 by 10 at
    // size 40 draws 40 by 20.
    Stamp unit{makeQuad(-0.5f, -aspect / 2, 1, aspect), _texture->base(), _config.blend,
               Smoothing::TRILINEAR};
    mapTexture(unit.quad, *_texture);

    for (const auto& particle : _held ? *_held : _particles) {
        const double progress = particle.progress();
        const auto level = [&](std::size_t channel) {
            // Variance can carry a channel outside 0 to 1, and a negative number must not reach
            // the unsigned conversion.
            return std::uint32_t(std::clamp(particle.color[channel].at(progress), 0.0, 1.0) * 255);
        };
        const auto color = Color::of(level(0) << 16 | level(1) << 8 | level(2), level(3) / 255.0);
        for (auto& vertex : unit.quad) {
            vertex.color = color;
            vertex.depth = float(_depth);
        }
        // The axis holds rotation and size together, and the matrix pairs it with its own quarter
        // turn, so the quad turns and scales without skew.
        const auto axis = direction(particle.rotation.at(progress)) * particle.size.at(progress);
        const Matrix pose{axis.x, axis.y, -axis.y, axis.x, particle.position.x, particle.position.y};
        painter.draw(unit, {pose.then(placement.matrix), placement.alpha});
    }
}

} // namespace mirel::gpu
