#pragma once

#include <QString>

#include <string_view>
#include <vector>

namespace Quenmar::Savric {
class Node;
}

// Finds nodes by their text, and when asked by their notes too. Unless asked
// to match them, case and accents are ignored: "cafe" finds "Café". The texts
// are read once into an index, which is searched at every keystroke: the
// keys of all nodes lie one after another in one string, so that a search is
// one scan of it (a million nodes would otherwise be a million strings).
class MapSearch {
public:
    struct Options {
        bool bMatchCase = false;
        bool bMatchAccents = false;
        bool bSearchNotes = false;
    };

    // Reads the text of every node of the map, folded branches included, in
    // map order (a node before its children, children in their order).
    void Index(Quenmar::Savric::Node* pRoot, Options options);
    // The indexed nodes whose text holds strText, in map order (none for an
    // empty text). *pFirst: the place among them of the first hit at or after
    // pFrom in map order (0 when none is, or pFrom is not indexed).
    std::vector<Quenmar::Savric::Node*> Find(const QString& strText, const Quenmar::Savric::Node* pFrom = nullptr,
                                             std::size_t* pFirst = nullptr) const;
    // The text as the index compares it.
    static QString Key(const QString& strText, Options options);

private:
    // The nodes' keys one after another; entry i's key runs from starts[i]
    // to starts[i + 1].
    struct Keys {
        QString strAll;
        std::vector<qsizetype> starts;
        void Add(std::u16string_view text, Options options);
        // Marks the entries whose key holds strKey.
        void Mark(const QString& strKey, std::vector<bool>& hit) const;
    };
    std::vector<Quenmar::Savric::Node*> nodes_;
    Keys texts_;
    // The notes' plain texts, when notes are searched (nothing otherwise).
    Keys notes_;
    Options options_;
};
