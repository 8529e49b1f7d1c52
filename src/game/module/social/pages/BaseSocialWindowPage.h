#pragma once

#include "base/Callback.h"
#include "base/Tracked.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace mirel::display {
class DisplayObject;
class MovieClip;
class TextField;
} // namespace mirel::display

namespace mirel::ui {
class GestureCarousel;
class IGestureItemFactory;
} // namespace mirel::ui

namespace mirel::game {

class SocialFilterController;

/// What the social window knows of its pages.
class ISocialWindowPage {
public:
    virtual ~ISocialWindowPage() = default;
};

/// The base of the social window's pages. A page object lives as long as its window; each showing is `init`
/// with a fresh clip, then `onActivate`, and ends with `destroy`, which may come again, and for a page that
/// was never shown. `destroy` drops every listener and answer bound to the page, so an answer that comes
/// after the page was left finds nobody.
class BaseSocialWindowPage : public Tracked, public ISocialWindowPage {
public:
    /// A page switch text: a page's label, optionally ":" and a text for that page. Empty for the home
    /// screen.
    using SwitchStateCallback = Callback<void(const std::string&)>;

    void setSwitchStateCallback(SwitchStateCallback callback) { _switchStateCallback = std::move(callback); }

    virtual void init(const std::shared_ptr<display::MovieClip>& clip);
    virtual void destroy();
    virtual std::string_view getTabUID() const { return "DEFAULT"; }
    /// After `init`, with the extra text of the page switch text.
    virtual void onActivate(const std::optional<std::string>& /*extra*/ = std::nullopt) {}
    /// Shows one of the page's inner steps.
    virtual void setState(const std::string& /*state*/) {}

    /// The string table's text.
    static std::string LOCALIZE(std::string_view stringId);
    /// Disabled, the button and its children take no pointer input and the button is drawn at 0.35.
    static void setButtonEnabled(display::DisplayObject* button, bool enabled);
    /// Takes the keyboard focus from whatever has it, such as the search box, and gives it to the stage.
    static void focusStage(const display::DisplayObject* onStage);
    /// Shows the text of that string in the clip's field while a list is empty, and hides it otherwise.
    static void showHint(display::MovieClip* clip, std::string_view field, std::string_view stringId,
                         bool shown);
    /// A row's clip is named after what it shows, so that scripted play can find it: letters and digits are
    /// kept, anything else becomes "_".
    static std::string rowName(std::string_view text);
    /// The label that stands on that frame of the clip; empty for none.
    static std::string labelOfFrame(const display::MovieClip& clip, int frame);

protected:
    /// The network filter strip and the list of a page that lists people; either is null where the page's
    /// clip lacks it.
    struct PeopleList {
        PeopleList();
        PeopleList(PeopleList&&) noexcept;
        ~PeopleList();

        std::unique_ptr<SocialFilterController> filters;
        std::unique_ptr<ui::GestureCarousel> carousel;
    };

    virtual void setupUI() {}
    /// What the pages that list people set up alike: the clip's texts, the search box, the filter strip over
    /// `socialFilters_mc`, which calls `onFilterChange`, and a vertical list of `factory`'s rows on the
    /// footprint inside the clip `listClip`, with its scroll bar from the page clip.
    PeopleList setupPeopleList(display::MovieClip& clip, Callback<> onFilterChange, std::string_view listClip,
                               std::shared_ptr<ui::IGestureItemFactory> factory);
    virtual display::MovieClip* getSearchMC() const { return nullptr; }
    /// Rebuilds the page's list for the search text. Answers whether the text is a search: neither empty nor
    /// the placeholder.
    virtual bool performSearch(const std::string& text);

    void setupSearch();
    void clearSearch();
    /// Asks the window for another page, or for its home screen with an empty text.
    void switchState(const std::string& text);

    /// The search box's field, null without one.
    display::TextField* searchField() const;
    /// Whether the player is typing into the search box, which a refill of the page's texts must spare.
    bool searchBeingEdited() const;
    std::string placeholder() const { return LOCALIZE("socialUI_search"); }

private:
    void onSearchChange();
    void onSearchBlur();
    void onSearchFocus();

    SwitchStateCallback _switchStateCallback;
};

} // namespace mirel::game
