/*
 * Builds the popup for a new level or a finished quest and collects what it pays. The skin and the
 * level may come in either order, and the later of the two starts the filling; a quest is filled
 * as soon as the skin is there. Free functions decide which cards the carousel shows. `_close`
 * records the reward with the player's data and runs only once, while `doClose` cleans up when the
 * window leaves the screen, which may also happen without `_close`.
 */
#include "hud/popups/CompleteRewardPopup.h"

#include "core/vexlin/ServerCommunicationManager.h"
#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/module/exploration/MobileExploreModeManager.h"
#include "game/module/quest/RepeatableQuestModule.h"
#include "game/module/social/SocialConnectionManager.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "hud/popups/RewardCards.h"
#include "iso/PlayMode.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "model/content/LevelGraduationCodec.h"
#include "model/content/MarketItemType.h"
#include "model/content/NoticeType.h"
#include "model/content/ViralType.h"
#include "model/player/PlayerLoader.h"
#include "model/player/PlayerQuests.h"
#include "platform/display/Display.h"
#include "services/InGameBITracking.h"
#include "services/QVETrackingFactory.h"
#include "shell/FrontController.h"
#include "system/nativebridge/NativeBridge.h"
#include "system/sound/SoundConst.h"
#include "system/ui/RepeatingBackgroundMaker.h"
#include "system/ui/UIRegistry.h"

namespace mirel::hud {

using namespace display;

namespace {

/// The uids of the market's items that the level unlocks, the highest sort order first.
Strings unlocksOf(std::uint32_t level) {
    std::vector<const game::MarketItemType*> items;
    for (const auto* row : model::Model::instance().playerScalarCodec().getListByTag("@SHINY")) {
        const auto* item = dynamic_cast<const game::MarketItemType*>(row);
        // For level 12 it looks for `12*LEVEL`.
        if (item && contains(item->requirement, toText(level) + "*LEVEL"))
            items.push_back(item);
    }
    // The sort is stable, so items with the same sort order stay in the order of the codec's list.
    std::ranges::stable_sort(items, std::greater(), &game::MarketItemType::sortOrder);

    Strings uids;
    for (const auto* item : items)
        uids.push_back(item->uid);
    return uids;
}

/// A level that pays nothing shows no unlocks either.
std::optional<Strings> cardsOfLevel(std::uint32_t level) {
    auto& model = model::Model::instance();
    // The reward for reaching a level is stored with the level before it: reaching 5 reads the
    // entry of 4. `level` must be at least 1, because it is unsigned and 0 would wrap round to a
    // huge number.
    Strings cards = model.levelGraduationCodec().getLevel(level - 1).lvlReward;
    if (cards.empty())
        return std::nullopt;
    // Entries with a leading minus go, and so do bare names that the codec does not know. An entry
    // with a star, such as `50*wood`, stays without a lookup.
    std::erase_if(cards, [&](const std::string& entry) {
        return entry.starts_with("-") ||
               (!contains(entry, "*") && !model.playerScalarCodec().contains(entry));
    });
    std::ranges::move(unlocksOf(level), std::back_inserter(cards));
    return cards;
}

// The result refers into `quest` and is valid only as long as that is.
const Strings& rewardsOf(const game::QuestType& quest) {
    const std::string deadline = quest.endTimeScalar();
    // A quest without a deadline never counts as skipped. One with a deadline does when the scalar
    // of that name is exactly 1.
    const bool wasSkipped = !deadline.empty() && model::player().getScalar(deadline) == 1;
    return wasSkipped ? quest.skipReward : quest.reward;
}

std::optional<Strings> cardsOfQuest(const game::QuestType& quest) {
    Strings cards = rewardsOf(quest);
    const auto* pool = game::RepeatableQuestModule::instance().getRepeatablebyQuest(quest.uid);
    if (pool && !pool->reward.empty())
        cards.push_back(pool->reward);
    // Tested before the filter: a quest that pays nothing gives no list, while one whose entries
    // are all filtered out gives an empty list.
    if (cards.empty())
        return std::nullopt;

    std::erase_if(cards, [](const std::string& entry) {
        const Strings parts = split(entry, "*");
        // The comparison serves as the index. `5*wood` has two pieces, so it gives 1 and picks
        // `wood`; a bare `wood` has one piece and gives 0.
        const auto* row = model::Model::instance().playerScalarCodec().find(parts[parts.size() > 1]);
        return entry.starts_with("-") || !row || !row->hasTag("@SHINY") || row->getIconURN().empty();
    });
    return cards;
}

void centerPicture(const std::string& address, MovieClip* box) {
    const auto show = [box](const std::shared_ptr<BitmapData>& picture) {
        // A picture cannot be fitted into a box without width or height, so it is dropped.
        if (picture && box->width() > 0 && box->height() > 0)
            UIHelper::centerDisplayObjectWithinContainer(*create<Bitmap>(picture), *box);
    };
    if (box)
        loadPicture(address, {box, show});
}

/// The main windows are out of sight while the player explores.
void stopExploring() {
    if (game::MobileExploreModeManager::instance().isActive())
        shell::FrontController::instance().setPlayMode(iso::PlayMode::PLAY);
}

} // namespace

CompleteRewardPopup::CompleteRewardPopup(Kind goalCompleted, std::string questUid)
    : _instanceType(goalCompleted), _uid(std::move(questUid)), _container(create<Sprite>()) {}

void CompleteRewardPopup::onCreated() {
    auto& model = model::Model::instance();
    const bool isQuest = _instanceType == QUEST_COMPLETE;
    if (isQuest && _uid.empty())
        Log::error("CompleteRewardPopup() requires a valid 2nd arg 'uid' when 1st is 'quest'");
    _notice = &model.noticeCodec().getNoticeType(isQuest ? "NOTICE_QUEST_COMPLETE" : "NOTICE_LVL_UP");

    const std::string ownArt = isQuest ? model.questCodec().getQuest(_uid).questCompleteOverrideArt : "";
    // A quest may name a skin of its own; a new level uses the common one.
    ui::UIRegistry::instance().autoRetryGetSkin(ownArt.empty() ? "CompleteReward_mc" : ownArt,
                                                {this, &CompleteRewardPopup::onSkin});
    BasePopup::onCreated();
}

void CompleteRewardPopup::onSkin(const std::shared_ptr<DisplayObject>& skin) {
    _sprite = asClip(skin);
    _sprite->gotoAndStop(_instanceType);
    _container->addChild(_sprite);
    // The area moves out of the skin and becomes its neighbour in the container.
    if (auto* layoutArea = _sprite->find("blockingArt"))
        _container->addChild(layoutArea);

    // If no level is waiting yet, the texts are left to the later call of `initLevelUpContent`.
    if (_instanceType == QUEST_COMPLETE)
        initQuestContent();
    else if (_queuedLevel > 0)
        initLevelUpContent(_queuedLevel);
    _hookUpButtons();
    Utilities::setDynamicText(*_sprite, true);
    ui::RepeatingBackgroundMaker::autoFillPattern(_sprite.get());
}

void CompleteRewardPopup::initLevelUpContent(std::uint32_t level) {
    // Without a skin the level is only stored, and `onSkin` calls again with it. Zero means that
    // none is waiting. `level` is a copy, so clearing the member does not change it.
    _queuedLevel = _sprite ? 0 : level;
    if (!_sprite)
        return;

    const std::vector<model::Token> data{{"level", toText(level)}};
    _sprite->setChildHtml("title_txt", _notice->title->format(data));
    _sprite->setChildHtml("level_txt", toText(level));
    _sprite->setChildHtml("desc_txt", _notice->desc->format(data));
    showCards(cardsOfLevel(level));

    const bool isMale = model::player().getScalar(model::PlayerData::MALE_SCALAR) > 0;
    showPortrait("image_avatar", isMale ? "LEVEL_UP_MALE_PORTRAIT" : "LEVEL_UP_FEMALE_PORTRAIT");
    showPortrait("image_orlavine", "LEVEL_UP_ORLAVINE_PORTRAIT");
    stopExploring();
}

void CompleteRewardPopup::initQuestContent() {
    const auto& quest = model::Model::instance().questCodec().getQuest(_uid);
    centerPicture(quest.getQuestCompleteImageURN(), _sprite->findClip("image_mc"));
    _sprite->setChildHtml("title_txt", textOf("reward_QuestComplete"));
    UIHelper::setFittedText(_sprite->findText("txt_description.desc_txt"), quest.complete->toString());

    showCards(cardsOfQuest(quest));
    onClick(*_sprite, "hit_mc", this, &CompleteRewardPopup::_close);
    stopExploring();
    // The tracker gets the same choice of rewards as the cards, so a skipped quest is logged with
    // its skip reward. This list is unfiltered and lacks the extra reward of a repeatable quest.
    services::QVETrackingFactory::getTracker().logInAppCurrencyAction("quest", "questComplete", _uid,
                                                                      rewardsOf(quest), false);
}

void CompleteRewardPopup::showCards(const std::optional<Strings>& cards) {
    auto* footprint = _sprite->findClip("carouselFootprint_mc");
    // Only a missing list or a skin without the footprint hides the strip; an empty list still
    // gets its carousel.
    if (!cards || !footprint) {
        for (const auto* name : {"carouselFootprint_mc", "slider_mc", "bar_mc"})
            _sprite->setChildVisible(name, false);
        return;
    }
    _gestureCarousel = create<CompleteRewardCarousel>();
    _gestureCarousel->init(*footprint, *cards);
    _gestureCarousel->setupScrollBar(*_sprite);
}

void CompleteRewardPopup::showPortrait(std::string_view holderName, std::string_view constant) {
    // Without a file name for the constant, the holder stays as the skin has it.
    if (const std::string file = constantText(constant); !file.empty())
        centerPicture(model::iconUri(file), _sprite->findClip(holderName));
}

void CompleteRewardPopup::_close() {
    // The first call finds false and goes on; later calls find true and return, so nothing is
    // collected twice. The flag is set before the base closes the window, which lets `doClose`
    // tell a collected level from one that was taken away.
    if (std::exchange(_isCollected, true))
        return;
    if (_instanceType == LEVEL_UP) {
        Log::info("CompleteRewardPopup:LEVEL UP CLOSE");
        vexlin::ServerCommunicationManager::instance().playerLoader().userLevelUp();
        model::player().pendingLevelUp = false;
    } else {
        Log::info("CompleteRewardPopup:Quest Complete CLOSE");
        // Completion is recorded while the quest is still on the player's list; only then is it
        // removed.
        model::player().quests().questCompleted(_uid);
        model::player().quests().removeQuest(_uid);
    }
    BasePopup::_close();
}

void CompleteRewardPopup::_closeWithViral() {
    // A notice without a viral has nothing to publish, and the button then works as a plain close.
    if (_notice->viral) {
        Value data;
        // The new level is collected only in `_close` below, so the player still has the old one
        // here: at level 4 the message says 5.
        if (_instanceType == LEVEL_UP)
            data.set("level", model::player().level() + 1);
        else
            data.set("questName", model::Model::instance().questCodec().getQuest(_uid).label->toString());
        game::SocialConnectionManager::instance().publishViral(_notice->viral->uid, data);
    }
    _close();
}

void CompleteRewardPopup::trackTutorial(const std::string& step) const {
    // Just these two quests are tracked, under names such as `Tutorial2_q_complete_open`.
    if (_instanceType == QUEST_COMPLETE && (_uid == "q_Tutorial_q" || _uid == "Tutorial2_q"))
        services::InGameBITracking::trackGameAction("tutorial", _uid + step, model::player());
}

void CompleteRewardPopup::doOpen() {
    trackTutorial("_complete_open");
    playSound(sound::SoundConst::POPUP_ENTRANCE);
}

void CompleteRewardPopup::doClose() {
    trackTutorial("_complete_close");
    // A tutorial step or another window's close may take this one off the screen before the player took it.
    if (_instanceType == LEVEL_UP && !_isCollected)
        model::player().levelUpWithdrawn();
    // The member is emptied before the carousel is destroyed, so a second call finds nothing to
    // destroy.
    if (const auto carousel = std::exchange(_gestureCarousel, nullptr))
        carousel->destroy();
    ui::RepeatingBackgroundMaker::clearRepeatingBackground(_sprite.get());
    playSound(sound::SoundConst::POPUP_EXIT);
    // This follows each closing of a level-up, collected or not.
    if (_instanceType == LEVEL_UP)
        nativebridge::NativeBridge::instance().getBurstlyManager().showInterstitial();
}

// The container is there before the skin is, so the popup can be opened while the skin still
// loads.
std::shared_ptr<DisplayObject> CompleteRewardPopup::getSprite() {
    return _container;
}

} // namespace mirel::hud
