/*
 * Sends text lines through the network queue and checks how they are split, handed to tag
 * handlers, logged and limited per frame. A probe handler registered under PROBE records what
 * reaches it and can be told by its first field to throw, refuse, queue a line or close the
 * stream. The tests put lines in with queue() or run() and compare the probe's list with the log.
 * The last test sends random lines to the real handlers and checks that a place can still be
 * loaded afterwards.
 */
#include "EngineTest.h"
#include "engine/Network.h"
#include "engine/console/Diagnostics.h"
#include "engine/tags/TagWriter.h"
#include "foundation/Log.h"
#include "iso/world/BuildableObject.h"
#include "platform/Random.h"

namespace mirel::engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// The list serves the handler check and is also the vocabulary of the random lines below. It is
// split at single spaces, so a literal that lacks its closing space would fuse two names into one.
const Strings TAG_NAMES = split(
    "O_CLIENTEVENT O_GONE O_NEWOBJ O_MOVE O_PLAYER O_SPRITEREF_PRELOAD O_SLIDE O_SPRITE O_SPRITEREF O_PROP "
    "O_EFFECT "
    "O_DELEFFECT O_EMIT O_DELEMIT O_OBJECTSCOMPLETE O_DECAL O_DELDECAL O_CHAT O_PICKABLE O_SHADOWMAP "
    "O_CHATSETTING "
    "O_DELCHATSETTINGS P_VERTEXLIGHT P_TILESPAWNSET P_TILESPAWNSCREATED P_EXPLORETILE P_CAMERA P_ELEVCHANGE "
    "P_ELEVCHUNK P_ELEVSCALE P_ELEVMODECHANGE P_ELEVMODECHUNK P_GRID P_LOCKSCROLL P_MAP P_MAPBLOCK P_TILE "
    "P_TILECHANGE P_TILECHUNK P_ASSETSCOMPLETE P_LOAD_RESOURCEBUNDLE P_INTERACTIONDETAIL P_LOCKZOOM "
    "P_LOCKVIEW S_GOTO "
    "S_ERROR S_WORLD S_WORLDLIST S_DISCONNECT TEMP_INTERACTIONSTATE TEMP_INTERACTIONDETAIL TEMP_W_DRAG "
    "W_PLACE "
    "W_SPRITE W_ASSETSCOMPLETE W_TEMPBLOCK "
    "UI_SWFREF UI_ELEMENT UI_WORLDSPACE UI_DELETE UI_PICKABLE UI_SCREEN_MATRIX UI_DELSCREEN UI_CURSOR "
    "UI_ATTACHCURSOR UI_CLIENTEVENT TEMP_CURSOROBJECT TEMP_CURSORDECAL",
    " ");

/// Records its lines. The field "throw" makes it throw, "queue" queue another line, and "close" end the
/// stream.
struct ProbeTag : Tag {
    bool exec(const TagFields& fields) override {
        // The line is recorded before the field is acted on, so one that throws or is refused
        // still shows up in the list. Joining with a slash keeps empty fields visible: "a||"
        // becomes "a//".
        seen.push_back(join(fields.all(), "/"));
        if (fields.text(0) == "throw")
            throw std::runtime_error("broken");
        if (fields.text(0) == "queue")
            Network::instance().echo("[PROBE]|late");
        if (fields.text(0) == "close")
            Network::instance().closeGameSocket();
        // False marks the line as refused, and it is then logged as invalid.
        return fields.text(0) != "refuse";
    }

    // A line with a number and a count comes here with its data unsplit: "[PROBE:2:3]|b|c" is kept
    // as "2 of 3: b|c".
    bool part(int number, int count, std::string_view data) override {
        seen.push_back(fmt::format("{} of {}: {}", number, count, data));
        return true;
    }

    Strings seen;
};

class TagProtocol : public EngineTest {
protected:
    TagProtocol() {
        Network::instance().tagHandler().registerTag("PROBE", probe);
        // Counts the exceptions that reach the frame loop, so tests can tell how many were thrown.
        platform::FrameLoop::instance().setUncaughtErrorHandler({this, [this] { ++uncaught; }});
    }

    std::shared_ptr<ProbeTag> probe = create<ProbeTag>();
    int uncaught = 0;
};

TEST_F(TagProtocol, EveryTagHasAHandler) {
    for (const auto& name : TAG_NAMES)
        EXPECT_TRUE(Network::instance().tagHandler().handles(name)) << name;
}

TEST_F(TagProtocol, AFrameTakesAHundredLinesAndNoneThatItQueuedItself) {
    // 250 lines take three frames at a hundred each: 100, 200 and then the remaining 50. Queueing
    // alone runs none of them.
    queue(Strings(250, "[PROBE]"));
    EXPECT_THAT(probe->seen, IsEmpty());
    for (const std::size_t total : {100, 200, 250}) {
        runFrames();
        EXPECT_THAT(probe->seen, SizeIs(total));
    }

    probe->seen.clear();
    // The frame has plenty of its hundred lines left, yet the line queued by the handler waits for
    // the next one. Otherwise a tag that answers itself could fill up the frame it runs in.
    run({"[PROBE]|queue", "[PROBE]|next"});
    EXPECT_THAT(probe->seen, ElementsAre("queue", "next"));
    runFrames();
    EXPECT_THAT(probe->seen, ElementsAre("queue", "next", "late"));
}

TEST_F(TagProtocol, LinesAreSplitAndLoggedByTheirOutcome) {
    Log::setLevel(Log::CUSTOM);
    // Outcomes differ by how a line fails. A handler that returns false, or a chunk sent to P_MAP,
    // makes it invalid; a number without a count, or a bracket that is not closed, makes it
    // ignored.
    run({"[PROBE]|a||", "[PROBE]|refuse", "[PROBE:2:3]|b|c", "[PROBE:2]|x", "[P_MAP:1:1]|x", "["});

    EXPECT_THAT(probe->seen, ElementsAre("a//", "refuse", "2 of 3: b|c"));
    EXPECT_THAT(logged("invalid "), ElementsAre("invalid [PROBE]|refuse", "invalid [P_MAP:1:1]|x"));
    EXPECT_THAT(logged("ignored "), ElementsAre("ignored [PROBE:2]|x", "ignored ["));
    // The figures 1 and 11 fit "[PROBE]|a||" alone, which is 11 characters long; the refused line
    // is not added to them.
    EXPECT_THAT(Diagnostics::exec("analyze"), testing::HasSubstr("[PROBE]\t1\t11"));
}

TEST_F(TagProtocol, AHandlerThatThrowsLosesOnlyItsLine) {
    run({"[PROBE]|throw", "[PROBE]|after"});
    // The extra frames show that the failed line is not tried again.
    runFrames(3);

    EXPECT_THAT(probe->seen, ElementsAre("throw", "after"));
    EXPECT_EQ(uncaught, 1);
    EXPECT_THAT(logged("error in the main game loop"), SizeIs(1));
}

TEST_F(TagProtocol, ClosingTheStreamDropsWhatIsQueuedButNotWhatComesLater) {
    // The handler closes the stream while the next line is already queued for the same frame, and
    // that line is dropped.
    run({"[PROBE]|close", "[PROBE]|dropped"});
    // Closing a second time with nothing queued must leave the queue usable.
    Network::instance().closeGameSocket();
    run({"[PROBE]|later"});
    EXPECT_THAT(probe->seen, ElementsAre("close", "later"));
}

TEST_F(TagProtocol, AWaiterHearsLinesUntilItStops) {
    Strings heard;
    // The waiter is declared before it is assigned because its own lambda refers to it in order to
    // unsubscribe.
    TagCallback waiter;
    waiter = {this, [&](const std::string& name, const TagFields& fields) {
                  heard.push_back(fields.text(0));
                  if (fields.text(0) == "wanted")
                      Network::instance().stopWaitForTag(name, waiter);
              }};
    Network::instance().waitForTag("[PROBE]", waiter);

    // The waiter removes itself while it is being called, so the last line passes it by. The chunk
    // line is not reported to waiters at all.
    run({"[PROBE]|other", "[PROBE:1:1]|chunk", "[PROBE]|wanted", "[PROBE]|too late"});
    EXPECT_THAT(heard, ElementsAre("other", "wanted"));
}

TEST_F(TagProtocol, ContentTextCannotBreakOutOfItsField) {
    // Holds the characters that separate fields, arguments and lines, text that looks already
    // escaped, and an empty entry at the end that must not get lost.
    const Strings parameters = {"ATTACHED:5|6", "CRAFTING:a,b;%7C\n", ""};
    // Plain arguments lose their commas, and true becomes 1. The encoded list has to survive as a
    // single argument, so its own commas and bars must not appear as such.
    const auto arguments = joinArguments({"Tom, Dick", 2.5, true, encodeList(parameters)});
    Command::instance().sendCommand(echoTag("PROBE", {"a|b\n[PROBE]|forged", arguments}));
    runFrames();

    ASSERT_THAT(probe->seen, SizeIs(1));
    // Without the bar and the line break the forged tag is ordinary text in the first field, and
    // the probe is called once.
    EXPECT_EQ(before(probe->seen[0], "/"), "ab[PROBE]forged");
    const auto received = split(after(probe->seen[0], "/"), ",");
    ASSERT_THAT(received, ElementsAre("Tom Dick", "2.5", "1", testing::_));
    EXPECT_EQ(decodeList(received[3]), parameters);
    // An empty list must come back empty and not as a list of one empty text.
    EXPECT_THAT(decodeList(encodeList({})), IsEmpty());
}

TEST_F(TagProtocol, SizesThatMakeNoSenseAreRefused) {
    Log::setLevel(Log::CUSTOM);
    // Covers chunk 0, chunk 3 of 2, a huge chunk count, style numbers on either side of 0 to 255,
    // a coordinate that is no number and an unknown class. The tile chunk's sides multiply to
    // 1.6e19, more than a signed 64-bit number holds, so the product cannot simply be compared
    // with the two values sent.
    const Strings refused = {
        "[P_MAPBLOCK]|ht|0|2|x",
        "[P_MAPBLOCK]|ht|3|2|x",
        "[P_MAPBLOCK]|ht|1|2000000000|x",
        "[P_TILECHUNK]|0|0|4000000000|4000000000|1,2",
        "[P_TILE]|256|a|0|b",
        "[P_TILE]|-1|a|0|b",
        house("7", NOT_A_NUMBER, 1),
        "[O_NEWOBJ]|7|1|1|0|0||0|||0|1|0|NoSuchClass",
    };
    run(refused);
    // Valid neighbours of the refused lines: two values for 2 by 1 tiles, style 255 and chunk 2 of
    // 2. They must add nothing to the count below.
    run({"[P_TILECHUNK]|0|0|2|1|1,2", "[P_TILE]|255|a|0|b", "[P_MAPBLOCK]|ht|2|2|x"});

    EXPECT_THAT(logged("invalid "), SizeIs(refused.size()));
    EXPECT_EQ(object("7"), nullptr);
}

TEST_F(TagProtocol, RandomLinesLeaveTheEngineAbleToLoadAPlace) {
    const Strings values = {"",         "0",     "1",           "1",          "2",    "3",
                            "-1",       "0.5",   "ht",          "t",          "null", "1e308",
                            "Infinity", "NaN",   "true",        "4294967296", "1,2",  "time(",
                            "glow",     "house", "sendcommand", "\xFF",       "init", address("house.png")};
    const auto pick = [](const Strings& from) { return from[platform::Random::below(from.size())]; };
    const auto randomLine = [&] {
        // Objects that hang on each other give the other lines something to work on.
        const Strings ids = {"", "0", "1", "2", "3"};
        auto fields = split(platform::Random::below(4) == 0 ? house(pick(ids), 8, 8, pick(ids))
                                                            : "[" + pick(TAG_NAMES) + "]|" + pick(ids),
                            "|");
        // Two fields mean a tag line, since a house line has more. It gets 1 to 18 fields, so even
        // the id may fall away.
        if (fields.size() == 2)
            fields.resize(1 + platform::Random::below(18), "?");
        // Starts at 1 to keep the tag name whole. Placeholders are filled in, and about one in
        // twenty of the other fields is overwritten.
        for (std::size_t i = 1; i < fields.size(); ++i)
            if (fields[i] == "?" || platform::Random::below(20) == 0)
                fields[i] = pick(values);
        return join(fields, "|");
    };

    for (int round = 0; round < 20; ++round) {
        // Loading is the real check of the round before; on failure the end of the log is printed.
        ASSERT_TRUE(load(placeTags("fuzzed"))) << "round " << round << "\n" << Log::getLogAsString(12);
        for (int line = 0; line < 300; ++line) {
            queue({randomLine()});
            if (line % 5 == 0)
                runFrames();
        }
        // Lines still queued would otherwise run inside the next place.
        ASSERT_TRUE(runUntil([] { return Network::instance().queuedLines() == 0; }));

        // Art that the random lines marked for preloading would take the next place's bake for itself.
        run({"[W_PLACE]|between"});
        // Styles outlive their place, so the next one has to name them all.
        for (int style = 1; style <= 3; ++style)
            run({tagLine("P_TILE", {style, address("grass.png"), 0, "grass_1"})});
    }
    // Random lines do not name PROBE, so these exceptions come from elsewhere. Without one, the
    // test would not have shown that the engine recovers from them.
    EXPECT_GT(uncaught, 0);
}

} // namespace
} // namespace mirel::engine
