/*
 * Checks the camera that maps tiles to the screen and the ZoomPanner that turns fingers and the
 * wheel into camera moves. Input goes in through the Stage as it would from a device, the panner
 * passes drags to an inertia helper, and the helper moves the camera. CoordinateConvertor then
 * tells where a tile ended up, while `events` records what the panner announced and in which
 * order. A resize or a timed move takes effect as time runs, so runFor() comes before the checks.
 */
#include "WorldFixture.h"
#include "gpurenderer/camera/ZoomPanner.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "platform/Device.h"
#include "platform/display/Stage.h"

namespace mirel::gpurenderer {
namespace {

using display::Input;
using testing::ElementsAre;

/// Pans the camera, and halts at the first update after the finger has lifted.
class NoInertia : public Tracked, public IPanInertiaHelper {
    void setup(double, double) override {}
    void pan(double dx, double dy) override { World::instance().camera().pan(dx, dy); }
    // Lifting the finger just sets a flag; the halt is reported by the next update(), so a test
    // can look at the state in between.
    void stop() override { _coasting = true; }
    void update() override {
        // The flag is cleared before the listener is called, so isPerformingInertia() is already
        // false when it asks, and a second update() reports nothing.
        if (Event halted(Event::COMPLETE); std::exchange(_coasting, false))
            _onHalt(halted);
    }
    bool isPerformingInertia() const override { return _coasting; }
    // Holds one listener: adding another replaces it, and removal clears it whichever listener is
    // passed.
    void addEventCompleteCallback(Listener callback) override { _onHalt = callback; }
    void removeEventCompleteCallback(const Listener&) override { _onHalt = nullptr; }

    bool _coasting = false;
    Listener _onHalt;
};

class CameraTest : public WorldFixture {
protected:
    CameraTest() {
        panner.setPanInertiaHelper(&inertia);
        // The types are noted in order of arrival, so a test can compare the whole sequence.
        for (const char* type : {"scroll", "change", "complete", "zoomChanged", "gestureRotate"})
            panner.addEventListener(type, this, [this](Event& event) { events.push_back(event.type()); });
    }

    void input(const Input& input) { display::Stage::instance().handleInput(input); }

    // Declared before the panner and so destroyed after it, because the panner is given its
    // address.
    NoInertia inertia;
    ZoomPanner panner{*layer};
    Strings events;
};

TEST_F(CameraTest, CentresTheViewOnAPointOfTheMap) {
    camera().zoom(0.5);
    camera().move(10, 4);
    // The edges are left, top, right and bottom around the world pixel (224, 240). At zoom 0.5 a
    // screen of 1024 by 768 spans twice that in the world, so the half sizes are 1024 and 768.
    EXPECT_EQ(camera().getViewableArea(), (IntRect{224 - 1024, 240 - 768, 224 + 1024, 240 + 768}));
    EXPECT_EQ(world().sprite()->localToGlobal({224, 240}), Point(512, 384));
    // At this zoom a step of one tile along x moves 16 right and 8 down: 512 + 16 = 528 and 384 +
    // 8 = 392.
    EXPECT_EQ(CoordinateConvertor::convertFromTileToScreen({11, 4}), Point(528, 392));
    EXPECT_EQ(CoordinateConvertor::convertFromScreenToTile({528, 392}), Point(11, 4));

    // The whole screen stays on the place: at zoom 0.5 its corners lie 40 tiles from the centre on each axis.
    world().getMap()->setSize(200, 150);
    // Held 40 tiles off each border: x -5 becomes 0 + 40, and y 300 becomes 150 - 40 = 110. The
    // second move lies inside those bounds and is taken as it is.
    camera().move(-5, 300);
    EXPECT_EQ(Point(camera().x(), camera().y()), Point(40, 110));
    camera().move(100, 60);
    EXPECT_EQ(Point(camera().x(), camera().y()), Point(100, 60));

    // A phone held upright shows the place tall, as a tall desktop window does.
    for (const auto kind : {platform::DeviceKind::IOS, platform::DeviceKind::DESKTOP}) {
        platform::Device::instance().becomeKind(kind);
        // Each kind starts from the wide screen, so that the upright size below is a real change
        // for the second kind too.
        display::Stage::instance().resize(1024, 768);
        runFor(50ms);
        display::Stage::instance().resize(600, 800);
        runFor(50ms);
        EXPECT_EQ(camera().getViewableArea().localRect(), Rectangle(0, 0, 1200, 1600)) << nameOf(kind);
    }
}

TEST_F(CameraTest, AResizedScreenKeepsItsMiddleAndGrowsTheWorldWithIt) {
    camera().move(10, 4);
    const double zoom = camera().getZoom();
    const struct {
        int width, height;
        double growth;
    } screens[] = {{1920, 1080, 1.40625}, {2560, 1440, 1.875}, {960, 640, 1}, {1024, 768, 1}};
    // Growth is the smaller of width / 1024 and height / 768, but not less than 1. For 1920 by
    // 1080 these are 1.875 and 1.40625, so 1.40625 applies. It is taken from the first zoom each
    // time, so sizes do not add up and the last screen is back at the start.
    for (const auto& [width, height, growth] : screens) {
        display::Stage::instance().resize(width, height);
        runFor(50ms);
        EXPECT_EQ(Point(camera().x(), camera().y()), Point(10, 4)) << width;
        const Point middle(width / 2, height / 2);
        EXPECT_LT(CoordinateConvertor::convertFromTileToScreen({10, 4}).distanceTo(middle), 1) << width;
        EXPECT_DOUBLE_EQ(camera().getZoom(), zoom * growth) << width;
    }
}

TEST_F(CameraTest, WhatTheCameraLooksAtSitsInTheMiddleOfTheScreenBelowTheTopBar) {
    camera().move(10, 4);
    // The bar takes 80 pixels off the top, so the middle of what remains is at (768 + 80) / 2 =
    // 424. The camera's own tile stays as it was; just its place on the screen shifts.
    camera().setTopInset(80);
    for (const double zoom : {1.0, 0.5}) {
        camera().zoom(zoom);
        EXPECT_LT(CoordinateConvertor::convertFromTileToScreen({10, 4}).distanceTo({512, 424}), 1) << zoom;
        EXPECT_LT(CoordinateConvertor::convertFromScreenToTile({512, 424}).distanceTo({10, 4}), 0.01) << zoom;
        EXPECT_EQ(Point(camera().x(), camera().y()), Point(10, 4)) << zoom;
    }
    // The view still spans the whole screen, so that nothing under the bar goes missing.
    EXPECT_EQ(camera().getViewableArea().localRect(), Rectangle(0, 0, 2048, 1536));

    camera().setTopInset(0);
    EXPECT_LT(CoordinateConvertor::convertFromTileToScreen({10, 4}).distanceTo({512, 384}), 1);
}

TEST_F(CameraTest, NoDragOrZoomShowsWhatLiesBeyondThePlace) {
    world().getMap()->setSize(200, 150);
    camera().setTopInset(60);
    const auto onPlace = [](Point screen) {
        const Point tile = CoordinateConvertor::convertFromScreenToTile(screen);
        std::cerr << screen.x << "," << screen.y << " -> " << tile.x << "," << tile.y << " " << World::instance().camera().getViewableArea().localRect().width << "\n";
        // The conversion reads the viewable area in whole world pixels.
        constexpr double PIXEL = 0.05;
        return tile.x >= -PIXEL && tile.y >= -PIXEL && tile.x <= 200 + PIXEL && tile.y <= 150 + PIXEL;
    };
    const struct {
        int width, height;
    } screens[] = {{1024, 768}, {1280, 720}, {960, 640}, {2560, 1440}};
    for (const auto& [width, height] : screens) {
        display::Stage::instance().resize(width, height);
        runFor(50ms);
        for (const double zoom : {0.6, 1.0, 2.0}) {
            camera().zoom(zoom);
            for (const Point drag : {Point(5000, 0), Point(-5000, 0), Point(0, 5000), Point(0, -5000),
                                     Point(4000, 4000), Point(-4000, 3000)}) {
                // Each drag starts from the middle of the place, so that no case depends on where
                // the one before it ended. The drags are long enough to hit the border at every
                // size and zoom tried.
                camera().move(100, 75);
                camera().pan(drag.x, drag.y);
                const auto where = testing::Message() << width << "x" << height << " at " << zoom << " after "
                                                      << drag.x << "," << drag.y;
                for (const Point corner : {Point(0, 0), Point(width, 0), Point(0, height), Point(width, height)})
                    EXPECT_TRUE(onPlace(corner)) << where;
                EXPECT_TRUE(onPlace({width / 2.0, height - 1.0})) << where;
            }
        }
    }
    // A screen larger than the place keeps all of it in sight.
    display::Stage::instance().resize(1024, 768);
    runFor(50ms);
    // Now the place is smaller than the screen, so the rule turns round: instead of the screen's
    // corners staying on the place, the corners of the place must stay on the screen, give or take
    // a pixel.
    world().getMap()->setSize(10, 10);
    camera().setTopInset(0);
    camera().zoom(1);
    for (const Point drag : {Point(5000, 0), Point(0, -5000)}) {
        camera().move(5, 5);
        camera().pan(drag.x, drag.y);
        for (const Point corner : {Point(0, 0), Point(10, 0), Point(0, 10), Point(10, 10)}) {
            const Point screen = CoordinateConvertor::convertFromTileToScreen(corner);
            EXPECT_TRUE(Rectangle(-1, -1, 1026, 770).contains(screen)) << screen.x << "," << screen.y;
        }
    }
}

TEST_F(CameraTest, TimedMovesRunLinearlyAndStopOnlyForTheirOwner) {
    int finished = 0;
    // A call that came while the move still counted as running would add 100, so a total of 1
    // shows both that it came once and that the move was over by then.
    const Callback<> onFinish{this, [&] { finished += camera().isLerping() ? 100 : 1; }};
    camera().moveLerp(50, 10, 500, {this, [] { ADD_FAILURE() << "a replaced move calls nobody"; }});
    camera().moveLerp(30, 10, 1000, onFinish);
    // Called without the owner's callback, this stops nothing: after 250 of 1000 ms the camera is
    // a quarter of the way from 10 to 30, at 15.
    camera().stopMoveLerp();
    runFor(250ms);
    EXPECT_NEAR(camera().x(), 15, 0.4);
    runFor(1s);
    EXPECT_EQ(camera().x(), 30);
    EXPECT_EQ(finished, 1);

    camera().moveLerp(3, 4, 1000, onFinish);
    // The owner can stop its move. The camera jumps to the end at once, and the callback is not
    // called, so `finished` stays at 1.
    camera().stopMoveLerp(onFinish, true);
    EXPECT_EQ(camera().y(), 4);
    panner.zoomToPercentage(0.5, 100);
    runFor(2s);
    EXPECT_DOUBLE_EQ(camera().getZoom(), 0.825);
    EXPECT_THAT(events, ElementsAre("zoomChanged", "zoomChanged"));
    EXPECT_EQ(finished, 1);
}

TEST_F(CameraTest, TheGroundFollowsADrag) {
    // The point under the finger is kept in world coordinates, so that it can be found again on
    // the screen after the drag.
    const auto grabbed = world().sprite()->globalToLocal({300, 300});
    input(Input::press({300, 300}));
    // A move of about 8.5 pixels does not count as a drag yet. Once it does, the ground has to
    // catch up with the whole way from the press, or the grabbed point would trail behind the
    // finger.
    input(Input::move({308, 303}));
    EXPECT_FALSE(panner.isIntentPanning());
    input(Input::move({420, 250}));
    EXPECT_TRUE(panner.isIntentPanning());
    EXPECT_NEAR(world().sprite()->localToGlobal(grabbed).distanceTo({420, 250}), 0, 1e-6);

    input(Input::release({420, 250}));
    // The release does not end the pan. It lasts until update() lets the helper report its halt,
    // and the panner then sends "complete".
    EXPECT_TRUE(panner.isPanning);
    panner.update();
    EXPECT_FALSE(panner.isPanning);
    EXPECT_THAT(events, ElementsAre("scroll", "change", "change", "complete"));
}

TEST_F(CameraTest, APinchZoomsWithinItsLimits) {
    input(Input::press({600, 300}, 0));
    input(Input::press({400, 300}, 1));
    // The fingers go from 200 to 260 pixels apart, which still counts. The next step would make it
    // 660 and is dropped whole, not cut down to the limit.
    input(Input::move({660, 300}, 0));
    EXPECT_DOUBLE_EQ(camera().getZoom(), 0.85);
    input(Input::move({0, 300}, 1));
    EXPECT_DOUBLE_EQ(camera().getZoom(), 0.85) << "a step past the limit is dropped";
    input(Input::move({660, 500}, 0));
    // A single zoomChanged: the refused step announces nothing.
    EXPECT_THAT(events, ElementsAre("scroll", "complete", "zoomChanged", "gestureRotate"));
}

TEST_F(CameraTest, TheWheelZoomsWithinItsLimits) {
    const double start = camera().getZoom();
    panner.wheelZoom(1);
    EXPECT_DOUBLE_EQ(camera().getZoom(), start * 1.1);
    panner.wheelZoom(-2);
    // Steps multiply by 1.1, so one up and two down leave start * 1.1 / 1.21, which is start /
    // 1.1.
    EXPECT_NEAR(camera().getZoom(), start / 1.1, 1e-9);
    for (int step = 0; step < 40; ++step)
        panner.wheelZoom(1);
    // Unlike a pinch, the wheel lands exactly on its limit. Turning it this way raises the zoom,
    // and zoomMin() is the value it stops at.
    EXPECT_DOUBLE_EQ(camera().getZoom(), panner.zoomMin());
    EXPECT_THAT(events, testing::Contains("zoomChanged"));
}

} // namespace
} // namespace mirel::gpurenderer
