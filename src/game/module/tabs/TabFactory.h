#pragma once

#include "game/module/market/Shop.h"
#include "system/ui/gesture/ButtonManager.h"

#include <vector>

namespace mirel::game {

/// One slot of a tab strip.
class TabButton : public Tracked, public ui::IButton {
public:
    explicit TabButton(display::MovieClip& clip);

    ui::ButtonManager& buttonManager() override { return _buttonManager; }
    display::MovieClip& sprite() const override { return *_clip; }
    /// Shows a file under "icons/", if this kind of tab has a picture.
    virtual void loadImage(const std::string& /*icon*/) {}

private:
    std::shared_ptr<display::MovieClip> _clip;
    ui::ButtonManager _buttonManager;
};

using SubTabButton = TabButton;

/// A tab with a picture in `image`.
class IconTabButton : public TabButton {
public:
    using TabButton::TabButton;
    void loadImage(const std::string& icon) override;

private:
    shop::Picture _picture;
};

/// Marks the selected tab of a strip, and points the tutorial at a tab. Tabs go by their captions.
class TabManager {
public:
    /// Disables the tabs with that caption, and enables the others.
    void disableByLabel(std::string_view label);
    /// Null, and an error in the log, when no tab has the caption.
    TabButton* pointToByLabel(std::string_view label);

    std::vector<std::shared_ptr<TabButton>> tabButtons;
    TabButton* selected = nullptr;
};

/// Makes buttons of a strip's `tab1_btn` to `tab8_btn`, as far as it has them.
class TabFactory {
public:
    static constexpr int MAX_TABS = 8;

    virtual ~TabFactory() = default;
    virtual void setClip(display::DisplayObjectContainer& strip);

    int itemAmount() const { return static_cast<int>(_tabManager.tabButtons.size()); }
    /// The button in that slot.
    TabButton& create(int index) const { return *_tabManager.tabButtons.at(index); }
    TabManager& tabManager() { return _tabManager; }

protected:
    virtual std::shared_ptr<TabButton> makeButton(display::MovieClip& clip) const;

private:
    TabManager _tabManager;
};

class IconTabFactory : public TabFactory {
protected:
    std::shared_ptr<TabButton> makeButton(display::MovieClip& clip) const override;
};

/// A strip of exactly four slots.
class SubTabFactory : public TabFactory {
public:
    static constexpr int SLOTS = 4;
    void setClip(display::DisplayObjectContainer& strip) override;
};

using GradientSubTabFactory = SubTabFactory;

} // namespace mirel::game
