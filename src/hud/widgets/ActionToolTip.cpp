/*
 * Fills the tooltip of a building from one comma-separated string and fits the background to the
 * result. Both entry points lead to _setup, which clears the last content, picks the gift,
 * attribute or sequence-step form, and then measures. The picture of an ally can arrive after
 * that, so its handler measures again. The skin has to be in place first, since the reset throws
 * without it.
 */
#include "hud/widgets/ActionToolTip.h"

#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/module/social/AlliesList.h"
#include "hud/Shortcuts.h"
#include "model/Model.h"
#include "model/content/ActionType.h"
#include "model/content/BuildSequence.h"
#include "model/content/Buildable.h"
#include "model/content/CoreCodecs.h"
#include "model/content/QuestType.h"
#include "model/player/WorldModel.h"
#include "platform/display/Display.h"

namespace mirel::hud {

using namespace display;

namespace {

constexpr double BG_MARGIN = 15;
constexpr double TEXT_MARGIN = 20;
constexpr double DEFAULT_WIDTH = 250;
constexpr double DEFAULT_HEIGHT = 40;
constexpr double DESC_BASE_X = 14;
constexpr double TOOLTIP_GAP = 5;

bool isVisiting() {
    return model::Model::instance().worldModel().isVisiting();
}

// Only entries that the quest codec knows can block the step; others are passed over. With 2 held,
// "3*q" blocks because 2 < 3, while a bare "q" blocks only when 0 is held.
bool meetsQuestRequirements(const game::SequenceStep& step) {
    return std::ranges::none_of(step.requirement, [](const std::string& entry) {
        const bool counted = contains(entry, "*");
        const std::string uid = counted ? after(entry, "*") : entry;
        const double held = model::player().getScalar(uid);
        return model::Model::instance().questCodec().contains(uid) &&
               (counted ? held < toNumber(before(entry, "*")) : held == 0);
    });
}

std::vector<model::Token> tokensOf(const game::SequenceStep& step, const Strings& fields) {
    // The fifth field is a time in seconds, while the model's clock is divided down from
    // thousandths: 1000 against a clock of 940000 leaves 60.
    const double waitLeft = toNumber(pieceAt(fields, 4)) - model::Model::instance().time() / 1000;
    return {
        {"stepCount", toText(toUint(pieceAt(fields, 2)))},
        {"stepTotal", toText(step.repeatCount)},
        {"action", step.action ? step.action->waitText->toString() : ""},
        {"verb", step.action ? step.action->verb->toString() : ""},
        {"actionTime", Utilities::convertTimeSec(step.actionTimeMs)},
        {"waitTime", Utilities::convertTimeSec(waitLeft)},
        {"requirement", ScalarUtilities::getListAsString(step.requirement)},
        {"cost", ScalarUtilities::getListAsString(step.cost)},
        {"reward", ScalarUtilities::getListAsString(step.minorReward)},
    };
}

double bottomOf(const DisplayObject& object) {
    return object.y() + object.height();
}

} // namespace

void ActionToolTip::callMethod(std::string_view name, const std::string& argument) {
    // Other method names are ignored without a log entry.
    if (name == "_setup")
        _setup(argument);
}

void ActionToolTip::onSkin() {
    _sprite->gotoAndStop(1);
    for (const auto* name : {"title_txt", "desc_txt"})
        _sprite->require<TextField>(name).setAutoSize(AutoSize::LEFT);
    _sprite->setY(_sprite->y() - 20);
    addChild(_sprite);
}

void ActionToolTip::setGameProperties(const Value& properties) {
    reset();
    // The placer must be known before _setup runs, because the gift form looks up the ally by it.
    // Without tooltip data the tooltip stays as the reset left it.
    _placerId = properties["placer_id"].toText();
    if (const Value& data = properties["toolTipData"]; !data.isNull())
        _setup(data.toText());
}

// Undoes what the last content left behind. The picture has to be hidden because resizeBackground
// counts it while it is visible, and the widths are restored because setTitle and setDescription
// fit them to their text.
void ActionToolTip::reset() {
    if (!_sprite)
        throw std::logic_error("ActionToolTip has no skin yet");
    _sprite->setChildVisible("allyPic_mc", false);
    if (auto* score = _sprite->find("pvpScore_mc"))
        score->setX(0);
    _sprite->require("title_txt").setWidth(DEFAULT_WIDTH);

    auto& description = _sprite->require("desc_txt");
    description.setVisible(false);
    description.setSize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    description.setX(DESC_BASE_X);
}

void ActionToolTip::_setup(const std::string& data) {
    reset();
    const Strings fields = split(data, ",");
    const auto& building = model::Model::instance().buildableCodec().getBuildable(fields[0]);
    const std::string title = "<b>" + building.label->toString() + "</b>";
    // Steps count from 1 in the data, so "3" gives index 2. A "0" wraps round to a huge index,
    // which the bound check below turns away.
    const std::size_t stepIndex = toUint(pieceAt(fields, 1)) - 1;

    // The tags go first: a building with "@GIFT" shows the gift form even if it also has a
    // sequence.
    if (building.hasTag("@GIFT")) {
        showGift();
    } else if (building.hasTag("@BUILDABLE_ATT")) {
        setTitle(title);
        setDescription(building.tooltips.empty() || isVisiting() ? "" : building.tooltips[0]->toString());
        _sprite->setChildVisible("indicator_mc", false);
    } else if (building.sequence && stepIndex < building.sequence->steps.size()) {
        setTitle(title);
        showStep(*building.sequence->steps[stepIndex], fields);
    } else {
        // Nothing fits this building or step, so the background keeps the size it had.
        return;
    }
    resizeBackground();
}

void ActionToolTip::showStep(const game::SequenceStep& step, const Strings& fields) {
    const std::uint32_t state = toUint(pieceAt(fields, 3));
    const bool isOpen = meetsQuestRequirements(step);
    // With the requirements met, the first text whose uid ends with the state is taken, such as
    // "x_2" for state 2. Otherwise it is the first with "_prereq" in its uid, in upper or lower
    // case.
    const auto chosen = std::ranges::find_if(step.tooltips, [&](const model::StringValue* text) {
        return isOpen ? text->uid.ends_with(toText(state)) : mirel::contains(toLower(text->uid), "_prereq");
    });

    // The test against the end must stay first, as the next one dereferences the iterator.
    // Visitors get no description.
    const bool speaks = chosen != step.tooltips.end() && (*chosen)->hasValue() && !isVisiting();
    setDescription(speaks ? (*chosen)->format(tokensOf(step, fields)) : "");
    _sprite->setChildVisible("indicator_mc", speaks && isOpen && state != 0);
    Utilities::setDynamicText(*_sprite);
}

void ActionToolTip::showGift() {
    setDescription("");
    _sprite->setChildVisible("indicator_mc", !isVisiting());
    const auto* ally = model::Model::instance().allyList().find(_placerId);
    // An unknown ally, or one without a picture, gets the default title. This leaves only the gift
    // form; _setup still fits the background afterwards.
    if (!ally || ally->picURL.empty())
        return setTitle(textOf("ATT_GIFT_DEFAULT"));
    // The label is escaped because the title is read as HTML, where a "<" in it would start a tag.
    setTitle("<b>" + textOf("ATT_GIFT_PREFIX") + escapeHtml(ally->label) + "</b>");
    showAllyPicture(ally->picURL);
}

void ActionToolTip::showAllyPicture(const std::string& address) {
    const auto show = [this, placerId = _placerId](const std::shared_ptr<BitmapData>& picture) {
        // The tooltip may have passed to another placer while the picture loaded, and that placer
        // must not get it.
        if (placerId != _placerId)
            return;
        auto* holder = _sprite->findClip("allyPic_mc");
        if (!holder)
            return Log::error("ActionToolTip._showAllyImage(): unable to find allyPic_mc on this frame, will "
                              "not be updating gift image");
        if (picture) {
            holder->removeChildren();
            holder->addNew<Bitmap>(picture);
        }
        const auto& title = _sprite->require("title_txt");
        // Centred below the title, and placed after the holder is filled because its width depends
        // on the picture. A title at x 20 with width 200 puts a holder of width 50 at 20 + 75 =
        // 95.
        holder->setPosition(title.x() + (title.width() - holder->width()) / 2, bottomOf(title) + TOOLTIP_GAP);
        // The holder must be visible before the background is fitted, or its height would be left
        // out.
        holder->setVisible(true);
        resizeBackground();
    };
    loadPicture(address, {this, show});
}

void ActionToolTip::setTitle(const std::string& html) {
    auto& title = _sprite->require<TextField>("title_txt");
    title.setHtmlText(html);
    title.setWidth(title.textWidth() + TEXT_MARGIN);
}

void ActionToolTip::setDescription(const std::string& html) {
    auto& description = _sprite->require<TextField>("desc_txt");
    description.setHtmlText(html);
    // An empty text takes no width and hides the field, which makes resizeBackground go by the
    // title alone.
    description.setWidth(html.empty() ? 0 : description.textWidth() + TEXT_MARGIN);
    description.setVisible(!html.empty());
}

void ActionToolTip::resizeBackground() {
    const auto& title = _sprite->require<TextField>("title_txt");
    const auto& description = _sprite->require<TextField>("desc_txt");
    const auto* picture = _sprite->find("allyPic_mc");
    auto& background = _sprite->require("bg_mc");

    // A title at x 14 with width 120 beside a description of width 180 gives 180; with no
    // description it gives 134.
    double width =
        description.visible() ? std::max(title.width(), description.width()) : title.x() + title.width();
    double height = bottomOf(description.visible() ? description : title) + TOOLTIP_GAP;
    if (picture && picture->visible()) {
        height = bottomOf(*picture) + TOOLTIP_GAP;
        // A description that starts to the right of the picture sets the width by the wider field,
        // counted from that field's x.
        if (description.visible() && description.x() > picture->x() + picture->width()) {
            const auto& widest = title.width() > description.width() ? title : description;
            width = widest.x() + widest.textWidth() + TOOLTIP_GAP;
        }
        const double textBottom = description.y() + description.textHeight();
        // The background still has its previous height here. With that at 100, a text ending at 95
        // passes, since 105 >= 100, and the height becomes 115.
        if (description.visible() && textBottom + 10 >= background.height())
            height = textBottom + TEXT_MARGIN;
    }
    // Only the width gets the margin here, so 180 becomes 195; the height already contains its
    // gap.
    background.setSize(toInt(width) + BG_MARGIN, toInt(height));
}

} // namespace mirel::hud
