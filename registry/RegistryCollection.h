#pragma once

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/AppError.h"

namespace brindlemark {

// The ordered keyed collection the enumerations return: items stay in the
// order they were added, and keys compare without regard to case, as
// registry names do. Adding a key twice raises the duplicate-key error.
template <typename T>
class RegistryCollection {
public:
    using Entry = std::pair<std::string, T>;

    void add(std::string key, T item)
    {
        if (find(key))
            throw errors::keyNotUnique(key);
        entries_.emplace_back(std::move(key), std::move(item));
    }

    std::size_t count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // By position, from 0.
    const T& operator[](std::size_t index) const
    {
        if (index >= entries_.size())
            throw errors::indexOutOfRange();
        return entries_[index].second;
    }

    // By key; raises the not-found error for an unknown key.
    const T& item(std::string_view key) const
    {
        if (const T* found = find(key))
            return *found;
        throw errors::keyNotFound(std::string(key));
    }

    const T* find(std::string_view key) const
    {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return sameKey(e.first, key); });
        return it == entries_.end() ? nullptr : &it->second;
    }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    static bool sameKey(std::string_view a, std::string_view b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
            return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
        });
    }

    std::vector<Entry> entries_;
};

}  // namespace brindlemark
