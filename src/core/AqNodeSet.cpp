/*
 * Keeps each node both in a vector, for the order, and in a hash set, for the lookup, so insert
 * and swap must change the two together.
 */
#include "AqNodeSet.h"

#include <algorithm>
#include <utility>

namespace AqNetwork {

void AqNodeSet::insert(AqNode* node) {
    if (members.insert(node).second) items.push_back(node);
}

void AqNodeSet::keepAlive(std::shared_ptr<const void> owner) {
    // A null owner, or one already held, adds nothing.
    if (!owner || std::find(keepers.begin(), keepers.end(), owner) != keepers.end()) return;
    keepers.push_back(std::move(owner));
}

void AqNodeSet::swap(AqNodeSet& other) noexcept {
    items.swap(other.items);
    members.swap(other.members);
    keepers.swap(other.keepers);
}

} // namespace AqNetwork
