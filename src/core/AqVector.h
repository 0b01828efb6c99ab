// A list handed to Python: element wrappers, result objects or plain numbers. A list that a
// network or snapshot hands out is a copy of its own bookkeeping, so changing it from Python
// never changes the owner; it keeps the owner alive for as long as it lives. A list of wrappers
// also holds each wrapper it lists and the network object that owns it, so its entries stay
// valid objects while the list lives, even after their elements are deleted (they are stale
// then, and say so when used).
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace AqNetwork {

class AqDemand;
class AqElement;

// What holding a wrapper takes: the wrapper (for a demand, the wrapper of the junction whose
// records include it) and the network object that owns that wrapper. Either is null when there
// is none: a null entry, or a wrapper that no network made.
struct EntryKeepers {
    std::shared_ptr<const void> wrapper;
    std::shared_ptr<const void> network;
};
EntryKeepers keepersOf(const AqElement* entry);
EntryKeepers keepersOf(const AqDemand* entry);

template <typename Entry> class AqVector {
public:
    using value_type = Entry;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    AqVector() = default;
    AqVector(std::vector<Entry> entries, std::shared_ptr<const void> owner)
        : items(std::move(entries)), keeper(std::move(owner)) {
        holdEntries();
    }

    void pushBack(const Entry& entry) {
        hold(entry);
        items.push_back(entry);
    }
    const Entry& front() const { return at(0); }
    const Entry& back() const { return items.empty() ? at(0) : items.back(); }
    const Entry& at(std::size_t position) const {
        if (position >= items.size()) throw std::out_of_range("invalid vector<T> subscript");
        return items[position];
    }
    std::size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    const_iterator begin() const { return items.begin(); }
    const_iterator end() const { return items.end(); }
    const std::vector<Entry>& entries() const { return items; }
    // Gives the list new entries in one step, as an operation that fills a caller's list does
    // once it has them all.
    void replace(std::vector<Entry> entries) {
        // The wrappers held before go only once the new entries are held: some may be in both.
        std::vector<std::shared_ptr<const void>> before;
        before.swap(held);
        items = std::move(entries);
        holdEntries();
    }
    // Keeps one more owner alive with the list: the network object of a wrapper added from
    // Python, which need not be the owner the list came with.
    void keepAlso(std::shared_ptr<const void> owner) {
        if (!owner || owner == keeper) return;
        for (const auto& k : moreKeepers)
            if (k == owner) return;
        moreKeepers.push_back(std::move(owner));
    }

private:
    void holdEntries() {
        if constexpr (std::is_pointer<Entry>::value) {
            held.reserve(items.size());
            for (const Entry& entry : items) hold(entry);
        }
    }
    void hold(const Entry& entry) {
        if constexpr (std::is_pointer<Entry>::value) {
            EntryKeepers keepers = keepersOf(entry);
            if (keepers.wrapper) held.push_back(std::move(keepers.wrapper));
            keepAlso(std::move(keepers.network));
        }
    }

    std::vector<Entry> items;
    // The wrappers of the entries, when Entry is a wrapper pointer.
    std::vector<std::shared_ptr<const void>> held;
    std::shared_ptr<const void> keeper;
    std::vector<std::shared_ptr<const void>> moreKeepers;
};

} // namespace AqNetwork
