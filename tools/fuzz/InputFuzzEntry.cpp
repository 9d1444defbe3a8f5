/*
 * Parses the input as a script, checks the parser's promises, then plays the commands frame by
 * frame against a small scene. The checks on the error text and on the per-frame look-up come
 * before the stage is made, so a refused input costs no platform setup. A broken promise ends the
 * process; a refusal in good form is returned as an ordinary outcome.
 */
#include "InputFuzzEntry.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "FuzzStage.h"
#include "UI/BackGesture.h"
#include "platform/app/Director.h"
#include "platform/host/InputScript.h"
#include "platform/scene/ControlButton.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/ScrollView.h"
#include "platform/testing/TestHarness.h"

namespace fuzz {

namespace {

[[noreturn]] void broken(const char* rule, const std::string& detail) {
    std::fprintf(stderr, "input fuzz: %s: %s\n", rule, detail.c_str());
    std::abort();
}

// Frames past this are not stepped one by one: the look-up is still checked for them.
constexpr long kMaxSteppedFrames = 600;

}  // namespace

InputFuzzEntry::Outcome InputFuzzEntry::run(const std::string& input) {
    Outcome outcome;
    std::string error;
    auto script = platform::InputScript::parse(input, error);
    outcome.parsed = script.has_value();
    if (!script) {
        if (error.rfind("line ", 0) != 0) broken("a refusal names no line", error);
        for (char ch : error) {
            // Where char is signed, the bytes of a UTF-8 letter are negative and would pass for
            // control characters; the cast leaves only 0x00 to 0x1F and 0x7F to be caught.
            const auto c = static_cast<unsigned char>(ch);
            if (c < 0x20 || c == 0x7f) broken("a message holds a raw control character", error);
        }
        outcome.error = error;
        return outcome;
    }
    outcome.commands = static_cast<int>(script->commands().size());
    // A set asks for each frame once. Two commands on frame 5 must give one look-up of two; asking
    // once per command would count four.
    std::set<long> frames;
    for (const auto& c : script->commands()) frames.insert(c.frame);
    std::size_t found = 0;
    for (long frame : frames) found += script->commandsAt(frame).size();
    if (found != script->commands().size()) broken("the per-frame look-up loses or doubles commands", std::to_string(found));

    FuzzStage stage;
    auto* layer = platform::Layer::create();
    layer->setTouchEnabled(true);
    stage.scene()->addChild(layer);
    auto* button = platform::ControlButton::create();
    button->setPreferredSize(platform::Size(100, 40));
    button->setPosition(160, 240);
    layer->addChild(button);
    auto* view = platform::ScrollView::create(platform::Size(200, 200));
    view->setPosition(60, 20);
    // The content is twice as wide and four times as tall as the view, so drags have somewhere to
    // scroll.
    view->getContainer()->setContentSize(platform::Size(400, 800));
    view->setMinScale(0.5f);
    view->setMaxScale(2);
    stage.scene()->addChild(view);

    using K = platform::InputScript::Command::Kind;
    // The emptiness test must come before rbegin() is dereferenced. Frames without commands are
    // stepped too: a script whose last command is on frame 3 takes four steps, 0 to 3, and one
    // ending on frame 5000 stops after frame 600.
    for (long frame = 0; frame <= kMaxSteppedFrames && !frames.empty() && frame <= *frames.rbegin(); ++frame) {
        for (const auto& c : script->commandsAt(frame)) {
            switch (c.kind) {
                case K::Down: platform::TestHarness::touchDown(c.id, c.at); break;
                case K::Move: platform::TestHarness::touchMove(c.id, c.at); break;
                case K::Up: platform::TestHarness::touchUp(c.id, c.at); break;
                case K::Cancel: platform::TestHarness::touchCancel(c.id, c.at); break;
                case K::Tap: platform::TestHarness::tapAt(c.at); break;
                case K::Background: platform::Director::getInstance().stopAnimation(); break;
                case K::Foreground: platform::Director::getInstance().startAnimation(); break;
                case K::Back: myui::BackGesture::perform(platform::Director::getInstance().getRunningScene()); break;
                case K::Clock: platform::TestHarness::advanceClock(static_cast<double>(c.seconds)); break;
            }
            // Only touch commands count, and a tap counts once.
            if (c.kind != K::Background && c.kind != K::Foreground && c.kind != K::Back && c.kind != K::Clock)
                ++outcome.touchesDelivered;
        }
        // Stepping comes after the frame's commands, so they are all delivered before the platform
        // advances.
        platform::TestHarness::step(1);
    }
    return outcome;
}

}  // namespace fuzz
