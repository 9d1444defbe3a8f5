/*
 * Fills the single-button information dialog with the installed and the server's version, and
 * overrides OK to open the store page and then finish the application.
 */
#include "Layer/VersionUpInfoDialog.h"

#include "Model/_SystemText.h"
#include "Util/Server.h"
#include "Util/Util.h"
#include "Web/WebView.h"

namespace layer {

VersionUpInfoDialog* VersionUpInfoDialog::create() {
    auto* dialog = new VersionUpInfoDialog();
    if (!dialog->init(kSinglePath)) {
        // The object is not in the autorelease pool yet, so its creation reference has to be given
        // back here.
        dialog->release();
        return nullptr;
    }
    dialog->autorelease();
    dialog->setTitle(model::_SystemText::get("common.version.up.title"));
    const std::string installed = util::Util::getAppVersion();
    const std::string available = util::Util::getServerAppVersion();
    // Both versions sit in named strings so that the `c_str()` pointers stay valid during
    // formatting.
    dialog->setBody(model::_SystemText::get("common.version.up.body", installed.c_str(), available.c_str()));
    return dialog;
}

std::string VersionUpInfoDialog::storeAddress() { return util::Server::getBaseUrl() + "store/alchemy"; }

void VersionUpInfoDialog::onOk() {
    // The old version must not go on playing against the server, so the dialog never closes.
    web::WebView::launchURL(storeAddress().c_str());
    util::Util::finishApplication();
}

}  // namespace layer
