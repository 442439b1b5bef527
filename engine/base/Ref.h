#pragma once

#include <cstdint>
#include <utility>

namespace engine {

// Intrusive reference count. A new object starts with a count of 1, owned by
// whoever holds the RefPtr that create() handed back. Never delete a Ref
// yourself: release() does it when the count reaches zero.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++referenceCount_; }
    void release();
    uint32_t getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    uint32_t referenceCount_ = 1;
};

inline void Ref::release() {
    if (--referenceCount_ == 0) {
        delete this;
    }
}

// Owning smart pointer for Ref objects. RefPtr<T>::adopt takes over the initial
// count of a freshly made object; constructing from a raw pointer retains it.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : object_(object) {
        if (object_) {
            object_->retain();
        }
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& other) : RefPtr(static_cast<T*>(other.get())) {}
    template <class U>
    RefPtr(RefPtr<U>&& other) noexcept : object_(static_cast<T*>(other.detach())) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    // Takes ownership of the count that a freshly constructed object starts with.
    static RefPtr adopt(T* object) {
        RefPtr result;
        result.object_ = object;
        return result;
    }

    void reset() {
        if (object_) {
            std::exchange(object_, nullptr)->release();
        }
    }
    T* detach() { return std::exchange(object_, nullptr); }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    operator T*() const { return object_; }

private:
    T* object_ = nullptr;
};

// makeRef<T>(args...): allocates a T and hands back the only reference.
template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

// The usual create() of an engine class: construct, run init(args...), and hand
// back null when init fails (the object is then destroyed).
template <class T, class... Args>
RefPtr<T> createWithInit(Args&&... args) {
    auto object = RefPtr<T>::adopt(new T());
    if (!object->init(std::forward<Args>(args)...)) {
        return nullptr;
    }
    return object;
}

}  // namespace engine
