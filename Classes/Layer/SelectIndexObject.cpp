/*
 * Creates the scene-change payload and hands it to the autorelease pool; the short form asks for a
 * fade.
 */
#include "Layer/SelectIndexObject.h"

namespace layer {

SelectIndexObject* SelectIndexObject::create(SelectIndex index, bool fade) {
    auto* object = new SelectIndexObject(index, fade);
    object->autorelease();
    return object;
}

SelectIndexObject* SelectIndexObject::create(SelectIndex index) { return create(index, true); }

}  // namespace layer
