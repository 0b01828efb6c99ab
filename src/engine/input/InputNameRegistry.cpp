/*
 * Stores each name once with its code and finds it by position, trying the neighbourhood of the
 * last hit before hashing.
 */
#include "InputNameRegistry.h"

void InputNameRegistry::NameMap::add(const std::string& name, int32_t code) {
    const auto found = index.find(name);
    if (found != index.end()) {
        entries[found->second].code = code;
        return;
    }
    entries.push_back({name, code});
    // The key must view the stored entry's string, not the argument, which may die after the call;
    // hence the push comes first.
    index.emplace(entries.back().name, entries.size() - 1);
}

int32_t InputNameRegistry::NameMap::codeOf(const std::string& name) const {
    std::size_t position;
    if (last < entries.size() && entries[last].name == name) {
        position = last;
    } else if (last + 1 < entries.size() && entries[last + 1].name == name) {
        position = last + 1;
    } else {
        const auto found = index.find(name);
        if (found == index.end()) return -1;
        position = found->second;
    }
    last = position;
    return entries[position].code;
}
