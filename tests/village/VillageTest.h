/*
 * Gives village tests a started session and short ways to its place, settler, path finder and
 * buildables. Tests act on the session directly or through scripted lines, and both advance the
 * same game. When a test ends, the errors that the session gathered are compared with an empty
 * list, so an error fails a test whose own checks all passed.
 */
#pragma once

#include "drive/Script.h"
#include "engine/Command.h"
#include "engine/place/SPlace.h"
#include "game/module/avatar/AvatarManager.h"
#include "game/module/avatar/AvatarObject.h"
#include "iso/pathfinding/PathFinder.h"
#include "iso/world/BuildableObject.h"
#include "model/Model.h"
#include "platform/display/Display.h"
#include "platform/display/TextField.h"
#include "support/GameTest.h"

#include <sstream>

namespace mirel::game {

/// The sample's home place, at its first frame of play.
class VillageTest : public GameTest {
protected:
    VillageTest() { session.start(); }
    // The session is a member, so it still lives while this body runs.
    ~VillageTest() override { EXPECT_EQ(session.errors(), Strings()); }

    static AvatarManager& avatars() { return AvatarManager::instance(); }
    static AvatarObject& settler() { return *avatars().getUserAvatar(); }
    static engine::SPlace& place() { return engine::Command::instance().sPlace(); }
    static bool isOpen(int x, int y) { return iso::PathFinder::instance().isTileOpen(x, y); }
    static Point tileOf(const engine::GameObject& object) {
        return Point(toInt(object.x()), toInt(object.y()));
    }

    // Answers the first match if several stand on the tile. It throws when none does, so a changed
    // sample place shows up here and not as a later failure.
    static iso::BuildableObject& buildableAt(int x, int y) {
        for (const auto& buildable : place().objectsOf<iso::BuildableObject>())
            if (tileOf(*buildable) == Point(x, y))
                return *buildable;
        throw std::runtime_error("no buildable stands there");
    }

    void play(const std::string& lines) { drive::Script(session, _output).runAll(lines); }

    /// The shown texts of those names on the stage whose words run out of their boxes, each with what it reads.
    static Strings overflowingTexts(const Strings& names,
                                    const display::DisplayObject& object = display::Stage::instance()) {
        Strings overflowing;
        // A hidden object ends the search for its whole subtree, since its children are not shown
        // either.
        if (!object.visible())
            return overflowing;
        if (const auto* field = dynamic_cast<const display::TextField*>(&object)) {
            // The gutter is taken off on both sides. Words that fill the remaining width exactly
            // still fit.
            if (contains(names, field->name()) && field->textWidth() > field->width() - 2 * display::TextField::GUTTER)
                overflowing.push_back(field->name() + ": " + field->text());
        } else if (const auto* container = dynamic_cast<const display::DisplayObjectContainer*>(&object)) {
            for (const auto& child : container->children())
                for (auto& text : overflowingTexts(names, *child))
                    overflowing.push_back(std::move(text));
        }
        return overflowing;
    }

    drive::Session session;

private:
    std::ostringstream _output;
};

} // namespace mirel::game
