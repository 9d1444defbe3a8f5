#pragma once

#include <cstdint>

namespace platform {

/// \brief Base of every platform object: an intrusive reference count.
///
/// A new object starts with one reference owned by its creator. `release` destroys it at zero.
/// `autorelease` hands the creator's reference to the autorelease pool, which drops it when the
/// pool is drained at the end of the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    std::uint32_t getReferenceCount() const { return referenceCount_; }

    /// Number of platform objects alive in this process (for leak checks in tests).
    static std::int64_t liveObjectCount();

protected:
    Ref();

private:
    std::uint32_t referenceCount_ = 1;
};

/// Checked downcast: null when `object` is null or not a `T`.
template <class T, class U>
T* dyncast(U* object) {
    return dynamic_cast<T*>(object);
}

}  // namespace platform
