#pragma once

#include "legacy/EffectTypes.h"

namespace mirel::legacy {

/// The settings of one kind of filter. They stay texts, as they arrive in a tag, until they are used.
class GPUFilterSettings : public ICreateGPUFilters, public IStoreEffectSettings {
public:
    /// Warns of each parameter that this kind does not have, and skips it.
    void setup(const EffectParameters& parameters) override;

protected:
    GPUFilterSettings(std::string_view kind, EffectParameters defaults)
        : _kind(kind), _settings(std::move(defaults)) {}

    double real(const std::string& name) const;
    int whole(const std::string& name) const;
    /// A channel above 255 spills into its neighbour.
    std::uint32_t color() const;

private:
    std::string_view _kind;
    EffectParameters _settings;
};

class GlowSettings : public GPUFilterSettings {
public:
    GlowSettings();

    std::shared_ptr<gpu::Filter> getFilter() const override;
    std::shared_ptr<ICreateGPUFilters> clone() const override {
        return std::make_shared<GlowSettings>(*this);
    }
    Point getInflationPoint() const override;
};

class DropShadowSettings : public GPUFilterSettings {
public:
    DropShadowSettings();

    std::shared_ptr<gpu::Filter> getFilter() const override;
    std::shared_ptr<ICreateGPUFilters> clone() const override {
        return std::make_shared<DropShadowSettings>(*this);
    }
    Point getInflationPoint() const override;
};

class BlurSettings : public GPUFilterSettings {
public:
    BlurSettings();

    std::shared_ptr<gpu::Filter> getFilter() const override;
    std::shared_ptr<ICreateGPUFilters> clone() const override {
        return std::make_shared<BlurSettings>(*this);
    }
    Point getInflationPoint() const override;
};

} // namespace mirel::legacy
