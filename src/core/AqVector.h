// A list handed to Python: element wrappers, result objects or plain numbers. A list that a
// network or snapshot hands out is a copy of its own bookkeeping, so changing it from Python
// never changes the owner; it keeps the owner alive for as long as it lives, so the wrappers it
// holds stay valid objects (they may still be stale, and then say so when used).
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace AqNetwork {

template <typename Entry> class AqVector {
public:
    using value_type = Entry;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    AqVector() = default;
    AqVector(std::vector<Entry> entries, std::shared_ptr<const void> owner)
        : items(std::move(entries)), keeper(std::move(owner)) {}

    void pushBack(const Entry& entry) { items.push_back(entry); }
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
    void replace(std::vector<Entry> entries) { items = std::move(entries); }
    // Keeps one more owner alive with the list: the network object of a wrapper added from
    // Python, which need not be the owner the list came with.
    void keepAlso(std::shared_ptr<const void> owner) {
        if (!owner || owner == keeper) return;
        for (const auto& k : moreKeepers)
            if (k == owner) return;
        moreKeepers.push_back(std::move(owner));
    }

private:
    std::vector<Entry> items;
    std::shared_ptr<const void> keeper;
    std::vector<std::shared_ptr<const void>> moreKeepers;
};

} // namespace AqNetwork
