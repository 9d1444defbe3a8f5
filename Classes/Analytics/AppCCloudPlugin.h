#pragma once

#include <functional>
#include <string>

/// \brief The calls the game makes on the outside ad SDK's wrapper.
///
/// The SDK reaches the game through the host bridge, a later piece of work. Until then there is no
/// SDK in the process: the setters do nothing and `start` reports failure, so start-up logs that
/// the SDK did not start and the next call tries again. The view calls are logged and reported to
/// the listener, if one is set.
class AppCCloudPlugin {
public:
    static void setOptions(int options);
    static void setMK_iOS(const char* mediaKey);
    static bool start();

    /// The SDK's app-list view.
    static void showMatchAppView(int vertical, int horizontal);
    /// The SDK's moving-icon view.
    static void showMoveIconView(int vertical, int horizontal, const char* first, const char* second);
    /// The SDK's full-screen interstitial.
    static void showCutin();

    /// Hears the name of every view asked for ("matchApp", "moveIcon", "cutin"); empty to stop.
    using ViewListener = std::function<void(const std::string& view)>;
    static void setViewListener(ViewListener listener);
};
