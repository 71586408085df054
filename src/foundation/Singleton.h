#pragma once
// Single instance of a plain service object, created on first use and kept for the whole process.
#include <atomic>
#include <mutex>

template <class T>
class Singleton {
public:
    /// The one T, constructed on first use. Safe to call from several threads at once.
    static T* Instance() {
        T* instance = _instance.load(std::memory_order_acquire);
        if (instance) return instance;
        std::lock_guard<std::mutex> lock(objlock);
        instance = _instance.load(std::memory_order_relaxed);
        if (!instance) {
            // A throwing constructor leaves nothing stored, so the next access tries again.
            instance = new T();
            _instance.store(instance, std::memory_order_release);
        }
        return instance;
    }

protected:
    Singleton() = default;

private:
    static inline std::atomic<T*> _instance{nullptr};
    static inline std::mutex objlock;
};
