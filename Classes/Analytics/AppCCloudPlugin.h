#pragma once

/// \brief The calls the game makes on the outside ad SDK's wrapper.
///
/// The SDK reaches the game through the host bridge, a later piece of work. Until then there is no
/// SDK in the process: the setters do nothing and `start` reports failure, so start-up logs that
/// the SDK did not start and the next call tries again.
class AppCCloudPlugin {
public:
    static void setOptions(int options);
    static void setMK_iOS(const char* mediaKey);
    static bool start();
};
