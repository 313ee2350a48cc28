// The library's procedure barrier: whatever a procedure's body throws ends in the fallback's result.
#include "common/guarded_procedure.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

using namespace lauvik;

namespace {

// One case: a body to run under guardedProcedure and the value expected back. That value is either
// the body's own result or the fallback's -1.
struct GuardRow {
    const char* name;
    std::function<long()> body;
    long expected;
};

TEST(ProcedureGuard, EveryThrowEndsInTheFallback) {
    const GuardRow rows[] = {
        {"nothing thrown", [] { return 7L; }, 7},
        {"allocation failure", []() -> long { throw std::bad_alloc(); }, -1},
        {"standard exception", []() -> long { throw std::runtime_error("x"); }, -1},
        {"not an exception class", []() -> long { throw 42; }, -1},
    };
    for (const GuardRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The test's fallback always returns -1. So the three throwing rows pass only if the guard
        // ends in the fallback, even for a thrown int, which derives from no exception class; the
        // non-throwing row must pass the body's 7 through.
        EXPECT_EQ(guardedProcedure(row.body, [] { return -1L; }), row.expected);
    }
}

} // namespace
