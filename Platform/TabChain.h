// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// The order Tab goes round a window's controls, kept as the desktop's
// toolkit keeps it: the order the controls were made in, each SetOrder(a, b)
// moving b to right after a, whatever boxes the two lie in. For a backend
// whose platform has no such chain of its own (the page).
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Platform {

template <class T>
class TTabChain {
public:
    void Add(T* control) { chain_.push_back(control); }
    void Remove(const T* control)
    {
        chain_.erase(std::remove(chain_.begin(), chain_.end(), control), chain_.end());
    }
    // b right after a; nothing when either is not in the chain.
    void SetOrder(T* a, T* b)
    {
        if (a == b || !Has(a) || !Has(b))
            return;
        chain_.erase(std::find(chain_.begin(), chain_.end(), b));
        chain_.insert(std::find(chain_.begin(), chain_.end(), a) + 1, b);
    }
    // The first control after from (before it, backward) for which takes()
    // holds, going round; from the chain's start (end) when from is not in
    // it. nullptr when none takes the focus.
    template <class Takes>
    T* Next(const T* from, bool backward, Takes takes) const
    {
        const auto n = static_cast<std::ptrdiff_t>(chain_.size());
        const std::ptrdiff_t at = std::find(chain_.begin(), chain_.end(), from) - chain_.begin();
        for (std::ptrdiff_t k = 1; k <= n; ++k) {
            const std::ptrdiff_t i =
                at == n ? (backward ? n - k : k - 1) : ((at + (backward ? -k : k)) % n + n) % n;
            if (T* c = chain_[static_cast<size_t>(i)]; takes(*c))
                return c;
        }
        return nullptr;
    }
    const std::vector<T*>& Order() const { return chain_; }

private:
    bool Has(const T* c) const { return std::find(chain_.begin(), chain_.end(), c) != chain_.end(); }
    std::vector<T*> chain_;
};

} // namespace Platform
