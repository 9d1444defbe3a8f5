/*
 * Routes tutorial starts from the screens to ScriptRunner::run(), by relay and by hook.
 */
#include "Util/ScriptHookups.h"

#include "UI/AdventureHooks.h"
#include "Util/ScriptRunner.h"
#include "Util/ScriptStartRelay.h"

namespace util {

void ScriptHookups::install() {
    ScriptStartRelay::install();
    // Start from the installed set, since a new one would drop the other hooks.
    myui::AdventureHooks hooks = myui::AdventureHooks::get();
    hooks.runScript = [](const std::string& name) { ScriptRunner::shared()->run(name); };
    myui::AdventureHooks::install(std::move(hooks));
}

}  // namespace util
