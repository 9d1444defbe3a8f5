/*
 * Records the root class and the seven named members expected of the layout at
 * `MessageBox::kLayout`; six carry a node kind, while "arrow" carries none, matching its plain
 * `Node` field.
 */
#include "UI/MessageBoxLayoutExpectations.h"

#include "UI/MessageBox.h"
#include "platform/layout/LayoutExpectations.h"

namespace myui {

void registerMessageBoxLayoutExpectations(platform::layout::LayoutExpectations& table) {
    table.add(MessageBox::kLayout, "myui::MessageBox")
        .member("chara", "Sprite")
        .member("message1", "Label")
        .member("message2", "Label")
        .member("bg", "NineSliceSprite")
        .member("name", "Label")
        .member("nameBg", "NineSliceSprite")
        .member("arrow");
}

}  // namespace myui
