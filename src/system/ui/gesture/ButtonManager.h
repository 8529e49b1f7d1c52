#pragma once

#include "base/Callback.h"

#include <memory>
#include <string>

namespace mirel::display {
class MovieClip;
}

namespace mirel::ui {

/// Makes a clip with `tab_txt`, and perhaps `icon_mc` and `hit_mc`, a tab that can be switched off.
class ButtonManager : public Tracked {
public:
    explicit ButtonManager(display::MovieClip& clip);

    /// `tag` is "@" and the uid of the scalar whose icon it shows. A later call replaces an earlier one.
    void init(std::string label, const std::string& tag, Callback<> onClick);
    void enable() { setEnabled(true); }
    void disable() { setEnabled(false); }
    const std::string& label() const { return _label; }

private:
    void setEnabled(bool enabled);
    void onClick() const { _onClick(); }

    std::shared_ptr<display::MovieClip> _clip;
    std::string _label;
    Callback<> _onClick;
};

/// What a tab strip holds for each tab.
class IButton {
public:
    virtual ~IButton() = default;
    virtual ButtonManager& buttonManager() = 0;
    virtual display::MovieClip& sprite() const = 0;
};

} // namespace mirel::ui
