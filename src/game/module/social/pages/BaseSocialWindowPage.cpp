/*
 * Gives the social window's pages their shared search box, people list and small clip helpers. The
 * search events all end in the virtual performSearch, so a page overrides that to rebuild its
 * list, and the placeholder text in the field counts as no search. A page calls setupPeopleList
 * once its own clip is set, because the search box is found through the page's getSearchMC.
 */
#include "game/module/social/pages/BaseSocialWindowPage.h"

#include "foundation/Utilities.h"
#include "game/module/social/util/SocialFilterController.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "system/ui/gesture/GestureCarousel.h"

#include <cctype>

namespace mirel::game {

using namespace display;

namespace {

constexpr double DIMMED_ALPHA = 0.35;

} // namespace

void BaseSocialWindowPage::init(const std::shared_ptr<MovieClip>&) {}

// Defined here because the header only forward-declares the two classes, and a unique_ptr can
// destroy its object only where the class is complete.
BaseSocialWindowPage::PeopleList::PeopleList() = default;
BaseSocialWindowPage::PeopleList::PeopleList(PeopleList&&) noexcept = default;
BaseSocialWindowPage::PeopleList::~PeopleList() = default;

BaseSocialWindowPage::PeopleList BaseSocialWindowPage::setupPeopleList(
    MovieClip& clip, Callback<> onFilterChange, std::string_view listClip,
    std::shared_ptr<ui::IGestureItemFactory> factory) {
    Utilities::setDynamicText(clip, true);
    setupSearch();
    PeopleList list;
    if (auto* strip = clip.findClip("socialFilters_mc"))
        list.filters = std::make_unique<SocialFilterController>(*strip, std::move(onFilterChange));
    if (auto* footprint = clip.findClip(std::string(listClip) + ".carouselFootprint_mc")) {
        list.carousel = std::make_unique<ui::GestureCarousel>();
        list.carousel->setup(*footprint, std::move(factory), ui::GestureCarousel::VERTICAL_MODE);
        list.carousel->setupScrollBar(clip);
    }
    return list;
}

void BaseSocialWindowPage::destroy() {
    expire();
}

std::string BaseSocialWindowPage::LOCALIZE(std::string_view stringId) {
    return hud::textOf(stringId);
}

void BaseSocialWindowPage::setButtonEnabled(DisplayObject* button, bool enabled) {
    if (!button)
        return;
    hud::UIHelper::setTakesTaps(*button, enabled);
    button->setAlpha(enabled ? 1 : DIMMED_ALPHA);
}

// An object that is null or not on a stage leaves the focus as it is.
void BaseSocialWindowPage::focusStage(const DisplayObject* onStage) {
    if (auto* stage = onStage ? onStage->stage() : nullptr)
        stage->setFocus(stage);
}

void BaseSocialWindowPage::showHint(MovieClip* clip, std::string_view field, std::string_view stringId,
                                    bool shown) {
    if (!clip)
        return;
    clip->setChildVisible(field, shown);
    if (shown)
        clip->setChildHtml(field, LOCALIZE(stringId));
}

std::string BaseSocialWindowPage::rowName(std::string_view text) {
    std::string name(text);
    // "Ann-2 B" becomes "Ann_2_B". The cast is needed because isalnum is undefined for the
    // negative values a char can hold, as in the bytes of UTF-8 text beyond ASCII.
    for (char& letter : name)
        if (!std::isalnum(static_cast<unsigned char>(letter)))
            letter = '_';
    return name;
}

std::string BaseSocialWindowPage::labelOfFrame(const MovieClip& clip, int frame) {
    for (const FrameLabel& label : clip.currentLabels())
        if (label.frame == frame)
            return label.name;
    return {};
}

// The base only judges the text; an overriding page calls it and does the listing itself.
bool BaseSocialWindowPage::performSearch(const std::string& text) {
    return !text.empty() && text != placeholder();
}

TextField* BaseSocialWindowPage::searchField() const {
    auto* search = getSearchMC();
    return search ? search->findText("txt_search.STRING_message") : nullptr;
}

bool BaseSocialWindowPage::searchBeingEdited() const {
    auto* field = searchField();
    return field && field->stage() && field->stage()->focus() == field;
}

void BaseSocialWindowPage::setupSearch() {
    auto* field = searchField();
    if (field) {
        field->setInput(true);
        field->addEventListener(DisplayEvent::FOCUS_IN, this, &BaseSocialWindowPage::onSearchFocus);
        field->addEventListener(DisplayEvent::FOCUS_OUT, this, &BaseSocialWindowPage::onSearchBlur);
        field->addEventListener(Event::CHANGE, this, &BaseSocialWindowPage::onSearchChange);
    }
    // A click on the button runs the same search that a change of the text already runs.
    if (auto* search = getSearchMC())
        hud::onClick(*search, "searchBtn", this, &BaseSocialWindowPage::onSearchChange);
}

// Hands the placeholder to performSearch, so the page lists its people as without a search.
void BaseSocialWindowPage::clearSearch() {
    if (auto* field = searchField()) {
        field->setText(placeholder());
        performSearch(field->text());
    }
}

void BaseSocialWindowPage::onSearchChange() {
    if (auto* field = searchField())
        performSearch(field->text());
}

void BaseSocialWindowPage::onSearchBlur() {
    auto* field = searchField();
    if (!field)
        return;
    // The placeholder returns before the search runs; it and an empty text both count as no
    // search, so the list comes out the same.
    if (field->text().empty())
        field->setText(placeholder());
    performSearch(field->text());
}

void BaseSocialWindowPage::onSearchFocus() {
    auto* field = searchField();
    if (!field)
        return;
    // Only the placeholder is wiped, so a search typed earlier stays in the field and is run
    // again.
    if (field->text() == placeholder())
        field->setText("");
    performSearch(field->text());
}

void BaseSocialWindowPage::switchState(const std::string& text) {
    _switchStateCallback(text);
}

} // namespace mirel::game
