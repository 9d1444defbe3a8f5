#pragma once

#include <string>

#include "platform/app/ApplicationDelegate.h"
#include "platform/base/Geometry.h"

namespace platform {
class View;
}

/// \brief The game's answer to the application's launch, background, foreground and end.
class AppDelegate : public platform::ApplicationDelegate {
public:
    /// What the device's frame and texture limit select.
    struct Resolution {
        std::string folder;
        float contentScaleFactor = 1;
        platform::Size designSize;
        /// The value stored as "display_4inch_height".
        int displayHeight = 480;
    };

    AppDelegate();
    /// `assetRoot` is the folder that holds "resources-small" and "resources-large"; empty means
    /// they are found relative to the working folder.
    explicit AppDelegate(std::string assetRoot);
    /// Shuts the audio engine down.
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    /// The resolution rule for a frame in pixels, a maximum texture size and the director's
    /// current content scale factor.
    static Resolution chooseResolution(const platform::Size& frame, int maxTextureSize,
                                       float contentScaleFactor);
    /// Applies the rule to `view`: the stored height, design resolution, content scale factor and
    /// the single search path.
    static Resolution applyResolution(platform::View* view, const std::string& assetRoot);

private:
    std::string assetRoot_;
};
