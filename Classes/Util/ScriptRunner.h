#pragma once

#include <string>

#include "Event/IEventListener.h"
#include "Util/ScriptMessagePresenter.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"

struct lua_State;

namespace myui {
class ModalLayer;
}

namespace util {

/// \brief Runs the tutorial and story scripts of the master table "Script" in the platform's Lua
/// state: gives them the game's functions and constants, forwards the message box events and the
/// screens' hooks to their callbacks, and cleans up when a script finishes.
///
/// A script that is missing, does not compile, raises an error or runs too long is logged and
/// leaves the game running; its callbacks' errors are logged and otherwise ignored.
class ScriptRunner : public platform::Ref, public event::IEventListener {
public:
    static constexpr const char* kFinishEvent = "ScriptRunner::onFinish()";
    static constexpr const char* kCallEvent = "ScriptRunner::callScriptFunc()";
    static constexpr const char* kMessageBoxEnd = "message_box_end";
    static constexpr const char* kMessageBoxEvent = "message_box_event";
    static constexpr const char* kMessageBoxNext = "message_box_next";
    static constexpr const char* kEventScriptKey = "EventScene:script_name";
    static constexpr const char* kMenuFilterPath = "kivo/%s%s";
    static constexpr const char* kPackage = "hollowfen";

    /// The instance; created on first use and never destroyed.
    static ScriptRunner* shared();
    ~ScriptRunner() override;

    /// Runs the script stored under `name`. False when it could not be started (no row, or the
    /// chunk fails); the runner then stays as it was. An error of `main` is logged and still
    /// counts as started, since the script may already have registered for its events.
    bool run(const std::string& name);
    /// Runs `text` as the script `name` (what run does once the row is read).
    bool runText(const std::string& name, const std::string& text);
    /// Restores the message box defaults and drops the modal layer.
    void cleanup();

    virtual bool getMsgBoxModal() const { return settings_.modal; }
    virtual void setMsgBoxModal(bool modal) { settings_.modal = modal; }
    virtual platform::Point getMsgBoxPos() const { return settings_.position; }
    virtual void setMsgBoxPos(const platform::Point& position) { settings_.position = position; }
    virtual platform::Color3B getMsgBoxColor() const { return settings_.color; }
    virtual void setMsgBoxColor(const platform::Color3B& color) { settings_.color = color; }
    virtual float getMsgBoxOpacity() const { return settings_.opacity; }
    virtual void setMsgBoxOpacity(float opacity) { settings_.opacity = opacity; }
    virtual myui::ModalLayer* getModalLayer() const;
    virtual void setModalLayer(myui::ModalLayer* layer);
    void onEvent(event::Event* event) override;
    platform::Ref* ccObject() override { return this; }

    /// Where "showMessage", "hideMessage" and the other message functions go.
    void setMessagePresenter(ScriptMessagePresenter presenter) { presenter_ = std::move(presenter); }
    const ScriptMessagePresenter& getMessagePresenter() const { return presenter_; }
    const ScriptMessagePresenter::Settings& getMsgBoxSettings() const { return settings_; }

    /// True from a run until the script calls onFinish().
    bool isRunning() const { return running_; }
    /// The text of the last failure (missing script, compile or run error), for logs and tests.
    const std::string& getLastError() const { return lastError_; }

    // The Lua side of the script functions (each reads its own arguments).
    int luaOnFinish(lua_State* L);
    int luaMakeModal(lua_State* L);
    int luaChangeScene(lua_State* L);

private:
    ScriptRunner() = default;

    void registerFunctions();
    void bindCurrentScene();
    void callCallback(const char* name, int arguments);
    void fail(const std::string& message);

    ScriptMessagePresenter presenter_;
    ScriptMessagePresenter::Settings settings_;
    platform::RefPtr<myui::ModalLayer> modalLayer_;
    bool running_ = false;
    std::string lastError_;
};

}  // namespace util
