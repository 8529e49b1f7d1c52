/*
 * Offers the ways to spawn a fly text, from given words or from the wording of a player scalar,
 * and chooses how long it holds and fades. The timings come from constants, read once the model is
 * ready. Requests end in the two spawn overloads: one supplies the module's own handler, the other
 * drops empty text and passes the rest on. createFlyTextHandler must have run before a request
 * that does not bring its own handler.
 */
#include "game/module/flyText/FlyTextModule.h"

#include "foundation/Log.h"
#include "game/module/flyText/FlyText.h"
#include "model/Model.h"

#include <fmt/format.h>

namespace mirel::game {

using model::Model;

void FlyTextModule::setup() {
    // A model that is already complete is read at once rather than waiting for an event that has
    // passed. Until the reading, the timings keep their initial values.
    if (Model::instance().ready())
        readTimings();
    else
        Model::instance().once(Model::COMPLETE, this, &FlyTextModule::readTimings);
}

void FlyTextModule::readTimings() {
    const auto read = [](std::string_view constant, Millis& time) {
        // The present value doubles as the fallback, so a missing constant leaves that time as it
        // was.
        time = Millis(toInt(Model::instance().constantCodec().numberOr(constant, time.count())));
    };
    read("GEN_FLYTEXT_PAUSETIME", _generic.pause);
    read("GEN_FLYTEXT_FADETIME", _generic.fade);
    read("IMP_FLYTEXT_PAUSETIME", _important.pause);
    read("IMP_FLYTEXT_FADETIME", _important.fade);
}

void FlyTextModule::createFlyTextHandler(display::DisplayObjectContainer& layer) {
    _flyTextHandler = create<FlyTextHandler>(layer);
}

void FlyTextModule::spawnGenericFlyTextFromLocation(const std::string& text, double x, double y) {
    spawn(text, x, y, _generic);
}

void FlyTextModule::spawnImportantFlyTextFromLocation(const std::string& text, double x, double y) {
    spawn(text, x, y, _important);
}

void FlyTextModule::spawnImportantFlyTextFromLocation(FlyTextHandler& handler, const std::string& text, double x,
                                                      double y) {
    spawn(handler, text, x, y, _important);
}

void FlyTextModule::spawnNotEnoughFlyTextFromLocation(std::string_view scalarUid, double x, double y) {
    const auto* scalar = Model::instance().playerScalarCodec().find(scalarUid);
    // An unknown scalar, or one without this wording, shows nothing and leaves a log entry.
    if (!scalar || !scalar->notEnoughFlytext)
        return Log::info("spawn not enough flytext, invalid text");
    spawn(scalar->notEnoughFlytext->toString(), x, y, _generic);
}

void FlyTextModule::spawnLabelFlyTextFromLocation(std::string_view scalarUid, double x, double y) {
    const auto* scalar = Model::instance().playerScalarCodec().find(scalarUid);
    if (!scalar || !scalar->label || !scalar->label->hasValue())
        return Log::info("spawn label flytext, invalid text");
    spawn(scalar->label->toString(), x, y, _generic);
}

void FlyTextModule::spawnCostTextFromLocation(const model::PlayerScalarItemType* item, int amount, double x,
                                              double y) {
    if (!item || !item->label)
        return Log::info("spawn doober text from location, invalid text");
    const std::string label = item->label->toString();
    const auto* wording = Model::instance().stringList().find("COST_USED_FLYTEXT");
    // The string list's wording comes first. Without it, an amount of 5 and the label "Wood" give
    // "-5 Wood".
    spawn(wording ? wording->format({{"amount", double(amount)}, {"item", label}})
                  : fmt::format("-{} {}", amount, label),
          x, y, _generic);
}

void FlyTextModule::spawn(const std::string& text, double x, double y, FlyTextTiming timing) {
    // The text is dropped with a warning, not kept for a handler created later.
    if (!_flyTextHandler)
        return Log::warn("_flyTextHandler is null! you need to call createFlyTextHandler()");
    spawn(*_flyTextHandler, text, x, y, timing);
}

void FlyTextModule::spawn(FlyTextHandler& handler, const std::string& text, double x, double y,
                          FlyTextTiming timing) {
    // Checked in this overload because both routes pass through it, with the module's handler or
    // the caller's.
    if (text.empty())
        return Log::info("spawn flytext, invalid text");
    handler.spawnFlyText(text, Point(toInt(x), toInt(y)), timing);
}

} // namespace mirel::game
