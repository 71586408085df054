#pragma once
// Every scene object and component is an Object: it owns a slot in a generation-checked table, so
// that handles to it read empty once it has been destroyed instead of dangling.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace ov {

/// Slot index plus generation; zero is the null id.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool IsNull() const { return generation == 0; }
    constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    /// True once Destroy was asked for; the object lives until the end of the frame.
    bool IsDestroying() const { return destroying_; }

    /// The live object behind an id, or null when it is gone.
    static Object* Resolve(ObjectId id);
    /// True when the object behind ID is gone or being destroyed (work bound to it should end).
    static bool GoneOrGoing(ObjectId id) {
        const Object* o = Resolve(id);
        return !o || o->IsDestroying();
    }
    /// Live objects in the whole process (tests and the memory benchmark read it).
    static std::size_t LiveCount();

    /// While one is alive, objects made and destroyed again leave the id table as they found
    /// it: a tree built only to be looked at (a level whose pictures are made ahead) must not
    /// change the ids that later objects get. When anything made in the scope outlives it, or
    /// anything older went meanwhile, the table is left as it is.
    class ScratchIds {
    public:
        ScratchIds();
        ~ScratchIds();
        ScratchIds(const ScratchIds&) = delete;
        ScratchIds& operator=(const ScratchIds&) = delete;
        /// Whether the table was put back (after the scope ended).
        static bool LastRestored();

    private:
        struct Saved;
        std::unique_ptr<Saved> saved_;
    };

protected:
    friend class Scene;
    friend class GameObject;
    bool destroying_ = false;

private:
    ObjectId id_;
};

/// A weak reference to an Object of type T that reads empty after the target is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : id_(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return id_ == o.id_; }
    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

    template <class U>
        requires std::is_base_of_v<T, U>
    Handle(const Handle<U>& o) : id_(o.Id()) {}

private:
    ObjectId id_;
};

}  // namespace ov
