/*
 * Tracks launch and background state in one shared object and forwards changes to the delegate,
 * ignoring repeated reports.
 */
#include "platform/app/Application.h"

#include "platform/app/Director.h"

namespace platform {

Application& Application::getInstance() {
    static Application app;
    return app;
}

bool Application::launch() {
    if (launched_) return launchResult_;
    // Set before the delegate runs, so a nested launch returns false instead of starting again.
    launched_ = true;
    launchResult_ = delegate_ && delegate_->applicationDidFinishLaunching();
    return launchResult_;
}

void Application::enterBackground() {
    if (background_ || !launched_) return;
    background_ = true;
    if (delegate_) delegate_->applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!background_) return;
    background_ = false;
    if (delegate_) delegate_->applicationWillEnterForeground();
}

void Application::terminate() {
    // Scenes end while the delegate is still set.
    Director::getInstance().reset();
    delegate_ = nullptr;
    launched_ = false;
    launchResult_ = false;
    background_ = false;
    quitRequested_ = false;
}

}  // namespace platform
