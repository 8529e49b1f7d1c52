/*
 * Gives display tests a fixture around the one stage: helpers put coloured boxes into a tree or
 * build a movie's root clip, while record() collects the events that objects hear and heard()
 * returns them as one string to compare.
 */
#pragma once

#include "platform/display/Display.h"
#include "platform/movie/MovieLibrary.h"
#include "support/GameTest.h"

namespace mirel {

// GoogleTest finds this by argument-dependent lookup, so it must stay in Rectangle's namespace.
inline void PrintTo(const Rectangle& box, std::ostream* out) {
    *out << box.x << "," << box.y << " " << box.width << "x" << box.height;
}

} // namespace mirel

namespace mirel::display {

class DisplayTest : public GameTest {
protected:
    static Stage& root() { return Stage::instance(); }

    static Sprite& addBox(DisplayObjectContainer& parent, std::string name, Rectangle box,
                          std::uint32_t color = 0) {
        auto& sprite = parent.addNew<Sprite>();
        sprite.setName(std::move(name));
        sprite.setPosition(box.topLeft());
        sprite.graphics().beginFill(color).drawRect(0, 0, box.width, box.height).endFill();
        return sprite;
    }

    /// The root clip of a movie.
    static std::shared_ptr<MovieClip> play(std::string_view movie) {
        return (*Movie::parse(movie))->createRoot();
    }

    /// Notes "name:type" for each of these events that reaches the object.
    void record(DisplayObject& object, std::initializer_list<std::string_view> types) {
        // The listener holds the object by reference and reads its name when the event arrives.
        for (const std::string_view type : types)
            object.addEventListener(type, this, [this, &object](Event& event) {
                _heard.push_back(object.name() + ":" + event.type());
            });
    }
    // Empties the list, so the next call returns only later events.
    std::string heard() { return join(std::exchange(_heard, {}), " "); }

    Strings _heard;
};

} // namespace mirel::display
