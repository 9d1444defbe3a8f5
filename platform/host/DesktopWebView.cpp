/*
 * Imitates a web view by queueing addresses and reporting their progress to the game through a
 * table of entry points. Loads enter in loadURL, wait in order, and leave in completePendingLoads,
 * which asks for permission and then reports the start and the outcome. All views share one table
 * and one list of live views, both made on first use. Callbacks may re-enter the view, so
 * destroyed_ is checked again before a load goes on.
 */
#include "platform/host/DesktopWebView.h"

#include <algorithm>

#include "platform/base/RefPtr.h"

// The game's entry points are weak references here: a build without the game's web view (the
// platform tests) still links, and the view then acts as if no delegate were set.
#pragma weak Java_net_mirtak_game_QuillboxWebView_nativeCalledFromJS
#pragma weak Java_net_mirtak_game_QuillboxWebView_nativeStartLoading
#pragma weak Java_net_mirtak_game_QuillboxWebView_nativeDidStartLoad
#pragma weak Java_net_mirtak_game_QuillboxWebView_nativeDidFinishLoad
#pragma weak Java_net_mirtak_game_QuillboxWebView_nativeDidFailLoadWithError

namespace platform {

namespace {
DesktopWebView::Natives& natives() {
    static DesktopWebView::Natives table = DesktopWebView::linkedNatives();
    return table;
}

std::vector<DesktopWebView*>& views() {
    static std::vector<DesktopWebView*> list;
    return list;
}
}  // namespace

DesktopWebView::Natives DesktopWebView::linkedNatives() {
    Natives n;
    // A weak function that nobody defines has a null address; its member then stays empty, and
    // callers test for that before the call.
    if (&Java_net_mirtak_game_QuillboxWebView_nativeCalledFromJS)
        n.calledFromJS = Java_net_mirtak_game_QuillboxWebView_nativeCalledFromJS;
    if (&Java_net_mirtak_game_QuillboxWebView_nativeStartLoading)
        n.startLoading = Java_net_mirtak_game_QuillboxWebView_nativeStartLoading;
    if (&Java_net_mirtak_game_QuillboxWebView_nativeDidStartLoad)
        n.didStartLoad = Java_net_mirtak_game_QuillboxWebView_nativeDidStartLoad;
    if (&Java_net_mirtak_game_QuillboxWebView_nativeDidFinishLoad)
        n.didFinishLoad = Java_net_mirtak_game_QuillboxWebView_nativeDidFinishLoad;
    if (&Java_net_mirtak_game_QuillboxWebView_nativeDidFailLoadWithError)
        n.didFailLoadWithError = Java_net_mirtak_game_QuillboxWebView_nativeDidFailLoadWithError;
    return n;
}

void DesktopWebView::setNatives(Natives table) { natives() = std::move(table); }

void DesktopWebView::restoreLinkedNatives() { natives() = linkedNatives(); }

DesktopWebView::DesktopWebView(HostEnv* env) : HostObject(kClassPath), env_(env) { views().push_back(this); }

DesktopWebView::~DesktopWebView() {
    auto& list = views();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<DesktopWebView*>& DesktopWebView::liveViews() { return views(); }

void DesktopWebView::loadURL(const std::string& url) {
    if (destroyed_) return;
    // loads_ keeps the whole history, while pending_ holds only what still has to run.
    loads_.push_back(url);
    pending_.push_back(url);
}

void DesktopWebView::destroy() {
    destroyed_ = true;
    visible_ = false;
    pending_.clear();
}

int DesktopWebView::completePendingLoads() {
    // A callback may load another page or destroy the view; keep the view and take one at a time.
    RefPtr<DesktopWebView> keep(this);
    int finished = 0;
    // A page queued by a callback is completed in this same call.
    while (!pending_.empty() && !destroyed_) {
        // The text is converted before pop_front destroys the string it comes from.
        const HostString address = HostText::toHost(pending_.front());
        pending_.pop_front();
        // A copy, so a callback that replaces the table does not destroy the function being run;
        // the next load uses the new table.
        const Natives n = natives();
        const bool allowed = n.startLoading ? n.startLoading(env_, this, delegate_, &address) : true;
        // A refused page reports nothing more and leaves failNext_ set for the next allowed one.
        // With three pages queued, the second refused and no failure requested, the result is 2.
        if (!allowed || destroyed_) continue;
        if (n.didStartLoad) n.didStartLoad(env_, this, delegate_);
        if (destroyed_) break;
        if (failNext_) {
            // Cleared before the callback, so a failure requested inside it applies to the next
            // load.
            failNext_ = false;
            if (n.didFailLoadWithError) n.didFailLoadWithError(env_, this, delegate_);
        } else {
            if (n.didFinishLoad) n.didFinishLoad(env_, this, delegate_);
            ++finished;
        }
    }
    return finished;
}

void DesktopWebView::deliverMessage(const std::string& text) {
    if (destroyed_) return;
    RefPtr<DesktopWebView> keep(this);
    const HostString message = HostText::toHost(text);
    const Natives n = natives();
    if (n.calledFromJS) n.calledFromJS(env_, this, delegate_, &message);
}

}  // namespace platform
