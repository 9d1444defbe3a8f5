#pragma once

namespace manager {

/// \brief Told once when a message group has been read to its end.
class IMessageBoxDelegate {
public:
    virtual ~IMessageBoxDelegate() = default;
    virtual void messageBoxCallback(const char* key) = 0;
};

}  // namespace manager
