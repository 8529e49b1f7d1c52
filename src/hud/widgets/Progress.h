#pragma once

#include "hud/widgets/Widget.h"

namespace mirel::game {
class SequenceStep;
}

namespace mirel::hud {

/// Shows how far a building's timed action has come, until it is over.
class ProgressWidget : public Widget {
public:
    /// Takes "buildableUid,majorStep,totalSeconds,secondsLeft,running,objectId".
    void setup(const std::string& arguments);
    void callMethod(std::string_view name, const std::string& argument) override;

    void onUnhosted() override { stop(); }

    std::string getSetupArgs() const { return join(_fields, ","); }
    /// 1 when the time is just up; it grows on after that.
    double getPercentComplete() const;
    std::uint32_t getTimeRemaining() const { return toUint(std::max(0.0, secondsLeft())); }

    /// The frame time of the set-up, and the seconds that had passed by then.
    double start = 0;
    double actionTimeElapsed = 0;

protected:
    void onSkin() override { beginWhenReady(); }
    /// Runs once the skin, the set-up and the content are there.
    virtual void begin() = 0;
    /// `fraction` is within 0 and 1.
    virtual void draw(double fraction) = 0;
    virtual void onStopped() = 0;

    const std::string& objectId() const { return pieceAt(_fields, 5); }
    bool isRunning() const { return pieceAt(_fields, 4) == "1"; }
    double secondsLeft() const;
    /// Null, with an error that starts with `caller` in the log, unless the step exists and has an action.
    const game::SequenceStep* findStep(std::string_view caller) const;
    /// Writes `time_txt`, which is laid out only when the seconds have changed.
    void showTime(double seconds, bool hideSeconds);

private:
    void beginWhenReady();
    void update();
    void stop();

    Strings _fields;
    double _total = 0;
    bool _wasComplete = false;
    std::optional<double> _shownSeconds;
};

/// The dial over a building at work, with the icon of the work and the time left.
class ProgressDial : public ProgressWidget {
public:
    static void updateScale(double scale) { activeDials().setScale(scale); }
    /// The running dials, by object id.
    static WidgetRegistry<ProgressDial>& activeDials() { return WidgetRegistry<ProgressDial>::instance(); }

private:
    void onCreated() override { requestSkin("ProgressDial_mc"); }
    void begin() override;
    void draw(double fraction) override;
    void onStopped() override { activeDials().remove(objectId(), *this); }
    void loadIcon();
    void onTap();
};

/// The same as a bar, with the action's verb and a button that speeds it up.
class ActionProgressBar : public ProgressWidget {
public:
    static constexpr std::string_view TOON_BAR_SKIN = "ToonBarActionProgressBar_mc";

    explicit ActionProgressBar(std::string skinName = "ActionProgressBar_mc")
        : _skinName(std::move(skinName)) {}

    /// Sends "change" whenever a bar starts.
    static EventDispatcher& events();
    /// The running bar of that object, or null.
    static ActionProgressBar* getBarRef(std::string_view objectId) { return runningBars().find(objectId); }

    void fixProgressBarY(const std::string& y);
    void callMethod(std::string_view name, const std::string& argument) override;

private:
    static WidgetRegistry<ActionProgressBar>& runningBars() {
        return WidgetRegistry<ActionProgressBar>::instance();
    }

    void onCreated() override { requestSkin(_skinName); }
    void begin() override;
    void draw(double fraction) override;
    void onStopped() override { runningBars().remove(objectId(), *this); }
    void onTap() { useBuilding(objectId()); }

    std::string _skinName;
};

} // namespace mirel::hud
