// Every named object of a network (node, link, time pattern, curve, control, region) is an
// element: a name, a position within its kind's list, and whether it is still part of the network.
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <utility>

#include "MemPool.h"

class Element {
public:
    enum ElementType { NODE, LINK, PATTERN, CURVE, CONTROL, REGION };

    explicit Element(const std::string& name) : name(name) {}
    virtual ~Element() = 0;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    virtual bool refersTo(Element* other);
    virtual void remove() { active = false; }

    bool isActive() const { return active; }
    bool isRemoved() const { return !active; }

    std::string name;
    int32_t index = -1; // position in its kind's list; -1 until added
    bool active = true;

protected:
    // Builds an element of class T in a piece of the pool; null when the pool cannot serve it.
    template <typename T, typename... Args> static T* createInPool(MemPool* pool, Args&&... args) {
        static_assert(alignof(T) <= MemPool::ALIGNMENT,
                      "pool pieces are not aligned for this class");
        if (!pool) return nullptr;
        char* piece = pool->alloc(sizeof(T));
        if (!piece) return nullptr;
        return new (piece) T(std::forward<Args>(args)...);
    }
};
