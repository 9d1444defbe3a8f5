/*
 * Fills a presenter with calls to the shared message box manager and hands it to the script
 * runner. The manager is looked up at each call, not at installation.
 */
#include "Util/ScriptMessageBoxes.h"

#include "Manager/MessageBoxManager.h"
#include "Util/ScriptRunner.h"

namespace util {

void ScriptMessageBoxes::install() {
    ScriptMessagePresenter presenter;
    presenter.show = [](const ScriptMessagePresenter::Settings& settings, const std::string& textKey) {
        manager::MessageBoxManager* boxes = manager::MessageBoxManager::sharedManager();
        // The settings go in before showTap(), so the first box already appears with them.
        boxes->setModal(settings.modal);
        boxes->setPosition(settings.position);
        boxes->setModalColor(settings.color);
        boxes->setModalOpacity(settings.opacity);
        boxes->showTap(textKey, nullptr);
    };
    presenter.hide = [] { manager::MessageBoxManager::sharedManager()->clear(); };
    presenter.setWait = [](bool wait) { manager::MessageBoxManager::sharedManager()->setNextMessageWait(wait); };
    presenter.setZOrder = [](int z) { manager::MessageBoxManager::sharedManager()->updateZOrder(z); };
    ScriptRunner::shared()->setMessagePresenter(std::move(presenter));
}

}  // namespace util
