#pragma once

#include <map>
#include <string>

#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"

namespace model {

/// \brief Small values that screens hand to each other across a screen change, by key.
class GlobalEntity : public platform::Ref {
public:
    static GlobalEntity* sharedObject();

    /// Retains `object` and replaces any earlier value of `key`.
    static void setObject(platform::Ref* object, const std::string& key);
    /// Null when absent.
    static platform::Ref* getObject(const std::string& key);
    /// 0 when absent or not a platform integer, so a screen opened before its key was stored
    /// (a script's scene change, say) reads a harmless value instead of crashing.
    static int getIntegerObject(const std::string& key);
    /// False when absent or not a platform boolean.
    static bool getBooleanObject(const std::string& key);
    /// Null when absent or not a platform string.
    static const char* getStringObject(const std::string& key);
    static void removeObject(const std::string& key);
    static void removeAllObjects();

    static void setIntegerObject(int value, const std::string& key);
    static void setBooleanObject(bool value, const std::string& key);
    static void setStringObject(const std::string& value, const std::string& key);

private:
    GlobalEntity() = default;

    std::map<std::string, platform::RefPtr<platform::Ref>> values_;
};

}  // namespace model
