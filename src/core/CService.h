#pragma once

namespace Dravon {

// Services: the framework's process-wide objects (the string table, the
// reporter, the virtual heap, ...). Each service class T owns one holder, a
// CServiceT<T> kept as a function-local static of T::Get. The holder makes
// its instance on the first creating Get and then goes on top of one global
// stack:
//
//   gStack -> [holder made last] -> ... -> [holder made first] -> null
//
// DisposeAll (at framework shutdown) destroys the instances from the top,
// reading the top afresh after each one, so a service created while another
// is being destroyed is destroyed in the same run. The holders themselves
// live until process exit and make a new instance on the next creating Get.
class CService {
public:
    CService(CService const&) = delete;
    CService& operator=(CService const&) = delete;

    // The holder whose instance was made last; null when none is held.
    static CService* gStack;
    // The holder below this one on the stack.
    CService* Next() const { return mNext; }

    static void DisposeAll();

protected:
    CService() = default;
    // A holder destroyed at process exit leaves the stack, so no later
    // DisposeAll reaches it.
    virtual ~CService();

    virtual void DestroyInstance() = 0;

    // Puts the holder on top of the stack; a holder already on it moves to
    // the top (its instance was made anew), so the stack never holds a cycle.
    void Push();

private:
    void Unlink();

    CService* mNext = nullptr;
    bool mStacked = false;
};

// The holder of one service of type T.
template <class T>
class CServiceT : public CService {
public:
    CServiceT() = default;
    ~CServiceT() override { delete mInstance; }

    // The instance, made and pushed when there is none and `create` is true;
    // null when there is none and `create` is false, or when CreateInstance
    // gives none (a later creating Get tries again).
    T* Get(bool create)
    {
        if (mInstance || !create)
            return mInstance;
        mInstance = CreateInstance();
        if (!mInstance)
            return nullptr;
        Push();
        return mInstance;
    }

    // The pointer is cleared before the instance goes, so the instance's
    // destructor sees its service as absent.
    void DestroyInstance() override
    {
        if (T* instance = mInstance) {
            mInstance = nullptr;
            delete instance;
        }
    }

    virtual T* CreateInstance() { return new T; }

    // A fresh instance in place of a held one; nothing when none is held.
    virtual void ResetInstance()
    {
        if (!mInstance)
            return;
        DestroyInstance();
        mInstance = CreateInstance();
    }

private:
    T* mInstance = nullptr;
};

} // namespace Dravon
