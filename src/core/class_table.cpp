/*
 * Keeps pairs of class and amount in a vector sorted by class, one entry per class. Changes find
 * their place by binary search and insert a new class there, so the order holds without sorting.
 */
#include "core/class_table.h"

#include <algorithm>

namespace quill {

ClassTable::ClassTable(const std::vector<Entry>& pairs) {
    for (const auto& [cls, amount] : pairs) set(cls, amount);
}

// Among classes 1, 3 and 4, a search for 2 gives the entry of 3, the place to insert.
std::vector<ClassTable::Entry>::iterator ClassTable::lower(int cls) {
    return std::lower_bound(_entries.begin(), _entries.end(), cls, [](const Entry& e, int c) { return e.first < c; });
}

// The pointer holds only until the next insertion, which may move the entries.
const double* ClassTable::find(int cls) const {
    auto it = std::lower_bound(_entries.begin(), _entries.end(), cls,
                               [](const Entry& e, int c) { return e.first < c; });
    return it != _entries.end() && it->first == cls ? &it->second : nullptr;
}

double ClassTable::get(int cls, double def) const {
    const double* v = find(cls);
    return v ? *v : def;
}

void ClassTable::set(int cls, double amount) {
    auto it = lower(cls);
    if (it != _entries.end() && it->first == cls) {
        it->second = amount;
    } else {
        _entries.insert(it, {cls, amount});
    }
}

void ClassTable::add(int cls, double amount) {
    auto it = lower(cls);
    if (it != _entries.end() && it->first == cls) {
        it->second += amount;
    } else {
        _entries.insert(it, {cls, amount});
    }
}

void ClassTable::multiply_all(double factor) {
    for (auto& e : _entries) e.second *= factor;
}

}  // namespace quill
