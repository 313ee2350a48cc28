// COM set up on the calling thread for the length of a scope, as the shell's icon and shortcut calls need it.
#pragma once

#include <objbase.h>

namespace lauvik {

// Joins the calling thread to a single-threaded apartment and leaves it again at the end, once per success
// only: a thread the host already set up (S_FALSE) is left as set up, and one the host made multithreaded
// (RPC_E_CHANGED_MODE) is used as it is, with nothing to undo.
class ComApartment {
public:
    ComApartment() : joined_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (joined_) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool joined_;
};

} // namespace lauvik
