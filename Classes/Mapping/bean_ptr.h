#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

#include "Mapping/Registry.h"
#include "Mapping/real_bean.h"

namespace marrowdin {

/// \brief A shared handle to the identity-mapped record of one row.
///
/// save() and destroy() are defined in Database.h, which every user of records includes.
template <class T>
class bean_ptr {
public:
    bean_ptr() = default;
    explicit bean_ptr(real_bean<T>* bean) : bean_(bean) {
        if (bean_) ++bean_->references;
    }
    bean_ptr(const bean_ptr& other) : bean_ptr(other.bean_) {}
    bean_ptr(bean_ptr&& other) noexcept : bean_(std::exchange(other.bean_, nullptr)) {}
    bean_ptr& operator=(bean_ptr other) noexcept {
        std::swap(bean_, other.bean_);
        return *this;
    }
    ~bean_ptr() { reset(); }

    /// The record object. Raises "NULL pointer exception!" when there is none: an empty handle,
    /// a record no query has filled, or a destroyed row (dereferencing null would crash).
    T* operator->() const {
        if (bean_ == nullptr || !bean_->object) throw std::runtime_error("NULL pointer exception!");
        return bean_->object.get();
    }
    T& operator*() const { return *operator->(); }

    explicit operator bool() const { return bean_ != nullptr && bean_->key.id != -1; }
    std::int64_t get_id() const { return bean_ ? bean_->key.id : -1; }

    void save();
    void destroy();

    /// Replaces the record object (the shared record takes ownership).
    void setBean(T* object) {
        if (bean_ == nullptr) {
            delete object;
            throw std::runtime_error("NULL pointer exception!");
        }
        bean_->object.reset(object);
    }

    /// True when both handles share one record.
    bool operator==(const bean_ptr& other) const { return bean_ == other.bean_; }

    real_bean<T>* bean() const { return bean_; }

    void reset() {
        if (bean_ != nullptr && --bean_->references == 0) Registry<T>::instance().release(bean_);
        bean_ = nullptr;
    }

private:
    real_bean<T>* bean_ = nullptr;
};

}  // namespace marrowdin
