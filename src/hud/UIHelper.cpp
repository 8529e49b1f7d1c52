#include "hud/UIHelper.h"

#include "base/WeakKeyMap.h"
#include "foundation/Log.h"
#include "model/Model.h"
#include "platform/display/Display.h"

#include <fmt/format.h>

namespace mirel::hud {

using namespace display;

namespace {

/// How a field was drawn, before anything was fitted into it.
struct DrawnFormat {
    double size = 0;
    double y = 0;
};

struct DrawnFormats : WeakKeyMap<std::optional<DrawnFormat>>, Singleton<DrawnFormats> {};

DrawnFormat drawnFormatOf(const TextField& field) {
    auto& format = DrawnFormats::instance()[field];
    if (!format)
        format = {field.fontSize(), field.y()};
    return *format;
}

constexpr double HEIGHT_MARGIN = 10;

bool textFits(const TextField& field, double margin) {
    return field.textWidth() + margin <= field.width() &&
           field.textHeight() + HEIGHT_MARGIN <= field.height();
}

/// Whether the field's text, laid out at its present size, would still overflow at the smaller `size`. Lines
/// that do not wrap grow in proportion to the size of their letters, whose metrics are unhinted, so that a
/// size which surely overflows need not be laid out, nor its font loaded, which is most of the cost of a
/// window's first opening. The allowance covers the rounding of each letter's advance, and what spacing
/// adds, which is not in proportion, only makes a line longer. Answers false where the text may not be of
/// one size throughout (a tag of its markup gives a size), or wraps, which moves words between lines.
bool overflowsAt(const TextField& field, double size, double margin) {
    constexpr double SLACK = 0.01;
    constexpr double ROUNDING = 1;
    const TextFormat format = field.getTextFormat();
    if (field.wordWrap() || *format.leading < 0 || *format.letterSpacing < 0 ||
        contains(toLower(field.htmlText()), "size"))
        return false;
    const double share = size / field.fontSize() * (1 - SLACK);
    // The width is rounded up to a whole pixel.
    const double leastWidth = (field.textWidth() - 1) * share - ROUNDING;
    const double leastHeight = field.textHeight() * share - ROUNDING;
    return leastWidth + margin > field.width() || leastHeight + HEIGHT_MARGIN > field.height();
}

void fitTextsInside(MovieClip& clip) {
    for (const auto& child : clip.children()) {
        if (auto* inner = dynamic_cast<MovieClip*>(child.get()))
            fitTextsInside(*inner);
        else
            UIHelper::makeTextFit(dynamic_cast<TextField*>(child.get()));
    }
}

} // namespace

void UIHelper::makeTextFit(TextField& field, double margin) {
    constexpr double SMALLEST_SIZE = 18;
    const DrawnFormat drawn = drawnFormatOf(field);
    if (field.fontSize() != drawn.size)
        field.setFontSize(drawn.size);
    field.setY(drawn.y);

    for (double size = drawn.size; size > SMALLEST_SIZE && !textFits(field, margin);) {
        const double oldHeight = field.textHeight();
        do
            --size;
        while (size > SMALLEST_SIZE && overflowsAt(field, size, margin));
        field.setFontSize(size);
        // A field that centres its text by itself needs no help. The height shrinks with every size passed
        // over, so that their steps together are the one from the last size laid out.
        if (!field.multiline() && field.verticalAlign() == VerticalAlign::TOP)
            field.setY(field.y() + std::max(0.0, oldHeight - field.textHeight()) / 2);
    }
}

void UIHelper::makeTextFit(TextField* field, double margin) {
    if (field)
        makeTextFit(*field, margin);
}

void UIHelper::fitAsTyped(TextField* field, double margin) {
    if (!field)
        return;
    makeTextFit(*field, margin);
    field->addEventListener(Event::CHANGE, field, [field, margin] { makeTextFit(*field, margin); });
}

void UIHelper::setFittedText(TextField* field, std::string_view html, double margin) {
    if (!field)
        return;
    field->setHtmlText(html);
    makeTextFit(*field, margin);
}

void UIHelper::setFittedName(TextField* field, std::string_view name,
                             const std::function<std::string(std::string_view name)>& textOf, double margin) {
    if (!field)
        return;
    setFittedText(field, textOf(name), margin);
    // A line taller than its field is not made shorter by losing characters, but one that wraps out of it is.
    const auto overflows = [&] {
        return field->textWidth() + margin > field->width() ||
               (field->numLines() > 1 && field->textHeight() > field->height());
    };
    for (std::size_t count = characterCount(name); count > 1 && overflows();)
        setFittedText(field, textOf(firstCharacters(name, --count) + "\u2026"), margin);
}

void UIHelper::resizeLocalizedText(MovieClip* clip) {
    if (clip && model::Model::instance().locale() != "en_US")
        fitTextsInside(*clip);
}

void UIHelper::refactorCarouselItemElements(MovieClip* clip) {
    auto* indicator = clip ? clip->findClip("indicator_mc") : nullptr;
    if (!indicator || model::Model::instance().locale() != "fr_FR")
        return;

    indicator->setY(indicator->y() + 5);
    if (auto* label = indicator->findText("indicator_mask_mc.STRING_Market_New")) {
        label->setFontSize(9);
        label->setScale(1, 1.5);
    }
}

void UIHelper::setupIcon(MovieClip& clip, std::string_view uid) {
    auto& icon = clip.require<MovieClip>("icon_mc");
    icon.setVisible(icon.hasLabel(uid));
    if (icon.visible())
        icon.gotoAndStop(uid);
    else if (auto* label = clip.getChildByName("label_txt"))
        label->setX(label->x() - icon.width());
}

bool UIHelper::checkForFrameLabel(const MovieClip& clip, std::string_view label) {
    return clip.hasLabel(label);
}

void UIHelper::setTakesTaps(DisplayObject& object, bool on) {
    object.setMouseEnabled(on);
    auto* container = dynamic_cast<DisplayObjectContainer*>(&object);
    const auto* sprite = dynamic_cast<const Sprite*>(&object);
    // Children left open would still take taps for a button that takes none, and pass them up to it.
    if (container && (!on || !sprite || !sprite->buttonMode()))
        container->setMouseChildren(on);
}

void UIHelper::enableButton(MovieClip* button, const Listener& handler) {
    if (!button)
        return;
    if (!button->hasEventListener(MouseEvent::CLICK))
        button->addEventListener(MouseEvent::CLICK, handler);
    button->setVisible(true);
    button->setButtonMode(true);
}

void UIHelper::disableButton(MovieClip* button, const Listener& handler) {
    if (!button)
        return;
    button->removeEventListener(MouseEvent::CLICK, handler);
    button->setVisible(false);
}

void UIHelper::disableButtonGotoFrameLabel(MovieClip* button, const Listener& handler,
                                           std::string_view label) {
    if (!button)
        return;
    if (!button->hasLabel(label)) {
        Log::warn(fmt::format("UIHelper: the button has no frame \"{}\", so it is hidden instead", label));
        return disableButton(button, handler);
    }
    button->removeEventListener(MouseEvent::CLICK, handler);
    button->gotoAndStop(label);
    button->setButtonMode(false);
}

void UIHelper::fitToRect(DisplayObject& object, const Rectangle& rectangle, double scale) {
    const double width = object.width();
    const double height = object.height();
    if (width <= 0 || height <= 0)
        return;
    const double factor = scale * (width >= height ? rectangle.width / width : rectangle.height / height);
    object.setScale(object.scaleX() * factor, object.scaleY() * factor);
}

void UIHelper::centerDisplayObjectWithinContainer(DisplayObject& object, DisplayObjectContainer& container,
                                                  bool scaleToFit, double scale) {
    object.removeFromParent();
    const Rectangle box = container.localBounds();
    if (scaleToFit)
        fitToRect(object, box, scale);
    object.setPosition((box.width - object.width()) / 2, (box.height - object.height()) / 2);
    container.removeChildren();
    container.addChild(object);
}

bool UIHelper::fillHolder(DisplayObjectContainer* holder, const std::shared_ptr<BitmapData>& picture) {
    const Rectangle box = holder ? holder->localBounds() : Rectangle();
    if (!picture || picture->width() == 0 || box.width <= 0 || box.height <= 0)
        return false;
    holder->removeChildren();
    holder->addNew<Bitmap>(picture).setScale(box.width / picture->width());
    return true;
}

void UIHelper::drawBounds(const DisplayObject& object, DisplayObjectContainer& parent, std::uint32_t color) {
    parent.addNew<Shape>().graphics().lineStyle(1, color).drawRect(object.getBounds(&parent));
}

TextInputCountUpdater::TextInputCountUpdater(const KeyboardEvent& key, TextField& input, TextField& counter,
                                             unsigned max) {
    constexpr int LONGEST_KEPT = 19;
    const auto show = [&](int count, std::string_view suffix) {
        auto& strings = model::Model::instance().stringList();
        counter.setHtmlText(fmt::format("{}/{} {}", count, max, strings.getString(suffix).toString()));
    };
    const bool types = key.keyCode >= '0';
    const bool erases = key.keyCode == Keyboard::BACKSPACE || key.keyCode == Keyboard::DELETE;
    const int selected = input.selectionEndIndex() - input.selectionBeginIndex();
    if ((types || erases) && !key.shiftKey && !key.ctrlKey && selected > 0) {
        show(input.length() - selected + types, "tutorial_name_charlimit_onkey");
        return;
    }

    if ((types || key.keyCode == Keyboard::SPACE) && input.length() > LONGEST_KEPT &&
        input.length() + 2 >= toInt(max))
        input.setText(firstCharacters(input.text(), LONGEST_KEPT));

    int count = input.length();
    if (erases && count > 0 && (key.keyCode == Keyboard::BACKSPACE || input.caretIndex() < count))
        --count;
    else if (types && !key.ctrlKey)
        ++count;
    show(count, "StatWindow_Characters");
}

} // namespace mirel::hud
