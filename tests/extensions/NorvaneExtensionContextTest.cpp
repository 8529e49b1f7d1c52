/*
 * Drives an extension context through initialize, call, native status events and destroy, against
 * a fake native extension that the fixture installs as "com.tests.echo". The fixture also
 * registers a KeptLines writer with the central hub, so what the context logs can be compared as
 * text. Status events raised by the native side travel back through the context to the test's own
 * listener and to the injected platform implementation. A context has to be initialized before it
 * can be called, and once destroyed it refuses further use.
 */
#include "extensions/KeptLines.h"
#include "extensions/NorvaneExtensionContext.h"
#include "platform/Device.h"
#include "support/GameTest.h"

namespace mirel::extensions {
namespace {

using central::CentralHub;
using central::Class;
using central::ClassDescription;
using central::MemberDescription;
using testing::ElementsAre;
using testing::HasSubstr;

/// A platform implementation that hears its context's status events from the moment it is injected.
class Implementation : public virtual central::CentralObject, public Tracked {
public:
    static Class describeClass() {
        // The table names two fields to fill and one method to run after injection. It has static
        // storage because the description, whose address is handed out, keeps referring to it.
        static constexpr MemberDescription MEMBERS[] = {
            central::injectedField<Implementation, INativeExtensionContext, &Implementation::context>("context"),
            central::injectedField<Implementation, CentralHub, &Implementation::hub>("hub"),
            central::postInjectMethod<Implementation, &Implementation::listen>("listen"),
        };
        static constexpr ClassDescription DESCRIPTION{
            .type = {"tests", "Implementation"}, .instanceMembers = MEMBERS, .make = &central::makeInstance<Implementation>};
        return &DESCRIPTION;
    }
    Class classDescription() const override { return describeClass(); }

    // Runs as the post-inject method, so context is already set when it is dereferenced here.
    // Calling it earlier would go through a null pointer.
    void listen() {
        context->addEventListener(platform::StatusEvent::STATUS, this,
                                  [this](platform::StatusEvent& event) { heard.push_back(event.code); });
    }

    std::shared_ptr<INativeExtensionContext> context;
    std::shared_ptr<CentralHub> hub;
    Strings heard;
};

// Declares no members of its own: context, hub and listen come through the base listed in its
// description, which is why the injection test can check the same fields for both classes.
class IOSImplementation : public Implementation {
public:
    static Class describeClass() {
        // Filled by a function call that is not constexpr, so this array and the description below
        // are static const rather than constexpr, and are built on the first call.
        static const Class BASES[] = {Implementation::describeClass()};
        static const ClassDescription DESCRIPTION{
            .type = {"tests", "IOSImplementation"}, .bases = BASES, .make = &central::makeInstance<IOSImplementation>};
        return &DESCRIPTION;
    }
    Class classDescription() const override { return describeClass(); }
};

class TestContext : public NorvaneExtensionContext {
public:
    // Hands over two candidate implementations, the general one first and the iOS one second. The
    // last argument is the source name that appears in the kept log lines.
    TestContext()
        : NorvaneExtensionContext("com.tests.echo", Implementation::describeClass(), IOSImplementation::describeClass(),
                                  nullptr, std::nullopt, "TestContext") {}

    std::shared_ptr<Implementation> platformImplementation() { return implementationAs<Implementation>(); }
};

class NorvaneExtensionContextTest : public GameTest {
protected:
    // The writer is declared further down but already exists here, because member initializers run
    // before the constructor's body.
    NorvaneExtensionContextTest() {
        CentralHub::instance()->registerObject(central::ILogWriter::TYPE, _writer);
        // Plays the native side raising an event: argument 0 becomes the status code and argument
        // 1 its level. The dispatch is asynchronous, so listeners hear nothing until frames have
        // run.
        const auto report = [](platform::ExtensionContext& context, const platform::NativeArguments& arguments) {
            context.dispatchStatusEventAsync(platform::nativeValue(arguments, 0).toText(),
                                             platform::nativeValue(arguments, 1).toText());
            return Value();
        };
        platform::NativeExtensions::instance().install(
            "com.tests.echo", {{"echo", [](auto&, const auto& arguments) { return platform::nativeValue(arguments, 0); }},
                               {"report", report}});
    }

    const Strings& lines() const { return _writer->lines; }

private:
    std::shared_ptr<central::KeptLines> _writer = std::make_shared<central::KeptLines>();
};

TEST_F(NorvaneExtensionContextTest, LogsItsLifeAndItsCalls) {
    TestContext context;
    context.initialize({});
    EXPECT_EQ(context.call("echo", {Value("hi"), Value(), Value(2)}), "hi");
    EXPECT_EQ(context.call("echo"), Value());
    context.destroy();
    // A second destroy is accepted and silent: the list below holds a single "Destroyed" line.
    context.destroy();

    // ElementsAre fixes both order and number, so an extra line fails the test. A null argument is
    // logged as blank text, hence the gap in "hi, , 2".
    EXPECT_THAT(lines(), ElementsAre("I TestContext: Initialized com.tests.echo, null",
                                     "V TestContext: Calling com.tests.echo, null. echo(hi, , 2)",
                                     "V TestContext: Calling com.tests.echo, null. echo()",
                                     "I TestContext: Destroyed com.tests.echo, null"));
    // Caught by hand because the message is checked as well as the type. FAIL returns from the
    // test if the call does not throw.
    try {
        context.call("echo");
        FAIL();
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "This context has been destroyed. Maybe you need to create a new one? "
                                   "com.tests.echo, null");
    }
    EXPECT_THROW(context.initialize({}), std::logic_error);
    // Four lines from the life above, plus one for the refused call and one for the refused
    // initialize.
    EXPECT_EQ(lines().size(), 6u) << "both refusals are logged";
}

TEST_F(NorvaneExtensionContextTest, RefusesWhereTheDeviceHasNoSuchExtension) {
    // Takes away what the fixture's constructor installed, so initialize finds no extension under
    // this id.
    platform::NativeExtensions::instance().uninstall("com.tests.echo");
    TestContext context;
    EXPECT_THROW(context.initialize({}), std::runtime_error);
    try {
        context.call("echo");
        FAIL();
    } catch (const std::logic_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("Context is not initialized. Call initialize(). com.tests.echo, null"));
    }
    EXPECT_TRUE(lines().empty()) << "without a logger nothing is written";
    // Destroying a context whose initialize failed must neither throw nor log.
    context.destroy();
    EXPECT_TRUE(lines().empty());
}

TEST_F(NorvaneExtensionContextTest, WritesNativeLogMessagesAndPassesOnTheRest) {
    TestContext context;
    context.initialize({});
    const auto implementation = context.platformImplementation();
    Strings dispatched;
    context.addEventListener(platform::StatusEvent::STATUS, this,
                             [&](platform::StatusEvent& event) { dispatched.push_back(event.code + " " + event.level); });
    // The upper-case EXT_LOG codes are log requests whose level text is the message.
    // "ext_log_info" differs in case alone and must count as an ordinary event, as must
    // "tokenReceived".
    for (const auto& [code, level] : std::vector<std::pair<const char*, const char*>>{
             {"EXT_LOG_WARN", "100%% sure %s"},
             {"EXT_LOG_INFO", "%.30f and %2000000000d"},
             {"ext_log_info", "quiet"},
             {"tokenReceived", "abc"}})
        context.call("report", {Value(code), Value(level)});
    EXPECT_TRUE(dispatched.empty()) << "reports come on a later frame";
    runFrames();

    // The two log requests are absent here: they end in the log and do not reach listeners. The
    // implementation, listening since its injection, hears the same two events.
    EXPECT_THAT(dispatched, ElementsAre("ext_log_info quiet", "tokenReceived abc"));
    EXPECT_EQ(implementation->heard, (Strings{"ext_log_info", "tokenReceived"}));
    // A superset check, because the log also holds the lines for initialize and for the calls. The
    // message is treated as a format: "%%" turns into "%", and "%s" without an argument into
    // "undefined". The oversized "%.30f" and "%2000000000d" have to come out as they went in, not
    // be expanded.
    EXPECT_THAT(lines(), testing::IsSupersetOf({"W NATIVE com.tests.echo, null: 100% sure undefined",
                                                "I NATIVE com.tests.echo, null: %.30f and %2000000000d"}));
}

TEST_F(NorvaneExtensionContextTest, MakesThePlatformsImplementationOnceAndInjectsIt) {
    // The first name contains both "iOS" and "Android" and must still select the iOS class, so the
    // order in which the names are tested matters.
    for (const auto& [manufacturer, isIOS] : {std::pair{"Mirel iOS Android", true}, {"Mirel Android", false}}) {
        platform::Device::instance().manufacturer = manufacturer;
        TestContext context;
        EXPECT_THROW(context.platformImplementation(), std::runtime_error)
            << "only initialize registers the context that it needs";
        context.initialize({});
        const auto implementation = context.platformImplementation();
        // Asking twice yields the same object, so state such as the heard codes is not split
        // between two instances.
        EXPECT_EQ(implementation, context.platformImplementation());
        EXPECT_EQ(dynamic_cast<IOSImplementation*>(implementation.get()) != nullptr, isIOS) << manufacturer;
        EXPECT_EQ(implementation->context.get(), &context);
        // The injected hub is a different one from the global instance, so a context's
        // registrations stay apart from those in the shared hub.
        EXPECT_NE(implementation->hub, CentralHub::instance());
    }
}

} // namespace
} // namespace mirel::extensions
