#pragma once

#include "hud/widgets/Widget.h"

namespace mirel::hud {

/// A marker over a world object that invites a tap, and passes the tap on to the object.
class Indicator : public Widget {
public:
    /// Takes the object's id, perhaps with "," and a frame text.
    void setup(const std::string& arguments);
    void fixIndicatorY(const std::string& y) { setY(toInt(y)); }
    void callMethod(std::string_view name, const std::string& argument) override;

protected:
    void onSkin() override;
    /// Runs once, when both the skin and the set-up are there.
    virtual void show() = 0;
    virtual void onTap() = 0;
    void loadIcon(const std::string& address) const;
    /// Shows the frame text as an icon file on the skin's second frame.
    void showIconFrame() const;
    /// For a marker that ignores taps during the tutorial, and would only draw them away from its object.
    void hideWhileGuiding();

    std::string _objectId;
    std::string _frameText;

private:
    void showWhenReady();

    bool _isShown = false;
};

/// Over a building or character that waits for the player. The frame text is a label or an icon file.
class BuildableIndicator : public Indicator {
public:
    static void fixScale(double scale) { WidgetRegistry<BuildableIndicator>::instance().setScale(scale); }

private:
    void onCreated() override { requestSkin("BuildableIndicator_mc2"); }
    void show() override;
    void onTap() override;
};

/// Over a building or character that holds a bucket reward.
class BucketsIndicator : public Indicator {
public:
    static void fixScale(double scale) { WidgetRegistry<BucketsIndicator>::instance().setScale(scale); }

private:
    void onCreated() override { requestSkin("BuildableIndicator_mc2"); }
    void show() override;
    void onTap() override;
};

/// Over a building whose work is done, with the icon of what it yields. It takes one tap.
class RewardsIndicator : public Indicator {
public:
    static constexpr std::string_view ICON_LABEL = "ICON";
    static constexpr std::string_view CRAFTING_INDICATOR = "CRAFTING";

    static void fixScale(double scale) { WidgetRegistry<RewardsIndicator>::instance().setScale(scale); }

private:
    void onCreated() override { requestSkin("RewardsIndicator_mc2"); }
    void show() override;
    void onTap() override;
};

/// Marks a toon that has a quest or a notice for the player.
class ToonRewardIndicator : public Widget {
public:
    /// Takes "toonId,uid".
    void setup(const std::string& arguments);
    void callMethod(std::string_view name, const std::string& argument) override;

private:
    void onSkin() override;
    void place();
    void onTap();

    std::string _objectId;
    bool _secondCheckDone = false;
};

/// A glow that waxes and wanes over a building that a neighbour has boosted.
class NeighborBoostIndicator : public Widget {
public:
    void fixNeighborBoostY(const std::string& y) { setY(toInt(y)); }
    void callMethod(std::string_view name, const std::string& argument) override;

private:
    void onCreated() override;
    void start(std::shared_ptr<display::MovieClip> animation);
    void pulse();

    bool _isBrightening = false;
};

} // namespace mirel::hud
