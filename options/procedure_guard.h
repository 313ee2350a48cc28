// The barrier at each window, dialog and callback procedure of the options part: nothing thrown inside one
// unwinds into the system code that called it.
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
