#include "AqNodeSet.h"

#include <algorithm>
#include <utility>

#include "AqNode.h"
#include "AqVector.h"

namespace AqNetwork {

void AqNodeSet::insert(AqNode* node) {
    if (!members.insert(node).second) return;
    items.push_back(node);
    EntryKeepers keepers = keepersOf(node);
    if (keepers.wrapper) held.push_back(std::move(keepers.wrapper));
    keepAlive(std::move(keepers.network));
}

void AqNodeSet::keepAlive(std::shared_ptr<const void> owner) {
    // A null owner, or one already held, adds nothing.
    if (!owner || std::find(keepers.begin(), keepers.end(), owner) != keepers.end()) return;
    keepers.push_back(std::move(owner));
}

void AqNodeSet::swap(AqNodeSet& other) noexcept {
    items.swap(other.items);
    members.swap(other.members);
    held.swap(other.held);
    keepers.swap(other.keepers);
}

} // namespace AqNetwork
