#pragma once

#include "loading/AssetCache.h"
#include "loading/CMS.h"
#include "loading/CMSvdSwitchResolver.h"
#include "loading/CmsLog.h"
#include "loading/WebLoader.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "standin/StandIn.h"
#include "support/GameTest.h"

namespace mirel::loading {

/// A stand-in that serves the test's own files over the loopback.
class ServedContentTest : public GameTest {
protected:
    ServedContentTest() {
        serve({});
        EXPECT_TRUE(server.start());
        EXPECT_TRUE(platform::DataFolder::instance().open(tempDir() + "/data"));
    }

    /// Replaces the served content.
    void serve(const std::map<std::string, std::string>& files) {
        Value hashes = Value::map();
        for (const auto& [path, bytes] : files) {
            hashes.set(path, contentHash(bytes));
            EXPECT_TRUE(platform::writeFile(root + "/" + path, bytes, platform::Durability::DISPOSABLE));
        }
        const auto manifest =
            Value::map({{"version", 3}, {"patches", Value::list({"patches/base.json"})}, {"files", hashes}});
        EXPECT_TRUE(
            platform::writeFile(root + "/manifest.json", toJson(manifest), platform::Durability::DISPOSABLE));
    }

    /// Runs frames, each after the answers to all that the last one asked. False when time runs out.
    bool settle(const std::function<bool()>& done, Millis limit = 20s) {
        const auto answered = [&] {
            platform::Http::instance().waitUntilAnswered(patience);
            return done();
        };
        return runUntil(answered, limit);
    }

    /// Begins as a new run of the game does, with nothing in memory and the same data folder.
    void startGame() {
        Instances::clear();
        platform::Time::stopAt(START_EPOCH);
        ASSERT_TRUE(platform::DataFolder::instance().open(tempDir() + "/data"));
        XResourceLoader::setPersistentCache(&AssetCache::instance());
        XResourceLoader::getDefaultDomain().setDefaultURNresolver(std::make_shared<CMSvdSwitchResolver>());

        CmsOptions options{.codeName = "mirel", .environment = "test", .defaultCdnDomain = server.host()};
        options.logFactory = [] { return std::make_unique<CMSLoggingWrapper>(); };
        CMSManifestController::instance()
            .tryRegisterManifestClasses<LocalCacheFileManifest, CmsApiFileManifestLoader>(options);
        bool answered = false;
        CMS::init(options, {this, [&] { answered = true; }});
        ASSERT_TRUE(settle([&] { return answered; }));
    }

    XResource await(const XResourceLoader::Status& status) {
        XResource result;
        status->addCompleteCallback({this, [&](const XResource& loaded) { result = loaded; }});
        EXPECT_TRUE(settle([&] { return result.complete(); }));
        return result;
    }

    WebResponse await(const std::shared_ptr<WebLoader>& loader) {
        EXPECT_TRUE(settle([&] { return loader->complete(); }));
        return loader->response();
    }

    /// The names of the content files that were asked for since the last call.
    Strings takeDownloads() {
        Strings names;
        for (const auto& path : server.takeRequests()) {
            if (path.starts_with("/content/"))
                names.push_back(platform::fileNameOf(path));
        }
        return names;
    }

    std::string root = tempDir() + "/content";
    standin::StandIn server{{.contentRoot = root, .accountsFolder = tempDir() + "/accounts"}};
    std::chrono::milliseconds patience = 10s;
};

} // namespace mirel::loading
