// A flag raised for the length of a scope, for work during which the library must not be entered again.
#pragma once

namespace lauvik {

// Counts the scopes that hold it up; nested scopes are allowed and it falls when the last one ends.
class BusyFlag {
public:
    bool busy() const { return depth_ > 0; }

    class Scope {
    public:
        explicit Scope(BusyFlag& flag) : flag_(flag) { ++flag_.depth_; }
        ~Scope() { --flag_.depth_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        BusyFlag& flag_;
    };

private:
    int depth_ = 0;
};

} // namespace lauvik
