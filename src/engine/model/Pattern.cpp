/*
 * Turns a pattern type code into the matching concrete class, so callers need only the base.
 */
#include "Pattern.h"

#include "FixedPattern.h"
#include "MemPool.h"
#include "VariablePattern.h"

Pattern::Pattern(const std::string& name, int type) : Element(name), type(type) {}

Pattern::~Pattern() = default;

Pattern* Pattern::create(int type, const std::string& name, MemPool* pool) {
    switch (type) {
    case FIXED_PATTERN: return createInPool<FixedPattern>(pool, name);
    case VARIABLE_PATTERN: return createInPool<VariablePattern>(pool, name);
    // The code is a plain int, so 2 or -1 ends here.
    default: return nullptr;
    }
}
