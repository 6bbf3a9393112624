#pragma once

#include <QString>

#include <vector>

namespace Quenmar::Savric {
class Node;
}

// Finds nodes by their text, and when asked by their notes too. Unless asked
// to match them, case and accents are ignored: "cafe" finds "Café". The texts are read once into an index, which
// is searched at every keystroke.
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
    struct Entry {
        Quenmar::Savric::Node* pNode;
        QString strKey;
        // The note's plain text, when notes are searched and it has one.
        QString strNoteKey;
    };
    std::vector<Entry> entries_;
    Options options_;
};
