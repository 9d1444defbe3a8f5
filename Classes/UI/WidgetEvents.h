#pragma once

namespace platform {
class Ref;
}

namespace myui {

/// Posts `key` on the bus at once with `object` as the event's object.
void postWidgetEvent(const char* key, platform::Ref* object);
/// Asks the sound manager for the select sound every button tap makes.
void playSelectSound();

}  // namespace myui
