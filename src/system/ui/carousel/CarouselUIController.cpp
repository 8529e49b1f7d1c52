/*
 * Connects six optional paging buttons and a page text to a carousel's index provider. A click
 * calls one of the provider's moves; if the index changes, the provider's CHANGE event comes back
 * here to refresh the buttons and the text. The buttons are kept in the order of a fixed table,
 * which pairs each move with the test that says whether it is possible.
 */
#include "system/ui/carousel/CarouselUIController.h"

#include "hud/Shortcuts.h"
#include "system/ui/carousel/Carousel.h"

namespace mirel::ui {

using namespace display;

namespace {

struct PagingButton {
    const char* name;
    void (IndexProvider::*move)();
    bool (IndexProvider::*canMove)() const;
};

// updateButtons() looks up the test for a button by its position here, so hookupUI() must add the
// buttons in this same order.
constexpr PagingButton PAGING_BUTTONS[] = {
    {"next", &IndexProvider::next, &IndexProvider::nextItemable},
    {"prev", &IndexProvider::prev, &IndexProvider::prevItemable},
    {"nextPage", &IndexProvider::nextPage, &IndexProvider::nextPageable},
    {"prevPage", &IndexProvider::prevPage, &IndexProvider::prevPageable},
    {"last", &IndexProvider::gotoEnd, &IndexProvider::nextItemable},
    {"first", &IndexProvider::gotoStart, &IndexProvider::prevItemable},
};

} // namespace

ActivatingButton::ActivatingButton(MovieClip* clip, std::string name,
                                   Callback<void(const std::string&)> onClick)
    : name(std::move(name)), _clip(clip), _onClick(std::move(onClick)) {}

void ActivatingButton::onCreated() {
    // The button starts out inactive, so this call gets past the early return in setActive() and
    // attaches the click listener.
    activate();
}

void ActivatingButton::setActive(bool active) {
    // Returning when nothing changes keeps a repeated activation from adding a second click
    // listener. Without a clip the state is left as it was.
    if (!_clip || std::exchange(_isActive, active) == active)
        return;
    // The plain buttons of the kit have their own names for the two looks.
    const Strings looks = active ? Strings{"active", "_up"} : Strings{"inactive", "_disabled"};
    if (const auto look = std::ranges::find_if(looks, [&](auto& label) { return _clip->hasLabel(label); });
        look != looks.end())
        _clip->gotoAndStop(*look);

    if (active)
        _clip->addEventListener(MouseEvent::CLICK, this, [this] { _onClick(name); });
    else
        _clip->removeEventListeners(this);
}

void CarouselUIController::hookupUI(DisplayObjectContainer& buttonContainer, Carousel& carousel) {
    _carousel = &carousel;
    _theEntireContainer = buttonContainer.parent();
    _buttons.clear();
    auto& provider = carousel.indexProvider();
    for (const auto& button : PAGING_BUTTONS) {
        // The captured references point into the static table and the carousel itself, so they do
        // not depend on this call's locals.
        const Callback<void(const std::string&)> move{&carousel, [&] { (provider.*button.move)(); }};
        auto* clip = buttonContainer.findClip(std::string(button.name) + "_btn");
        // A button without a clip is added as well, to keep the positions in step with the table.
        _buttons.push_back(create<ActivatingButton>(clip, button.name, move));
    }

    provider.events.addEventListener(Event::CHANGE, this, &CarouselUIController::_onChange);
    provider.events.addEventListener(EVENT_NOTIFY, this, &CarouselUIController::_onChange);
    provider.events.addEventListener(Event::CHANGE, this, &CarouselUIController::updateButtons);
    // The provider reports only changes, so the present state has to be shown once by hand.
    updateButtons();
    _onChange();
}

void CarouselUIController::removeAllButtons() {
    for (const auto& button : _buttons)
        if (button->clip())
            button->clip()->removeFromParent();
}

void CarouselUIController::updateButtons() {
    const auto& provider = _carousel->indexProvider();
    for (std::size_t index = 0; index < _buttons.size(); ++index) {
        if (auto* clip = _buttons[index]->clip())
            clip->setVisible(provider.maxPages() > 1);
        // Single steps and page steps can differ: at index 2 with 4 per page, "prev" and "first"
        // are active, but "prevPage" is not, because 2 is less than a full page.
        _buttons[index]->setActive((provider.*PAGING_BUTTONS[index].canMove)());
    }
}

void CarouselUIController::_onChange() {
    if (!_theEntireContainer)
        return;
    const auto& provider = _carousel->indexProvider();
    if (_theEntireContainer->find("paging_txt")) {
        // An empty list has 0 pages but a current page of 1, so the total is raised to 1. With 10
        // items, 4 per page and index 6 first, the text gets page 3 of 3.
        const std::vector<model::Token> pages{{"currentPage", double(provider.currentPage())},
                                              {"maxPages", std::max<double>(1, provider.maxPages())}};
        _theEntireContainer->setChildHtml("paging_txt", hud::stringOf("page_number_footer").format(pages));
    }
    if (auto* list = _theEntireContainer->find("questList_mc"))
        list->dispatchEvent(EVENT_UPDATE_ITEMSELECTED);
}

} // namespace mirel::ui
