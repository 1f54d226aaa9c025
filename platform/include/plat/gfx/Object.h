#pragma once

#include <cstddef>
#include <utility>

// Counted platform objects.
//
// The platform's graphics objects (contexts, images, colour spaces, data
// providers, colours, icon references) are reference counted, as the platform
// counts its own: whoever makes an object or retains it owns one reference and
// gives it back with Release; the object goes when the last reference does.
// Factories answer a Ref that owns the reference they made; code that keeps a
// raw pointer instead (a platform field, a record) takes it with Detach and
// gives it back with Release. Retain and Release take null and do nothing.
//
// Every kind keeps a live count, so tests can see that nothing leaks
// (plat/testing/Graphics.h).
namespace plat::gfx {

enum class ObjectKind {
    Context,
    GraphicsContext,
    Image,
    ColorSpace,
    DataProvider,
    Color,
    IconRef,
};
inline constexpr std::size_t kObjectKindCount = 7;

class Object {
public:
    Object(Object const&) = delete;
    Object& operator=(Object const&) = delete;

    ObjectKind Kind() const { return m_kind; }
    long RetainCount() const { return m_count; }

protected:
    explicit Object(ObjectKind kind);
    virtual ~Object();

private:
    friend void Retain(Object const* object);
    friend void Release(Object const* object);

    ObjectKind m_kind;
    mutable long m_count { 1 };
};

void Retain(Object const* object);
void Release(Object const* object);

// One owned reference to a counted object, or none.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) { }
    Ref(Ref const& other) : m_object(other.m_object) { Retain(m_object); }
    Ref(Ref&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) { }
    template <class U>
    Ref(Ref<U> other) : m_object(other.Detach()) { }
    ~Ref() { Release(m_object); }

    Ref& operator=(Ref other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    // Takes over a reference the caller owns.
    static Ref Adopt(T* object)
    {
        Ref ref;
        ref.m_object = object;
        return ref;
    }
    // Adds a reference of its own to an object someone else owns.
    static Ref RetainOf(T* object)
    {
        Retain(object);
        return Adopt(object);
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    // Gives up the reference to the caller, who releases it later.
    T* Detach() { return std::exchange(m_object, nullptr); }

private:
    T* m_object { nullptr };
};

} // namespace plat::gfx
