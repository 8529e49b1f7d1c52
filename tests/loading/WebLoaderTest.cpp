/*
 * Sends requests to a test server that can be told to answer badly or late, and checks what the
 * loaders report, the order they run in and what is recorded of them. A loader takes its turn in
 * the shared LoadingQueue, and the test waits for its response with await or settle. Loaders made
 * by ping note their name on completion, so the list shows the order in which they ended. The last
 * tests read WebRecord, either a whole recording or its masking alone.
 */
#include "ServedContentTest.h"
#include "loading/LoadingQueue.h"
#include "loading/WebRecord.h"

namespace mirel::loading {
namespace {

using standin::Fault;
using testing::HasSubstr;

class WebLoaderTest : public ServedContentTest {
protected:
    std::shared_ptr<WebLoader> askForManifest(int timeoutMs = 0) {
        return create<WebLoader>(server.url() + "/manifest/a/b/latest.json", timeoutMs, ResourceType::JSON);
    }

    std::shared_ptr<WebLoader> ping(const std::string& name, std::optional<LoadPriority> priority = {}) {
        auto loader = create<WebLoader>(server.url() + "/flash_log?" + name, 0, ResourceType::TEXT, priority);
        loader->addCompleteCallback({this, [this, name] { finished.push_back(name); }});
        return loader;
    }

    Strings finished;
};

TEST_F(WebLoaderTest, EachKindOfBadAnswerHasItsCode) {
    EXPECT_EQ(await(askForManifest()).data["version"], 3);
    const std::pair<Fault, int> cases[] = {
        {Fault::REFUSED, 2032}, {Fault::CUT_OFF, 2032}, {Fault::EMPTY, 20}, {Fault::MALFORMED, 30}};
    for (const auto& [fault, code] : cases) {
        server.addFault("manifest", fault, 1);
        const auto response = await(askForManifest());
        EXPECT_FALSE(response.success);
        EXPECT_EQ(response.error.value().code, code);
    }
    // An empty address has failed by the time the loader is created, so its response is read
    // without a wait.
    EXPECT_EQ(create<WebLoader>("")->response().error.value().code, 40);
    for (const char* url :
         {"http://127.0.0.1:1/", "../../CMakeCache.txt", "/etc/passwd", "ftp://127.0.0.1/a"})
        EXPECT_EQ(await(create<WebLoader>(url)).error.value().code, 2032) << url;
}

/// A main loop that waits for its next frame moves the transfers on meanwhile: an answer is delivered in the
/// frame after its request, never inside one, the loop can tell that it is there, and the wait ends at once
/// when nothing is awaited.
TEST_F(WebLoaderTest, AnAnswerThatComesBetweenFramesIsDeliveredInTheNext) {
    auto& http = platform::Http::instance();
    using Clock = std::chrono::steady_clock;
    EXPECT_FALSE(http.moveTransfersOn(Clock::now() + 1s));

    bool answered = false;
    platform::HttpRequest request;
    request.url = server.url() + "/flash_log?between";
    const auto transfer =
        http.start(std::move(request), {this, [&](platform::HttpResponse&) { answered = true; }});
    const auto deadline = Clock::now() + 10s;
    // Each call moves the bytes on and tells whether an answer is still awaited, so the loop ends
    // when it is in or when the deadline has passed. The check of the clock below tells the two
    // apart.
    while (http.moveTransfersOn(deadline)) {
    }
    EXPECT_FALSE(answered) << "only a frame delivers";
    EXPECT_TRUE(http.hasAnswerToDeliver());
    EXPECT_LT(Clock::now(), deadline);
    platform::FrameLoop::instance().step();
    EXPECT_TRUE(answered);
    EXPECT_FALSE(http.hasAnswerToDeliver());
    EXPECT_FALSE(http.moveTransfersOn(Clock::now() + 1s));
}

TEST_F(WebLoaderTest, ALateAnswerTimesOutOnTheGamesClock) {
    patience = 0ms;
    server.addFault("manifest", Fault::LATE);
    const auto loader = askForManifest(3000);
    // After 2900 ms the limit of 3000 ms is not yet reached, so the loader must still be open; the
    // await that follows passes it.
    EXPECT_FALSE(settle([&] { return loader->complete(); }, 2900ms));
    EXPECT_EQ(await(loader).error.value().message, "webrequest exceeded its allowed time: 3000ms");
}

/// A frame that comes late, after a stall or a while in the background, finds both an answer and the timer that
/// would give up waiting for it due. The answer is taken, whichever of the timers and the network came first.
TEST_F(WebLoaderTest, AnAnswerThatHasComeIsTakenBeforeItsTimeout) {
    // existing() looks without creating, whereas instance() would set up the network ahead of the
    // loader's timer and so lose the order that this test is about.
    ASSERT_EQ(platform::Http::existing(), nullptr) << "the loader's timeout is the program's first timer";
    const auto loader = askForManifest(3000);
    platform::Http::instance().waitUntilAnswered(10s);
    ASSERT_TRUE(platform::Http::instance().hasAnswerToDeliver());
    // Five seconds exceed the limit of 3000 ms, so the single step below meets the answer and the
    // timeout together.
    platform::Time::advance(5s);
    platform::FrameLoop::instance().step();
    ASSERT_TRUE(loader->complete());
    // The message is evaluated just when the check fails, so a response without an error is never
    // asked for its value.
    EXPECT_TRUE(loader->response().success) << loader->response().error.value().message;
}

TEST_F(WebLoaderTest, AServerThatSaysNothingFailsTheRequestAtItsStallLimit) {
    server.addFault("manifest", Fault::LATE);
    platform::HttpRequest request(server.url() + "/manifest/a/b/latest.json");
    request.stallLimit = 1s;
    const auto started = std::chrono::steady_clock::now();
    const auto response = await(create<WebLoader>(std::move(request), 0, ResourceType::JSON));
    EXPECT_EQ(response.error.value().code, 2032);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

TEST_F(WebLoaderTest, RequestsBeyondTheLimitStartByPriority) {
    for (std::size_t index = 0; index < LoadingQueue::MAX_ACTIVE; ++index)
        ping("filler", LoadPriority::ON_DEMAND_500);
    ping("never", LoadPriority::NEVER_0);
    ping("lazy");
    ping("first", LoadPriority::PRELOAD_600);
    ping("second", LoadPriority::PRELOAD_600);
    ping("raised")->raisePriority(LoadPriority::IMMEDIATE_1000);
    ping("concurrent", LoadPriority::CONCURRENT);
    // The fillers take all the places and "concurrent" starts beyond the limit, which makes one
    // more. The other five have to wait.
    EXPECT_EQ(LoadingQueue::instance().activeCount(), LoadingQueue::MAX_ACTIVE + 1);
    EXPECT_EQ(LoadingQueue::instance().countPreloadRemaing(), 4);

    ASSERT_TRUE(settle([] { return LoadingQueue::instance().activeCount() == 0; }));
    std::erase(finished, "filler");
    // "concurrent" did not wait at all. Of those that did, "raised" goes first by its new
    // priority, "first" and "second" share one and keep the order of their creation, and "lazy"
    // comes last. "never" is missing although the queue has come to rest.
    EXPECT_EQ(finished, (Strings{"concurrent", "raised", "first", "second", "lazy"}));
}

TEST_F(WebLoaderTest, StalledAnalyticsHoldUpNoOtherLoad) {
    server.addFault("event", Fault::LATE);
    for (int index = 0; index < 100; ++index)
        ping("event");
    platform::Http::instance().waitUntilAnswered(0ms);
    EXPECT_TRUE(await(ping("art", LoadPriority::ON_DEMAND_500)).success);
}

TEST_F(WebLoaderTest, TheRecordingHoldsNoSecret) {
    WebLoader::startRecording();
    platform::HttpRequest request(server.url() + "/tessark/batch/json");
    request.method = "POST";
    // The secrets lie at different depths: authKey in the JSON of a form variable, playerSecret in
    // a JSON text within that JSON. Masking has to follow both.
    request.variables = {
        {"batch", R"({"authKey": "hush1", "commands": [{"action": "auth.preauth.generateUser",
                                       "args": {"playerJson": "{\"playerSecret\": \"hush2\"}"}}]})"}};
    // The server makes up this secret, so it is taken from the response, which must reach the
    // caller unmasked, and is then searched for in the recording.
    const auto secret =
        await(create<WebLoader>(request, 0, ResourceType::JSON)).data["data"][0]["result"]["secret"].text();
    await(ping("step=end&secret=hush3"));

    const auto text = WebRecord::instance().text();
    EXPECT_THAT(text, testing::AllOf(HasSubstr("generateUser"), HasSubstr("userId"), HasSubstr("step=end")));
    EXPECT_THAT(text, testing::Not(testing::AnyOf(HasSubstr("hush"), HasSubstr(secret))));
}

TEST_F(WebLoaderTest, TheRecordingKeepsTheNewestRequestsThatFitItsBytes) {
    WebLoader::startRecording();
    const auto post = [&](int number, std::size_t padding) {
        platform::HttpRequest request(server.url() + "/flash_log");
        request.method = "POST";
        request.body = "n=" + std::to_string(number) + "&pad=" + std::string(padding, 'x');
        await(create<WebLoader>(request));
    };
    // Six bodies of 12'000 bytes make 72'000, more than the 65'536 allowed, while five make
    // 60'000. So the oldest has to go and number 1 can stay.
    for (int number = 0; number < 6; ++number)
        post(number, 12'000);
    auto text = WebRecord::instance().text();
    EXPECT_LE(text.size(), 64u * 1024);
    EXPECT_THAT(text, testing::AllOf(HasSubstr("n=1 "), HasSubstr("n=5 "), testing::Not(HasSubstr("n=0 "))));

    // This body exceeds the limit by itself. It is cut, as the mark [...] shows, and far enough
    // that number 4 still fits beside it.
    post(6, 100'000);
    text = WebRecord::instance().text();
    EXPECT_LE(text.size(), 64u * 1024);
    EXPECT_THAT(text, testing::AllOf(HasSubstr("n=6 "), HasSubstr("x [...]"), HasSubstr("n=4 ")));
}

TEST_F(WebLoaderTest, SecretsAreMaskedWhereverTheyStandAndTheRestIsKeptAsItIs) {
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    // Each pair holds an input and what may be shown of it. A secret key hides its whole value, be
    // it a text, a number, a list or an object, and is recognised after its escapes are resolved
    // and its letters lowered. A text that holds JSON is masked inside; if it opens like JSON but
    // cannot be read, that text alone is hidden. An outer document that is malformed or nested too
    // deeply, as the 200 brackets are, is hidden as a whole.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"b": [1, -2.5e3, true, null, {}], "c": "x\"y\u00e9", "d": []})",
         R"({"b": [1, -2.5e3, true, null, {}], "c": "x\"y\u00e9", "d": []})"},
        {R"({"authKey":"hush","x":1})", R"({"authKey":"********","x":1})"},
        {R"({"session": {"id": "hush"}, "Receipts": ["hush"]})", R"({"session": "********", "Receipts": "********"})"},
        {R"({"auth\u004bey": "hush"})", R"({"auth\u004bey": "********"})"},
        // Lowered as Unicode lowers them: the Kelvin sign is a capital K.
        {R"({"api\u212Aey": "hush", "\u00e9t\u00e9": 1})",
         R"({"api\u212Aey": "********", "\u00e9t\u00e9": 1})"},
        {"{\"" + std::string(70, 'x') + "Password\": 1}",
         "{\"" + std::string(70, 'x') + "Password\": \"********\"}"},
        {R"([{"a": [{"password": "hush"}]}])", R"([{"a": [{"password": "********"}]}])"},
        {R"({"playerJson": "{\"playerSecret\": \"hush\", \"n\": 2}"})",
         R"({"playerJson": "{\"playerSecret\": \"********\", \"n\": 2}"})"},
        {R"({"p": "\u007b\"key\": \"hush\"}"})", R"({"p": "{\"key\": \"********\"}"})"},
        {R"({"p": "{\"a\": \"{\\\"secret\\\": 1}\"}"})", R"({"p": "{\"a\": \"{\\\"secret\\\": \\\"********\\\"}\"}"})"},
        {R"({"p": "{not json, hush"})", R"({"p": "********"})"},
        {R"({"a" "hush"})", "********"},
        {R"({"a": "hush")", "********"},
        {R"(["hush",])", "********"},
        {R"({"a": 01, "b": "hush"})", "********"},
        {R"({"a": "hu\qsh"})", "********"},
        {R"({"a": "\ud800"})", "********"},
        {R"({"a": hush})", "********"},
        {R"({"a": 1} {"b": "hush"})", "********"},
        {deep, "********"},
    };
    for (const auto& [json, shown] : cases)
        EXPECT_EQ(WebRecord::masked(json), shown) << json;
}

} // namespace
} // namespace mirel::loading
