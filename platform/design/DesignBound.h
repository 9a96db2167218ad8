#pragma once

namespace platform {

// Implemented by a class bound to a design symbol that wants to find its parts: the library
// calls onDesignBuilt() once the symbol's children are in place. Any part may be missing from
// the design; look them up with child<T>() and guard against null.
class DesignBound {
public:
    virtual ~DesignBound() = default;
    virtual void onDesignBuilt() = 0;
};

}  // namespace platform
