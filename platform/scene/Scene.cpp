/*
 * Builds a root node that takes the window size from the director once, when it is constructed.
 */
#include "platform/scene/Scene.h"

#include "platform/app/Director.h"

namespace platform {

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::getInstance().getWinSize());
}

Scene* Scene::create() {
    auto* s = new Scene();
    s->autorelease();
    return s;
}

}  // namespace platform
