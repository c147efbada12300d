#pragma once
// One window of the program, made the first time it is used rather than with the others at
// start, so the start builds only what it shows. It reads as the pointer it stands for.

namespace cablecalc {

template <class T>
class OnFirstUse {
public:
    T* get() {
        if (!made_) made_ = new T;
        return made_;
    }
    T* operator->() { return get(); }
    T& operator*() { return *get(); }
    operator T*() { return get(); }  // implicit, so it stands wherever the pointer did

    // Destroys it if it was made; a later use makes it afresh.
    void destroy() {
        delete made_;
        made_ = nullptr;
    }

private:
    T* made_ = nullptr;
};

}  // namespace cablecalc
