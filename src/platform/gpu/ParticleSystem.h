#pragma once

#include "platform/gpu/DisplayObject.h"
#include "platform/gpu/DrawState.h"
#include "platform/gpu/Juggler.h"
#include "platform/gpu/Texture.h"

#include <optional>
#include <vector>

namespace mirel::platform {
struct XmlNode;
}

namespace mirel::gpu {

/// The numbers of a `particleEmitterConfig` document. Times are seconds, angles radians.
struct ParticleConfig {
    /// A number that each particle draws anew, evenly from `value` ± `variance`.
    struct Varied {
        double value = 0;
        double variance = 0;

        double draw() const;
    };

    static constexpr int MAX_PARTICLES = 4096;

    explicit ParticleConfig(const platform::XmlNode& xml);

    int maxParticles;
    /// Negative: endless.
    double duration;
    /// Particles circle the emitter and close in on it, instead of flying off.
    bool radial;
    BlendMode blend;
    Point gravity;
    double minRadius;
    Varied sourceX, sourceY;
    Varied lifeSpan;
    Varied angle, speed;
    Varied radialAcceleration, tangentialAcceleration;
    Varied maxRadius, rotatePerSecond;
    Varied startSize, finishSize;
    Varied startRotation, finishRotation;
    /// Red, green, blue and alpha, 0 to 1.
    std::array<Varied, 4> startColor, finishColor;
};

/// Emits, moves and draws particles. Dispatches "complete" once emission is over and the last particle has
/// died.
class ParticleSystem : public DisplayObject, public IAnimatable {
public:
    static constexpr double ENDLESS = std::numeric_limits<double>::infinity();

    ParticleSystem(const platform::XmlNode& config, TexturePtr texture);

    void start(double seconds = ENDLESS) { _emissionTime = seconds; }
    void stop(bool clearParticles = false);
    /// Back to how it was made.
    void reset();
    void advanceTime(double seconds) override;
    /// While held, the particles live on but the drawing stays as it was when the hold began, and no change
    /// is counted; let go, it shows them as they are.
    void holdPicture(bool held);

    bool isEmitting() const { return _emissionTime > 0; }
    /// The seconds of emission that remain.
    double emissionTime() const { return _emissionTime; }
    std::size_t numParticles() const { return _particles.size(); }

    /// Where new particles appear; those in flight stay where they are.
    Point emitter() const { return _emitter; }
    void setEmitter(Point position) { changeTo(_emitter, position); }
    double depth() const { return _depth; }
    void setDepth(double depth) { changeTo(_depth, depth); }
    const TexturePtr& texture() const { return _texture; }
    void setTexture(TexturePtr texture) {
        if (texture != _texture)
            countChange();
        _texture = std::move(texture);
    }

    /// Empty: particles take no touches.
    Rectangle localBounds() const override { return {}; }
    void render(Painter& painter, const Placement& placement) override;

private:
    /// A number that runs from one value to another over a particle's life.
    struct Span {
        double from = 0;
        double to = 0;

        double at(double progress) const { return from + (to - from) * progress; }
    };
    struct Particle {
        double age = 0;
        double lifeSpan = 0;
        Point origin, position, velocity;
        double radialAcceleration = 0;
        double tangentialAcceleration = 0;
        Span orbitAngle, orbitRadius, size, rotation;
        std::array<Span, 4> color;

        double progress() const { return age / lifeSpan; }
    };

    void emit(double seconds);
    Particle makeParticle() const;
    void move(Particle& particle, double seconds) const;

    ParticleConfig _config;
    TexturePtr _texture;
    std::vector<Particle> _particles;
    /// The particles drawn while the picture is held.
    std::optional<std::vector<Particle>> _held;
    Point _emitter;
    double _depth = 0;
    double _emissionTime = 0;
    /// The fraction of a particle that emission has built up.
    double _due = 0;
};

} // namespace mirel::gpu
