// The page layer, the banner strip and the version-up dialog against the desktop's stand-in web
// view: what loads inside, what goes to the browser, which page messages are obeyed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Analytics/AppCCloudPlugin.h"
#include "Layer/AdLayer.h"
#include "Layer/BasicWebView.h"
#include "Layer/VersionUpInfoDialog.h"
#include "Scene/EtcScene.h"
#include "TestPaths.h"
#include "Util/Server.h"
#include "Util/Util.h"
#include "Web/TrustedAddress.h"
#include "platform/app/Director.h"
#include "platform/app/View.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/files/FileUtils.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/DesktopWebView.h"
#include "platform/host/HostBridge.h"
#include "platform/scene/Scene.h"
#include "platform/testing/TestHarness.h"

namespace {

using platform::DesktopWebView;

// The database connections live for the process (the dialogs read their texts there).
const testsupport::TempDir& dataFolder() {
    // Made on first use and deliberately never deleted, so no destructor can take the folder away
    // at exit while those connections may still have files open in it.
    static const testsupport::TempDir* folder = new testsupport::TempDir("web-layers-data");
    return *folder;
}

// Each test gets a new host with a folder of its own, while the writable path is the one folder
// all tests here share. The director, the host bridge, the shared banner view and the server
// version are process-wide, so TearDown has to put each of them back or the next test starts with
// leftovers.
class WebLayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FileUtils::shared().setWritablePath(dataFolder().str() + "/");
        platform::FileUtils::shared().setSearchPaths({(testsupport::assetsDir() / "resources-small").string() + "/"});
        host_ = std::make_unique<platform::DesktopHost>(platform::HostBridge::shared(),
                                                        platform::DesktopHost::Options{dir_.str() + "/", "1.0.0", false});
        platform::Director::getInstance().reset();
        view_ = platform::View::create(platform::Size(320, 480));
        view_->setDesignResolutionSize(320, 480, platform::ResolutionPolicy::ShowAll);
        platform::Director::getInstance().setView(view_.get());
        scene_ = platform::Scene::create();
        platform::Director::getInstance().runWithScene(scene_);
        // The listener captures this fixture, so TearDown must clear it before the fixture is
        // destroyed; a later SDK call would otherwise write into a dead vector.
        AppCCloudPlugin::setViewListener([this](const std::string& view) { sdkViews_.push_back(view); });
        step();
    }
    void TearDown() override {
        AppCCloudPlugin::setViewListener(nullptr);
        // The shared banner view is static and outlives its layers. It has to go while the host
        // that supplied its native view still exists, hence before host_.reset().
        layer::AdLayer::removeWebView();
        util::Util::setServerAppVersion("0.0.0");
        platform::Director::getInstance().reset();
        platform::Director::getInstance().setView(nullptr);
        host_.reset();
        platform::HostBridge::shared().reset();
        // Comes last, so that objects still waiting in the pool are released in this test and not
        // during the next one.
        platform::AutoreleasePool::shared().drain();
    }
    // A frame as the desktop host runs it: queued page loads complete, then the scene steps.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // The order matters: a load queued before this call is complete when the scene steps,
            // while one queued by the scene itself waits for the next round.
            host_->update();
            platform::Director::getInstance().step(1.0f / 60);
        }
    }
    static DesktopWebView* newestView() {
        // Tests hold references to views the game has already destroyed, so such views can still
        // be listed here. The search runs from the back and skips them; null means that no usable
        // view is left.
        const auto& views = DesktopWebView::liveViews();
        for (auto it = views.rbegin(); it != views.rend(); ++it)
            if (!(*it)->isDestroyed()) return *it;
        return nullptr;
    }
    std::vector<std::string> launched() const {
        std::vector<std::string> urls;
        for (const auto& launch : host_->browser().launches()) urls.push_back(launch.url);
        return urls;
    }
    // "category/action/label" of every analytics event written so far.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        std::ifstream in(host_->analytics().logPath());
        for (std::string line; std::getline(in, line);) {
            // With exceptions switched off, a malformed line gives a discarded value, which is not
            // an object and is passed over below instead of ending the test.
            const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.value("type", "") == "event")
                out.push_back(j.value("category", "") + "/" + j.value("action", "") + "/" + j.value("label", ""));
        }
        return out;
    }
    // The scene owns the returned layer. A test that looks at it after it has closed must take its
    // own RefPtr first, since closing removes it from the scene.
    layer::BasicWebView* openPage(const std::string& address) {
        layer::BasicWebView* page = layer::BasicWebView::create(address, "Help");
        scene_->addChild(page);
        step();
        return page;
    }
    // Does not step, unlike openPage(), so a test can reach the new view while its first load is
    // still queued.
    layer::AdLayer* addBanner() {
        layer::AdLayer* ad = layer::AdLayer::create();
        ad->setContentSize(platform::Size(320, 50));
        scene_->addChild(ad, 100);
        return ad;
    }

    // Declared before host_, so that even without TearDown the folder would be destroyed after the
    // host that uses it.
    testsupport::TempDir dir_{"web-layers"};
    std::unique_ptr<platform::DesktopHost> host_;
    platform::RefPtr<platform::View> view_;
    platform::Scene* scene_ = nullptr;
    std::vector<std::string> sdkViews_;
};

// Built during static initialisation, before any SetUp has made a host, so webAddress() has to
// work without one.
const std::string kHelp = scene::EtcScene::webAddress(scene::EtcScene::kHelpPath);

TEST_F(WebLayersTest, TheGamesPageLoadsInsideAndItsCloseMessageClosesTheLayer) {
    platform::RefPtr<layer::BasicWebView> page(openPage(kHelp));
    platform::RefPtr<DesktopWebView> native(newestView());  // read after the game destroys it
    ASSERT_TRUE(native);
    EXPECT_EQ(native->loads(), std::vector<std::string>{kHelp});
    EXPECT_TRUE(native->isVisible());
    EXPECT_FALSE(page->getOverlay()->isVisible());
    EXPECT_TRUE(page->getPanel()->isVisible());
    EXPECT_TRUE(launched().empty());

    // The SDK message leaves the page open, so it can be sent first. The close message destroys
    // the view and must be the last one.
    native->deliverMessage("quillbox://appccloud");
    EXPECT_EQ(sdkViews_, std::vector<std::string>{"matchApp"});
    native->deliverMessage("quillbox://close?from=footer");  // a prefix is enough
    EXPECT_EQ(page->getParent(), nullptr);
    EXPECT_TRUE(native->isDestroyed());
}

TEST_F(WebLayersTest, LinksLeaveForTheBrowserOnlyAsWebAddresses) {
    platform::RefPtr<layer::BasicWebView> page(openPage(kHelp));
    platform::RefPtr<DesktopWebView> native(newestView());  // read after the game destroys it
    ASSERT_TRUE(native);
    // What the page navigates to; only the first two may leave the game, and none loads inside.
    for (const char* link : {"https://elsewhere.example/news", "http://elsewhere.example/?u=http://127.0.0.1:8630/web/",
                             "intent://scan/#Intent;end", "file:///etc/passwd", "javascript:alert(1)"})
        native->loadURL(link);
    // Zero completed loads shows that the five links were turned away at loadURL() and never
    // queued, rather than queued and then dropped.
    const int before = native->completePendingLoads();
    EXPECT_EQ(before, 0);
    // The second link carries another web address in its query. It still counts as a foreign page
    // and reaches the browser whole, with the query untouched.
    EXPECT_EQ(launched(), (std::vector<std::string>{"https://elsewhere.example/news",
                                                    "http://elsewhere.example/?u=http://127.0.0.1:8630/web/"}));
    // A message that arrives as a load is a message, never a page nor a browser address.
    native->loadURL("quillbox://close");
    native->completePendingLoads();
    EXPECT_EQ(page->getParent(), nullptr);
    EXPECT_EQ(launched().size(), 2u);
}

TEST_F(WebLayersTest, MessagesFromAPageThatIsNotTheGamesAreRefused) {
    // A page layer pointed at another site never loads it, so the view shows no page of ours.
    platform::RefPtr<layer::BasicWebView> foreign(openPage("https://elsewhere.example/"));
    platform::RefPtr<DesktopWebView> native(newestView());  // read after the game destroys it
    ASSERT_TRUE(native);
    // The address is a web address, so the layer hands it to the browser in place of loading it.
    EXPECT_EQ(launched(), std::vector<std::string>{"https://elsewhere.example/"});
    native->deliverMessage("quillbox://close");
    native->deliverMessage("quillbox://appccloud");
    // The first test sends these same two messages and sees them obeyed, so the refusal depends on
    // the page being shown and not on the message text.
    EXPECT_NE(foreign->getParent(), nullptr);
    EXPECT_TRUE(sdkViews_.empty());
    // Its overlay keeps a working way out.
    EXPECT_TRUE(foreign->getOverlay()->isVisible());
    // Called directly, because the page's own close message has just been shown to have no effect
    // here.
    foreign->onClose();
    EXPECT_EQ(foreign->getParent(), nullptr);
}

TEST_F(WebLayersTest, AFailedBannerShowsThePlaceholderAndRetriesAfterThirtySeconds) {
    layer::AdLayer* ad = addBanner();
    platform::RefPtr<DesktopWebView> native(newestView());  // read after the game destroys it
    ASSERT_TRUE(native);
    // Must be set before the first step(): addBanner() has only queued the load, and the host
    // completes it at the start of that step.
    native->failNextLoad();
    step();
    EXPECT_TRUE(ad->isRetrying());
    EXPECT_TRUE(ad->getPlaceholder()->isVisible());
    EXPECT_FALSE(native->isVisible());
    EXPECT_EQ(native->loads().size(), 1u);

    // At 29 seconds the retry is not yet due. The further 1.1 seconds bring the total to 30.1,
    // just past the thirty-second wait, with a little room for rounding in the frame times.
    platform::TestHarness::stepSeconds(29);
    EXPECT_EQ(native->loads().size(), 1u);
    platform::TestHarness::stepSeconds(1.1);
    EXPECT_FALSE(ad->isRetrying());
    ASSERT_EQ(native->loads().size(), 2u);
    EXPECT_EQ(native->loads().back(), web::TrustedAddress::bannerAddresses().front());
    // The failure was set for one load only, so this second load succeeds and the view takes the
    // placeholder's place.
    step();
    EXPECT_FALSE(ad->getPlaceholder()->isVisible());
    EXPECT_TRUE(native->isVisible());
}

TEST_F(WebLayersTest, ABannerClickReportsTheLastAdShownAndOpensTheBrowser) {
    addBanner();
    step();
    platform::RefPtr<DesktopWebView> native(newestView());  // read after the game destroys it
    ASSERT_TRUE(native);
    native->loadURL("https://advertiser.example/first");  // before any ad was named
    native->completePendingLoads();
    // This message writes a show event and also sets the name that later clicks report. The click
    // before it therefore has an empty label, \"ad/click/\", and the one after it gives
    // \"ad/click/spring_sale\".
    native->deliverMessage("quillbox://show:spring_sale");
    native->loadURL("https://advertiser.example/second");
    native->loadURL("market://details?id=x");  // not a web address: neither opened nor counted
    native->completePendingLoads();
    EXPECT_EQ(launched(), (std::vector<std::string>{"https://advertiser.example/first",
                                                    "https://advertiser.example/second"}));
    EXPECT_EQ(events(), (std::vector<std::string>{"ad/click/", "ad/show/spring_sale", "ad/click/spring_sale"}));
}

TEST_F(WebLayersTest, BannerSdkMessagesHideTheBannerAndOpenTheirOwnView) {
    // The second message is the beginning of the first. A layer that matches by prefix must test
    // the longer one first, or \"appccloud_move\" would open matchApp and the first case would
    // fail.
    const struct {
        const char* message;
        const char* view;
        const char* event;
    } cases[] = {{"quillbox://appccloud_move", "moveIcon", "ad/show/appc-cloud-move"},
                 {"quillbox://appccloud", "matchApp", "ad/show/appc-cloud"}};
    for (const auto& c : cases) {
        sdkViews_.clear();
        // The previous case left the shared view hidden. Dropping it makes addBanner() build a new
        // one, so each case starts from a visible banner.
        layer::AdLayer::removeWebView();
        layer::AdLayer* ad = addBanner();
        step();
        platform::RefPtr<DesktopWebView> native(newestView());  // read after the game destroys it
        ASSERT_TRUE(native);
        native->deliverMessage(c.message);
        EXPECT_EQ(sdkViews_, std::vector<std::string>{c.view}) << c.message;
        EXPECT_FALSE(native->isVisible()) << c.message;
        EXPECT_FALSE(ad->getPlaceholder()->isVisible()) << c.message;
        // The log keeps growing through both cases, so only its last entry belongs to the message
        // just sent.
        EXPECT_EQ(events().back(), c.event);
        ad->removeFromParent();
    }
}

TEST_F(WebLayersTest, TheSharedBannerViewIsRebuiltAfterElevenScreenChanges) {
    web::WebView* first = nullptr;
    platform::RefPtr<DesktopWebView> firstNative;
    // The count rises when a banner leaves its screen: 1 after the first, 11 after the eleventh.
    // The twelfth removal destroys the view and sets the count back to 0, so all twelve screens
    // still see the same view.
    for (int change = 1; change <= 12; ++change) {
        layer::AdLayer* ad = addBanner();
        step();
        // The reference taken on the first screen keeps the native view readable after the game
        // destroys it, which the checks on isDestroyed() and loads() rely on.
        if (change == 1) {
            first = ad->getWebView();
            firstNative = newestView();
        }
        ASSERT_NE(ad->getWebView(), nullptr);
        EXPECT_EQ(ad->getWebView(), first) << "screen " << change;
        ad->removeFromParent();
        EXPECT_EQ(layer::AdLayer::getReuseCount(), change == 12 ? 0 : change) << "after screen " << change;
        EXPECT_EQ(firstNative->isDestroyed(), change == 12) << "after screen " << change;
    }
    // One page load for all twelve screens; the next screen makes and loads a new view.
    EXPECT_EQ(firstNative->loads().size(), 1u);
    EXPECT_EQ(layer::AdLayer::getSharedWebView(), nullptr);
    layer::AdLayer* next = addBanner();
    step();
    ASSERT_NE(next->getWebView(), nullptr);
    EXPECT_EQ(layer::AdLayer::getSharedWebView(), next->getWebView());
    // firstNative is still held, so its memory cannot be reused and different pointers really mean
    // different views.
    EXPECT_NE(newestView(), firstNative.get());
    EXPECT_EQ(newestView()->loads(), std::vector<std::string>{web::TrustedAddress::bannerAddresses().front()});
}

TEST_F(WebLayersTest, TheVersionUpDialogSendsThePlayerToTheStoreAndStaysOpen) {
    // Set before create(), because the dialog's text names both versions. The host was started as
    // 1.0.0, so 99.0.0 counts as an update. The value is static, and TearDown returns it to 0.0.0.
    util::Util::setServerAppVersion("99.0.0");
    ASSERT_TRUE(util::Util::isAppUpdate());
    platform::RefPtr<layer::VersionUpInfoDialog> dialog(layer::VersionUpInfoDialog::create());
    ASSERT_NE(dialog, nullptr);
    const std::string body = dialog->getBody()->getString();
    EXPECT_NE(body.find(util::Util::getAppVersion()), std::string::npos) << body;
    EXPECT_NE(body.find("99.0.0"), std::string::npos) << body;
    dialog->show();
    step();
    platform::TestHarness::tap(dialog->getOkButton());
    step();
    EXPECT_EQ(launched(), std::vector<std::string>{util::Server::getBaseUrl() + "store/alchemy"});
    // Going to the store does not dismiss the dialog; it is still attached after the tap and a
    // further frame.
    EXPECT_NE(dialog->getParent(), nullptr);
}

}  // namespace
