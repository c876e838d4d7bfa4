#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

// Shrinks a failing list by delta debugging: removes ever smaller chunks for as long as the
// rest still fails, until no single item can go or `budget` trials are spent. `fails` must
// hold for `items` itself.
template <typename T>
std::vector<T> shrinkFailing(std::vector<T> items,
                             const std::function<bool(const std::vector<T>&)>& fails,
                             std::size_t budget) {
    std::size_t parts = 2;
    while (items.size() >= 2 && budget > 0) {
        const std::size_t chunk = (items.size() + parts - 1) / parts;
        bool removed = false;
        for (std::size_t start = 0; start < items.size() && budget > 0; start += chunk) {
            std::vector<T> rest(items.begin(), items.begin() + start);
            rest.insert(rest.end(), items.begin() + std::min(start + chunk, items.size()),
                        items.end());
            --budget;
            if (fails(rest)) {
                items = std::move(rest);
                parts = std::max<std::size_t>(parts - 1, 2);
                removed = true;
                break;
            }
        }
        if (!removed) {
            if (parts >= items.size()) {
                break;
            }
            parts = std::min(parts * 2, items.size());
        }
    }
    return items;
}
