#pragma once

#include "Monkey.h"
#include "Session.h"
#include "platform/Files.h"

#include <optional>
#include <iosfwd>

namespace mirel::platform::native {
class DeviceServicesHalf;
}

namespace mirel::drive {

/// Plays a session by lines of text; docs/driver.md lists them. A line that fails throws.
///
/// A logged error fails the next line that is no `expect error`, and at the latest `finish`.
class Script {
public:
    Script(Session& session, std::ostream& output);

    void run(std::string_view line);
    void finish() const;

    /// Runs every line of a text and finishes. What it throws names the line.
    void runAll(std::string_view lines);

private:
    class Arguments;
    struct Verb;
    static const Verb VERBS[];

    void start(Arguments& arguments);
    void restart(Arguments& arguments);
    void kill(Arguments& arguments);
    void config(Arguments& arguments);
    void fault(Arguments& arguments);
    void faultClear(Arguments&);
    void wait(Arguments& arguments);
    void skip(Arguments& arguments);
    void clock(Arguments& arguments);

    void tap(Arguments& arguments);
    void tapTwice(Arguments& arguments);
    void tapUnlessCovered(Arguments& arguments);
    void hover(Arguments& arguments);
    void hoverAt(Arguments& arguments);
    void story(Arguments&);
    void device(Arguments& arguments);
    void language(Arguments& arguments);
    void player(Arguments& arguments);
    void secondCopy(Arguments&);
    void tapPointer(Arguments&);
    void followPointer(Arguments&);
    void placeNear(Arguments&);
    void tapAt(Arguments& arguments);
    void tapObject(Arguments& arguments);
    void tapTile(Arguments& arguments);
    void drag(Arguments& arguments);
    void pinch(Arguments& arguments);
    void wheel(Arguments& arguments);
    void key(Arguments& arguments);
    void closeWindow(Arguments&);
    void type(Arguments& arguments);
    void resize(Arguments& arguments);
    void suspend(Arguments&);
    void network(Arguments& arguments);
    void disk(Arguments& arguments);
    void friendSends(Arguments& arguments);
    void newcomer(Arguments& arguments);
    void store(Arguments& arguments);
    void storeRestricted(Arguments& arguments);
    void unplugHeadset(Arguments&);
    void ringer(Arguments& arguments);
    platform::native::DeviceServicesHalf& deviceServices();
    /// A purchase that the monkey tries on an iOS device that switches purchases off is refused with an error
    /// that the game must log: it is taken.
    void takePurchasesSwitchedOff();
    void resume(Arguments&);
    void monkey(Arguments& arguments);

    void call(Arguments& arguments);
    void console(Arguments& arguments);
    void event(Arguments& arguments);
    void screenshot(Arguments& arguments);

    void printScalar(Arguments& arguments);
    void printWindow(Arguments&);
    void printObjects(Arguments&);
    void printSave(Arguments&);
    void printTree(Arguments&);
    void printMarkers(Arguments&);
    void printLog(Arguments&);
    void printPage(Arguments&);
    void pageSend(Arguments& arguments);
    void pageCallback(Arguments& arguments);
    void printNotifications(Arguments&);
    void openNotification(Arguments&);
    void expectNotifications(Arguments& arguments);

    void expectScalar(Arguments& arguments);
    void expectObjects(Arguments& arguments);
    void expectWindow(Arguments& arguments);
    void expectText(Arguments& arguments);
    void expectNoText(Arguments& arguments);
    void expectWhole(Arguments& arguments);
    void expectBox(Arguments& arguments);
    void expectMarkersApart(Arguments&);
    void expectMarkersOver(Arguments& arguments);
    void expectPicture(Arguments& arguments);
    void expectStranger(Arguments& arguments);
    void expectReply(Arguments& arguments);
    void expectConsole(Arguments& arguments);
    void expectError(Arguments& arguments);
    void expectDesync(Arguments&);
    void expectQuit(Arguments& arguments);
    void expectCameraMoved(Arguments&);
    void expectCameraOverLand(Arguments&);
    void expectPage(Arguments& arguments);

    /// Runs frames until `attempt` succeeds, and throws its last failure when patience runs out.
    void insist(const std::function<Result<void>()>& attempt);
    void tapWhenReachable(const std::function<Result<Point>()>& find);
    void movePointer(Point point);
    void print(const Value& value);

    Session& _session;
    std::ostream& _output;
    Monkey _monkey;
    EpochMs _firstEpoch;
    Value _lastReply;
    std::string _lastConsoleLine;
    bool _desyncExpected = false;
    /// Where the world's camera stood when the last `drag` began.
    std::optional<Point> _cameraBeforeDrag;
    /// Holds the screenshots of relative names, made at the first; it goes with the run.
    std::optional<platform::TemporaryFolder> _screenshots;
};

} // namespace mirel::drive
