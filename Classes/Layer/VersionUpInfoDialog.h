#pragma once

#include <string>

#include "Layer/InfoDialogLayer.h"

namespace layer {

/// \brief Tells the player a newer version is out; OK opens the store page and the dialog stays.
class VersionUpInfoDialog : public InfoDialogLayer {
public:
    /// Autoreleased, filled with the installed and the server's version; null without its layout.
    static VersionUpInfoDialog* create();
    const char* getKindName() const override { return "VersionUpInfoDialog"; }

    /// The store page on the game web server.
    static std::string storeAddress();
    void onOk() override;

protected:
    VersionUpInfoDialog() = default;
};

}  // namespace layer
