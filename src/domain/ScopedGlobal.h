#pragma once
// Sets one of the program's global objects for a scope and puts the old value back when the scope ends,
// however it ends: a global never points at an object that is gone.
template <class T> class ScopedGlobal {
public:
    ScopedGlobal(T*& global, T* value) : global_(global), old_(global) { global_ = value; }
    ~ScopedGlobal() { global_ = old_; }
    ScopedGlobal(const ScopedGlobal&) = delete;
    ScopedGlobal& operator=(const ScopedGlobal&) = delete;

private:
    T*& global_;
    T* old_;
};
