// The barrier at every place where the system or the host calls into the library (exports, window, dialog
// and callback procedures): nothing thrown inside one unwinds into the code that called it.
#pragma once

namespace lauvik {

// body()'s result, or fallback()'s should body throw; the fallback itself throws nothing.
template <typename Body, typename Fallback>
auto guardedProcedure(Body&& body, Fallback&& fallback) noexcept -> decltype(body()) {
    try {
        return body();
    } catch (...) {
        return fallback();
    }
}

} // namespace lauvik
