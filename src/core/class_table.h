#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace quill {

// Amounts by armour class, for a unit's attack and armour. Kept as a small
// vector sorted by class: tables hold a handful of classes, and the damage
// rule walks two of them side by side on every blow.
class ClassTable {
public:
    using Entry = std::pair<int, double>;

    ClassTable() = default;
    // Later pairs of a class replace earlier ones.
    explicit ClassTable(const std::vector<Entry>& pairs);

    const double* find(int cls) const;
    bool has(int cls) const { return find(cls) != nullptr; }
    double get(int cls, double def = 0.0) const;
    void set(int cls, double amount);
    void add(int cls, double amount);
    void multiply_all(double factor);

    bool empty() const { return _entries.empty(); }
    std::size_t size() const { return _entries.size(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    bool operator==(const ClassTable&) const = default;

private:
    std::vector<Entry>::iterator lower(int cls);
    std::vector<Entry> _entries;
};

}  // namespace quill
