#pragma once

#include <cstddef>
#include <utility>

#include "platform/base/Ref.h"

namespace platform {

/// \brief RAII handle on a platform object: retains on copy-in, releases on destruction.
///
/// `RefPtr<T>(p)` adds a reference; `RefPtr<T>::adopt(p)` takes over a reference the caller owns
/// (for example the one a plain `new` gives).
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& o) {
        RefPtr(o).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        RefPtr(std::move(o)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* p) {
        RefPtr(p).swap(*this);
        return *this;
    }

    static RefPtr adopt(T* p) {
        RefPtr r;
        r.p_ = p;
        return r;
    }

    void reset() {
        if (T* p = std::exchange(p_, nullptr)) p->release();
    }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* p) const { return p_ == p; }

private:
    T* p_ = nullptr;
};

/// Creates a `T` with `new` and adopts its first reference.
template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

}  // namespace platform
