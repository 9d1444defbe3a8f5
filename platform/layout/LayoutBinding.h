#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>

#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/LayoutHandlers.h"
#include "platform/scene/Node.h"

namespace platform::layout {

/// \brief Helpers for the receivers of document bindings (members and handlers).
namespace LayoutBinding {

/// Logs "file function:f line:n" at error level: the report of a member of the wrong kind.
void reportWrongMember(const char* file, const char* function, int line);

/// Retains `node` in `field` when it is a `T`; otherwise reports the source place and leaves the
/// field as it was.
template <class T>
bool assign(RefPtr<T>& field, Node* node, const char* file, const char* function, int line) {
    if (T* typed = dyncast<T>(node)) {
        field = typed;
        return true;
    }
    reportWrongMember(file, function, line);
    return false;
}

template <class P>
P senderAs(Ref* sender) {
    if constexpr (std::is_same_v<P, Ref*>)
        return sender;
    else
        return dyncast<std::remove_pointer_t<P>>(sender);
}

/// Wraps a member function taking nothing or the sender.
template <class C, class... A>
MenuHandler menuHandler(C* self, void (C::*method)(A...)) {
    static_assert(sizeof...(A) <= 1, "a menu handler takes at most the sender");
    return [self, method](Ref* sender) {
        if constexpr (sizeof...(A) == 0) {
            (void)sender;
            (self->*method)();
        } else {
            (self->*method)(senderAs<A...>(sender));
        }
    };
}

/// Wraps a member function taking nothing, the sender, or the sender and the event.
template <class C, class... A>
ControlHandler controlHandler(C* self, void (C::*method)(A...)) {
    static_assert(sizeof...(A) <= 2, "a control handler takes at most the sender and the event");
    return [self, method](Ref* sender, std::uint32_t event) {
        if constexpr (sizeof...(A) == 0) {
            (void)sender;
            (void)event;
            (self->*method)();
        } else if constexpr (sizeof...(A) == 1) {
            (void)event;
            (self->*method)(senderAs<A...>(sender));
        } else {
            using Args = std::tuple<A...>;
            (self->*method)(senderAs<std::tuple_element_t<0, Args>>(sender),
                            static_cast<std::tuple_element_t<1, Args>>(event));
        }
    };
}

/// Wraps a member function taking nothing or the node that runs the sequence.
template <class C, class... A>
CallFuncHandler callFuncHandler(C* self, void (C::*method)(A...)) {
    static_assert(sizeof...(A) <= 1, "a call-function handler takes at most the sender");
    return [self, method](Node* sender) {
        if constexpr (sizeof...(A) == 0) {
            (void)sender;
            (self->*method)();
        } else {
            (self->*method)(senderAs<A...>(sender));
        }
    };
}

}  // namespace LayoutBinding

}  // namespace platform::layout

// Inside `onAssignMember(Ref* target, const std::string& name, Node* node)`: binds `FIELD`
// (a RefPtr<TYPE>) when the binding targets TARGET under NAME.
#define PLATFORM_LAYOUT_MEMBER(TARGET, NAME, TYPE, FIELD)                                                   \
    do {                                                                                                    \
        if (target == (TARGET) && name == (NAME)) {                                                         \
            ::platform::layout::LayoutBinding::assign<TYPE>((FIELD), node, __FILE__, __func__, __LINE__);   \
            return true;                                                                                    \
        }                                                                                                   \
    } while (0)

// Inside `onResolveMenuItemHandler(Ref* target, const std::string& name)`.
#define PLATFORM_LAYOUT_MENU_HANDLER(TARGET, NAME, METHOD)                                                  \
    do {                                                                                                    \
        if (target == (TARGET) && name == (NAME)) return ::platform::layout::LayoutBinding::menuHandler(this, METHOD); \
    } while (0)

// Inside `onResolveControlHandler(Ref* target, const std::string& name, std::uint32_t events)`.
#define PLATFORM_LAYOUT_CONTROL_HANDLER(TARGET, NAME, METHOD)                                               \
    do {                                                                                                    \
        if (target == (TARGET) && name == (NAME)) return ::platform::layout::LayoutBinding::controlHandler(this, METHOD); \
    } while (0)

// Inside `onResolveCallFunc(Ref* target, const std::string& name)`.
#define PLATFORM_LAYOUT_CALLFUNC(TARGET, NAME, METHOD)                                                      \
    do {                                                                                                    \
        if (target == (TARGET) && name == (NAME)) return ::platform::layout::LayoutBinding::callFuncHandler(this, METHOD); \
    } while (0)
